#include <gtest/gtest.h>

#include "engine/assets/FolderWatch.h"
#include "support/ScratchFolder.h"

namespace asset_test {
namespace {

namespace fs = std::filesystem;
using Files = std::vector<std::string>;

class FolderWatching : public ::testing::Test {
protected:
    void SetUp() override {
        Write("prefabs/lane.json", "{}");
        Write("project.json", "{ \"layers\": [] }");
    }
    void Write(const std::string& path, const std::string& text) const { scratch.Write(path, text); }

    test_support::ScratchFolder scratch{"watch"};
    const fs::path& root = scratch.path();
};

TEST_F(FolderWatching, ASaveIsAnsweredOnceTheFolderHasStayedStillForOnePoll) {
    engine::FolderWatch watch(root);
    EXPECT_EQ(watch.Poll(), Files{});  // what was there at the start counts as seen
    Write("prefabs/lane.json", "{ \"name\": \"Lane\" }");
    EXPECT_EQ(watch.Poll(), Files{});  // still being written, perhaps
    EXPECT_EQ(watch.Poll(), Files{"prefabs/lane.json"});
    EXPECT_EQ(watch.Poll(), Files{});

    // A save that goes on over several polls is answered once, after the last of them.
    Write("prefabs/cell.json", "{");
    EXPECT_EQ(watch.Poll(), Files{});
    Write("prefabs/cell.json", "{ }");
    EXPECT_EQ(watch.Poll(), Files{});
    Write("project.json", "{ \"layers\": [\"Default\"] }");
    EXPECT_EQ(watch.Poll(), Files{});
    EXPECT_EQ(watch.Poll(), (Files{"prefabs/cell.json", "project.json"}));
}

TEST_F(FolderWatching, RemovedFilesAndSameSizedSavesCountAndEditorsFilesDoNot) {
    engine::FolderWatch watch(root);
    fs::remove(root / "prefabs/lane.json");
    watch.Poll();
    EXPECT_EQ(watch.Poll(), Files{"prefabs/lane.json"});

    // The same size, a later time: what an editor's save of one changed letter looks like.
    Write("project.json", "{ \"layers\": {} }");
    fs::last_write_time(root / "project.json", fs::last_write_time(root / "project.json") + std::chrono::seconds(2));
    watch.Poll();
    EXPECT_EQ(watch.Poll(), Files{"project.json"});

    Write(".project.json.swp", "swap");
    Write("project.json~", "backup");
    Write(".git/index", "x");
    watch.Poll();
    EXPECT_EQ(watch.Poll(), Files{});
}

TEST_F(FolderWatching, AFolderThatGoesAndComesBackIsAChangeOfEveryFile) {
    engine::FolderWatch watch(root);
    const fs::path aside = root.string() + "-aside";
    fs::rename(root, aside);
    watch.Poll();
    EXPECT_EQ(watch.Poll(), (Files{"prefabs/lane.json", "project.json"}));
    fs::rename(aside, root);
    watch.Poll();
    EXPECT_EQ(watch.Poll(), (Files{"prefabs/lane.json", "project.json"}));
}

}  // namespace
}  // namespace asset_test
