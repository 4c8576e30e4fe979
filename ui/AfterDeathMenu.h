#pragma once
// Placeholder until this screen is built.

class UIManager;

class AfterDeathMenu {
public:
    explicit AfterDeathMenu(UIManager& manager) : ui(manager) {}

private:
    UIManager& ui;
};
