#include <algorithm>
#include <array>
#include <limits>
#include <set>

#include "ShippedGameFixture.h"
#include "engine/core/Instantiate.h"
#include "engine/path/Path.h"
#include "engine/scene/Camera.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/Screen.h"
#include "engine/ui/WorldText.h"
#include "game/board/GridBox.h"
#include "game/vehicles/Vehicle_MovementOnLine.h"

namespace play_test {
namespace {

// A rectangle of screen pixels.
struct ScreenBox {
    glm::vec2 low{std::numeric_limits<float>::max()};
    glm::vec2 high{std::numeric_limits<float>::lowest()};

    void Add(glm::vec2 point) {
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    void Add(const ScreenBox& other) {
        Add(other.low);
        Add(other.high);
    }
    bool Overlaps(const ScreenBox& other) const {
        return low.x < other.high.x && other.low.x < high.x && low.y < other.high.y && other.low.y < high.y;
    }
};

std::ostream& operator<<(std::ostream& out, const ScreenBox& box) {
    return out << "(" << box.low.x << ", " << box.low.y << ")-(" << box.high.x << ", " << box.high.y << ")";
}

ScreenBox BoxOf(const engine::UIElement& element) {
    ScreenBox box;
    for (const glm::vec3& corner : element.GetWorldCorners()) box.Add(glm::vec2(corner));
    return box;
}

// The interface of the shipped levels seen as a player sees it: what the top bar shows must stay
// readable wherever a vehicle drives, in every level layout the game ships (two, three and four
// lanes) and on phone screens of several sizes.
class HudClearOfLanes : public ShippedGame {
protected:
    // Everything of `vehicle` the window draws, on the screen: each mesh as its unit box and the
    // level label as its plate (a disc of 1.25 times a line of text, a line being about 1.2 times
    // the font size), taken as a square facing the camera.
    static ScreenBox Drawn(const engine::SceneObject& vehicle, const engine::Camera& camera) {
        ScreenBox box;
        std::vector<engine::MeshRenderer*> meshes;
        vehicle.GetComponentsInChildren(meshes, false);
        for (const engine::MeshRenderer* mesh : meshes) {
            const glm::mat4& toWorld = mesh->transform().localToWorldMatrix();
            for (int corner = 0; corner < 8; ++corner) {
                const glm::vec3 local{corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f, corner & 4 ? 0.5f : -0.5f};
                box.Add(glm::vec2(camera.WorldToScreenPoint(glm::vec3(toWorld * glm::vec4(local, 1.0f)))));
            }
        }
        std::vector<engine::WorldText*> labels;
        vehicle.GetComponentsInChildren(labels, false);
        for (const engine::WorldText* label : labels) {
            const float radius = 0.5f * 1.25f * 1.2f * label->fontSize() * label->transform().lossyScale().y;
            const glm::vec3 centre = label->transform().position();
            const glm::vec3 right = camera.transform().right() * radius;
            const glm::vec3 up = camera.transform().up() * radius;
            for (const glm::vec3& point : {centre - right - up, centre - right + up, centre + right - up, centre + right + up}) {
                box.Add(glm::vec2(camera.WorldToScreenPoint(point)));
            }
        }
        return box;
    }

    // A lane of a level and the screen each vehicle level covers at each point of its run down
    // it: from the lane's entry up the lane's path and on to the far wall, where it leaves the road.
    struct LaneRun {
        std::string lane;
        std::vector<ScreenBox> covered;
    };
    std::vector<LaneRun> LaneRuns(const engine::SceneObject& level, const engine::Camera& camera) {
        const engine::Transform* wall = level.transform().Find("Board")->Find("FarWall");
        EXPECT_NE(wall, nullptr);
        std::vector<LaneRun> runs;
        std::vector<game::GridBox*> lanes;
        level.GetComponentsInChildren(lanes, false);
        for (const game::GridBox* lane : lanes) {
            if (lane->sceneObject().tag() != "CombatLine") continue;
            const engine::Transform* pathObject = lane->transform().Find("Path");
            const auto* path = pathObject ? pathObject->sceneObject().GetComponent<engine::Path>() : nullptr;
            EXPECT_NE(path, nullptr) << lane->name();
            if (!path || !wall) continue;
            LaneRun run{lane->name(), {}};
            for (engine::SceneObject* vehicle : vehicles_) {
                const float end = path->MaxPosition(engine::PathUnits::Distance);
                for (float along = 0.0f; along <= end + 0.01f; along += 0.25f) {
                    vehicle->transform().position(path->EvaluatePosition(along, engine::PathUnits::Distance));
                    run.covered.push_back(Drawn(*vehicle, camera));
                }
                // Past the path's far end, straight on to the wall.
                glm::vec3 past = path->EvaluatePosition(0.0f, engine::PathUnits::Distance);
                past.z = std::max(past.z, wall->position().z);
                vehicle->transform().position(past);
                run.covered.push_back(Drawn(*vehicle, camera));
            }
            runs.push_back(std::move(run));
        }
        return runs;
    }

    // Every vehicle level, cloned, its model scaled as it is on a lane.
    void MakeVehicles() {
        for (int level = 1; level <= 5; ++level) {
            engine::LoadReport report;
            const engine::SceneObject* prefab =
                database->LoadPrefab("prefabs/vehicles/vehicle_" + std::to_string(level) + ".json", report);
            ASSERT_NE(prefab, nullptr) << level;
            engine::SceneObject& clone = engine::Instantiate(*prefab);
            const auto* run = clone.GetComponent<game::Vehicle_MovementOnLine>();
            ASSERT_NE(run, nullptr);
            engine::Transform* model = run->_vehicleGfx.Get();
            ASSERT_NE(model, nullptr);
            model->localScale(run->_lineScale);
            vehicles_.push_back(&clone);
        }
    }

    // Every level template the game plays from, the ordered ones and the secondary ones.
    static std::vector<game::LevelBehaviour*> LevelTemplates() {
        std::vector<game::LevelBehaviour*> templates;
        auto* controller = game::LevelGameController::Instance();
        if (!controller) return templates;
        for (const auto& level : controller->LevelController()._levelsOrdered) templates.push_back(level.Get());
        for (const auto& level : controller->LevelController()._secondaryLevels) templates.push_back(level.Get());
        return templates;
    }

    std::vector<engine::SceneObject*> vehicles_;
};

TEST_F(HudClearOfLanes, TheZombiesLeftCounterIsNeverCoveredByAVehicleOnALane) {
    ASSERT_TRUE(loaded) << loadProblems;
    world.StepFrames(2, Frame);
    MakeVehicles();
    ASSERT_EQ(vehicles_.size(), 5u);
    const std::vector<game::LevelBehaviour*> templates = LevelTemplates();
    ASSERT_GE(templates.size(), 10u);

    const std::array<glm::ivec2, 5> screens{{{1080, 1920}, {540, 960}, {360, 640}, {720, 1280}, {1080, 2340}}};
    std::set<std::size_t> laneCounts;
    for (game::LevelBehaviour* levelTemplate : templates) {
        ASSERT_NE(levelTemplate, nullptr);
        engine::SceneObject& level = engine::Instantiate(levelTemplate->sceneObject());
        for (const glm::ivec2 screen : screens) {
            engine::Screen::SetSize(screen.x, screen.y);
            world.StepFrames(1, Frame);
            const engine::Camera* camera = engine::Camera::main();
            ASSERT_NE(camera, nullptr);
            const engine::Transform* remaining = level.transform().Find("LevelUI")->Find("Top")->Find("Remaining");
            ASSERT_NE(remaining, nullptr);
            ScreenBox counter = BoxOf(*remaining->sceneObject().GetComponent<engine::UIElement>());
            counter.Add(BoxOf(*remaining->Find("Icon")->sceneObject().GetComponent<engine::UIElement>()));
            const std::vector<LaneRun> runs = LaneRuns(level, *camera);
            laneCounts.insert(runs.size());
            for (const LaneRun& run : runs) {
                const auto over = std::find_if(run.covered.begin(), run.covered.end(),
                                               [&](const ScreenBox& vehicle) { return vehicle.Overlaps(counter); });
                EXPECT_EQ(over, run.covered.end())
                    << levelTemplate->name() << " at " << screen.x << "x" << screen.y << ": the counter " << counter
                    << " and a vehicle on " << run.lane << " " << *over;
            }
        }
        engine::Destroy(level);
        world.StepFrames(1, Frame);
    }
    // The shipped layouts the check went through.
    EXPECT_EQ(laneCounts, (std::set<std::size_t>{2, 3, 4}));
}

// On phones of other shapes than 9:16 the board and the lanes stay whole across the screen, and
// the buy and upgrade buttons keep apart, on the screen.
TEST_F(HudClearOfLanes, EveryCellLaneAndBottomButtonFitsPhonesOfEveryShape) {
    ASSERT_TRUE(loaded) << loadProblems;
    world.StepFrames(2, Frame);
    const std::vector<game::LevelBehaviour*> templates = LevelTemplates();
    ASSERT_GE(templates.size(), 10u);
    const std::array<glm::ivec2, 5> screens{{{1080, 1920}, {1080, 2340}, {1080, 2400}, {720, 1600}, {1536, 2048}}};
    for (game::LevelBehaviour* levelTemplate : templates) {
        engine::SceneObject& level = engine::Instantiate(levelTemplate->sceneObject());
        for (const glm::ivec2 screen : screens) {
            engine::Screen::SetSize(screen.x, screen.y);
            world.StepFrames(1, Frame);
            const std::string where = levelTemplate->name() + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y);
            const engine::Camera* camera = engine::Camera::main();
            ASSERT_NE(camera, nullptr);
            // Cells and lane entries are 2 wide; each must show whole.
            std::vector<game::GridBox*> boxes;
            level.GetComponentsInChildren(boxes, false);
            for (const game::GridBox* box : boxes) {
                for (const float side : {-1.0f, 1.0f}) {
                    const glm::vec3 edge = box->transform().position() + glm::vec3(side, 0.0f, 0.0f);
                    const float x = camera->WorldToScreenPoint(edge).x;
                    EXPECT_TRUE(x >= 0.0f && x <= static_cast<float>(screen.x)) << where << ": " << box->name() << " edge at " << x;
                }
            }
            const engine::Transform* game = level.transform().Find("LevelUI")->Find("GameScreen");
            ASSERT_NE(game, nullptr);
            const ScreenBox buy = BoxOf(*game->Find("BuyButton")->sceneObject().GetComponent<engine::UIElement>());
            const ScreenBox upgrade = BoxOf(*game->Find("UpgradeButton")->sceneObject().GetComponent<engine::UIElement>());
            EXPECT_FALSE(buy.Overlaps(upgrade)) << where << ": buy " << buy << ", upgrade " << upgrade;
            for (const ScreenBox& button : {buy, upgrade}) {
                EXPECT_TRUE(button.low.x >= 0.0f && button.low.y >= 0.0f && button.high.x <= static_cast<float>(screen.x) &&
                            button.high.y <= static_cast<float>(screen.y))
                    << where << ": " << button;
            }
        }
        engine::Destroy(level);
        world.StepFrames(1, Frame);
    }
}

}  // namespace
}  // namespace play_test
