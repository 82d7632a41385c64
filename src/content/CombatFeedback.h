#pragma once
// The duel's short-lived displays: the floating damage number (a pooled template), the
// head-shot burst and caption in the world, the message toast, the coin toast and the
// message box.

namespace engine {
class GameObject;
class Scene;
struct Template;
}  // namespace engine

class CanvasScript;

namespace content {

// The floating damage number: a bold outlined label on its root, coloured per use.
const engine::Template& damageNumberTemplate();

// Builds the displays, hidden, and hands them to the game screen: the toasts and the
// message box on canvases of their own above `canvasRoot` (they show over the end
// screens), the head-shot effect as a root of `scene`.
void buildCombatFeedback(engine::Scene& scene, engine::GameObject& canvasRoot, CanvasScript& cs);

// Gives the player archer's shield (its child 2) a glowing rim, so that it reads as a
// shield around the archer and not as a faint bubble.
engine::GameObject& dressPlayerShield(engine::GameObject& player);

}  // namespace content
