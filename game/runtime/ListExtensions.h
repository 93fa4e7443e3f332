/*
 * Picks random elements from vectors, shuffles vectors in place and applies an action to their
 * items. Picks without a seed or generator draw from engine::Random, seeded picks start a
 * generator of their own at each call, and Shuffle advances the one held by rng(). A pick returns
 * a reference into the caller's list, so it must not be used after that element is moved or
 * removed.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/random/Random.h"
#include "engine/random/RandomGenerator.h"

namespace game {

// Random picks and in-place helpers over lists. The forms with a test draw at most MaximumDraws
// times and return the last draw when nothing passed.
class ListExtensions {
public:
    static constexpr int MaximumDraws = 100;

    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list) {
        RequireElements(list.size());
        return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list, std::int32_t seed) {
        RequireElements(list.size());
        engine::RandomGenerator generator(static_cast<std::uint32_t>(seed));
        return list[Draw(list, generator)];
    }

    // Draws are made with replacement, so an element can be tested twice while another is missed:
    // with one match among 100 elements, all 100 draws miss it about 37% of the time. A caller
    // that depends on the test must check the result again.
    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list, const std::function<bool(const std::type_identity_t<T>&)>& predicator) {
        const T* drawn = nullptr;
        for (int draw = 0; draw < MaximumDraws; ++draw) {
            drawn = &GetRandomElement(list);
            if (predicator(*drawn)) break;
        }
        // Never null here: the loop runs at least once, and an empty list has already thrown
        // inside the first draw.
        return *drawn;
    }

    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list, const std::function<bool(const std::type_identity_t<T>&)>& predicator,
                                     std::int32_t seed) {
        // One generator serves the whole search, because reseeding for each draw would repeat the
        // same pick.
        engine::RandomGenerator generator(static_cast<std::uint32_t>(seed));
        return GetRandomElement(list, predicator, generator);
    }

    // An empty list is refused here too, rather than read out of range.
    template <class T>
    static const T& GetRandomElement(const std::vector<T>& list, const std::function<bool(const std::type_identity_t<T>&)>& predicator,
                                     engine::RandomGenerator& rand) {
        RequireElements(list.size());
        const T* drawn = nullptr;
        for (int draw = 0; draw < MaximumDraws; ++draw) {
            drawn = &list[Draw(list, rand)];
            if (predicator(*drawn)) break;
        }
        return *drawn;
    }

    // Fisher-Yates with the shared generator.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& list) {
        std::size_t n = list.size();
        while (n > 1) {
            // k may equal the last open index, which leaves that element where it is. Three items
            // draw k from 0 to 2, then from 0 to 1.
            const auto k = static_cast<std::size_t>(rng().Range(0, static_cast<int>(n)));
            --n;
            std::swap(list[k], list[n]);
        }
        return list;
    }

    template <class T, class Action>
    static std::vector<T>& Invoke(std::vector<T>& list, Action&& action) {
        for (T& item : list) action(item);
        return list;
    }

    // The shared generator, made with an arbitrary seed on first use.
    static engine::RandomGenerator& rng() {
        static engine::RandomGenerator shared(0x2545F491u);
        return shared;
    }

private:
    static void RequireElements(std::size_t count) {
        if (count == 0) throw std::invalid_argument("GetRandomElement needs a list with at least one element");
    }
    template <class T>
    static std::size_t Draw(const std::vector<T>& list, engine::RandomGenerator& generator) {
        return static_cast<std::size_t>(generator.Range(0, static_cast<int>(list.size())));
    }
};

}  // namespace game
