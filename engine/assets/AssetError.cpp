#include "engine/assets/AssetError.h"

namespace engine {

std::string AssetError::Format() const {
    std::string text = file;
    if (line > 0) text += ":" + std::to_string(line);
    if (!text.empty()) text += ": ";
    if (!objectPath.empty()) text += objectPath + ": ";
    if (!field.empty()) text += field + ": ";
    return text + message;
}

}  // namespace engine
