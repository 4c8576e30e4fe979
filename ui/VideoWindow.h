#pragma once
// Placeholder until this screen is built.

class UIManager;

class VideoWindow {
public:
    explicit VideoWindow(UIManager& manager) : ui(manager) {}

private:
    UIManager& ui;
};
