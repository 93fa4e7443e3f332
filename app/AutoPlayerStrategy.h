#pragma once

#include <cstddef>
#include <vector>

namespace crushlane {

// What the automatic player sees of a level when it picks its next action, in the game's own
// measures: vehicle levels, zombie health, path distances, coins. Lanes are numbered in the order
// the level lists them, board vehicles in the order of the board's list.
struct Sight {
    // A vehicle driving up a lane, towards the zombies.
    struct LaneVehicle {
        int lane = 0;
        int level = 1;
        float health = 1.0f;
        float distanceToBase = 0.0f;
    };
    // A living zombie walking (or about to walk) down a lane towards the base.
    struct Zombie {
        int lane = 0;
        int type = 1;  // the damage it deals to the vehicle that kills it
        float health = 1.0f;
        float distanceToBase = 0.0f;
        float speed = 1.0f;
    };

    int lanes = 0;
    // The level of each vehicle standing on a board cell.
    std::vector<int> boardVehicles;
    std::vector<LaneVehicle> laneVehicles;
    std::vector<Zombie> zombies;
    int freeCells = 0;
    int coins = 0;
    // -1 when the button sells nothing now (none left, or not offered on this level).
    int buyPrice = -1;
    int upgradePrice = -1;
    // What a purchase costs once the upgrade is bought.
    int buyPriceAfterUpgrade = -1;

    void Clear();
    // Room for a level's most vehicles and zombies at once, so that looking allocates nothing.
    void Reserve(std::size_t vehicles, std::size_t zombies);
};

// A zombie that the vehicles already on its lane will not stop, with the health it will have left.
struct Threat {
    int lane = 0;
    int type = 1;
    float health = 1.0f;
    float secondsToBase = 0.0f;
};

// One action for the hand to carry out.
struct Decision {
    enum class Kind { Wait, Send, Merge, Buy, Upgrade };
    Kind kind = Kind::Wait;
    int vehicle = -1;  // Send, Merge: the board vehicle that is dragged
    int onto = -1;     // Merge: the board vehicle it is dropped on
    int lane = -1;     // Send
    // The decision's name, for traces and tests.
    const char* why = "nothing to do";
};

// The strategy of a good player (docs/autoplayer.md): every zombie that would get through gets a
// vehicle as soon as it is on its lane, the most pressing first; a vehicle that kills it outright
// when the board has one, else one merge that makes such a vehicle when there is time, else the
// strongest one there is, which wears the zombie down and slows it. Then: make room on a full
// board by a merge that keeps the board's strength, upgrade when coins would otherwise lie idle,
// buy while the coins and the board allow. It keeps its lists between calls (no allocation once
// they have grown).
class AutoPlayerStrategy {
public:
    // A zombie nearer the base than this (in seconds of its walk) gets a vehicle at once, with no
    // merge first.
    static constexpr float UrgentSeconds = 6.0f;
    static constexpr int TopVehicleLevel = 5;

    Decision Decide(const Sight& sight);
    // Room in its lists for a level's most vehicles and zombies at once (see Sight::Reserve).
    void Reserve(std::size_t vehicles, std::size_t zombies);

    // Every zombie that gets through the vehicles already on its lane, the most pressing first.
    const std::vector<Threat>& Threats(const Sight& sight);

private:
    Decision Defend(const Sight& sight, const Threat& threat) const;
    Decision MakeRoom(const Sight& sight) const;
    Decision Upgrade(const Sight& sight) const;
    static Decision Buy(const Sight& sight);

    void MeetOnLane(const Sight& sight, int lane);
    int BestKiller(const Sight& sight, const Threat& leader) const;
    int Strongest(const Sight& sight) const;
    bool MergeFor(const Sight& sight, float health, Decision& merge) const;
    bool FindPair(const Sight& sight, int level, Decision& merge) const;
    int ThreatenedLanes() const;

    // One lane's vehicles and zombies, nearest the base first.
    struct OnLane {
        float distanceToBase;
        bool zombie;
        int index;
    };
    struct Driving {
        int level;
        float health;
    };
    std::vector<OnLane> lane_;
    std::vector<Driving> driving_;
    std::vector<Threat> threats_;
};

}  // namespace crushlane
