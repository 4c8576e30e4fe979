#pragma once
// Placeholder until this screen is built.

class UIManager;

class RatePopUp {
public:
    explicit RatePopUp(UIManager& manager) : ui(manager) {}

private:
    UIManager& ui;
};
