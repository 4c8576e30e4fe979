// Desktop input to engine touches: built SDL events go in, touches in design points come out.

#include "engine/platform/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"

namespace engine {
namespace {

// One touch as the listener got it. The values are copied out, so nothing here depends on the
// Touch object after the callback returns.
struct Seen {
    TouchPhase phase;
    int id;
    Vec2 at;
};

// Feeds hand-built SDL events to an InputRouter and records what reaches listeners on a running
// scene. The path under test is event, router, Director's dispatcher, listener, then seen_ for
// touches or keys_ for keys. The listeners hold `this`, so the Director is reset in TearDown,
// before the fixture's members go.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director& director = Director::getInstance();
        // The Director is one object shared by all tests, so each starts by dropping whatever an
        // earlier one left.
        director.reset();
        director.setDesignResolution({1536, 2048});
        director.setFrameSize({768, 1024});  // half scale, the whole design area visible
        scene_ = Scene::create();
        director.runWithScene(scene_);

        auto touches = std::make_shared<MultiTouchListener>();
        // Builds one callback per phase. The inner lambda copies `phase`, because the parameter of
        // the outer one is gone by the time an event arrives.
        const auto record = [this](TouchPhase phase) {
            return [this, phase](const std::vector<Touch*>& ts) {
                for (const Touch* t : ts) {
                    seen_.push_back({phase, t->id, t->location});
                }
            };
        };
        touches->onTouchesBegan = record(TouchPhase::Began);
        touches->onTouchesMoved = record(TouchPhase::Moved);
        touches->onTouchesEnded = record(TouchPhase::Ended);
        touches->onTouchesCancelled = record(TouchPhase::Cancelled);
        // The listener is tied to the scene, so the scene has to exist and be running before the
        // input comes.
        director.getEventDispatcher().addListener(touches, scene_.get());

        auto keys = std::make_shared<KeyListener>();
        keys->onKeyPressed = [this](KeyCode k) { keys_.push_back({k, true}); };
        keys->onKeyReleased = [this](KeyCode k) { keys_.push_back({k, false}); };
        director.getEventDispatcher().addListener(keys, scene_.get());
    }
    void TearDown() override { Director::getInstance().reset(); }

    // `which` says what device the event came from; SDL puts SDL_TOUCH_MOUSEID there for mouse
    // events it makes up from a touch screen.
    static SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0) {
        // The braces zero the event, so fields that a helper does not set read as 0 rather than as
        // leftovers from the stack.
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // Finger positions are fractions of the window, 0 to 1 with y downwards, while the mouse
    // helpers take pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // SDL sends further key-down events while a key is held and marks them with `repeat`.
    static SDL_Event key(bool down, SDL_Keycode sym, bool repeat = false) {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }

    // Left down, right down, then (both held, one released: two fingers, one lifted) right up,
    // left up.
    void expectBothHalvesRightLiftedFirst() const {
        // The count comes first because the lines below index seen_. A failed ASSERT leaves only
        // this helper, and the calling test goes on.
        ASSERT_EQ(seen_.size(), 4u);
        EXPECT_EQ(seen_[0].phase, TouchPhase::Began);
        EXPECT_EQ(seen_[0].id, InputRouter::kLeftKeyTouch);
        // 768 is the middle of the 1536-point design width; the test fixes the half and leaves the
        // exact spot open.
        EXPECT_LT(seen_[0].at.x, 768);
        EXPECT_EQ(seen_[1].phase, TouchPhase::Began);
        EXPECT_EQ(seen_[1].id, InputRouter::kRightKeyTouch);
        EXPECT_GT(seen_[1].at.x, 768);
        EXPECT_EQ(seen_[2].phase, TouchPhase::Ended);
        EXPECT_EQ(seen_[2].id, InputRouter::kRightKeyTouch);
        EXPECT_EQ(seen_[3].phase, TouchPhase::Ended);
        EXPECT_EQ(seen_[3].id, InputRouter::kLeftKeyTouch);
    }

    Ptr<Scene> scene_;
    // googletest builds a new fixture for each test, so the router starts with nothing held and
    // the two records start empty.
    InputRouter input_;
    std::vector<Seen> seen_;
    std::vector<std::pair<KeyCode, bool>> keys_;
};

TEST_F(InputTest, MouseIsTouchZeroInDesignPoints) {
    input_.handleEvent(mouseMotion(10, 10));  // no button: nothing
    input_.handleEvent(mouseButton(true, 100, 1000));
    input_.handleEvent(mouseMotion(110, 1000));
    input_.handleEvent(mouseButton(false, 120, 24));
    ASSERT_EQ(seen_.size(), 3u);
    EXPECT_EQ(seen_[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen_[0].id, 0);
    // y flips: pixel row 1000 of 1024 at scale 0.5 is 48 points above the bottom.
    EXPECT_EQ(seen_[0].at, Vec2(200, 48));
    EXPECT_EQ(seen_[1].phase, TouchPhase::Moved);
    EXPECT_EQ(seen_[1].at, Vec2(220, 48));
    EXPECT_EQ(seen_[2].phase, TouchPhase::Ended);
    // Pixel (120, 24) at scale 0.5 gives x = 120 / 0.5 = 240 and y = (1024 - 24) / 0.5 = 2000.
    EXPECT_EQ(seen_[2].at, Vec2(240, 2000));
}

TEST_F(InputTest, PositionsFollowTheVisibleOriginOnAWideWindow) {
    // 1024 x 1024: no-border scale 2/3 by width, the design area is cut top and bottom.
    Director::getInstance().setFrameSize({1024, 1024});
    const Vec2 origin = Director::getInstance().getVisibleOrigin();
    ASSERT_GT(origin.y, 0);
    // The bottom left pixel of the window must land on the visible origin, not on design point (0,
    // 0). The width asks for 1024 / 1536 = 2/3 and the height for only 1/2; at 2/3 just 1536 of
    // the 2048 points of height fit.
    input_.handleEvent(mouseButton(true, 0, 1024));
    ASSERT_EQ(seen_.size(), 1u);
    // Compared with a tolerance because the scale of 2/3 has no exact float value.
    EXPECT_NEAR(seen_[0].at.x, origin.x, 0.01f);
    EXPECT_NEAR(seen_[0].at.y, origin.y, 0.01f);
}

TEST_F(InputTest, TouchScreenMadeUpMouseEventsAreIgnored) {
    // The real finger event arrives as well, so taking this one too would make two touches of one.
    // False tells the caller that the event was not used.
    EXPECT_FALSE(input_.handleEvent(mouseButton(true, 100, 100, SDL_TOUCH_MOUSEID)));
    EXPECT_TRUE(seen_.empty());
}

TEST_F(InputTest, FingersAreTouchesWithTheirOwnIds) {
    // SDL's finger ids can be large numbers; the router maps them to small ones from 1 up, as 0 is
    // the mouse.
    input_.handleEvent(finger(SDL_FINGERDOWN, 77001, 0.25f, 0.5f));
    input_.handleEvent(finger(SDL_FINGERDOWN, 77002, 0.75f, 0.5f));
    input_.handleEvent(finger(SDL_FINGERMOTION, 77002, 0.8f, 0.5f));
    input_.handleEvent(finger(SDL_FINGERUP, 77001, 0.25f, 0.5f));
    input_.handleEvent(finger(SDL_FINGERDOWN, 77003, 0.5f, 0.25f));
    ASSERT_EQ(seen_.size(), 5u);
    EXPECT_EQ(seen_[0].id, 1);
    // x = 0.25 * 1536 = 384, and y is flipped: (1 - 0.5) * 2048 = 1024.
    EXPECT_EQ(seen_[0].at, Vec2(384, 1024));
    EXPECT_EQ(seen_[1].id, 2);
    EXPECT_EQ(seen_[2].phase, TouchPhase::Moved);
    EXPECT_EQ(seen_[2].id, 2);
    EXPECT_EQ(seen_[3].phase, TouchPhase::Ended);
    EXPECT_EQ(seen_[3].id, 1);
    EXPECT_EQ(seen_[4].id, 1);  // the freed id is used again
    EXPECT_EQ(seen_[4].at, Vec2(768, 1536));
    // Fingers 77002 and 77003 are still down; 77001 was lifted.
    EXPECT_EQ(input_.getTouchesDown(), 2u);
}

// Several keys can share one half's finger: it goes down with the first key and is lifted with the
// last. Seven events therefore give four touches: A begins the left, Right begins the right,
// letting go of Right ends the right, and letting go of Left, the last key on that side, ends the
// left.
TEST_F(InputTest, ArrowsAndLettersHoldFingersOnEachHalf) {
    input_.handleEvent(key(true, SDLK_a));
    input_.handleEvent(key(true, SDLK_a, true));  // held: repeats are not new touches
    input_.handleEvent(key(true, SDLK_RIGHT));
    input_.handleEvent(key(true, SDLK_LEFT));  // the left finger is down already
    input_.handleEvent(key(false, SDLK_a));    // Left still holds it
    input_.handleEvent(key(false, SDLK_RIGHT));
    input_.handleEvent(key(false, SDLK_LEFT));
    expectBothHalvesRightLiftedFirst();
    EXPECT_TRUE(keys_.empty());
}

TEST_F(InputTest, EscapeBackspaceAndAcBackAreTheBackKey) {
    for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
        input_.handleEvent(key(true, k));
        input_.handleEvent(key(true, k, true));
        input_.handleEvent(key(false, k));
    }
    // Three keys with a press and a release each; the repeats in between add nothing.
    ASSERT_EQ(keys_.size(), 6u);
    for (size_t i = 0; i < keys_.size(); ++i) {
        EXPECT_EQ(keys_[i].first, KeyCode::Back);
        // Press and release alternate, so even places are presses.
        EXPECT_EQ(keys_[i].second, i % 2 == 0);
    }
    // A key without a mapping is reported as not used.
    EXPECT_FALSE(input_.handleEvent(key(true, SDLK_F5)));
}

// After the window loses focus the matching releases may go elsewhere, so everything held has to
// end at once. Mouse, finger and key each begin a touch, entries 0 to 2, and the focus event must
// cancel all three, entries 3 to 5.
TEST_F(InputTest, LosingFocusCancelsWhatIsHeld) {
    input_.handleEvent(mouseButton(true, 10, 10));
    input_.handleEvent(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));
    input_.handleEvent(key(true, SDLK_d));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input_.handleEvent(focus);
    ASSERT_EQ(seen_.size(), 6u);
    for (size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(seen_[i].phase, TouchPhase::Cancelled);
    }
    EXPECT_EQ(input_.getTouchesDown(), 0u);
    input_.handleEvent(mouseButton(false, 10, 10));  // its up comes late: nothing more
    input_.handleEvent(key(false, SDLK_d));
    EXPECT_EQ(seen_.size(), 6u);
}

// A game controller: SDL's virtual joystick, announced and read through SDL's own events.
class GamepadTest : public InputTest {
protected:
    // The order matters: the listeners must be in place before the pad is announced, and the pad
    // must be pumped through the router before its joystick is looked up. If an ASSERT fails here,
    // googletest skips the test body but still runs TearDown.
    void SetUp() override {
        InputTest::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                            SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(device_, 0) << SDL_GetError();
        ASSERT_TRUE(SDL_IsGameController(device_));
        pump();  // the connection: the router opens the pad
        // SDL finds a joystick by instance id only while it is opened, so this also shows that the
        // router opened the pad.
        joystick_ = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device_));
        ASSERT_NE(joystick_, nullptr);
        // Raw 0 is the middle of the axis and would read as a trigger half pulled, so both are put
        // at rest before a test begins.
        trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
        trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    }
    // Undoes SetUp backwards: the removal is pumped while SDL's controller subsystem still runs
    // and the scene still listens, and the Director is reset last.
    void TearDown() override {
        SDL_JoystickDetachVirtual(device_);
        pump();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        InputTest::TearDown();
    }
    // SDL_JoystickUpdate turns the state set on the virtual pad into queued events, and the loop
    // then empties the queue, so everything has reached the router when this returns.
    void pump() {
        SDL_JoystickUpdate();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            input_.handleEvent(event);
        }
    }
    void button(SDL_GameControllerButton b, bool down) {
        // This only stores the new state; the event comes from the pump that follows.
        SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
        pump();
    }
    // A trigger's travel as the controller reports it, 0 (let go) to 32767 (pressed fully);
    // the virtual joystick's raw axis spans -32768..32767 across it.
    void trigger(SDL_GameControllerAxis a, int travel) {
        // Travel 0 becomes -32767, 12000 becomes -8767 and 32767 stays 32767, so the result fits a
        // Sint16 for the whole range.
        SDL_JoystickSetVirtualAxis(joystick_, a, static_cast<Sint16>(travel * 2 - 32767));
        pump();
    }

    int device_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

// The trigger presses and lets go at different points. A travel of 12000 does not press it on the
// way down, yet keeps it held on the way back from 30000, so a trigger resting near one point
// cannot send a stream of touches. Shoulder and trigger also share their side's finger, as the
// keys do.
TEST_F(GamepadTest, ShouldersAndTriggersHoldFingersOnEachHalf) {
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, true);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);   // the left finger is down already
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);  // not far enough down yet
    EXPECT_EQ(seen_.size(), 1u);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 30000);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 12000);   // still held: it lets go below a quarter
    button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, false);  // the trigger still holds the left
    trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0);
    trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);
    expectBothHalvesRightLiftedFirst();
    EXPECT_TRUE(keys_.empty());
}

TEST_F(GamepadTest, AIsAFingerInTheMiddleAndBOrBackIsTheBackKey) {
    button(SDL_CONTROLLER_BUTTON_A, true);
    button(SDL_CONTROLLER_BUTTON_A, false);
    button(SDL_CONTROLLER_BUTTON_X, true);  // not mapped: the menus' buttons take touches
    button(SDL_CONTROLLER_BUTTON_X, false);
    for (auto b : {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}) {
        button(b, true);
        button(b, false);
    }
    ASSERT_EQ(seen_.size(), 2u);
    EXPECT_EQ(seen_[0].phase, TouchPhase::Began);
    EXPECT_EQ(seen_[0].id, InputRouter::kPadMiddleTouch);
    EXPECT_EQ(seen_[0].at, Vec2(768, 1024));
    EXPECT_EQ(seen_[1].phase, TouchPhase::Ended);
    // B and Back each give a full press and release, in that order, and neither A nor X adds a
    // key.
    const std::vector<std::pair<KeyCode, bool>> back = {{KeyCode::Back, true},
                                                        {KeyCode::Back, false},
                                                        {KeyCode::Back, true},
                                                        {KeyCode::Back, false}};
    EXPECT_EQ(keys_, back);
}

TEST_F(GamepadTest, UnpluggingLetsGoOfWhatThePadHeld) {
    button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, true);
    button(SDL_CONTROLLER_BUTTON_A, true);
    input_.handleEvent(key(true, SDLK_LEFT));  // the keyboard's finger stays
    ASSERT_EQ(input_.getTouchesDown(), 3u);
    SDL_JoystickDetachVirtual(device_);
    pump();
    // Of the three touches only the one from the keyboard is left, so the router knows which
    // device holds what.
    EXPECT_EQ(input_.getTouchesDown(), 1u);
    ASSERT_EQ(seen_.size(), 5u);
    // Entries 0 to 2 are the beginnings. A pad that goes away ends its touches as if released,
    // where a lost focus cancels them.
    EXPECT_EQ(seen_[3].phase, TouchPhase::Ended);
    EXPECT_EQ(seen_[4].phase, TouchPhase::Ended);
    // The test has already detached the pad that TearDown detaches, so device_ is given a new one,
    // with a single axis and button as nobody plays on it.
    device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 1, 1, 0);  // for TearDown
}

}  // namespace
}  // namespace engine
