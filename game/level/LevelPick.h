#pragma once

#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "game/runtime/ListExtensions.h"

namespace game {

// The choice of a level's template, shared by the template and data-asset adjustors. Levels in the
// ordered list are played in order; after them each level is drawn from the secondary list by a
// generator seeded with the level number, avoiding the template just played.
struct LevelPick {
    static constexpr int MaximumDraws = ListExtensions::MaximumDraws;

    // Calls onAccept with the secondary index of an accepted candidate (not when the stored previous
    // index is out of range, which accepts without recording). Returns null when nothing can be
    // chosen.
    template <class T>
    static T* Choose(const std::vector<engine::Ref<T>>& ordered, const std::vector<engine::Ref<T>>& secondary,
                     int level, int previous, const std::function<void(int)>& onAccept) {
        const int orderedCount = static_cast<int>(ordered.size());
        // Stored progress edited by hand may hold a level below 1: play the first level then.
        if (level < 1) level = 1;
        if (level - 1 < orderedCount) return ordered[static_cast<std::size_t>(level - 1)].Get();
        const int secondaryCount = static_cast<int>(secondary.size());
        if (secondaryCount == 0) return nullptr;
        const T* lastOrdered = orderedCount > 0 ? ordered.back().Get() : nullptr;

        // The same draw as every seeded pick with a test: at most MaximumDraws, the last one kept.
        const engine::Ref<T>& picked = ListExtensions::GetRandomElement<engine::Ref<T>>(
            secondary,
            [&](const engine::Ref<T>& candidate) {
                return Accepts(candidate.Get(), secondary, level, orderedCount, previous, lastOrdered, onAccept);
            },
            level);
        return picked.Get();
    }

private:
    template <class T>
    static bool Accepts(const T* candidate, const std::vector<engine::Ref<T>>& secondary, int level,
                        int orderedCount, int previous, const T* lastOrdered,
                        const std::function<void(int)>& onAccept) {
        const int secondaryCount = static_cast<int>(secondary.size());
        if (level == orderedCount + 1) {
            if (candidate == lastOrdered && secondaryCount > 1) return false;
        } else if (previous != 0) {
            // An index outside the list (a shortened list, or hand-edited progress) excludes nothing.
            if (previous < 0 || previous >= secondaryCount) return true;
            if (candidate == secondary[static_cast<std::size_t>(previous)].Get()) return false;
        }
        for (int i = 0; i < secondaryCount; ++i) {
            if (secondary[static_cast<std::size_t>(i)].Get() == candidate) {
                onAccept(i);
                break;
            }
        }
        return true;
    }
};

}  // namespace game
