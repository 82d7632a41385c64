#pragma once
// The bow shop: the bows of the bow asset on buttons (child i of rootButtons shows bow i),
// the stats of the bow looked at, the shop's coin display and the tutorial hand. Bows are
// bought, unlocked by videos, upgraded and equipped from their buttons; every change is
// saved at once. Leaving hands the equipped bow's stats and picture to the player's archer.

#include <functional>
#include <string>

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
    engine::GameObject* hand = nullptr;  // tutorial pointer, shown for handSeconds
    // The bow looked at, drawn large in the shop, its grip in the archer's hand `gripAt`
    // (canvas units in the preview's parent).
    engine::Image* imgBowPreview = nullptr;
    engine::Vec2 gripAt{};
    float handSeconds = 4;

    void equipBow(int indexBow);
    void clickBack();
    // Shows a bow's stats; with a picture name also shows that bow in the archer's hand.
    void updateInfo(int atk, int def, int hp, const std::string& sprite, int numUpgrade);
    void updateInfo(int atk, int def, int hp, int numUpgrade);
    // The stats of bow i (clamped to the last bow).
    void updateBowInfo(int i);
    void updateValueTextCoins();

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
    void onDestroy() override;

  private:
    void buildButtons();
    void showPreview(const engine::Sprite& picture);
    engine::Sequence coHideHand();
};
