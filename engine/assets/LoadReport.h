#pragma once

#include <cstddef>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetError.h"
#include "engine/assets/SourceLocation.h"

namespace engine {

// The problems found while loading or checking assets, in the order found. Loading carries on
// after a problem wherever it can, so that one pass shows as many of them as possible.
class LoadReport {
public:
    // The same problem reached twice (a broken file used by two others) is kept once.
    void Add(AssetError error);
    void Add(const SourceLocation& where, std::string field, std::string message);

    bool HasErrors() const { return !errors_.empty(); }
    // Grows with every problem added, repeated ones included: "did this step find anything?"
    std::size_t Revision() const { return revision_; }
    std::size_t Count() const { return errors_.size(); }
    const std::vector<AssetError>& Errors() const { return errors_; }
    // One formatted line per problem, in the order found.
    std::vector<std::string> Lines() const;

    // How Print treats problems that follow from another one (AssetError::cause).
    enum class FollowUps {
        Fold,  // under their cause, indented: the first of them, then how many more there are
        All,   // every one, with its cause named
    };
    // One line per problem, by file and then line, each file name after `filePrefix`. Folded, the
    // causes are what the reader meets: a problem that only follows from another is not sorted
    // among them but put under its cause.
    void Print(std::ostream& out, std::string_view filePrefix = {}, FollowUps followUps = FollowUps::Fold) const;
    // The problems that follow from another problem of this report.
    std::size_t FollowUpCount() const;
    // Where the cause of the problems found since the first `count` lies ("file:line"): the first of
    // them written in `file` that is a cause itself, else the cause that one follows from, else the
    // first cause found since. Empty when there is none. A file that fails to load is said to fail
    // because of it.
    std::string CauseSince(std::size_t count, std::string_view file) const;
    void Clear();

private:
    std::vector<AssetError> errors_;
    std::set<std::string> seen_;
    std::size_t revision_ = 0;
};

}  // namespace engine
