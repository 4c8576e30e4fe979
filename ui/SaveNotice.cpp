/*
 * Keeps a line of text in step with the save's state while the main menu is up. addTo builds the
 * node once, gives it to the host layer and starts its per-frame update. Each update compares the
 * current state with the last one shown, rewrites the label only when they differ, and then
 * decides visibility afresh, since the menu can come and go while the state stays the same.
 */
#include "ui/SaveNotice.h"

#include <memory>

#include "engine/render/Label.h"
#include "services/LanguageManager.h"
#include "ui/UIManager.h"

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/Comfortaa-Bold.ttf";
constexpr float kTextSize = 44;
constexpr float kWidthShare = 0.6f;  // of the visible width: clear of the skins button
constexpr int kNoticeZ = 12;         // over the grass, the best score and the tutorial cloud
constexpr Color4B kTextColor = {255, 255, 255, 255};
constexpr Color4B kOutline = {29, 27, 38, 255};  // dark, as the best score: legible over the city

}  // namespace

const char* SaveNotice::textKey(SaveState state) {
    switch (state) {
        case SaveState::Saving:
            return "";
        case SaveState::InUse:
            return "SaveInUse";
        case SaveState::ReadOnly:
            return "SaveReadOnly";
        case SaveState::Full:
            return "SaveFull";
        case SaveState::Failing:
            return "SaveFailing";
    }
    return "";
}

void SaveNotice::addTo(UIManager& ui, float above) {
    const Vec2 o = ui.getVisibleOrigin();
    const Size v = ui.getVisibleSize();
    auto notice = std::make_shared<SaveNotice>(ui);
    notice->setPosition(o.x + 0.5f * v.width, o.y + above);
    auto text = Label::createWithTTF("", kFont, kTextSize, {kWidthShare * v.width, 0},
                                     TextHAlignment::Center, TextVAlignment::Center);
    text->setTextColor(kTextColor);
    text->enableOutline(kOutline, 4);
    // A plain pointer is enough here: the label becomes a child of the notice on the next line and
    // is used only by the notice.
    notice->text_ = text.get();
    notice->addChild(text, 0, "saveNoticeText");
    notice->setVisible(false);
    ui.getHostLayer()->addChild(notice, kNoticeZ, "saveNotice");
    notice->scheduleUpdate();
}

void SaveNotice::update(float) {
    const SaveState state = services::settings().saveState();
    // shownState_ starts as Saving and the label starts empty, so a game that saves normally never
    // touches the text.
    if (state != shownState_) {
        show(state);
    }
    setVisible(state != SaveState::Saving && ui_.mainMenuShown);
}

void SaveNotice::show(SaveState state) {
    shownState_ = state;
    const char* key = textKey(state);
    text_->setString(*key ? LanguageManager::getInstance().getStringForKey(key) : "");
}
