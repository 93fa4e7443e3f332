#include "app/AutoPlayerStrategy.h"

#include <algorithm>
#include <cmath>

namespace crushlane {

namespace {

constexpr float SlowestSpeed = 0.01f;

Decision Waiting() { return {}; }

Decision Sending(int vehicle, int lane, const char* why) {
    Decision decision;
    decision.kind = Decision::Kind::Send;
    decision.vehicle = vehicle;
    decision.lane = lane;
    decision.why = why;
    return decision;
}

bool Affordable(int price, int coins) { return price >= 0 && coins >= price; }

}  // namespace

void Sight::Reserve(std::size_t vehicles, std::size_t zombies) {
    boardVehicles.reserve(vehicles);
    laneVehicles.reserve(vehicles);
    this->zombies.reserve(zombies);
}

void Sight::Clear() {
    lanes = 0;
    boardVehicles.clear();
    laneVehicles.clear();
    zombies.clear();
    freeCells = 0;
    coins = 0;
    buyPrice = -1;
    upgradePrice = -1;
    buyPriceAfterUpgrade = -1;
}

Decision AutoPlayerStrategy::Decide(const Sight& sight) {
    const std::vector<Threat>& threats = Threats(sight);
    if (!threats.empty() && !sight.boardVehicles.empty()) {
        const auto pressing = std::min_element(threats.begin(), threats.end(), [](const Threat& a, const Threat& b) {
            return a.secondsToBase < b.secondsToBase;
        });
        return Defend(sight, *pressing);
    }
    if (Decision room = MakeRoom(sight); room.kind != Decision::Kind::Wait) return room;
    if (Decision upgrade = Upgrade(sight); upgrade.kind != Decision::Kind::Wait) return upgrade;
    return Buy(sight);
}

// The lane of the most pressing zombie gets a vehicle now. A vehicle sent up a lane meets the
// lane's zombies nearest the base first, so the choice is made against that one, the lane's front.
Decision AutoPlayerStrategy::Defend(const Sight& sight, const Threat& pressing) const {
    const auto front = std::find_if(threats_.begin(), threats_.end(),
                                    [&](const Threat& threat) { return threat.lane == pressing.lane; });
    const Threat& leader = *front;  // the first of its lane: there is at least the pressing one
    if (const int killer = BestKiller(sight, leader); killer >= 0) {
        return Sending(killer, leader.lane, "send a vehicle that kills the zombie");
    }
    Decision merge;
    if (pressing.secondsToBase >= UrgentSeconds && MergeFor(sight, leader.health, merge)) return merge;
    return Sending(Strongest(sight), leader.lane, "send the strongest vehicle to wear the zombie down");
}

// A full board takes no purchase: two vehicles of the first level make one of the second with the
// same strength and free a cell. Higher merges would lose strength (a vehicle's health is its
// level), so they are made only for a zombie that needs them.
Decision AutoPlayerStrategy::MakeRoom(const Sight& sight) const {
    Decision merge;
    if (sight.freeCells > 0 || !Affordable(sight.buyPrice, sight.coins) || !FindPair(sight, 1, merge)) return Waiting();
    merge.why = "merge two first-level vehicles to make room on a full board";
    return merge;
}

// Bought vehicles of a higher level cost more per unit of strength, so the upgrade pays only when
// coins would otherwise lie idle: the board is full and no merge makes room, and after it the coins
// still buy a vehicle at the new price. (It comes after defending: no lane waits for it.)
Decision AutoPlayerStrategy::Upgrade(const Sight& sight) const {
    Decision unused;
    if (sight.freeCells > 0 || FindPair(sight, 1, unused) || sight.upgradePrice < 0 || sight.buyPriceAfterUpgrade < 0) {
        return Waiting();
    }
    if (sight.coins < sight.upgradePrice + sight.buyPriceAfterUpgrade) return Waiting();
    Decision upgrade;
    upgrade.kind = Decision::Kind::Upgrade;
    upgrade.why = "upgrade with coins that would lie idle";
    return upgrade;
}

Decision AutoPlayerStrategy::Buy(const Sight& sight) {
    if (sight.freeCells <= 0 || !Affordable(sight.buyPrice, sight.coins)) return Waiting();
    Decision buy;
    buy.kind = Decision::Kind::Buy;
    buy.why = "buy a vehicle";
    return buy;
}

void AutoPlayerStrategy::Reserve(std::size_t vehicles, std::size_t zombies) {
    lane_.reserve(vehicles + zombies);
    driving_.reserve(vehicles);
    threats_.reserve(zombies);
}

const std::vector<Threat>& AutoPlayerStrategy::Threats(const Sight& sight) {
    threats_.clear();
    for (int lane = 0; lane < sight.lanes; ++lane) MeetOnLane(sight, lane);
    return threats_;
}

// Vehicles drive up the lane, zombies walk down it: going from the base outwards, each zombie meets
// the vehicles below it that are still driving, the nearest first. A vehicle at least as strong as
// the zombie's health kills it and loses the zombie's type in health; a weaker one is destroyed
// and takes its level off the zombie's health. What a zombie has left after them is a threat.
void AutoPlayerStrategy::MeetOnLane(const Sight& sight, int lane) {
    lane_.clear();
    for (std::size_t i = 0; i < sight.laneVehicles.size(); ++i) {
        if (sight.laneVehicles[i].lane == lane) lane_.push_back({sight.laneVehicles[i].distanceToBase, false, static_cast<int>(i)});
    }
    for (std::size_t i = 0; i < sight.zombies.size(); ++i) {
        if (sight.zombies[i].lane == lane) lane_.push_back({sight.zombies[i].distanceToBase, true, static_cast<int>(i)});
    }
    std::sort(lane_.begin(), lane_.end(), [](const OnLane& a, const OnLane& b) {
        if (a.distanceToBase != b.distanceToBase) return a.distanceToBase < b.distanceToBase;
        return !a.zombie && b.zombie;  // side by side: the vehicle is still below the zombie
    });
    driving_.clear();
    for (const OnLane& item : lane_) {
        if (!item.zombie) {
            const Sight::LaneVehicle& vehicle = sight.laneVehicles[static_cast<std::size_t>(item.index)];
            driving_.push_back({vehicle.level, vehicle.health});
            continue;
        }
        const Sight::Zombie& zombie = sight.zombies[static_cast<std::size_t>(item.index)];
        float health = zombie.health;
        while (health > 0.0f && !driving_.empty()) {
            Driving& vehicle = driving_.back();
            if (health <= static_cast<float>(vehicle.level)) {
                health = 0.0f;
                vehicle.health -= static_cast<float>(zombie.type);
                if (vehicle.health <= 0.0f) driving_.pop_back();
            } else {
                health -= static_cast<float>(vehicle.level);
                driving_.pop_back();
            }
        }
        if (health > 0.0f) {
            threats_.push_back({lane, zombie.type, health, zombie.distanceToBase / std::max(zombie.speed, SlowestSpeed)});
        }
    }
}

// Of the board vehicles that kill the lane's front zombie outright, the one that wastes the least
// strength on the lane's zombies (what it has left when it drives past the last of them), then the
// one that kills most of them, then the weakest. None: -1.
int AutoPlayerStrategy::BestKiller(const Sight& sight, const Threat& leader) const {
    int best = -1;
    float bestWaste = 0.0f;
    int bestKills = 0;
    for (std::size_t i = 0; i < sight.boardVehicles.size(); ++i) {
        const int level = sight.boardVehicles[i];
        if (static_cast<float>(level) < leader.health) continue;
        float health = static_cast<float>(level);
        int kills = 0;
        for (const Threat& threat : threats_) {
            if (threat.lane != leader.lane) continue;
            if (threat.health > static_cast<float>(level)) {
                health = 0.0f;  // destroyed by it
                break;
            }
            ++kills;
            health -= static_cast<float>(threat.type);
            if (health <= 0.0f) break;
        }
        const float waste = std::max(health, 0.0f);
        const bool better = best < 0 || waste < bestWaste ||
                            (waste == bestWaste && (kills > bestKills || (kills == bestKills && level < sight.boardVehicles[static_cast<std::size_t>(best)])));
        if (better) {
            best = static_cast<int>(i);
            bestWaste = waste;
            bestKills = kills;
        }
    }
    return best;
}

int AutoPlayerStrategy::Strongest(const Sight& sight) const {
    const auto strongest = std::max_element(sight.boardVehicles.begin(), sight.boardVehicles.end());
    return static_cast<int>(strongest - sight.boardVehicles.begin());
}

// One merge of two equal vehicles that makes a vehicle killing a zombie of `health`, the lowest
// such pair; never one that leaves fewer board vehicles than lanes with a zombie coming.
bool AutoPlayerStrategy::MergeFor(const Sight& sight, float health, Decision& merge) const {
    if (static_cast<int>(sight.boardVehicles.size()) - 1 < ThreatenedLanes()) return false;
    const int lowest = std::max(1, static_cast<int>(std::ceil(health)) - 1);
    for (int level = lowest; level < TopVehicleLevel; ++level) {
        if (FindPair(sight, level, merge)) {
            merge.why = "merge two vehicles into one that kills a tougher zombie";
            return true;
        }
    }
    return false;
}

bool AutoPlayerStrategy::FindPair(const Sight& sight, int level, Decision& merge) const {
    if (level >= TopVehicleLevel) return false;
    int first = -1;
    for (std::size_t i = 0; i < sight.boardVehicles.size(); ++i) {
        if (sight.boardVehicles[i] != level) continue;
        if (first < 0) {
            first = static_cast<int>(i);
            continue;
        }
        merge.kind = Decision::Kind::Merge;
        merge.vehicle = first;
        merge.onto = static_cast<int>(i);
        return true;
    }
    return false;
}

int AutoPlayerStrategy::ThreatenedLanes() const {
    int lanes = 0;
    for (std::size_t i = 0; i < threats_.size(); ++i) {
        if (i == 0 || threats_[i].lane != threats_[i - 1].lane) ++lanes;  // threats come lane by lane
    }
    return lanes;
}

}  // namespace crushlane
