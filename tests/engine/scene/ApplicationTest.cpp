/*
 * Checks that the reported version equals the build's version macro and is, as a whole string,
 * three dot-separated numbers.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/scene/Application.h"

namespace {

TEST(Application, TheVersionIsTheBuildsThreePartVersion) {
    EXPECT_EQ(engine::Application::version(), CRUSHLANE_VERSION);
    EXPECT_TRUE(std::regex_match(engine::Application::version(), std::regex(R"(\d+\.\d+\.\d+)")));
}

}  // namespace
