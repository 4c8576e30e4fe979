#pragma once
// The ways a run ends: a life lost (and the last one), the second-chance offer, a declined
// video, the video's result.

class Game;

class RunEnd {
public:
    explicit RunEnd(Game& game);

    // Loses one life; the last one ends the run.
    void takeLive();
    // Frame update steps: the declined video, and the video's result.
    void declinedVideoStep();
    void videoResultStep();

private:
    Game& game;
};
