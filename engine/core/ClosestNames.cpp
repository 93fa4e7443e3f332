/*
 * Suggests known names for a misspelt one by ranking them on edit distance. Find scores the
 * candidates, drops those beyond a limit that grows with the name's length, and sorts the rest;
 * Hint words the result as a question and HintAfter makes it a suffix for a message. An empty
 * result passes through each step as an empty string.
 */
#include "engine/core/ClosestNames.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

// The cast matters: tolower is undefined for negative values other than EOF, which a plain char
// may hold.
char Lower(char letter) { return static_cast<char>(std::tolower(static_cast<unsigned char>(letter))); }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// A slip is a few letters off: one edit for short names, up to a third of the letters for long ones.
std::size_t FarthestSlip(std::string_view name) { return std::max<std::size_t>(1, std::min<std::size_t>(3, name.size() / 3)); }

}  // namespace

std::size_t ClosestNames::Distance(std::string_view a, std::string_view b) {
    // Optimal string alignment: edits with a swap of two neighbouring letters counted as one.
    const std::size_t rows = a.size() + 1;
    const std::size_t columns = b.size() + 1;
    // Cell (i, j) holds the edits between the first i letters of a and the first j of b, stored
    // row by row.
    std::vector<std::size_t> cost(rows * columns, 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return cost[i * columns + j]; };
    // Against an empty prefix, the cost is one edit per letter.
    for (std::size_t i = 0; i < rows; ++i) at(i, 0) = i;
    for (std::size_t j = 0; j < columns; ++j) at(0, j) = j;
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < columns; ++j) {
            const std::size_t change = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + change});
            // For "ab" and "ba", cell (2, 2) is 2 from the line above, but the swap gives cell (0,
            // 0) + 1 = 1.
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) && Lower(a[i - 2]) == Lower(b[j - 1])) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(rows - 1, columns - 1);
}

std::vector<std::string> ClosestNames::Find(std::string_view name, const std::vector<std::string>& known,
                                            std::size_t limit) {
    struct Candidate {
        std::size_t rank;
        std::size_t order;
        const std::string* name;
    };
    std::vector<Candidate> candidates;
    // A 5-letter name allows 1 edit, 6 letters allow 2, and 9 or more allow 3.
    const std::size_t farthest = FarthestSlip(name);
    for (std::size_t order = 0; order < known.size(); ++order) {
        const std::string& candidate = known[order];
        if (candidate == name) continue;
        if (SameIgnoringCase(candidate, name)) {
            // Rank 0 is free for this case, since names that differ beyond case are at least one
            // edit apart.
            candidates.push_back({0, order, &candidate});
            continue;
        }
        const std::size_t edits = Distance(name, candidate);
        if (edits <= farthest) candidates.push_back({edits, order, &candidate});
    }
    // Candidates were gathered in the order of known, so a stable sort keeps that order among
    // equal ranks.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.rank < b.rank; });
    std::vector<std::string> names;
    for (const Candidate& candidate : candidates) {
        if (names.size() == limit) break;
        // A name listed twice in known is suggested once and does not use up the limit.
        if (std::find(names.begin(), names.end(), *candidate.name) == names.end()) names.push_back(*candidate.name);
    }
    return names;
}

std::string ClosestNames::Hint(std::string_view name, const std::vector<std::string>& known, std::size_t limit) {
    const std::vector<std::string> names = Find(name, known, limit);
    if (names.empty()) return {};
    std::string hint = "did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // Three names read as 'a', 'b' or 'c'.
        if (i > 0) hint += i + 1 == names.size() ? " or " : ", ";
        hint += "'" + names[i] + "'";
    }
    return hint + "?";
}

std::string ClosestNames::HintAfter(std::string_view name, const std::vector<std::string>& known) {
    const std::string hint = Hint(name, known);
    return hint.empty() ? hint : "; " + hint;
}

}  // namespace engine
