#pragma once
// The bow shop: the bows of the bow asset on buttons (child i of rootButtons shows bow i),
// the stats of the bow looked at, the shop's coin display and the tutorial hand. Bows are
// bought, unlocked by videos, upgraded and equipped from their buttons; every change is
// saved at once. Leaving hands the equipped bow's stats and picture to the player's archer.

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Sequence.h"

namespace engine {
class GameObject;
struct Sprite;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

struct DataBow;

class ShopScript : public engine::Component {
  public:
    static inline ShopScript* instance = nullptr;

    engine::GameObject* shaddowEffect = nullptr;  // decoration of the scene; not read
    engine::GameObject* rootButtons = nullptr;    // child i is the button of bow i
    DataBow* dataBow = nullptr;
    // Stat bars: a bar's horizontal scale is the stat / 100.
    engine::GameObject* trATK = nullptr;
    engine::GameObject* trDEF = nullptr;
    engine::GameObject* trHP = nullptr;
    engine::Text* tetUpgrade = nullptr;  // "Upgrade n/5"
    // The three stats as numbers beside their bars (optional).
    engine::Text* textATK = nullptr;
    engine::Text* textDEF = nullptr;
    engine::Text* textHP = nullptr;
    engine::SpriteRenderer* spriteRendererBowPlayer = nullptr;  // the bow in the archer's hand
    engine::Text* textCoins = nullptr;
    int coin = 0;  // the balance as last shown; the store holds the one balance
    // The hint pointing at the second bow's buy button: shown for handSeconds when the shop
    // opens while that bow is for sale and the coins pay for it, gone at the first touch of
    // a card.
    engine::GameObject* hand = nullptr;
    // The bow looked at, drawn large in the shop, its grip in the archer's hand `gripAt`
    // (canvas units in the preview's parent).
    engine::Image* imgBowPreview = nullptr;
    engine::Vec2 gripAt{};
    float handSeconds = 4;
    // While the shop is up its messages ("not enough coins") show here, over its title and
    // clear of the back button, the coins and the stats: canvas units and size of the toast.
    engine::Vec2 toastAt{0, 572};
    engine::Vec2 toastSize{480, 88};

    void equipBow(int indexBow);
    void clickBack();
    // Shows a bow's stats; with a picture name also shows that bow in the archer's hand.
    void updateInfo(int atk, int def, int hp, const std::string& sprite, int numUpgrade);
    void updateInfo(int atk, int def, int hp, int numUpgrade);
    // The stats of bow i (clamped to the last bow).
    void updateBowInfo(int i);
    void updateValueTextCoins();
    // Shows bow i's stats and picture and marks its card as the one shown (a card's press).
    void lookAt(int i);
    [[nodiscard]] int lookedAt() const { return lookedAt_; }
    // The game's message toast with `text`, placed over the shop's title.
    void showToast(const std::string& text);

    // A purchase for `cost` coins of a change to bow `index`: false, with nothing changed,
    // when the balance is short; else `change` is made, and the bow and the coins are saved
    // together (a purchase is kept whole or not at all).
    bool purchase(int cost, int index, const std::function<void()>& change);
    // Writes bow `index` and the equipped bow to the store and saves.
    void saveBow(int index);

    [[nodiscard]] std::string typeName() const override { return "ShopScript"; }
    void dump(nlohmann::json& out) const override;
    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    void buildButtons();
    void showPreview(const engine::Sprite& picture);
    engine::Sequence coHideHand();
    [[nodiscard]] bool handHelps() const;
    void markLooked(int i);
    void putToastBack();

    int lookedAt_ = -1;
    // The banner was up when the shop opened (over the game over): put away while the shop
    // covers the screen, its top bar under the banner's strip, and shown again on leaving.
    bool bannerWasUp_ = false;
    // The toast's own place and sizes, kept while the shop has it (the toast's, then each
    // child's: its text and its gloss narrow with it).
    bool toastMoved_ = false;
    engine::Vec3 toastHome_{};
    std::vector<engine::Vec2> toastHomeSizes_;
};
