/*
 * Judges the board's data and writes each problem found into a LoadReport through the validation
 * context, leaving the data itself unchanged. A constant at namespace scope registers the checks
 * during static initialisation. Those added with AddCheck receive one component and look at it and
 * the parts it links to; those added with AddRule receive only the context and walk the trees
 * themselves, because they compare cells with item templates or purchases with boards. The checks
 * keep no state between calls. Where one check passes over an unset link or an empty mask, another
 * rule often reports it, so that one mistake gives one message.
 */
#include "game/board/BoardRules.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/assets/AssetValidator.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/ValidationContext.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "game/board/Entity.h"
#include "game/board/EntityMergeController.h"
#include "game/board/EntityMovementController.h"
#include "game/board/EntityType.h"
#include "game/board/GridBox.h"
#include "game/board/InputController.h"
#include "game/board/ItemType.h"
#include "game/board/MergeData.h"
#include "game/board/MovementController_Vehicle.h"
#include "game/board/VehicleController.h"
#include "game/board/VehicleGridController.h"
#include "game/level/LevelBehaviour.h"
#include "game/pool/PoolClasses.h"
#include "game/pool/PoolCreateController.h"
#include "game/pool/PoolRules.h"
#include "game/pool/PoolTypes.h"
#include "game/runtime/ValidationTrees.h"
#include "game/vehicles/Entity_Vehicle.h"

namespace game {

namespace {

// Gives one name for each entry of EntityType, so a level added to the enum also becomes a
// required pool. The EntityType{} argument only selects the enum by its type.
std::vector<std::string> VehicleItemTypes() {
    std::vector<std::string> names;
    for (const engine::EnumInfo::Entry& entry : EngineEnumInfo(EntityType{}).Entries()) names.push_back(entry.name);
    return names;
}

std::string EnumName(EntityType type) { return std::string(EngineEnumInfo(type).NameOf(static_cast<int>(type))); }

// The highest vehicle level: only its merge table may be empty.
EntityType TopVehicle() {
    const auto& entries = EngineEnumInfo(EntityType{}).Entries();
    // Compared by value, so the order of the entries does not matter. The result is dereferenced
    // below, which relies on the enum having at least one entry.
    const auto top = std::max_element(entries.begin(), entries.end(),
                                      [](const auto& a, const auto& b) { return a.value < b.value; });
    return static_cast<EntityType>(top->value);
}

// Builds the path of a cell in the grid's data: row 2, column 0 gives "grids[2].columns[0]".
std::string CellField(std::size_t row, std::size_t column) {
    return "grids[" + std::to_string(row) + "].columns[" + std::to_string(column) + "]";
}

// A named layer reads as 'Enemy' in quotes, an unnamed layer 8 as "layer 8". The lookup is checked
// by at(), so the number must be an index into the project's layer table.
std::string LayerName(const engine::ValidationContext& context, int layer) {
    const std::string& name = context.database().project().layers.at(static_cast<std::size_t>(layer));
    return name.empty() ? "layer " + std::to_string(layer) : "'" + name + "'";
}

// "Parent/Name", enough to tell apart the like-named parts of a board's cells.
std::string ShortPath(const engine::SceneObject& object) {
    // A root has no parent and is shown by its name alone.
    const engine::Transform* parent = object.transform().parent();
    return parent ? parent->sceneObject().name() + "/" + object.name() : object.name();
}

bool HasOwnCollider(const engine::SceneObject& object) { return object.GetComponent<engine::Collider>() != nullptr; }

// An item's parts must be its own: a link into another tree is a link to a template's part, which
// every copy of the item would share.
void CheckOwnPart(const engine::Component& owner, const engine::Component* part, const char* field,
                  const engine::ValidationContext& context, engine::LoadReport& report) {
    // Two objects belong to one tree when their topmost objects are the same object, so a part may
    // sit above, below or beside its owner. An unset part passes here; CheckEntity decides whether
    // it may be missing.
    if (!part || &ValidationTrees::TopOf(part->sceneObject()) == &ValidationTrees::TopOf(owner.sceneObject())) return;
    context.Report(report, owner, field,
                   "refers to '" + part->sceneObject().name() +
                       "' outside this item's tree: every copy of the item would share that one");
}

// A part that names another item than the one it is linked from.
void CheckNamesBack(const Entity& entity, const engine::Component* part, const Entity* partEntity, const char* field,
                    const engine::ValidationContext& context, engine::LoadReport& report) {
    // A part whose own entity link is unset passes here, since that field is required by the
    // RequireFields registrations below.
    if (!part || !partEntity || partEntity == &entity) return;
    context.Report(report, entity, field,
                   "'" + part->sceneObject().name() + "' works for the item '" + partEntity->sceneObject().name() +
                       "', not for this one");
}

// The vehicles as their templates define them, for the rules that judge scenes by them.
struct VehicleTemplates {
    // Each item here has an inputController, which CheckCellUnderPointer dereferences without a
    // test.
    std::vector<const Entity*> items;
    std::vector<const MovementController_Vehicle*> movements;
};

// Scenes are left out, so only templates set the standard that cells are measured against. The
// result holds plain pointers into the context's trees and owns nothing, so it must not outlive
// them.
VehicleTemplates FindVehicleTemplates(const engine::ValidationContext& context) {
    VehicleTemplates found;
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        if (group.isScene) continue;
        for (const Entity* item : ValidationTrees::ComponentsIn<Entity>(group)) {
            if (item->inputController) found.items.push_back(item);
        }
        for (const MovementController_Vehicle* movement :
             ValidationTrees::ComponentsIn<MovementController_Vehicle>(group)) {
            found.movements.push_back(movement);
        }
    }
    return found;
}

// Gives at most one report about gridBoxLayer and one about lanes for a cell, however many
// vehicles disagree with it, because each loop stops at its first mismatch. Without a collider the
// cell cannot be found at all, so its layer is not judged.
void CheckCellUnderPointer(const GridBox& cell, const VehicleTemplates& vehicles,
                           const engine::ValidationContext& context, engine::LoadReport& report) {
    const engine::SceneObject& object = cell.sceneObject();
    if (!HasOwnCollider(object)) {
        context.Report(report, cell, {},
                       "a board cell needs a collider on its own object: the pointer finds cells by their collider");
        return;
    }
    const int layer = object.layer();
    for (const Entity* item : vehicles.items) {
        // The cell's layer must be in this mask: a cell on layer 2 passes a mask that holds layers
        // 2 and 5, and is reported for one that holds only 5.
        const engine::LayerMask cellLayers = item->inputController->gridBoxLayer;
        if (cellLayers.value == 0 || cellLayers.Contains(layer)) continue;  // an empty mask is the item's own problem
        context.Report(report, cell, {},
                       "the cell is on " + LayerName(context, layer) + ", which the gridBoxLayer of '" +
                           item->sceneObject().name() + "' does not hold: items are never let go onto it");
        break;
    }
    // The lane masks work the other way round: the cell's layer must be in none of them. An empty
    // lane mask holds no layer and passes here; CheckVehicleMovement reports it.
    for (const MovementController_Vehicle* movement : vehicles.movements) {
        if (!movement->_gameAreaLayer.Contains(layer)) continue;
        context.Report(report, cell, {},
                       "the cell is on " + LayerName(context, layer) + ", which the _gameAreaLayer of '" +
                           movement->sceneObject().name() +
                           "' holds: a vehicle let go over it would drive off as if onto a lane");
        break;
    }
}

// The constant is never read; it exists so that its initialiser runs the registrations. They are
// joined by &&, so they run from top to bottom, and a call that returned false would keep the ones
// after it from running.
[[maybe_unused]] const bool boardRulesRegistered =
    // Purchases take every vehicle level from its pool, and merges the levels above the first.
    Pool::PoolRules::RequireComponentPools(Pool::PoolClasses::Entity, VehicleItemTypes()) &&
    engine::AssetValidator::AddCheck<VehicleGridController>("grid rows name every cell once", &BoardRules::CheckGrid) &&
    engine::AssetValidator::AddCheck<GridBox>("cells have their slot", &BoardRules::CheckCell) &&
    engine::AssetValidator::AddRule("board cells are found by the pointer", &BoardRules::CheckCellsUnderPointer) &&
    engine::AssetValidator::AddCheck<InputController>("items can be pressed", &BoardRules::CheckInput) &&
    engine::AssetValidator::AddCheck<Entity>("items have their own parts", &BoardRules::CheckEntity) &&
    engine::AssetValidator::RequireFields<EntityMovementController>({"_entity"}) &&
    engine::AssetValidator::RequireFields<EntityMergeController>({"_entity"}) &&
    engine::AssetValidator::AddCheck<MergeData>("merges make the next level", &BoardRules::CheckMergeData) &&
    engine::AssetValidator::AddCheck<MovementController_Vehicle>("vehicles find lanes",
                                                                 &BoardRules::CheckVehicleMovement) &&
    engine::AssetValidator::AddRule("purchases find a cell", &BoardRules::CheckPurchases) &&
    engine::AssetValidator::AddCheck<Pool::PoolCreateController>("vehicle pools hold their own level",
                                                                 &BoardRules::CheckVehiclePools);

}  // namespace

void BoardRules::CheckGrid(const VehicleGridController& grid, const engine::ValidationContext& context,
                           engine::LoadReport& report) {
    const std::size_t rowCount = grid.grids.size();
    // The empty board is handled first, so rowCount - 1 in the second message cannot wrap around.
    // The sign of _offSetX is tested before the cast, which would turn -1 into a huge number. With
    // 3 rows, 0 to 2 pass while -1 and 3 are reported.
    if (rowCount == 0) {
        context.Report(report, grid, "grids", "is empty: the board has no cell, so no vehicle can be bought onto it");
    } else if (grid._offSetX < 0 || static_cast<std::size_t>(grid._offSetX) >= rowCount) {
        context.Report(report, grid, "_offSetX",
                       "is " + std::to_string(grid._offSetX) + ", but the search starts at a row of the board (0 to " +
                           std::to_string(rowCount - 1) + ")");
    }
    // Maps each cell to the place where it was first listed. It spans all rows, so a repeat in
    // another row is found as well.
    std::map<const GridBox*, std::string> listed;
    for (std::size_t row = 0; row < rowCount; ++row) {
        const std::vector<engine::Ref<GridBox>>& columns = grid.grids[row].columns;
        for (std::size_t column = 0; column < columns.size(); ++column) {
            const GridBox* cell = columns[column].Get();
            // Unset entries must stay out of the map, or the second one would count as a repeat
            // and its name would be read through a null pointer.
            if (!cell) {
                context.Report(report, grid, CellField(row, column), "is not set: a board cell must name its GridBox");
                continue;
            }
            // try_emplace leaves an existing entry as it was. A cell at grids[0].columns[1] and
            // again at grids[2].columns[0] is reported at the second place, with the first one
            // named in the message; a third listing would name the first as well.
            const auto [first, added] = listed.try_emplace(cell, CellField(row, column));
            if (!added) {
                context.Report(report, grid, CellField(row, column),
                               "'" + cell->name() + "' is already listed at " + first->second +
                                   ": a cell stands at one place of the board");
            }
        }
    }
}

void BoardRules::CheckCell(const GridBox& cell, const engine::ValidationContext& context, engine::LoadReport& report) {
    // The slot may sit at any depth below the cell. One from elsewhere could serve two cells, and
    // filling one would then fill the other.
    const Slot* slot = cell.slot.Get();
    if (!slot) {
        context.Report(report, cell, "slot", "is not set: the cell is never free and nothing can stand on it");
    } else if (!ValidationTrees::IsAtOrBelow(slot->sceneObject(), cell.sceneObject())) {
        context.Report(report, cell, "slot",
                       "is the slot of '" + ShortPath(slot->sceneObject()) +
                           "', which is neither the cell nor below it: each cell keeps its own occupancy");
    }
}

void BoardRules::CheckCellsUnderPointer(const engine::ValidationContext& context, engine::LoadReport& report) {
    // Collected once for the whole run and shared by all grids. Cells are reached through the
    // grids' rows, so a GridBox that no grid lists is not judged here.
    const VehicleTemplates vehicles = FindVehicleTemplates(context);
    context.ForEach<VehicleGridController>([&](const VehicleGridController& grid) {
        // Keeps a cell listed twice in one grid from being judged twice; CheckGrid reports the
        // repeat itself. The set is new for each grid.
        std::set<const GridBox*> seen;
        for (const GridBoxes& row : grid.grids) {
            for (const engine::Ref<GridBox>& column : row.columns) {
                const GridBox* cell = column.Get();
                if (cell && seen.insert(cell).second) CheckCellUnderPointer(*cell, vehicles, context, report);
            }
        }
    });
}

void BoardRules::CheckInput(const InputController& input, const engine::ValidationContext& context,
                            engine::LoadReport& report) {
    // Finding cells and being pressed are separate needs, so this problem does not end the check.
    if (input.gridBoxLayer.value == 0) {
        context.Report(report, input, "gridBoxLayer", "is empty: no cell is ever found under the pointer");
    }
    if (input.entityLayer.value == 0) {
        context.Report(report, input, "entityLayer", "is empty: the item can never be pressed");
        // An empty mask holds no layer, so going on could report the same mistake again as a
        // missing own layer.
        return;
    }
    const engine::SceneObject& object = input.sceneObject();
    if (!HasOwnCollider(object)) {
        context.Report(report, input, {},
                       "an InputController needs a collider on its own object: a press is a ray hit on it");
    } else if (!input.entityLayer.Contains(object.layer())) {
        context.Report(report, input, "entityLayer",
                       "does not hold " + LayerName(context, object.layer()) + ", the layer of '" + object.name() +
                           "' itself: the item can never be pressed");
    }
}

// Asks three things in turn: are the needed parts set, do they lie in this item's tree, and do the
// movement and merge parts name this item back. The merge controller and merge data are needed
// only by a mergeable item, but a merge controller that is set must pass the other two tests in
// any case.
void BoardRules::CheckEntity(const Entity& entity, const engine::ValidationContext& context,
                             engine::LoadReport& report) {
    const InputController* input = entity.inputController.Get();
    const EntityMovementController* movement = entity.movementController.Get();
    const EntityMergeController* merge = entity.mergeController.Get();
    if (!input) context.Report(report, entity, "inputController", "is not set: the item can never be picked up");
    if (!movement) {
        context.Report(report, entity, "movementController",
                       "is not set: the item cannot switch its movement off (a vehicle does on its lane)");
    }
    if (entity.mergeable && !merge) {
        context.Report(report, entity, "mergeController",
                       "is not set: a mergeable item's release is decided by its merge controller");
    }
    if (entity.mergeable && !entity.mergeData) {
        context.Report(report, entity, "mergeData", "is not set: a mergeable item merges by its level and table");
    }
    CheckOwnPart(entity, input, "inputController", context, report);
    CheckOwnPart(entity, movement, "movementController", context, report);
    CheckOwnPart(entity, merge, "mergeController", context, report);
    // The conditional keeps _entity from being read through an unset part; CheckNamesBack then
    // receives two nulls and returns.
    CheckNamesBack(entity, movement, movement ? movement->_entity.Get() : nullptr, "movementController", context,
                   report);
    CheckNamesBack(entity, merge, merge ? merge->_entity.Get() : nullptr, "mergeController", context, report);
}

void BoardRules::CheckMergeData(const MergeData& data, const engine::ValidationContext& context,
                                engine::LoadReport& report) {
    // May stay null through the whole check, so later uses test it again. The link must close a
    // circle: the template's mergeData has to be this very object, not one with equal contents.
    const Entity* skin = data.skinTemplate.Get();
    if (!skin) {
        context.Report(report, data, "skinTemplate", "is not set: no item of this level can be made");
    } else if (skin->mergeData.Get() != &data) {
        // Null when the template has no merge data, in which case the message says so instead of
        // asking for a path.
        const MergeData* carried = skin->mergeData.Get();
        context.Report(
            report, data, "skinTemplate",
            "'" + skin->sceneObject().name() + "' carries " +
                (carried ? "the merge data '" + context.database().PathOf(*carried) + "'" : "no merge data") +
                ", not this one: items made from it would merge by another table");
    }
    // An empty table is accepted for an item that cannot merge and for the top type. If the
    // highest enum value were 10, a mergeable template of type 9 would be reported and one of type
    // 10 would pass. A missing template has been reported above.
    if (data.mergeDictionary.empty() && skin && skin->mergeable && skin->type != TopVehicle()) {
        context.Report(report, data, "mergeDictionary",
                       "is empty, but '" + skin->sceneObject().name() + "' is not of the top level (" +
                           EnumName(TopVehicle()) + "): two of them never merge");
    }
    if (!data.mergeDictionary.empty() && !data.ownType) {
        context.Report(report, data, "ownType", "is not set: this item never finds itself in a partner's table");
    }
    for (const auto& [partner, product] : data.mergeDictionary) {
        // PathOf is given a reference, so an unset partner key is shown as "?" instead.
        const std::string field = "mergeDictionary[" + (partner ? context.database().PathOf(*partner) : "?") + "]";
        const MergeData* made = product.Get();
        // The product's level is read only once it is known to be set. From level 3, a product of
        // level 4 passes, while 3 or 5 is reported.
        if (!made) {
            context.Report(report, data, field, "is not set: the merge has no product");
        } else if (made->level != data.level + 1) {
            context.Report(report, data, field,
                           "makes level " + std::to_string(made->level) + " from level " + std::to_string(data.level) +
                               ": a merge makes the next level");
        }
    }
}

void BoardRules::CheckVehicleMovement(const MovementController_Vehicle& movement,
                                      const engine::ValidationContext& context, engine::LoadReport& report) {
    const Entity* entity = movement._entity.Get();
    // The cast gives null when the object is of another class, even though the field accepts any
    // Entity. An unset _entity is passed over here.
    if (entity && !dynamic_cast<const Entity_Vehicle*>(entity)) {
        context.Report(
            report, movement, "_entity",
            "'" + entity->sceneObject().name() + "' is not an Entity_Vehicle: its releases never reach a lane");
    }
    if (movement._gameAreaLayer.value == 0) {
        context.Report(report, movement, "_gameAreaLayer", "is empty: the vehicle can never be dropped onto a lane");
        return;
    }
    const engine::SceneObject& object = movement.sceneObject();
    // Only the layer of the object that carries the movement component is compared, not the layers
    // of its children.
    if (movement._gameAreaLayer.Contains(object.layer())) {
        context.Report(report, movement, "_gameAreaLayer",
                       "holds " + LayerName(context, object.layer()) + ", the layer of '" + object.name() +
                           "' itself: the ray meets the dragged vehicle before any lane");
    }
}

void BoardRules::CheckPurchases(const engine::ValidationContext& context, engine::LoadReport& report) {
    // A prefab that is not a level is skipped, since the scene it is placed in may supply the
    // board. Testing isScene first means front() is called only on groups that are not scenes, and
    // those must have a root.
    for (const ValidationTrees::Group& group : ValidationTrees::Groups(context)) {
        // Only a whole level or scene can tell whether a board is there.
        if (!group.isScene && !group.roots.front()->GetComponent<LevelBehaviour>()) continue;
        // One grid anywhere in the group serves all of its VehicleControllers.
        if (!ValidationTrees::ComponentsIn<VehicleGridController>(group).empty()) continue;
        for (const VehicleController* purchases : ValidationTrees::ComponentsIn<VehicleController>(group)) {
            // A fixed spawn position takes the place of a board.
            if (purchases->_spawnPosition) continue;
            context.Report(report, *purchases, "_spawnPosition",
                           "is not set and this level has no VehicleGridController: no vehicle can be bought");
        }
    }
}

// Compares the type a pool is declared for with the type its template reports through
// PoolItemType(). If a pool for type A held a template of type B, vehicles would be taken from A
// and given back to B, so A would never get them back.
void BoardRules::CheckVehiclePools(const Pool::PoolCreateController& controller,
                                   const engine::ValidationContext& context, engine::LoadReport& report) {
    for (std::size_t i = 0; i < controller._pools.size(); ++i) {
        const Pool::PoolData& data = controller._pools[i];
        if (data.poolType != Pool::PoolTypes::ComponentPool || data.Ttype != Pool::PoolClasses::Entity) continue;
        const engine::SceneObject* templateObject = data.templateObject.Get();
        // The Entity is looked up on the template object that the pool names, and an unset
        // template gives null, which the next test skips.
        const Entity* vehicle = templateObject ? templateObject->GetComponent<Entity>() : nullptr;
        // A missing Entity or item type is reported by the pools' own rules.
        if (!vehicle || data.itemType.empty() || vehicle->PoolItemType() == data.itemType) continue;
        // The index leads to the entry in the data: the third pool is reported as
        // "_pools[2].templateObject".
        context.Report(report, controller, "_pools[" + std::to_string(i) + "].templateObject",
                       "'" + templateObject->name() + "' is a " + std::string(vehicle->PoolItemType()) +
                           ", but the pool is '" + data.itemType +
                           "': its vehicles would go back to the pool of their own type");
    }
}

}  // namespace game
