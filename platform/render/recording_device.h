#pragma once
// The headless RenderDevice: draws nothing, but counts draw calls and keeps the texts drawn in the last
// frame, so tests can see what a screen shows without pixels.
#include "platform/render/render_device.h"

#include <string>
#include <vector>

namespace zb {

struct RecordedText {
    std::string text;
    float x = 0, y = 0, width = 0, height = 0; // pixels, top-left origin
};

class RecordingDevice : public RenderDevice {
public:
    RecordingDevice(int width, int height) : width_(width), height_(height) {}

    void resize(int width, int height) {
        width_ = width;
        height_ = height;
    }
    void beginFrame() {
        texts_.clear();
        stats_ = {};
    }
    const std::vector<RecordedText>& texts() const { return texts_; }
    // True when a text containing `part` was drawn in the last frame.
    bool showsText(const std::string& part) const;

    int width() const override { return width_; }
    int height() const override { return height_; }
    bool drawsPixels() const override { return false; }
    void clear(Color) override {}
    void setClip(std::optional<PixelRect>) override {}
    void drawGeometry(const Picture*, BlendMode, std::span<const DeviceVertex>,
                      std::span<const int>) override {
        stats_.geometryCalls++;
    }
    void drawImage(const ImageDraw&) override { stats_.imageCalls++; }
    void fillRect(float, float, float, float, std::uint8_t, std::uint8_t, std::uint8_t, std::uint8_t,
                  BlendMode) override {
        stats_.rectCalls++;
    }
    void textDrawn(std::string_view text, float x, float y, float w, float h) override {
        texts_.push_back({std::string(text), x, y, w, h});
    }

private:
    int width_, height_;
    std::vector<RecordedText> texts_;
};

} // namespace zb
