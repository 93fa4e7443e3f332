/*
 * Checks how log text is built, which messages pass and which engine log kind they end up as. A
 * log joins its bracketed component name with the message, drops what lies below its level and
 * forwards the rest to the engine, where a scoped capture collects the entries for comparison. The
 * severity table pairs one call with its expected result, so a new severity needs just another
 * row.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/ScopedLogCapture.h"
#include "engine/time/World.h"
#include "game/runtime/DebugExtensions.h"
#include "game/runtime/Log.h"
#include "game/runtime/LogController.h"
#include "game/runtime/LogTypes.h"

namespace {

using engine::LogKind;
using game::DebugLevels;

TEST(Logging, TheComponentNameReadsInSquareBracketsOrEmpty) {
    // The trailing space belongs to the name, so the message can follow directly. An empty name
    // yields no brackets and no space.
    EXPECT_EQ(game::Log("X", DebugLevels::Info).ComponentName(), "[X] ");
    EXPECT_EQ(game::Log("", DebugLevels::Info).ComponentName(), "");
    game::Log renamed("A", DebugLevels::Info);
    renamed.ComponentName("Board");
    EXPECT_EQ(renamed.ComponentName(), "[Board] ");
    EXPECT_EQ(renamed.defaultPrefixes, (std::vector<std::string>{"All"}));
}

TEST(Logging, AContextJoinsItsValuesWithoutSeparators) {
    EXPECT_EQ((game::LogContext{1, 'a', 2.5}).ParseLog(), "1a2.5");
    // Numbers and text are joined as they are, while a boolean is written with a capital letter:
    // 50 and true give "50True".
    EXPECT_EQ((game::LogContext{"coins: ", 50, true}).ParseLog(), "coins: 50True");
}

TEST(Logging, TheControllerShowsNoCategory) {
    game::LogController::Initialize();
    EXPECT_FALSE(game::LogController::CanDisplayLog({game::LogTypes::All}));
    // An empty category list is refused too, so naming no category does not act as a wildcard.
    EXPECT_FALSE(game::LogController::CanDisplayLog({}));
    EXPECT_FALSE(game::LogController::CanDisplayLog({game::LogTypes::Analytic}));
}

TEST(Logging, WatchRunsThePreparationBeforeTheCaseEachOnce) {
    std::vector<std::string> calls;
    // The preparation is the last argument but runs first; the recorded order guards against
    // following the argument order instead.
    game::DebugExtensions::Watch([&] { calls.push_back("case"); }, "timing", [&] { calls.push_back("prepare"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"prepare", "case"}));
    // Neither a case nor a preparation is given; the call has to return quietly.
    game::DebugExtensions::Watch({}, "nothing");
}

class LogFacade : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject& owner = world.scene().CreateObject("owner");
    // Declared after the world and the owner, so anything logged while they are created stays out
    // of the counts.
    engine::ScopedLogCapture capture;
};

// Each severity lands on its engine log kind, with the name in front and the context object
// where the display step keeps it.
struct SeverityCase {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing; the log
    // and context object come in as arguments.
    void (*call)(const game::Log&, const engine::Object*);
    LogKind kind;
    // Matched as a part of the entry's message, so surrounding text does not break the comparison.
    std::string text;
    bool keepsContext;
};

// Kinds do not follow the names one to one: Debug arrives as a warning with an extra prefix, and
// Special arrives as an error. Warning is the one row that loses its context object.
const SeverityCase kSeverities[] = {
    {"Debug", [](const game::Log& log, const engine::Object* o) { log.Debug("m", o, game::LogTypes::Base); },
     LogKind::Warning, "[DEBUG] [Grid] m", true},
    {"Info", [](const game::Log& log, const engine::Object* o) { log.Info("m", o); }, LogKind::Plain, "[Grid] m", true},
    {"Warning", [](const game::Log& log, const engine::Object* o) { log.Warning("m", o); }, LogKind::Warning,
     "[Grid] m", false},
    {"Exception", [](const game::Log& log, const engine::Object* o) { log.Exception("m", o); }, LogKind::Exception,
     "[Grid] m", true},
    {"Error", [](const game::Log& log, const engine::Object* o) { log.Error(game::LogContext{"m", 1}, o); },
     LogKind::Error, "[Grid] m1", true},
    {"Special", [](const game::Log& log, const engine::Object* o) { log.Special(game::LogContext{"m"}, o, "t"); },
     LogKind::Error, "[Grid] m", true},
};

TEST_F(LogFacade, EachSeverityReachesItsEngineLog) {
    // Uses the Debug level so that the filter lets the whole table through.
    const game::Log log("Grid", DebugLevels::Debug);
    for (const SeverityCase& severity : kSeverities) {
        SCOPED_TRACE(severity.name);
        capture.Clear();
        severity.call(log, &owner);
        // An assertion rather than an expectation, because the next line reads the first entry and
        // needs it to exist.
        ASSERT_EQ(capture.Count(), 1u);
        const engine::LogEntry& entry = capture.Entries()[0];
        EXPECT_EQ(entry.kind, severity.kind);
        EXPECT_NE(entry.message.find(severity.text), std::string::npos) << entry.message;
        // An entry without a context object carries the id 0.
        EXPECT_EQ(entry.contextId, severity.keepsContext ? owner.GetInstanceID() : 0);
    }
}

TEST_F(LogFacade, TheLevelFiltersLowerSeveritiesAndNoneShowsNothing) {
    const game::Log warnings("Grid", DebugLevels::Warning);
    warnings.Debug("hidden");
    warnings.Info("hidden");
    warnings.Warning("shown");
    warnings.Error("shown");
    // Of the four calls the two below Warning are dropped; a message at the level itself still
    // passes.
    EXPECT_EQ(capture.Count(), 2u);
    capture.Clear();
    const game::Log silent("Grid", DebugLevels::None);
    silent.Error("hidden");
    silent.Special(game::LogContext{"hidden"});
    EXPECT_EQ(capture.Count(), 0u);
}

}  // namespace
