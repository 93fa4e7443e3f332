/*
 * When created, finds a particle effect on the object or its children and schedules the whole
 * object's destruction after the effect's duration plus ExtraSeconds: a 2-second effect goes after
 * 2.5 seconds.
 */
#include "game/presentation/SelfRemovingEffect.h"

#include "engine/core/Instantiate.h"
#include "engine/core/TypeOf.h"
#include "engine/log/Log.h"
#include "engine/scene/ParticleEffect.h"

namespace game {

ENGINE_REGISTER_TYPE(SelfRemovingEffect);

void SelfRemovingEffect::OnCreate() {
    const auto* effect = sceneObject().GetComponentInChildren<engine::ParticleEffect>(true);
    if (!effect) {
        engine::Log::Error("A self-removing effect has no particle effect; it stays", this);
        return;
    }
    engine::Destroy(sceneObject(), effect->duration() + ExtraSeconds);
}

}  // namespace game
