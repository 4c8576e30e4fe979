#pragma once
// The picture shown while the sprite sheets load: a full-screen splash, a row of animated dots
// and a "loading" caption on the host layer. It loads what it needs by itself and leaves no
// state of its own: its nodes are found by name when it goes.

class UIManager;

class SplashScreen {
public:
    explicit SplashScreen(UIManager& manager) : ui(manager) {}

    void build();
    // Takes the three splash nodes off the host layer (their animation stops with them).
    void remove();

private:
    UIManager& ui;
};
