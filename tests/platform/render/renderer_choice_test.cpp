// Which renderer a window gets: the OpenGL texts that mean drawing on the CPU, and the setting's values.
#include "platform/render/renderer_choice.h"

#include <gtest/gtest.h>

using namespace zb;

// The text is searched for telling names, not compared whole, since versions and vector widths
// vary around them.
TEST(RendererChoice, SoftwareRasterisersAreKnownByTheirRendererText) {
    struct Case {
        const char* glRenderer;
        bool software;
    };
    // One hardware row also mentions LLVM, so that word alone must not count as software. An empty
    // text counts as hardware.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"Gallium 0.4 on llvmpipe (LLVM 3.4, 128 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa DRI swrast", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce GTX 1060 6GB/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isSoftwareRasteriser(c.glRenderer), c.software) << c.glRenderer;
}

// Unknown names and an empty setting fall back to Auto instead of failing, so a mistyped setting
// still leaves a usable choice.
TEST(RendererChoice, TheSettingNamesADriverAndAnythingElseIsAuto) {
    EXPECT_EQ(renderDriverNamed("software"), RenderDriver::Software);
    EXPECT_EQ(renderDriverNamed("OpenGL"), RenderDriver::OpenGL);
    EXPECT_EQ(renderDriverNamed("auto"), RenderDriver::Auto);
    EXPECT_EQ(renderDriverNamed(""), RenderDriver::Auto);
    EXPECT_EQ(renderDriverNamed("vulkan"), RenderDriver::Auto);
}
