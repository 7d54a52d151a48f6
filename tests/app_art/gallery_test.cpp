// The gallery scene: every page opens from its tab, the widgets answer injected clicks, and each page
// renders (ZEMBRO_GALLERY_SHOTS names a folder to write the screenshots to, to look them over).
#include "app/art/art_resources.h"
#include "app/art/gallery.h"
#include "platform/core/engine.h"
#include "platform/core/object.h"
#include "platform/input/input_system.h"
#include "platform/render/picture_io.h"
#include "platform/render/render_system.h"
#include "platform/render/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/popup_manager.h"
#include "platform/ui/toggle.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace zb::art {
namespace {

TEST(Gallery, EveryPageOpensFromItsTabAndTheWidgetsAnswer) {
    Resources::reset();
    registerArt({.diskCache = false});
    // Real pixels only when screenshots are asked for: the page and widget rules need none.
    const char* shots = std::getenv("ZEMBRO_GALLERY_SHOTS");
    InputSystem input;
    Engine engine;
    RenderSystem render(RenderOptions{
        .backend = shots ? RenderBackend::Offscreen : RenderBackend::Headless, .width = 1280, .height = 720});
    engine.addSystem(input);
    engine.addSystem(render);
    engine.registerScene("Gallery", buildGallery);
    engine.loadScene("Gallery");
    auto step = [&](int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(1.0f / 60);
    };
    auto click = [&](Vec2 p) {
        input.injectMouseMove(p);
        input.injectClick(p);
        step(3);
    };
    step(3);
    for (int i = 0; i < kGalleryPages; ++i) {
        click({20 + float(i) * 176 + 83, 720 - 28});
        Object* page = engine.find(galleryPageName(i));
        ASSERT_TRUE(page) << galleryPageName(i);
        EXPECT_TRUE(page->activeInHierarchy()) << galleryPageName(i);
        for (int j = 0; j < kGalleryPages; ++j) {
            Object* other = engine.find(galleryPageName(j));
            EXPECT_TRUE(j == i || !other || !other->activeInHierarchy()) << galleryPageName(j);
        }
        if (shots && render.backend() == RenderBackend::Offscreen) {
            EXPECT_TRUE(render.saveScreenshot(engine, std::string(shots) + "/gallery-" + galleryPageName(i) +
                                                          ".png"));
        }
    }
    // On the widgets page: the button counts clicks and the modal opens over everything.
    Object* button = engine.find("Button");
    ASSERT_TRUE(button);
    click({40 + 100, 654 - 30});
    click({40 + 100, 654 - 30});
    ASSERT_TRUE(PopupManager::Instance);
    click({1010 + 115, 654 - 30});
    step(20);
    EXPECT_TRUE(PopupManager::Instance->isShowing("gallerymodal"));
    if (shots && render.backend() == RenderBackend::Offscreen) {
        EXPECT_TRUE(render.saveScreenshot(engine, std::string(shots) + "/gallery-modal.png"));
    }
    Resources::reset();
}

} // namespace
} // namespace zb::art
