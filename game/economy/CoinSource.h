#pragma once

#include <cstdint>

#include "engine/core/EnumInfo.h"

namespace game {

// Where a change of a balance comes from, for traces and tools. The code that pays or charges
// opens a scope for the duration of its AddCoin or RemoveCoin call; a change made outside any
// scope is `Other`.
ENGINE_ENUM(CoinSourceKind, Other = 0, KillReward = 1, IdlePrize = 2, StatsReward = 3, Purchase = 4, Upgrade = 5)

class CoinSource {
public:
    explicit CoinSource(CoinSourceKind kind) : previous_(current_) { current_ = kind; }
    ~CoinSource() { current_ = previous_; }
    CoinSource(const CoinSource&) = delete;
    CoinSource& operator=(const CoinSource&) = delete;

    static CoinSourceKind Current() { return current_; }

private:
    static inline CoinSourceKind current_ = CoinSourceKind::Other;
    CoinSourceKind previous_;
};

}  // namespace game
