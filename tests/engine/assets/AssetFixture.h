#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/time/World.h"

namespace asset_test {

inline std::filesystem::path DataFolder(const std::string& name) {
    return std::filesystem::path(CRUSHLANE_SOURCE_DIR) / "tests/engine/assets/data" / name;
}

inline std::string Lines(const engine::LoadReport& report) {
    std::string text;
    for (const std::string& line : report.Lines()) text += line + "\n";
    return text.empty() ? "(no problems)" : text;
}

// The object at `path` ("Board/Lanes/Lane0") below `root`; a test that asks for one that is not
// there fails with its path.
inline engine::SceneObject& At(const engine::SceneObject& root, const std::string& path) {
    engine::Transform* found = root.transform().Find(path);
    if (!found) throw std::runtime_error("no object at " + path);
    return found->sceneObject();
}

// A world with a database over one of the test data folders, its project table loaded.
class AssetFixture : public ::testing::Test {
protected:
    explicit AssetFixture(const std::string& folder = "project") : folder_(folder) {}

    void SetUp() override {
        database = std::make_unique<engine::AssetDatabase>(world, DataFolder(folder_));
        engine::LoadReport projectReport;
        ASSERT_TRUE(database->LoadProject(projectReport)) << Lines(projectReport);
    }
    void TearDown() override {
        database.reset();
        engine::Layers::Reset();
    }

    std::size_t TemplateCount() { return world.templates().objects().size(); }

    std::string folder_;
    engine::World world;
    engine::LoadReport report;
    std::unique_ptr<engine::AssetDatabase> database;  // goes before the world
};

}  // namespace asset_test
