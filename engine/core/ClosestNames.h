#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The known names nearest to a misspelt one, for "did you mean" hints: a name that differs only in
// case comes first, then the fewest single-letter edits (insert, remove, change, swap two
// neighbours). Names too far off to be a slip are left out, so an empty answer means "no guess".
class ClosestNames {
public:
    // At most `limit` names, nearest first; ties keep the order of `known`.
    static std::vector<std::string> Find(std::string_view name, const std::vector<std::string>& known,
                                         std::size_t limit = 3);
    // "did you mean 'a'?" / "did you mean 'a' or 'b'?"; empty when there is no close name.
    static std::string Hint(std::string_view name, const std::vector<std::string>& known, std::size_t limit = 2);
    // "; did you mean 'a'?", to follow a message; empty when there is no close name.
    static std::string HintAfter(std::string_view name, const std::vector<std::string>& known);
    // Edits between two names, letters compared without case.
    static std::size_t Distance(std::string_view a, std::string_view b);
};

}  // namespace engine
