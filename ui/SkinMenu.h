#pragma once
// Placeholder until this screen is built.

class UIManager;

class SkinMenu {
public:
    explicit SkinMenu(UIManager& manager) : ui(manager) {}

private:
    UIManager& ui;
};
