#pragma once

#include <cstdint>

namespace game {
class LevelBehaviour;
}

namespace crushlane {

// Ends a run after a number of levels, or at the first level won or lost: it counts the levels
// that end and answers, after each frame, whether the run should stop there.
class RunLimits {
public:
    enum class Until { Any, Won, Lost };

    RunLimits(int levels, Until until);
    RunLimits(const RunLimits&) = delete;
    RunLimits& operator=(const RunLimits&) = delete;
    ~RunLimits();

    bool Reached() const { return reached_; }
    bool LimitsLevels() const { return levels_ > 0 || until_ != Until::Any; }

private:
    void OnGameOver(game::LevelBehaviour& level, bool succeed);

    int levels_;  // 0: any number
    Until until_;
    int ended_ = 0;
    bool reached_ = false;
};

}  // namespace crushlane
