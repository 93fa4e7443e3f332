#include <algorithm>
#include <optional>
#include <sstream>

#include "WatchFixture.h"
#include "app/ValidateWatch.h"

namespace watch_test {
namespace {

class ValidateWatching : public AssetsCopy {
protected:
    // One poll; what it printed on standard output.
    std::string Poll() {
        std::ostringstream out;
        std::ostringstream err;
        checked = watch->Poll(out, err);
        summary = err.str();
        return out.str();
    }
    // The polls a save takes to be checked: one that sees it, one that finds it settled.
    std::string AfterSave() {
        EXPECT_EQ(Poll(), "");
        EXPECT_FALSE(checked) << "a save is checked once it has settled";
        return Poll();
    }

    void SetUp() override {
        AssetsCopy::SetUp();
        watch.emplace(folder);
    }

    std::optional<crushlane::ValidateWatch> watch;
    bool checked = false;
    std::string summary;
};

TEST_F(ValidateWatching, PrintsOnlyWhatEachSaveChangedAndCleanWhenAllIsGone) {
    EXPECT_EQ(Poll(), "clean\n");
    EXPECT_NE(summary.find("files checked, 0 problems"), std::string::npos) << summary;
    EXPECT_EQ(Poll(), "");  // nothing saved, nothing checked
    EXPECT_FALSE(checked);

    // A misspelt field: its line and what follows from it.
    Edit("prefabs/board/cell.json", R"("color": "#8d9a78")", R"("colour": "#8d9a78")");
    const std::string broken = AfterSave();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(HasLine(broken, prefix + "prefabs/board/cell.json:14: ")) << broken;
    EXPECT_NE(broken.find("colour"), std::string::npos) << broken;
    EXPECT_EQ(broken.find("fixed: "), std::string::npos) << broken;
    EXPECT_EQ(broken.find("clean"), std::string::npos) << broken;
    EXPECT_NE(summary.find(" problem"), std::string::npos) << summary;

    // A second mistake elsewhere: only its own lines come.
    Edit("data/prices/vehicles.json", R"("Amount": 25)", R"("Amount": -25)");
    const std::string second = AfterSave();
    EXPECT_TRUE(HasLine(second, prefix + "data/prices/vehicles.json:")) << second;
    EXPECT_EQ(second.find("cell.json"), std::string::npos) << second;

    // A save that changes nothing the checks see prints nothing.
    std::ofstream(folder / "notes.txt") << "to do: a fourth lane\n";
    EXPECT_EQ(AfterSave(), "");
    EXPECT_TRUE(checked);

    // The first mistake mended: its lines go, the other stays unsaid.
    Edit("prefabs/board/cell.json", R"("colour": "#8d9a78")", R"("color": "#8d9a78")");
    const std::string mended = AfterSave();
    EXPECT_TRUE(HasLine(mended, "fixed: " + prefix + "prefabs/board/cell.json:14: ")) << mended;
    EXPECT_EQ(mended.find("vehicles.json"), std::string::npos) << mended;
    EXPECT_EQ(mended.find("clean"), std::string::npos) << mended;
    std::istringstream lines(mended);
    for (std::string line; std::getline(lines, line);) EXPECT_EQ(line.rfind("fixed: ", 0), 0u) << line;

    Edit("data/prices/vehicles.json", R"("Amount": -25)", R"("Amount": 25)");
    const std::string clean = AfterSave();
    EXPECT_TRUE(HasLine(clean, "fixed: " + prefix + "data/prices/vehicles.json:")) << clean;
    EXPECT_EQ(clean.substr(clean.size() - 6), "clean\n") << clean;
    EXPECT_TRUE(watch->problems().empty());
}

TEST_F(ValidateWatching, AFolderThatStartsBrokenPrintsAllItsProblemsFirst) {
    Edit("data/prices/vehicles.json", R"("Amount": 25)", R"("Amount": -25)");
    const std::string first = Poll();
    EXPECT_TRUE(checked);
    EXPECT_TRUE(HasLine(first, prefix + "data/prices/vehicles.json:")) << first;
    EXPECT_EQ(watch->problems().size(), static_cast<std::size_t>(std::count(first.begin(), first.end(), '\n')));
    // A removed file is a save too.
    fs::remove(folder / "data/prices/vehicles.json");
    const std::string removed = AfterSave();
    EXPECT_TRUE(HasLine(removed, "fixed: " + prefix + "data/prices/vehicles.json:")) << removed;
    // ... and what names the file now names a missing one.
    bool newProblem = false;
    std::istringstream lines(removed);
    for (std::string line; std::getline(lines, line);) {
        newProblem = newProblem || (line.rfind("fixed: ", 0) != 0 && line.find("data/prices/vehicles.json") != std::string::npos);
    }
    EXPECT_TRUE(newProblem) << removed;
}

}  // namespace
}  // namespace watch_test
