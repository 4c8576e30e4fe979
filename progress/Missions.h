#pragma once
// The mission table and the progress of the current mission. The game layer owns the one
// object, counts on it and hands it to the menus; it takes the mission number from the settings.
//
// After the last mission (200) is done the stored number is 201: nothing counts any more, no
// mission can be skipped, and the panel keeps showing mission 200 as done.

#include "progress/Mission.h"
#include "progress/MissionTable.h"

class Missions {
public:
    // Loads the current mission and its progress from the settings.
    Missions();

    // The stored mission number, as the panel shows it (0-200).
    int getMission() const;
    // The count of the mission at the stored number.
    int getCount() const;
    // Progress of the current mission: seconds for a seconds mission, else the counter; the
    // full count once every mission is done.
    float getCounter() const;
    // True once all 201 missions are done.
    bool isFinished() const;
    const Mission& getCurrent() const;

    // Takes the stored number, with zero progress, when it differs from the cached one.
    void checkMission();

    void addBlueRock();
    void addRedRock();
    void addPlays();
    void addMoney();
    void addSeconds(float seconds);
    void addHeart();

    // The end-of-run check: -1 while the mission is not done, else the new mission number.
    int isMissionDone();

    // The price of skipping mission n.
    static int skipPrice(int mission);
    // The skip button's rule for the mission the player sees, `shownMission`: pays its price
    // from the wallet, stores the next mission with zero progress (one commit), takes it up
    // and sends the analytics. Answers false and changes nothing when the stored
    // mission is not the one shown (a change still on its way to the screen), the coins do not
    // cover the price or no mission is left. The panel animation, the sound and the input lock
    // are the caller's.
    bool skipMission(int shownMission);

private:
    void countUnits(int type);
    void sendDoneAnalytics(int type, int newMission);

    int mission_ = 0;  // cached; 0-201
    int counter_ = 0;
    float timeCounter_ = 0;
};
