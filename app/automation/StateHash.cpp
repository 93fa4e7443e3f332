/*
 * Folds the parts of a world that should agree between two runs into one 64-bit number.
 * StateHash::Of passes a single running hash through the level, the active objects of the scene,
 * the pools and the random source, in that order. Each step mixes into what came before, so
 * adding, dropping or reordering a value changes every checksum and makes traces recorded earlier
 * incomparable. Nothing in the world is changed on the way.
 */
#include "app/automation/StateHash.h"

#include "engine/core/Scene.h"
#include "engine/path/PathCart.h"
#include "engine/physics/Rigidbody.h"
#include "engine/random/Random.h"
#include "engine/time/World.h"
#include "game/economy/CurrencyContainer.h"
#include "game/level/LevelAdjustor.h"
#include "game/level/LevelGameController.h"
#include "game/pool/PoolManager.h"

namespace crushlane {

void StateHash::Fnv::Bytes(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // The xor comes before the multiplication, which is what makes this FNV-1a rather than
        // FNV-1; swapping the two gives other checksums.
        hash_ ^= bytes[i];
        hash_ *= 1099511628211ULL;
    }
}

void StateHash::Fnv::Text(std::string_view text) {
    Bytes(text.data(), text.size());
    Value(static_cast<std::uint32_t>(text.size()));  // so that "ab"+"c" differs from "a"+"bc"
}

namespace {

// Passes the seven floats one by one, so that no padding inside a vector or quaternion type can
// reach the hash.
void HashPlacement(StateHash::Fnv& hash, const engine::SceneObject& object) {
    const engine::Transform& transform = object.transform();
    const glm::vec3 position = transform.position();
    const glm::quat rotation = transform.rotation();
    hash.Text(object.name());
    hash.Value(position.x);
    hash.Value(position.y);
    hash.Value(position.z);
    hash.Value(rotation.w);
    hash.Value(rotation.x);
    hash.Value(rotation.y);
    hash.Value(rotation.z);
}

// Without a controller or a current level, an empty name and the Start state are hashed, so the
// number of values stays the same.
void HashLevel(StateHash::Fnv& hash, engine::World& world) {
    hash.Value(world.Settings().GetInt(game::LevelAdjustor::LevelKey, 1));
    const game::LevelGameController* controller = game::LevelGameController::Instance();
    const game::LevelBehaviour* level = controller ? controller->CurrentLevel() : nullptr;
    hash.Text(level ? level->name() : std::string_view());
    hash.Value(static_cast<int>(level ? level->levelState : game::LevelState::Start));
}

void HashPools(StateHash::Fnv& hash) {
    const game::Pool::PoolManager* pools = game::Pool::PoolManager::Instance();
    const engine::SceneObject* parent = pools ? pools->_poolParent.Get() : nullptr;
    if (!parent) return;
    // Idle objects wait, inactive, under the pool parent; what is out has been moved away.
    for (const engine::Transform* child : parent->transform().children()) {
        hash.Text(child->sceneObject().name());
        hash.Value(child->sceneObject().activeSelf());
    }
}

}  // namespace

std::uint64_t StateHash::Of(engine::World& world) {
    Fnv hash;
    HashLevel(hash, world);
    for (const auto& object : world.scene().objects()) {
        // Skips objects that are inactive themselves or under an inactive parent; idle pool
        // objects are covered by HashPools.
        if (!object->activeInHierarchy()) continue;
        if (object->GetComponent<engine::Rigidbody>() || object->GetComponent<engine::PathCart>()) {
            HashPlacement(hash, *object);
        }
        if (const auto* counter = object->GetComponent<game::CurrencyContainer>()) {
            const game::CollectableModel* currency = counter->_collectable.Get();
            hash.Text(currency ? std::string_view(currency->Id()) : std::string_view());
            hash.Value(counter->totalCoin);
        }
    }
    HashPools(hash);
    // Draws from a local copy: the next number stands for the generator's state, while the shared
    // source does not advance and the run goes on as if no checksum had been taken.
    engine::RandomGenerator random = engine::Random::State();
    hash.Value(random.Next());
    return hash.value();
}

}  // namespace crushlane
