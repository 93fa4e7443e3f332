/*
 * Runs the inspector over live frames and checks its selection, its status callback and the log it
 * sits beside. The fixture lays an ImGui layer over the test window and builds an inspector on its
 * log history; a test selects an object, calls InspectedFrame, then reads the selection or the
 * captured log. The log panel's test drives a LogHistory of its own through the engine's log and
 * draws nothing.
 */
#include <gtest/gtest.h>

#include <imgui.h>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/assets/SceneLoader.h"
#include "engine/log/ScopedLogCapture.h"
#include "render/ImGuiLayer.h"
#include "render/Inspector.h"
#include "render/LogHistory.h"
#include "WindowTestWorld.h"

namespace {

using window_test::WindowWorld;

class InspectorPanels : public WindowWorld {
protected:
    void SetUp() override {
        WindowWorld::SetUp();
        // A skip in the base set-up returns only from that method, so this one has to stop by
        // itself before it dereferences the window.
        if (IsSkipped()) return;
        imgui = std::make_unique<render::ImGuiLayer>(*window);
        inspector = std::make_unique<render::Inspector>(log, [this](std::vector<render::StatusLine>& lines) {
            lines.push_back({"Level", "level", std::to_string(statusCalls++)});
        });
    }
    void TearDown() override {
        // Reverse order of creation: inspector, ImGui layer, then the base's window. This also
        // runs after a skipped set-up, where both pointers are null and reset does nothing.
        inspector.reset();
        imgui.reset();
        WindowWorld::TearDown();
    }

    // One frame of the game with the inspector drawn over it.
    void InspectedFrame() {
        world->Step();
        imgui->BeginFrame();
        // ImGui accepts widgets only between the begin and end of its frame, so Build has to sit
        // between the two calls.
        inspector->Build(*world, [] { ImGui::TextUnformatted("frame"); });
        imgui->EndFrame();
        window->Swap();
    }

    render::LogHistory log;
    std::unique_ptr<render::ImGuiLayer> imgui;
    std::unique_ptr<render::Inspector> inspector;
    // Goes up by one on each call of the status callback, so it shows how often the inspector
    // asked for its lines.
    int statusCalls = 0;
};

// Every object of the shipped game, each selected in turn, shows its header and every described
// field of every component (lists, records, references, enumerations) without a problem.
TEST_F(InspectorPanels, ShowsEveryObjectOfTheShippedGame) {
    engine::AssetDatabase database(*world, std::filesystem::path(CRUSHLANE_SOURCE_DIR) / "assets");
    engine::LoadReport report;
    database.LoadProject(report);
    engine::SceneLoader(database).Load(database.project().startScene, report);
    ASSERT_FALSE(report.HasErrors());
    world->StepFrames(3);  // the first level is made

    engine::ScopedLogCapture captured;
    // Handles are collected first because the frames below step the game, which may destroy
    // objects; one that no longer resolves is passed over.
    std::vector<engine::ObjectHandle> objects;
    for (const auto& object : world->scene().objects()) objects.push_back(object->Handle());
    ASSERT_GT(objects.size(), 50u);
    for (const engine::ObjectHandle handle : objects) {
        auto* object = dynamic_cast<engine::SceneObject*>(engine::HandleTable::Resolve(handle));
        if (!object) continue;
        inspector->Select(object);
        InspectedFrame();
        EXPECT_EQ(inspector->selected(), object);
    }
    EXPECT_EQ(captured.Count(engine::LogKind::Error), 0u);
    EXPECT_EQ(captured.Count(engine::LogKind::Exception), 0u);
    EXPECT_GE(statusCalls, static_cast<int>(objects.size()));
}

TEST_F(InspectorPanels, ASelectedObjectThatIsDestroyedIsLetGo) {
    MakeCamera();
    engine::MeshRenderer& box = MakeBox({0, 0, 5}, {1, 0, 0, 1});
    inspector->Select(&box.sceneObject());
    InspectedFrame();
    world->scene().Destroy(box.sceneObject());
    InspectedFrame();  // removed at the end of this frame
    EXPECT_EQ(inspector->selected(), nullptr);
    InspectedFrame();
}

TEST_F(InspectorPanels, TheLogPanelKeepsTheLatestLines) {
    render::LogHistory few(3);
    engine::ScopedLogCapture quiet;
    for (int i = 0; i < 5; ++i) engine::Log::Warning("line " + std::to_string(i));
    ASSERT_EQ(few.lines().size(), 3u);
    EXPECT_EQ(few.lines().front().text, "line 2");
    EXPECT_EQ(few.lines().back().text, "line 4");
    EXPECT_EQ(few.lines().back().kind, engine::LogKind::Warning);
}

}  // namespace
