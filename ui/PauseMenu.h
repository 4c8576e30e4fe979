#pragma once
// Placeholder until this screen is built.

class UIManager;

class PauseMenu {
public:
    explicit PauseMenu(UIManager& manager) : ui(manager) {}

private:
    UIManager& ui;
};
