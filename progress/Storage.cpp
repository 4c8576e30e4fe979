/*
 * Keeps the game's saved values in the engine's settings: missions, play time, rating prompt,
 * audio, custom hero, line-up, best score and tutorial. Setters store what they are given; range
 * checks are made on reading, where a bad value is replaced in the answer and logged, but not
 * written back by the getter. The rating decision combines the play time, the flags and the date
 * stamp, which dayNumber turns into a day count that can be subtracted.
 */
#include "progress/Storage.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "engine/core/Log.h"
#include "engine/core/Services.h"
#include "progress/MissionTable.h"
#include "progress/Roster.h"

namespace storage_keys {
std::string tutorialStep(int step) {
    return "TutorialStep" + std::to_string(step);
}
}  // namespace storage_keys

namespace {

using namespace storage_keys;

engine::SettingsStore& settings() {
    return engine::services::settings();
}

// A value outside [lo, hi] becomes the nearest end, with a log line.
int clampRead(const char* key, int value, int lo, int hi) {
    // Both ends are allowed values: with the range 0..11, a stored 11 passes and 12 is read as 11.
    if (value >= lo && value <= hi) {
        return value;
    }
    const int safe = std::clamp(value, lo, hi);
    engine::log("storage: \"%s\" holds %d, outside %d..%d; using %d", key, value, lo, hi, safe);
    return safe;
}

float nonNegativeRead(const char* key, float value) {
    // NaN and infinity fail isfinite and negative numbers fail the second test; as 0 they cannot
    // spoil later sums and comparisons.
    if (std::isfinite(value) && value >= 0) {
        return value;
    }
    engine::log("storage: \"%s\" holds %g, not a count of seconds; using 0", key,
                static_cast<double>(value));
    return 0;
}

}  // namespace

Storage& Storage::getInstance() {
    static Storage instance;
    return instance;
}

// ===== missions =====

int Storage::getMission() {
    // The upper end is kMissionCount rather than the last index, since that number means every
    // mission is done.
    return clampRead(kMission, settings().getInt(kMission, 0), 0, kMissionCount);
}
void Storage::setMission(int mission) {
    settings().setInt(kMission, mission);
}

void Storage::setCounters(int count, float seconds) {
    // These are two separate writes, so a mission change makes them inside the wallet's
    // transaction and reads both back.
    settings().setInt(kCounter, count);
    settings().setFloat(kTimeCounter, seconds);
}
int Storage::getCounter() {
    // The cap of 1 << 30 leaves ample room to go on incrementing a loaded counter within the int
    // range.
    return clampRead(kCounter, settings().getInt(kCounter, 0), 0, 1 << 30);
}
float Storage::getTimeCounter() {
    return nonNegativeRead(kTimeCounter, settings().getFloat(kTimeCounter, 0.0f));
}

// ===== play time =====

float Storage::getAllTime() {
    return nonNegativeRead(kAllTime, settings().getFloat(kAllTime, 0.0f));
}
void Storage::addSessionTime(float seconds) {
    // A bad stored total is read as 0, so the sum replaces it with a usable one. Pass only seconds
    // not yet added, since each call adds to the total.
    settings().setFloat(kAllTime, getAllTime() + seconds);
}

// ===== rating =====

void Storage::setNoRate() {
    settings().setBool(kNoRate, true);
}
bool Storage::getNoRate() {
    return settings().getBool(kNoRate, false);
}
bool Storage::firstRateShowed() {
    return settings().getBool(kFirstRate, false);
}
void Storage::setFirstRate() {
    settings().setBool(kFirstRate, true);
}

// Stamps today's local date in std::tm form, years since 1900 and months from 0, which is what
// dayNumber takes.
void Storage::setData() {
    engine::Clock& clock = engine::services::clock();
    const std::tm today = clock.localTime(clock.now());
    settings().setInt(kYear, today.tm_year);
    settings().setInt(kMonth, today.tm_mon);
    settings().setInt(kDays, today.tm_mday);
}
int Storage::getYear() {
    return settings().getInt(kYear, 0);
}
// The month indexes the days-before-month table, so it is kept within it.
int Storage::getMonth() {
    return clampRead(kMonth, settings().getInt(kMonth, 0), 0, 11);
}
int Storage::getDays() {
    return settings().getInt(kDays, 0);
}

// Days since 1 March of year 0 of the proleptic Gregorian calendar: counting from March puts
// the leap day at the end of the counted year, so every month before it has a fixed length.
double Storage::dayNumber(int yearsSince1900, int month, int day) {
    month = std::clamp(month, 0, 11);
    long long year = 1900LL + yearsSince1900;
    const int monthFromMarch = (month + 10) % 12;  // March 0 ... February 11
    if (month < 2) {
        --year;  // January and February belong to the year that began the March before
    }
    // Integer division rounds towards zero, so negative years are shifted by 399 to round down:
    // year -1 gives era -1 and yearOfEra 399.
    const long long era = (year >= 0 ? year : year - 399) / 400;
    const long long yearOfEra = year - era * 400;
    // Gives the days before each month, counted from March: 0 for March, 31 for April, 61 for May.
    const long long dayOfYear = (153 * monthFromMarch + 2) / 5;
    const long long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // 29 February 2000 counts under year 1999 in era 4 and gives 730485; 1 March 2000 opens era 5
    // and gives 730486, one day later.
    return static_cast<double>(era * 146097 + dayOfEra) + day;
}

// Counts calendar dates, not 24-hour spans, and is negative when the clock stands before the
// stamped date.
double Storage::daysSinceStamp() {
    engine::Clock& clock = engine::services::clock();
    const std::tm today = clock.localTime(clock.now());
    return dayNumber(today.tm_year, today.tm_mon, today.tm_mday) -
           dayNumber(getYear(), getMonth(), getDays());
}

bool Storage::shouldOpenRatePopUp(bool videoOfferDue) {
    if (getNoRate() || videoOfferDue) {
        return false;
    }
    const bool firstPrompt = getAllTime() > 1200.0f && !firstRateShowed();
    // An unset stamp reads as year 0, which dayNumber takes as 1900; without the getYear test it
    // would look decades old and prompt at once.
    const bool repeatPrompt = static_cast<float>(daysSinceStamp()) >= 2.0f && getYear() != 0;
    return firstPrompt || repeatPrompt;
}

// ===== audio =====

void Storage::setMusic(bool on) {
    settings().setBool(kMusic, on);
}
bool Storage::getMusic() {
    return settings().getBool(kMusic, true);
}
void Storage::setSounds(bool on) {
    settings().setBool(kSounds, on);
}
bool Storage::getSounds() {
    return settings().getBool(kSounds, true);
}

// ===== the custom hero =====

void Storage::setFreakBody(int index) {
    settings().setInt(kFreakBody, index);
}
void Storage::setFreakPants(int index) {
    settings().setInt(kFreakPants, index);
}
void Storage::setFreakHands(int index) {
    settings().setInt(kFreakHands, index);
}
void Storage::setFreakHead(int index) {
    settings().setInt(kFreakHead, index);
}
void Storage::setFreakAccessory(int index) {
    settings().setInt(kFreakAccessory, index);
}

int Storage::readFreakPart(const char* key) {
    return clampRead(key, settings().getInt(key, 0), 0, kRosterSize - 1);
}
int Storage::getFreakBody() {
    return readFreakPart(kFreakBody);
}
int Storage::getFreakPants() {
    return readFreakPart(kFreakPants);
}
int Storage::getFreakHands() {
    return readFreakPart(kFreakHands);
}
int Storage::getFreakHead() {
    return readFreakPart(kFreakHead);
}

int Storage::getFreakAccessory() {
    const int value = settings().getInt(kFreakAccessory, 0);
    // clampRead would not do here, as it would turn the valid value 1000 into 40.
    if (value == kNoAccessory || isRosterIndex(value)) {
        return value;
    }
    // Past the roster the safe reading is "no accessory"; below it, the first hero.
    const int safe = value < 0 ? 0 : kNoAccessory;
    engine::log("storage: \"%s\" holds %d, neither a roster index nor %d; using %d",
                kFreakAccessory, value, kNoAccessory, safe);
    return safe;
}

bool Storage::getFreakIsUsed() {
    return settings().getBool(kFreakIsUsed, false);
}
void Storage::setFreakIsUsed() {
    settings().setBool(kFreakIsUsed, true);
}

// ===== line-up, best score, tutorial =====

void Storage::setLastScrollerPosition(int position) {
    settings().setInt(kScrollerPosition, position);
}
int Storage::getLastScrollerPosition() {
    // The line-up holds one more figure once the custom hero exists.
    const int last = kRosterSize - 1 + (getFreakIsUsed() ? 1 : 0);
    const int position = settings().getInt(kScrollerPosition, kFirstFreeHero);
    // The last position is 40, or 41 with the custom hero, so a saved 41 is accepted only while
    // getFreakIsUsed is true.
    if (position >= 0 && position <= last) {
        return position;
    }
    // A position off the line-up selects the free hero, who is always owned and playable.
    engine::log("storage: \"%s\" holds %d, outside 0..%d; selecting the free hero at %d",
                kScrollerPosition, position, last, kFirstFreeHero);
    return kFirstFreeHero;
}

int Storage::getBestScore() {
    return clampRead(kBestScore, settings().getInt(kBestScore, 0), 0, 1 << 30);
}
void Storage::setBestScore(int score) {
    settings().setInt(kBestScore, score);
}

bool Storage::isTutorialStepDone(int step) {
    // Each step has its own key, such as TutorialStep3, so steps can be marked done in any order.
    return settings().getBool(tutorialStep(step), false);
}
void Storage::setTutorialStepDone(int step) {
    settings().setBool(tutorialStep(step), true);
}
