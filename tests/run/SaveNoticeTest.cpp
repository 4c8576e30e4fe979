// The main menu tells the player when their progress is not being saved, in their language, and
// says nothing once saving works again or while a run is on.
#include "engine/render/Label.h"
#include "services/LanguageManager.h"
#include "tests/game/GameHarness.h"
#include "ui/Hud.h"
#include "ui/MainMenu.h"
#include "ui/UIManager.h"

namespace {

// The harness's settings, reporting the save state the test sets.
class StateSettings final : public engine::SettingsStore {
public:
    // Keeps only a reference, so the wrapped store must outlive this object. Every read and write
    // goes through to it, so values set on either side are seen by both; only the save state is
    // answered here.
    explicit StateSettings(engine::SettingsStore& inner) : inner_(inner) {}
    bool getBool(const std::string& k, bool f) override { return inner_.getBool(k, f); }
    int getInt(const std::string& k, int f) override { return inner_.getInt(k, f); }
    float getFloat(const std::string& k, float f) override { return inner_.getFloat(k, f); }
    void setBool(const std::string& k, bool v) override { inner_.setBool(k, v); }
    void setInt(const std::string& k, int v) override { inner_.setInt(k, v); }
    void setFloat(const std::string& k, float v) override { inner_.setFloat(k, v); }
    bool has(const std::string& k) override { return inner_.has(k); }
    engine::SaveState saveState() override { return state; }

    // Public so that a test can change it between frames. It starts as Saving, the state in which
    // the notice stays hidden.
    engine::SaveState state = engine::SaveState::Saving;

private:
    engine::SettingsStore& inner_;
};

class SaveNoticeScenario : public GameScenario {
protected:
    engine::Node* notice() { return game->getChildByName("saveNotice"); }
    // Dereferences notice() unchecked, so call it only once the notice is known to exist. A
    // missing child, or one that is not a Label, gives an empty string.
    std::string noticeText() {
        auto* text = dynamic_cast<engine::Label*>(notice()->getChildByName("saveNoticeText"));
        return text ? text->getString() : "";
    }
};

}  // namespace

TEST_F(SaveNoticeScenario, TheMenuSaysWhyProgressIsNotSavedAndNothingOnceItIs) {
    skipTutorial();
    StateSettings reporting(*settings);
    // Installed before boot(), so the game starts up with the reporting store already in place.
    engine::services::setSettings(&reporting);
    boot();
    ASSERT_NE(notice(), nullptr);
    frames(2);
    EXPECT_FALSE(notice()->isVisible());

    struct Case {
        engine::SaveState state;
        const char* key;
    };
    // The states follow one another without a return to Saving, so from the second case on the
    // text has to change while the notice is already showing.
    for (const Case& c : {Case{engine::SaveState::InUse, "SaveInUse"},
                          Case{engine::SaveState::ReadOnly, "SaveReadOnly"},
                          Case{engine::SaveState::Full, "SaveFull"},
                          Case{engine::SaveState::Failing, "SaveFailing"}}) {
        reporting.state = c.state;
        frames(1);
        EXPECT_TRUE(notice()->isVisible()) << c.key;
        const std::string text = LanguageManager::getInstance().getStringForKey(c.key);
        EXPECT_FALSE(text.empty()) << c.key;
        EXPECT_NE(text, c.key) << "the language file has the key";
        EXPECT_EQ(noticeText(), text);
    }

    // A run hides it; the menu's return shows it again.
    seconds(1.5f);
    // The state is still Failing from the last case, so it is the run that hides the notice here,
    // not a recovered save.
    tap(768, 700);
    seconds(1);
    ASSERT_TRUE(game->getUIManager()->inGame);
    EXPECT_FALSE(notice()->isVisible());

    // Goes back to the menu directly, without playing the run to its end.
    game->getUIManager()->hud().close();
    game->getUIManager()->mainMenu().open(true);
    frames(1);
    EXPECT_TRUE(notice()->isVisible());
    reporting.state = engine::SaveState::Saving;  // written again
    frames(1);
    EXPECT_FALSE(notice()->isVisible());
    // The reporting store is a local of this test, so the harness's own store is put back before
    // it is destroyed.
    engine::services::setSettings(settings.get());
}
