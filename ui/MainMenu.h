#pragma once
// Placeholder until this screen is built.

class UIManager;

class MainMenu {
public:
    explicit MainMenu(UIManager& manager) : ui(manager) {}

private:
    UIManager& ui;
};
