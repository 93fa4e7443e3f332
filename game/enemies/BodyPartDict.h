#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "engine/scene/SkinnedMeshRenderer.h"

namespace game {

// Body-part key ("head", "leftArm", "rightArm", "leftLeg", "rightLeg", "torse") -> the renderer of
// that part of a zombie's model.
using BodyPartDict = std::map<std::string, engine::Ref<engine::SkinnedMeshRenderer>, std::less<>>;

}  // namespace game
