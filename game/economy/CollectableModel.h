#pragma once

#include <string>
#include <vector>

#include "engine/core/DataAsset.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace game {

// A currency: its id (also the stored-settings key of its balance), categories and icon.
class CollectableModel : public engine::DataAsset {
public:
    std::string _id;
    std::vector<std::string> _category;
    engine::Ref<engine::Sprite> _image;

    const std::string& Id() const { return _id; }
    const std::vector<std::string>& Category() const { return _category; }
    engine::Sprite* Image() const { return _image.Get(); }

    ENGINE_FIELDS;
};

}  // namespace game
