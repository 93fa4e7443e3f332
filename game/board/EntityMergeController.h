#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/BindableEvent.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/board/ItemDraggedToTargetDelegate.h"
#include "engine/log/OnceReporter.h"

namespace game {

class Entity;
class GridBox;
class ItemType;
class MergeData;

// Decides what a release over the board means for a mergeable item: a move to a free cell, a merge
// with the item dropped on, or a return to the cell it came from. Whether two items merge is the
// business of the item dropped on: its level and its merge table.
class EntityMergeController : public engine::Behaviour {
public:
    engine::Ref<Entity> _entity;
    // True: products come from their pool and merged items leave through DestroyEntity. False:
    // products are cloned from their template and merged items are destroyed.
    bool _pooling = false;

    // Shared by every merge controller; the game neither raises it nor listens to it.
    static inline engine::BindableEvent<Entity&> OnEntityCreated;

    // Every merge on any board: the item dropped on, the item dropped and their product; for traces
    // and tools, the game does not listen.
    static inline engine::Event<Entity&, Entity&, Entity&> Merged;

    // Holds this controller's own TryToMerge from before its first frame until it is destroyed.
    ItemDraggedToTargetDelegate itemDraggedToTargetDelegate;

    // The release of this controller's item.
    void DecideIfItemCanPlaceOnSlot();
    // Merges the dragged item with the one on the target cell, or puts the dragged item back.
    bool TryToMerge(GridBox& targetMergeBox, Entity& draggedItem);
    // Asked of the item dropped on: merges when the levels match and the table names the dragged
    // item's kind.
    bool CheckIfMergeable(Entity& draggedItem);
    // Makes the product on this item's cell and removes both merged items.
    virtual void MergeAndChangeType(Entity& draggedItem, MergeData& upgradedMergeData);

    void OnStart() override;
    void OnDestroy() override;
    ENGINE_FIELDS;

private:
    MergeData* CheckIfMergeableTypeIsAcceptable(const MergeData& mergeData, const ItemType* type) const;
    // The product, taken from its pool or cloned; none (reported) when it cannot be made.
    Entity* MakeProduct(const MergeData& upgradedMergeData);
    static void PutBack(Entity& item);
    // Configuration errors found in play, each written to the log once per controller.
    enum Problem : unsigned {
        NoEntity = 1,
        NoMergeData = 2,
        NoProductTemplate = 4,
        NoProduct = 8,
        NoCell = 16,
        NoStats = 32
    };

    engine::ListenerToken mergeListener_ = 0;
    engine::OnceReporter problems_;
};

}  // namespace game
