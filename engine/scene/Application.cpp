/*
 * Hands out the version text that the build must define as CRUSHLANE_VERSION.
 */
#include "engine/scene/Application.h"

#ifndef CRUSHLANE_VERSION
#error "CRUSHLANE_VERSION must be defined by the build"
#endif

namespace engine {

const std::string& Application::version() {
    static const std::string text = CRUSHLANE_VERSION;
    return text;
}

}  // namespace engine
