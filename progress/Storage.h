#pragma once
// Everything the game remembers between launches apart from the wallet: the current mission
// and its progress, play time, the rate prompt's answers and date stamp, the audio switches,
// the custom hero's parts, the selected line-up position, the best score and the tutorial.
//
// Storage keeps no state: every call reads or writes the persisted settings at once
// (engine::services::settings()). Values read back are range-checked: one out of range is
// logged and treated as the nearest safe value (a line-up position off the line-up selects the
// free hero).

#include <string>

namespace storage_keys {
inline constexpr const char* kMission = "Mission";
inline constexpr const char* kCounter = "Counter";
inline constexpr const char* kTimeCounter = "TimeCounter";
inline constexpr const char* kAllTime = "AllTime";
inline constexpr const char* kNoRate = "NoRate";
inline constexpr const char* kFirstRate = "FirstRate";
inline constexpr const char* kYear = "Year";
inline constexpr const char* kMonth = "Month";
inline constexpr const char* kDays = "Days";
inline constexpr const char* kMusic = "Music";
inline constexpr const char* kSounds = "Sounds";
inline constexpr const char* kFreakBody = "FreakBody";
inline constexpr const char* kFreakPants = "FreakPants";
inline constexpr const char* kFreakHands = "FreakHands";
inline constexpr const char* kFreakHead = "FreakHead";
inline constexpr const char* kFreakAccessory = "FreakAccessory";
inline constexpr const char* kScrollerPosition = "ScrollerPosition";
inline constexpr const char* kBestScore = "bestScore";
inline constexpr const char* kFreakIsUsed = "freakIsUsed";
// "TutorialStep1" ... "TutorialStep8"
std::string tutorialStep(int step);
}  // namespace storage_keys

class Storage {
public:
    static Storage& getInstance();

    // ----- missions -----
    // 0-200 while missions remain; 201 once the last one is done.
    int getMission();
    void setMission(int mission);
    void setCounters(int count, float seconds);
    int getCounter();
    float getTimeCounter();

    // ----- play time -----
    float getAllTime();
    void addSessionTime(float seconds);

    // ----- rating -----
    void setNoRate();
    bool getNoRate();
    bool firstRateShowed();
    void setFirstRate();
    // Stamps today's local date: years since 1900, month 0-11, day of the month.
    void setData();
    int getYear();
    int getMonth();
    int getDays();

    // Whole days from the stamp to today by the calendar (leap years and century years counted).
    double daysSinceStamp();
    // The day number of a local date (years since 1900, month 0-11, day of the month): a day
    // later is one more, whatever the month or year. Today's and the stamp's are both computed
    // with it; a day past the month's end counts on into the next month.
    static double dayNumber(int yearsSince1900, int month, int day);
    // The rate pop-up opens at the end of a run (after the session time is added) when this
    // holds; `videoOfferDue` is AdsManager::isShowVideoAds().
    bool shouldOpenRatePopUp(bool videoOfferDue);

    // ----- audio -----
    void setMusic(bool on);
    bool getMusic();
    void setSounds(bool on);
    bool getSounds();

    // ----- the custom hero: roster indices; the accessory may be kNoAccessory -----
    void setFreakBody(int index);
    void setFreakPants(int index);
    void setFreakHands(int index);
    void setFreakHead(int index);
    void setFreakAccessory(int index);
    int getFreakBody();
    int getFreakPants();
    int getFreakHands();
    int getFreakHead();
    int getFreakAccessory();
    bool getFreakIsUsed();
    void setFreakIsUsed();

    // ----- line-up, best score, tutorial -----
    void setLastScrollerPosition(int position);
    int getLastScrollerPosition();
    int getBestScore();
    void setBestScore(int score);
    bool isTutorialStepDone(int step);
    void setTutorialStepDone(int step);

private:
    Storage() = default;
    int readFreakPart(const char* key);
};
