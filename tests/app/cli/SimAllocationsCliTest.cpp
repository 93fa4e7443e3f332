/*
 * Checks the allocation figures that sim prints: after the warm-up, ordinary play must allocate
 * nothing, while frames of level changes and first lives are reported apart. Read picks the
 * numbers out of the printed text with regular expressions, and the tests compare the resulting
 * fields. The patterns repeat the program's wording, so the two have to change together.
 */
#include <regex>

#include "CliFixture.h"

namespace cli_test {
namespace {

// The figures `sim --count-allocations` prints.
struct AllocationFigures {
    bool found = false;
    int framesCounted = 0;
    // -1 means that the figure was not read, since 0 is a real result and the one hoped for.
    long allocations = -1;
    long mostInAFrame = -1;
    int framesWithAllocations = -1;
    long levelChangeAllocations = -1;
    int framesApartWhole = 0;  // frames of level changes and of first lives
    int killed = 0;
    int bought = 0;
};

// Looks for four lines independently of each other. A line that is not there leaves its fields at
// their starting values, so a caller should check found before relying on the steady figures.
AllocationFigures Read(const std::string& out) {
    AllocationFigures figures;
    std::smatch match;
    const std::regex steady(
        "allocations: (\\d+) frames of play counted after a warm-up of \\d+: (\\d+) allocations, at most (\\d+) in a "
        "frame, (\\d+) frames with allocations");
    if (std::regex_search(out, match, steady)) {
        figures.found = true;
        figures.framesCounted = std::stoi(match[1]);
        figures.allocations = std::stol(match[2]);
        figures.mostInAFrame = std::stol(match[3]);
        figures.framesWithAllocations = std::stoi(match[4]);
    }
    if (std::regex_search(out, match, std::regex("allocations: apart: (\\d+) in (\\d+) frames of level changes"))) {
        figures.levelChangeAllocations = std::stol(match[1]);
        // Level changes and first lives are printed on separate lines, and both frame counts are
        // added up here.
        figures.framesApartWhole += std::stoi(match[2]);
    }
    if (std::regex_search(out, match, std::regex("allocations: apart: \\d+ in (\\d+) frames bringing"))) {
        figures.framesApartWhole += std::stoi(match[1]);
    }
    if (std::regex_search(out, match, std::regex("after \\d+ frames: \\d+ won, \\d+ lost, (\\d+) killed, (\\d+) bought"))) {
        figures.killed = std::stoi(match[1]);
        figures.bought = std::stoi(match[2]);
    }
    return figures;
}

// The shipped start scene played by the automatic player over levels won and lost: the count
// reads every frame after the warm-up, and what building levels allocates is counted apart.
TEST_F(Cli, TheAllocationCountReadsEveryFrameOfPlayAndSetsLevelChangesApart) {
    const Result result = Run({"sim", "--count-allocations", "--warm-up", "1200", "--seed", "11", "--levels", "3"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const AllocationFigures figures = Read(result.out);
    ASSERT_TRUE(figures.found) << result.out;
    // A total of 0 allocations means little if hardly anything was played, so this and the next
    // two checks ask for enough frames, purchases and kills.
    EXPECT_GE(figures.framesCounted, 1000) << result.out;
    EXPECT_GT(figures.bought, 0) << result.out;
    EXPECT_GT(figures.killed, 0) << result.out;
    EXPECT_GT(figures.levelChangeAllocations, 0) << result.out;
    EXPECT_EQ(figures.allocations, 0) << result.out;
    EXPECT_LE(figures.mostInAFrame, static_cast<long>(figures.allocations)) << result.out;
    EXPECT_LE(figures.framesWithAllocations, figures.framesCounted) << result.out;
}

TEST_F(Cli, TheWarmUpBelongsToTheAllocationCount) {
    // Both options are usage errors without --count-allocations.
    EXPECT_EQ(Run({"sim", "--frames", "60", "--warm-up", "10"}).exitCode, 2);
    EXPECT_EQ(Run({"sim", "--frames", "60", "--allocation-traces", "3"}).exitCode, 2);
    const Result counted = Run({"sim", "--frames", "90", "--count-allocations", "--warm-up", "30"});
    ASSERT_EQ(counted.exitCode, 0) << counted.err;
    const AllocationFigures figures = Read(counted.out);
    // 90 frames less a warm-up of 30 leave 60, and each of those must be either counted or set
    // apart.
    EXPECT_EQ(figures.framesCounted + figures.framesApartWhole, 60) << counted.out;
    // The speed line stays the last one.
    EXPECT_NE(counted.out.find("simulated seconds per wall second\n"), std::string::npos);
    // If there were no allocations line, rfind would return npos, the largest value, and this
    // check would fail too.
    EXPECT_LT(counted.out.rfind("allocations:"), counted.out.rfind("simulated "));
}

}  // namespace
}  // namespace cli_test
