#pragma once
// Placeholder until this screen is built.

class UIManager;

class Hud {
public:
    explicit Hud(UIManager& manager) : ui(manager) {}

private:
    UIManager& ui;
};
