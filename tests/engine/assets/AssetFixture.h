#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/LoadReport.h"
#include "engine/core/Layers.h"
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
