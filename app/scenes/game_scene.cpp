/*
 * Shows both players on the versus screen with a short note, then leads into the table scene.
 * FinishEveV2 gets the name and picture widgets, and SceneLeadIn gets the next scene with the time
 * to wait. Nothing here takes input.
 */
#include "app/scenes/game_scene.h"

#include "app/scenes/versus_screen.h"
#include "match/finish_eve_v2.h"
#include "match/scene_lead_in.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_text.h"

// ---------------------------------------------------------------------------------------------------
// Scene values of "GameScene".
// ---------------------------------------------------------------------------------------------------
namespace {
constexpr float kLeadInSeconds = 2.5f;
constexpr const char* kTableScene = "4.Online";
} // namespace

void buildGameScene(zb::Engine& e) {
    VersusScreen v = buildVersusScreen(e, "REMATCH");
    auto& names = v.canvas->addComponent<FinishEveV2>();
    // The flag tells the component that it serves this screen. Banners, prize, message, buttons
    // and result text are not assigned here, so code that runs under the flag must not count on
    // them.
    names.isGameScene = true;
    names.myName = v.myName;
    names.oppoText = v.oppoName;
    names.myImage = v.myImage;
    names.oppoImage = v.oppoImage;
    auto& note = zb::ui::text(*v.canvas, "Status", "Racking the balls...", 26, zb::TextAlign::MiddleCenter,
                              zb::ui::theme().dimText);
    zb::RectTransform::of(note.object()).place({0.5f, 0.5f}, {0, -240}, {600, 40});
    auto& lead = v.canvas->addComponent<SceneLeadIn>();
    lead.nextScene = kTableScene;
    lead.seconds = kLeadInSeconds;
}
