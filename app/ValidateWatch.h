#pragma once

#include <filesystem>
#include <ostream>
#include <set>
#include <string>

#include "engine/assets/FolderWatch.h"

namespace crushlane {

// `crushlane validate --watch DIR`: checks the folder, then again after every save, and prints only
// what changed: each new problem as validate prints it, each problem that went as "fixed: <line>",
// and "clean" once none is left. Each check that changed something ends with the summary on `err`.
// The command's loop only polls and sleeps; everything else happens here, one poll at a time.
class ValidateWatch {
public:
    explicit ValidateWatch(std::filesystem::path folder);

    // The first call checks the folder and prints every problem (or "clean"); later calls check
    // again once saved files have settled (see engine::FolderWatch). True when it checked.
    bool Poll(std::ostream& out, std::ostream& err);

    // The problems of the last check.
    const std::set<std::string>& problems() const { return problems_; }

private:
    void Check(std::ostream& out, std::ostream& err);

    std::filesystem::path folder_;
    engine::FolderWatch watch_;
    bool checked_ = false;
    std::set<std::string> problems_;
};

}  // namespace crushlane
