#pragma once

#include <string>

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"

namespace engine {

// A picture the interface shows: an image file under the assets folder. Shared by every image that
// shows it; its name is the data asset's name.
class Sprite final : public DataAsset {
public:
    // Relative to the assets folder, for instance "sprites/coin.png".
    const std::string& imagePath() const { return imagePath_; }
    void imagePath(std::string value) { imagePath_ = std::move(value); }

    ENGINE_FIELDS;

private:
    std::string imagePath_;
};

}  // namespace engine
