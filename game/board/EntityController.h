#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"

namespace game {

class Entity;

// Creates entities (a concrete controller decides how), lists the entities it has learnt of and
// holds the purchase limit that the purchase buttons consult.
//
// The list is read by position by the tutorials: entry 0 is the first item that came into play,
// the last entry the latest, and the entry before an item is the one listed just before it. To
// keep that true the controller follows merge products exactly as it follows its own creations:
// a product is appended and listened to, so that when it is merged in its turn it leaves the list
// and its own product is appended. An item leaves the list when it is merged away; a pooled item
// that comes back into play in a new life (a purchase or a product reusing an object that drove
// off down a lane earlier) moves to the end, as the newest item it is.
class EntityController : public engine::Behaviour {
public:
    // Purchases made; never decreases.
    int entityCount = 0;
    // The purchase limit; -1 for none.
    int maxEntity = 3;
    // Raised with each new entity; not shown in the editor.
    engine::BindableEvent<Entity&> OnEntityCreated;
    // Raised when a listed entity is merged away; not shown in the editor.
    engine::BindableEvent<Entity&> OnEntityDestroyed;
    std::vector<engine::Ref<Entity>> entityList;

    // Entries in entityList (not purchases).
    int EntityCount() const { return static_cast<int>(entityList.size()); }

    // The first and the last listed entity that the player can pick up, looking at entries from
    // `from` on; none without one.
    Entity* FirstPickable(std::size_t from = 0) const;
    Entity* LastPickable(std::size_t from = 0) const;

    virtual bool CreateEntity() { return false; }
    virtual int GetCreatedEntityAmount() const { return entityCount; }
    virtual int GetMaxEntityAmount() const { return maxEntity; }
    virtual bool OnLimit() const { return maxEntity != -1 && entityCount >= maxEntity; }

    void OnEnable() override;
    ENGINE_FIELDS;

protected:
    EntityController();

private:
    void OnNewEntity(Entity& entity);
    void OnListedEntityDestroyed(Entity& entity);
    void OnListedEntityMerged(Entity& mergedItem, Entity& product);

    // Lists the entity at the end (unless this life of it is listed already) and listens to it.
    void Learn(Entity& entity);
    void Listen(Entity& entity);
    std::ptrdiff_t IndexOf(const Entity& entity) const;
    void EraseEntry(std::size_t index);

    // The life of each listed entity when it was listed, entry by entry.
    std::vector<unsigned> listedLives_;
};

}  // namespace game
