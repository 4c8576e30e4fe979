#pragma once
// One row of the mission table: what is counted, whether it must be reached in one run, and
// how much.

class Mission {
public:
    // What a mission counts.
    enum Type {
        AnyRocks = 0,
        RedRocks = 1,
        BlueRocks = 2,
        Plays = 3,
        Money = 4,
        Seconds = 5,
        Hearts = 6,
    };
    // 0: progress adds up over any number of runs; 1: the count must be reached in one run.
    enum Duration { OverRuns = 0, OneRun = 1 };

    constexpr Mission(int type, int duration, int count)
        : type_(type), duration_(duration), count_(count) {}

    constexpr int getType() const { return type_; }
    constexpr int getDuration() const { return duration_; }
    constexpr int getCount() const { return count_; }

private:
    int type_;
    int duration_;
    int count_;
};
