#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/Ref.h"
#include "game/board/EntityController.h"
#include "game/board/EntityType.h"
#include "engine/log/OnceReporter.h"

namespace game {

class GridBox;

// Buys vehicles: takes one of the purchase type from its pool and stands it on a free cell. The
// purchase buttons check OnLimit and the price; this controller only checks the cell.
class VehicleController : public EntityController {
public:
    // The type a purchase creates; raised at run time as the purchase level goes up.
    EntityType vehicleType = EntityType::Vehicle_1;
    // A fixed cell for new vehicles; without one, the board's first free cell.
    engine::Ref<GridBox> _spawnPosition;

    EntityType VehicleType() const { return vehicleType; }
    void VehicleType(EntityType value) { vehicleType = value; }

    // Every vehicle bought, by any controller; for traces and tools, the game does not listen.
    static inline engine::Event<VehicleController&, Entity&> Purchased;

    // True when a vehicle was placed.
    bool CreateEntity() override;
    // For button events bound in data.
    void TryCreate() { CreateEntity(); }

    VehicleController();
    void OnCreate() override;
    ENGINE_FIELDS;

private:
    GridBox* SpawnCell();

    enum Problem : unsigned { NoBoard = 1, NoPoolManager = 2, NoStats = 4 };

    // Kept between purchases so that a purchase does not allocate.
    static constexpr std::size_t FreeCellRoom = 16;
    std::vector<engine::Ref<GridBox>> freeCells_;
    engine::OnceReporter problems_;
};

}  // namespace game
