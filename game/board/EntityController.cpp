#include "game/board/EntityController.h"

#include "engine/core/TypeOf.h"
#include "game/board/Entity.h"

namespace game {

ENGINE_REGISTER_TYPE(EntityController);

namespace {
// Room for a busy board, so that listing items in play does not allocate.
constexpr std::size_t ListRoom = 64;
}  // namespace

EntityController::EntityController() {
    entityList.reserve(ListRoom);
    listedLives_.reserve(ListRoom);
}

void EntityController::OnEnable() {
    // Taken off first so that enabling again does not list the handler twice.
    OnEntityCreated.Remove(*this, &EntityController::OnNewEntity);
    OnEntityCreated.Add(*this, &EntityController::OnNewEntity);
}

void EntityController::OnNewEntity(Entity& entity) { Learn(entity); }

void EntityController::OnListedEntityDestroyed(Entity& entity) {
    const std::ptrdiff_t index = IndexOf(entity);
    if (index < 0) return;
    entity.OnEntityDestroyed.Remove(*this, &EntityController::OnListedEntityDestroyed);
    OnEntityDestroyed.Invoke(entity);
    // The listeners may have changed the list meanwhile.
    const std::ptrdiff_t current = IndexOf(entity);
    if (current >= 0) EraseEntry(static_cast<std::size_t>(current));
}

void EntityController::OnListedEntityMerged(Entity& mergedItem, Entity& product) {
    mergedItem.OnEntityMerged.Remove(*this, &EntityController::OnListedEntityMerged);
    Learn(product);
}

void EntityController::Learn(Entity& entity) {
    // The list is public: entries added from outside count as of no known life.
    if (listedLives_.size() != entityList.size()) listedLives_.resize(entityList.size(), 0);
    const std::ptrdiff_t index = IndexOf(entity);
    if (index >= 0) {
        if (listedLives_[static_cast<std::size_t>(index)] == entity.LifeNumber()) return;
        EraseEntry(static_cast<std::size_t>(index));
    }
    entityList.emplace_back(entity);
    listedLives_.push_back(entity.LifeNumber());
    Listen(entity);
}

void EntityController::Listen(Entity& entity) {
    // An item back from its pool may still carry these from an earlier life; one of each is enough.
    entity.OnEntityDestroyed.Remove(*this, &EntityController::OnListedEntityDestroyed);
    entity.OnEntityDestroyed.Add(*this, &EntityController::OnListedEntityDestroyed);
    entity.OnEntityMerged.Remove(*this, &EntityController::OnListedEntityMerged);
    entity.OnEntityMerged.Add(*this, &EntityController::OnListedEntityMerged);
}

Entity* EntityController::FirstPickable(std::size_t from) const {
    for (std::size_t i = from; i < entityList.size(); ++i) {
        Entity* entity = entityList[i].Get();
        if (entity && entity->CanBePickedUp()) return entity;
    }
    return nullptr;
}

Entity* EntityController::LastPickable(std::size_t from) const {
    for (std::size_t i = entityList.size(); i > from; --i) {
        Entity* entity = entityList[i - 1].Get();
        if (entity && entity->CanBePickedUp()) return entity;
    }
    return nullptr;
}

std::ptrdiff_t EntityController::IndexOf(const Entity& entity) const {
    for (std::size_t i = 0; i < entityList.size(); ++i) {
        if (entityList[i].Get() == &entity) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

void EntityController::EraseEntry(std::size_t index) {
    entityList.erase(entityList.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < listedLives_.size()) listedLives_.erase(listedLives_.begin() + static_cast<std::ptrdiff_t>(index));
}

ENGINE_DESCRIBE(EntityController, self, fields) { fields("maxEntity", self.maxEntity); }

}  // namespace game
