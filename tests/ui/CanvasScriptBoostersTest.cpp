// The four booster buttons on the real play scene: each uses one booster on the player's
// archer, or opens the purchase popup for its booster when none is left; the refusals
// (boosters locked, a triple arrow already nocked, fire already burning), the sounds, the
// labels, the purchase through the popup, and the flashes at the archer.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "content/BoosterEffects.h"
#include "engine/AudioSource.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "rewards/PopupBuyBooster.h"
#include "services/Progress.h"
#include "services/SoundClips.h"
#include "services/SoundManager.h"
#include "support/DuelFixture.h"

namespace {

using engine::GameObject;

// Runs the HUD's booster buttons against the real play scene, with one table row per booster so
// that a single test body can cover several of them. A press goes through a CanvasScript click
// method; its results are then read back from the GameController count, the saved store, the HUD
// label, the archer and the purchase popup, which have to agree. The fixture tests call the click
// methods directly, while the last test taps the buttons through the pointer queue with frames
// running. A count is set before each press, and a popup is closed or bought from before the next
// booster is tried.
struct Booster {
    const char* name;
    int index;  // the popup's booster number
    // A pointer to member, so a row names a field without an object; it is read as gc().*b.count.
    // The click and label columns work the same way on the canvas.
    int GameController::*count;
    Progress::IntKey key;
    void (CanvasScript::*click)();
    const char* button;  // the HUD button
    engine::Text* CanvasScript::*label;
    Sound sound;          // played when one is used
    bool soundWhenEmpty;  // also played when the popup opens instead
};

// The rows stand in the order of their index, because booster() subscripts the table with it and
// setCount() picks the add method by it. A new row in the middle would shift both.
const Booster kBoosters[] = {
    {"triple arrow", 0, &GameController::numTripleArrow, Progress::tripleArrow,
     &CanvasScript::clickTripleArrow, "btnTripleArrow", &CanvasScript::textTripleArrow,
     Sound::thunder, false},
    {"shield", 1, &GameController::numShield, Progress::shield, &CanvasScript::clickShield,
     "btnShield", &CanvasScript::textShield, Sound::shield, true},
    {"fire arrows", 2, &GameController::numFirer, Progress::firer, &CanvasScript::clickFireAllArrow,
     "btnFire", &CanvasScript::textFirer, Sound::fire, false},
    {"full health", 3, &GameController::numPlusHP, Progress::plusHP, &CanvasScript::clickFullHP,
     "btnFullHP", &CanvasScript::textPlusHP, Sound::powerUp, true},
};

const Booster& booster(int index) {
    return kBoosters[index];
}

// The real play scene on its home screen with the archer's health full, as in play, and
// helpers to press and count.
class Boosters : public ::testing::Test {
  protected:
    // A press is refused while hp is 0, so the tests need a living archer before they press
    // anything.
    void SetUp() override { archer().hp = archer().hp0; }

    // Google Test builds a new fixture object for each test, so every test loads its own scene and
    // leaves the statics fresh when this is destroyed.
    duel::Duel d;

    GameController& gc() { return *GameController::instance; }
    CanvasScript& cs() { return d.cs(); }
    ArcherMan& archer() { return d.archer(); }
    GameObject& popupPanel() { return *cs().panelPopupBooster; }
    PopupBuyBooster& popup() { return *popupPanel().getComponent<PopupBuyBooster>(); }
    // The shield is found by its place as the archer's third child, so reordering those children
    // breaks these tests.
    GameObject& shield() { return *archer().gameObject().child(2); }

    // Sets a count as the level driver keeps it (saved, shown).
    void setCount(const Booster& b, int n) {
        // The add methods take a change, not a total: going from 1 to 3 passes 2, and going from 2
        // to 0 passes -2.
        const int delta = n - gc().*b.count;
        if (b.index == 0) gc().addTripleArrow(delta);
        if (b.index == 1) gc().addShield(delta);
        if (b.index == 2) gc().addFirer(delta);
        if (b.index == 3) gc().addPlusHP(delta);
        // A failure here leaves only this helper; the calling test is marked failed but runs on.
        ASSERT_EQ(gc().*b.count, n);
    }
    [[nodiscard]] int stored(const Booster& b) { return Progress::read(d.rt.store(), b.key); }
    // No pointer event or frame is involved, so whatever the press changes must be visible as soon
    // as it returns.
    void press(const Booster& b) { (cs().*b.click)(); }

    // How many times `act` plays `sound` (every other clip is silenced meanwhile).
    int soundsOf(Sound sound, const std::function<void()>& act) {
        SoundManager& sm = *SoundManager::instance;
        std::vector<
            std::pair<std::shared_ptr<engine::AudioClip>*, std::shared_ptr<engine::AudioClip>>>
            kept;
        // Only the clip being counted stays in place, so another effect played by the same press
        // cannot add to the total.
        for (const SoundClipInfo& info : kSoundClips) {
            auto* field = sm.clipOf(info.sound);
            if (!field || info.sound == sound) continue;
            // The copied shared pointer keeps the clip alive while its field is null, and the
            // field's address says where to put it back.
            kept.emplace_back(field, *field);
            *field = nullptr;
        }
        // One-shots from earlier presses are still counted here and cancel out: 2 before and 3
        // after give 1.
        const size_t before = sm.effectsChannel()->oneShots().size();
        act();
        const size_t after = sm.effectsChannel()->oneShots().size();
        // Later calls in the same test may count a different sound, which would be missing if its
        // clip stayed null.
        for (auto& [field, clip] : kept) *field = clip;
        return static_cast<int>(after - before);
    }
};

TEST_F(Boosters, WithNoneLeftEachOpensThePopupForItsBoosterAndOnlyShieldAndHealthStillSound) {
    for (const Booster& b : kBoosters) {
        SCOPED_TRACE(b.name);
        setCount(b, 0);
        const int sounds = soundsOf(b.sound, [&] { press(b); });
        EXPECT_TRUE(popupPanel().activeInHierarchy());
        EXPECT_EQ(popup().index, b.index);
        EXPECT_EQ(popup().value, 1);
        EXPECT_EQ(sounds, b.soundWhenEmpty ? 1 : 0);
        EXPECT_EQ(gc().*b.count, 0);
        EXPECT_FLOAT_EQ(d.rt.time().timeScale(), 0) << "the game waits while the popup is up";
        EXPECT_FALSE(shield().activeSelf());
        EXPECT_FALSE(archer().haveTripleArrow);
        EXPECT_FALSE(archer().isFiring);
        // The popup must be gone before the next booster, whose check for an open panel would
        // otherwise pass on this one.
        popup().clickClose();
        EXPECT_FALSE(popupPanel().activeSelf());
        EXPECT_FLOAT_EQ(d.rt.time().timeScale(), 1);
    }
}

TEST_F(Boosters, WhileLockedOrWithTheArcherDeadAPressDoesNothingAtAll) {
    for (const Booster& b : kBoosters) {
        // With 0 in stock the refusal must also win over the purchase popup, which an allowed
        // press would open.
        for (int have : {0, 2}) {
            for (bool dead : {false, true}) {
                SCOPED_TRACE(std::string(b.name) + " with " + std::to_string(have) +
                             (dead ? ", archer dead" : ", locked"));
                // Exactly one reason to refuse holds at a time: either locked with full health, or
                // unlocked with hp 0. Each is thus shown to be enough alone.
                archer().lockBooster = !dead;
                archer().hp = dead ? 0 : archer().hp0;
                // Must come before the label is overwritten, since setting a count also shows it.
                // A label still reading "untouched" then proves that the press did not refresh it.
                setCount(b, have);
                (cs().*b.label)->setText("untouched");
                const int sounds = soundsOf(b.sound, [&] { press(b); });
                EXPECT_EQ(sounds, 0);
                EXPECT_FALSE(popupPanel().activeSelf());
                EXPECT_EQ(gc().*b.count, have);
                EXPECT_EQ(stored(b), have);
                EXPECT_EQ((cs().*b.label)->text(), "untouched");
                EXPECT_FALSE(shield().activeSelf());
                EXPECT_FALSE(archer().haveTripleArrow);
                EXPECT_FALSE(archer().isFiring);
            }
        }
    }
}

TEST_F(Boosters, ASecondTripleArrowBeforeTheShotAndFireWhileItBurnsDoNothing) {
    struct Case {
        // A reference is enough, as it points into the table, which outlives the test.
        const Booster& b;
        std::function<bool()> inUse;
    };
    const Case cases[] = {{booster(0), [&] { return archer().haveTripleArrow; }},
                          {booster(2), [&] { return archer().isFiring; }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b.name);
        // Two in stock make the second press refusable only because the first is still in use: the
        // count goes from 2 to 1 and must stay there, with no popup.
        setCount(c.b, 2);
        EXPECT_EQ(soundsOf(c.b.sound, [&] { press(c.b); }), 1);
        EXPECT_TRUE(c.inUse());
        EXPECT_EQ(stored(c.b), 1);
        (cs().*c.b.label)->setText("untouched");
        EXPECT_EQ(soundsOf(c.b.sound, [&] { press(c.b); }), 0);
        EXPECT_EQ(gc().*c.b.count, 1);
        EXPECT_EQ(stored(c.b), 1);
        EXPECT_EQ((cs().*c.b.label)->text(), "untouched");
        EXPECT_FALSE(popupPanel().activeSelf());
    }
}

TEST_F(Boosters, ShieldAndFullHealthGoOnePerPressDownToZeroThenThePopupOpens) {
    for (const Booster* b : {&booster(1), &booster(3)}) {
        SCOPED_TRACE(b->name);
        setCount(*b, 3);
        for (int left = 2; left >= 0; --left) {
            // Health is lowered and the shield dropped before each press, because no frame runs in
            // between and the effect of the previous press would still be there to satisfy the
            // checks.
            archer().hp = 10;
            shield().setActive(false);
            EXPECT_EQ(soundsOf(b->sound, [&] { press(*b); }), 1);
            EXPECT_EQ(gc().*b->count, left);
            EXPECT_EQ(stored(*b), left);
            EXPECT_EQ((cs().*b->label)->text(), std::to_string(left));
            if (b->index == 1) {
                EXPECT_TRUE(shield().activeSelf());
            } else {
                EXPECT_EQ(archer().hp, archer().hp0);
            }
            EXPECT_FALSE(popupPanel().activeSelf());
        }
        // The fourth press finds the count at 0 and must sell instead of use.
        press(*b);
        EXPECT_TRUE(popupPanel().activeSelf());
        EXPECT_EQ(popup().index, b->index);
        popup().clickClose();
    }
}

TEST_F(Boosters, BuyingThreeShieldsAddsThreeSavesAndShowsThemAndRaisesNoShield) {
    const Booster& b = booster(1);
    setCount(b, 0);
    Progress::write(d.rt.store(), Progress::coins, 1000);
    press(b);
    popup().plus();
    popup().plus();
    // The price list is indexed by booster number, so 1 is the shield. The popup starts at a
    // quantity of 1 and two plus presses make it 3, hence three times this price.
    const int price = popup().price.at(1);
    EXPECT_EQ(popup().textPrice->text(), std::to_string(3 * price));
    popup().buy();
    EXPECT_EQ(gc().numShield, 3);
    EXPECT_EQ(stored(b), 3);
    EXPECT_EQ(cs().textShield->text(), "3");
    EXPECT_FALSE(shield().activeSelf()) << "a purchase only raises the count";
    EXPECT_EQ(Progress::readCoins(d.rt.store()), 1000 - 3 * price);
    EXPECT_EQ(cs().textCoins->text(), std::to_string(1000 - 3 * price));
    EXPECT_FALSE(popupPanel().activeSelf());
    EXPECT_FLOAT_EQ(d.rt.time().timeScale(), 1);
}

TEST_F(Boosters, EachBoosterHasOnePurchaseCallbackForEveryOpeningOfThePopup) {
    // Has to pay for all eight purchases, one per booster in each of two rounds.
    Progress::write(d.rt.store(), Progress::coins, 1000);
    for (int round = 0; round < 2; ++round) {
        for (const Booster& b : kBoosters) {
            setCount(b, 0);
            press(b);
            popup().buy();
            // A callback added again at each opening would show here in the second round, as one
            // purchase would then raise the count by more than 1.
            EXPECT_EQ(gc().*b.count, 1) << b.name << " round " << round;
            setCount(b, 0);
        }
    }
    // Eight openings, yet one callback for each of the four boosters.
    EXPECT_EQ(cs().purchaseCallbacksMade(), 4);
}

TEST_F(Boosters, TheTripleArrowAndHealthFlashesShowAtTheArcherAndHideThemselves) {
    struct Case {
        const Booster& b;
        GameObject* effect;
    };
    const Case cases[] = {{booster(0), cs().lightEffect}, {booster(3), cs().fullHPEffect}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.b.name);
        ASSERT_NE(c.effect, nullptr);
        // An unusual spot, so that an effect left at its own default place fails the position
        // checks.
        archer().gameObject().setPosition({1.5f, -2, 0});
        setCount(c.b, 1);
        press(c.b);
        EXPECT_TRUE(c.effect->activeSelf());
        EXPECT_FLOAT_EQ(c.effect->position().x, 1.5f);
        EXPECT_FLOAT_EQ(c.effect->position().y, -2);
        // Converts the effect's length to frames of 0.02 seconds; one second would be about 50.
        // The 5 extra cover the truncation and the frame on which it hides.
        d.frames(static_cast<int>(content::kBoosterEffectSeconds / duel::kStep) + 5);
        EXPECT_FALSE(c.effect->activeSelf());
    }
}

// A tap in the middle of `obj`, as a finger would.
void tap(duel::Duel& d, GameObject& obj) {
    const auto* canvas = d.cs().gameObject().getComponent<engine::Canvas>();
    // Pointer events are in screen pixels while the layout is in canvas units, so the centre is
    // converted first.
    const engine::Vec2 at = canvas->canvasToScreen(engine::uiRect(obj).canvasBounds().centre());
    d.rt.queuePointer({engine::PointerPhase::Down, 3, at});
    // Down and up each get their own frame, so the button sees a press and then a release. This
    // also has to work with the time scale at 0, as when buying in the popup.
    d.frame();
    d.rt.queuePointer({engine::PointerPhase::Up, 3, at});
    d.frame();
}

TEST(BoosterButtonsInPlay, TheShieldButtonRaisesTheShieldForFiveSecondsThenSellsOneInThePopup) {
    duel::Duel d;
    d.startShooting();
    Progress::write(d.rt.store(), Progress::coins, 300);
    GameObject& button = *d.cs().panelGamePlay->find("btnShield");
    GameObject& shield = *d.archer().gameObject().child(2);
    ASSERT_FALSE(d.archer().lockBooster) << "boosters are free once the archer stands";
    // The fresh save holds a single shield: the first tap uses it up, and the second finds none
    // and opens the popup.
    ASSERT_EQ(Progress::read(d.rt.store(), Progress::shield), 1);

    tap(d, button);
    EXPECT_TRUE(shield.activeSelf());
    EXPECT_EQ(Progress::read(d.rt.store(), Progress::shield), 0);
    EXPECT_EQ(d.cs().textShield->text(), "0");
    // About 240 frames, just short of five seconds; the next 0.4 seconds bring it to about 5.2, so
    // the two checks bracket the moment the shield drops.
    d.frames(static_cast<int>(4.8f / duel::kStep));
    EXPECT_TRUE(shield.activeSelf());
    d.frames(static_cast<int>(0.4f / duel::kStep));
    EXPECT_FALSE(shield.activeSelf());

    tap(d, button);
    GameObject& panel = *d.cs().panelPopupBooster;
    ASSERT_TRUE(panel.activeInHierarchy());
    EXPECT_FLOAT_EQ(d.rt.time().timeScale(), 0);
    const int price = panel.getComponent<PopupBuyBooster>()->price.at(1);
    tap(d, *panel.find("card/buy"));
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FLOAT_EQ(d.rt.time().timeScale(), 1);
    EXPECT_EQ(Progress::read(d.rt.store(), Progress::shield), 1);
    EXPECT_EQ(Progress::readCoins(d.rt.store()), 300 - price);
    EXPECT_FALSE(shield.activeSelf());
}

}  // namespace
