#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "app/automation/InputScript.h"
#include "app/automation/PointerRecording.h"
#include "support/ScratchFolder.h"

namespace automation_test {
namespace {

// An input script and a recording are read from the files the command line names: one that is
// not there is refused naming the file, and one that is there is read whole.
TEST(AutomationFiles, AFileThatCannotBeReadIsRefusedNamingItAndAReadableOneIsReadWhole) {
    const test_support::ScratchFolder scratch("automation");
    const std::string missing = (scratch / "missing.txt").string();
    std::string error;
    EXPECT_FALSE(crushlane::InputScript::Load(missing, error).has_value());
    EXPECT_EQ(error, missing + ": cannot be read");
    error.clear();
    EXPECT_FALSE(crushlane::PointerRecording::Load(missing, error).has_value());
    EXPECT_EQ(error, missing + ": cannot be read");

    scratch.Write("script.txt", "wait 70\nwait 5");  // the last line without its line break
    const std::optional<crushlane::InputScript> script =
        crushlane::InputScript::Load((scratch / "script.txt").string(), error);
    ASSERT_TRUE(script.has_value()) << error;
    EXPECT_EQ(script->actions().size(), 2u);

    crushlane::PointerRecording recording;
    const std::string saved = (scratch / "recording.json").string();
    ASSERT_TRUE(recording.Save(saved, error)) << error;
    EXPECT_TRUE(crushlane::PointerRecording::Load(saved, error).has_value()) << error;
}

}  // namespace
}  // namespace automation_test
