/*
 * Counts progress towards the current mission in memory, decides at the end of a run whether it is
 * reached, and moves on by completion or by a paid skip. Counting uses the cached mission number,
 * while the panel's number and target come from storage. isMissionDone syncs with storage first,
 * then either commits the next mission or saves the counters. Both ways forward share
 * commitMissionChange, and the new number is cached only after it succeeds.
 */
#include "progress/Missions.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "progress/HalvornStore.h"
#include "progress/Storage.h"
#include "progress/Wallet.h"
#include "services/PlatformServices.h"

namespace {

constexpr int kLastMission = kMissionCount - 1;

// Clamping keeps the lookup valid in the finished state: number 201 gives row 200.
const Mission& row(int mission) {
    return kMissionTable[static_cast<size_t>(std::clamp(mission, 0, kLastMission))];
}

std::string missionLabel(int mission) {
    return "Mission" + std::to_string(mission);
}

// A mission change is one commit: the new number, its zero counters and, for a skip, the
// price. A kill or a failed write part-way keeps the old mission, its progress and the coins.
bool commitMissionChange(int next, int price) {
    Storage& storage = Storage::getInstance();
    return Wallet::getInstance().takeItemWith(std::string(HalvornStore::kCoin), price, [&] {
        storage.setMission(next);
        storage.setCounters(0, 0);
        // The settings report no failed write; reading them back inside the transaction does.
        return storage.getMission() == next && storage.getCounter() == 0 &&
               storage.getTimeCounter() == 0;
    });
}

}  // namespace

Missions::Missions()
    : mission_(Storage::getInstance().getMission()),
      counter_(Storage::getInstance().getCounter()),
      timeCounter_(Storage::getInstance().getTimeCounter()) {}

int Missions::getMission() const {
    // Reads the stored number, not mission_, so a change shows before this object takes it up; the
    // finished value 201 is shown as 200.
    return std::min(Storage::getInstance().getMission(), kLastMission);
}

int Missions::getCount() const {
    return row(Storage::getInstance().getMission()).getCount();
}

float Missions::getCounter() const {
    // Once finished, getCurrent gives row 200, so the panel gets a full count whatever the
    // counters hold.
    if (isFinished()) {
        return static_cast<float>(getCurrent().getCount());
    }
    return getCurrent().getType() == Mission::Seconds ? timeCounter_ : static_cast<float>(counter_);
}

bool Missions::isFinished() const {
    return mission_ > kLastMission;
}

const Mission& Missions::getCurrent() const {
    return row(mission_);
}

void Missions::checkMission() {
    const int stored = Storage::getInstance().getMission();
    if (stored != mission_) {
        mission_ = stored;
        counter_ = 0;
        timeCounter_ = 0;
    }
}

// ===== counting =====

void Missions::countUnits(int type) {
    // Without the isFinished test, the clamped row 200 would go on counting after the last
    // mission.
    if (!isFinished() && getCurrent().getType() == type) {
        ++counter_;
    }
}

// The current mission has one type, so at most one of the two calls counts and a rock is never
// counted twice.
void Missions::addBlueRock() {
    countUnits(Mission::BlueRocks);
    countUnits(Mission::AnyRocks);
}

void Missions::addRedRock() {
    countUnits(Mission::RedRocks);
    countUnits(Mission::AnyRocks);
}

void Missions::addPlays() {
    countUnits(Mission::Plays);
}
void Missions::addMoney() {
    countUnits(Mission::Money);
}
void Missions::addHeart() {
    countUnits(Mission::Hearts);
}

void Missions::addSeconds(float seconds) {
    if (!isFinished() && getCurrent().getType() == Mission::Seconds) {
        timeCounter_ += seconds;
    }
}

// ===== the end of a run =====

int Missions::isMissionDone() {
    // The stored mission may have moved on since this object cached it (a skip through the
    // shared object): the progress held here was counted for the old one and is dropped, never
    // written onto the new one.
    checkMission();
    if (isFinished()) {
        return -1;
    }
    const Mission& current = getCurrent();
    const bool done = current.getType() == Mission::Seconds
                          ? timeCounter_ >= static_cast<float>(current.getCount())
                          : counter_ >= current.getCount();
    Storage& storage = Storage::getInstance();
    if (done) {
        if (!commitMissionChange(mission_ + 1, 0)) {
            // Nothing is lost: the progress stays in memory and the next end of a run tries
            // again.
            engine::log(
                "missions: mission %d is done but could not be saved; it is kept for the next try",
                mission_);
            // This return comes before the one-run reset below, so a completed one-run mission
            // also keeps its count for the retry.
            return -1;
        }
        // The row referred to does not move with mission_, so the type is the finished mission's
        // while the number sent and returned is the new one.
        const int type = current.getType();
        counter_ = 0;
        timeCounter_ = 0;
        ++mission_;
        sendDoneAnalytics(type, mission_);
        return mission_;
    }
    // A one-run mission starts over: with a count of 50, two runs of 30 do not finish it, whereas
    // an over-runs mission would reach 60 and be done.
    if (current.getDuration() == Mission::OneRun) {
        counter_ = 0;
        timeCounter_ = 0;
    }
    storage.setCounters(counter_, timeCounter_);
    return -1;
}

void Missions::sendDoneAnalytics(int type, int newMission) {
    PlatformServices& services = PlatformServices::getInstance();
    const std::string label = missionLabel(newMission);
    if (type == Mission::Seconds) {
        services.gaSendEvent("Missions", "MissionDone", label, 1);
        services.gameAnalyticsLogEvent("MissionDone:" + label);
        services.flurryLogEventWithParameters("MissionDone", {{label, 1}});
    } else {
        services.gaSendEvent("Missions", "MissionDone", "MissionNumber", newMission);
        services.gameAnalyticsLogEvent("MissionDone:" + label);
        services.flurryLogEventWithParameters("MissionDone", {{"MissionNumber", newMission}});
    }
}

// ===== skipping =====

int Missions::skipPrice(int mission) {
    // The price steps up a slot at missions 19, 39, 59 and so on: 18 gives 19 / 20 = 0, 19 gives
    // 20 / 20 = 1. Negative numbers use the first slot, and numbers past the table use the last.
    const int slot =
        std::clamp((std::max(mission, 0) + 1) / 20, 0, static_cast<int>(skipPrices.size()) - 1);
    return skipPrices[static_cast<size_t>(slot)];
}

bool Missions::skipMission(int shownMission) {
    Storage& storage = Storage::getInstance();
    const int n = storage.getMission();
    if (n > kLastMission) {
        return false;
    }
    if (n != shownMission) {
        engine::log("missions: skip asked for mission %d while mission %d is stored; nothing paid",
                    shownMission, n);
        return false;
    }
    const int price = skipPrice(n);
    // Checked ahead of the commit so that too few coins end quietly, without the log line for a
    // failed save.
    if (Wallet::getInstance().getItemBalance(std::string(HalvornStore::kCoin)) < price) {
        return false;
    }
    const int next = n + 1;
    if (!commitMissionChange(next, price)) {
        engine::log("missions: skipping mission %d could not be saved; nothing was paid", n);
        return false;
    }
    // The stored number is now ahead of mission_, so this takes it up and clears the progress
    // counted for the skipped mission.
    checkMission();

    PlatformServices& services = PlatformServices::getInstance();
    const std::string label = missionLabel(next);
    services.gaSendEvent("Missions", "MissionSkip", label, 1);
    services.gameAnalyticsLogEvent("MissionSkip:" + label);
    services.flurryLogEventWithParameters("MissionSkip", {{label, 1}});
    return true;
}
