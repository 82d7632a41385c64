#pragma once
// The lucky wheel: a disc of eight coin amounts that spins, slows down under a fixed
// deceleration and stops on one amount, with a pointer that flicks and a tick every 45
// degrees. The amount it stops on is shown in the coin toast and credited to the balance.
//
// The disc's art places slot i so that it sits under the pointer when the disc stops on
// counter i: with the pointer straight above the disc's centre, slot i's label lies at
// 270 + 45 i degrees (counter-clockwise from +x) in the disc's own space.

#include <array>
#include <functional>

#include "engine/Component.h"

namespace engine {
class GameObject;
}

class SpinLucky : public engine::Component {
  public:
    // Where slot i's label sits on the disc, degrees counter-clockwise from +x, for a
    // pointer straight above the centre.
    [[nodiscard]] static float slotAngle(int i) { return 270.0f + 45.0f * static_cast<float>(i); }

    engine::GameObject* diaquay = nullptr;  // the wheel disc; its children are the slot labels
    engine::GameObject* layquay = nullptr;  // the wheel pointer
    float angle = 0;      // the disc's rotation about z, degrees; decreases while spinning
    float dangle = 1000;  // the disc's angular speed, degrees per second
    int counter = 0;      // the slot the last spin stopped on
    float lastAngle = 0;  // `angle` at the last tick
    float angleLay = 0;   // the pointer's deflection, degrees, 0 to 45
    std::array<int, 8> luckyValue{75, 25, 125, 100, 35, 150, 15, 10};
    bool isDoneRotate = false;  // no spin in progress
    std::function<void()> act;  // called once when a spin stops

    // Starts a spin; `act` (may be empty) runs when it stops.
    void startRotate(std::function<void()> act);
    // Close button: hides the parent of the wheel's object.
    void clickClose();

    // The slot a disc stopped at `angle` degrees lies under the pointer.
    [[nodiscard]] static int counterAt(float angle);

    [[nodiscard]] std::string typeName() const override { return "SpinLucky"; }
    void dump(nlohmann::json& out) const override;
    void onStart() override;
    void onEnable() override;
    void onUpdate() override;

  private:
    void newSpeed();
};
