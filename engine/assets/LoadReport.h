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
    // One line per problem, by file and then line, each file name after `filePrefix`.
    void Print(std::ostream& out, std::string_view filePrefix = {}) const;
    void Clear();

private:
    std::vector<AssetError> errors_;
    std::set<std::string> seen_;
    std::size_t revision_ = 0;
};

}  // namespace engine
