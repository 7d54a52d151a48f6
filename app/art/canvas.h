#pragma once
// Drawing onto a pixmap: filled outlines, coverage masks and text, each painted source-over through
// an optional clip, plus soft drop shadows and glows made by blurring the shape's coverage.
#include "app/art/paint.h"
#include "app/art/path.h"
#include "app/art/pixmap.h"
#include "app/art/text_mask.h"

#include <string_view>
#include <vector>

namespace zb::art {

enum class Align { Center, Left, Right };

class Canvas {
public:
    Canvas(int width, int height) : pix_(width, height) {}
    int width() const { return pix_.width(); }
    int height() const { return pix_.height(); }
    Pixmap& pixmap() { return pix_; }
    const Pixmap& pixmap() const { return pix_; }
    Pixmap take() { return std::move(pix_); }

    void clear(Color c);
    void fill(const Path& path, const Paint& paint, float opacity = 1, const Affine& t = {});
    // A full-canvas mask.
    void fillMask(const Mask& mask, const Paint& paint, float opacity = 1);
    // A smaller mask with its top-left corner at (x, y).
    void fillMaskAt(const Mask& mask, int x, int y, const Paint& paint, float opacity = 1);
    // The path's coverage blurred, moved and painted in one colour (under the shape when drawn first).
    void shadow(const Path& path, Color color, Vec2 offset, float blurRadius, const Affine& t = {});
    // Text centred (or aligned) on `anchor`, its ink box vertically centred there; returns the ink box.
    Rect text(std::string_view utf8, const TextStyle& style, Vec2 anchor, const Paint& paint,
              Align align = Align::Center, float opacity = 1);
    // Text upside down (the lower index of a card), centred on `anchor`.
    Rect textRotated180(std::string_view utf8, const TextStyle& style, Vec2 anchor, const Paint& paint);
    // Text with a soft dark halo so it reads on any background.
    void textWithShadow(std::string_view utf8, const TextStyle& style, Vec2 anchor, const Paint& paint,
                        Color shadow, Vec2 offset, float blur);

    // Clips multiply every later paint's coverage, until popped.
    void pushClip(const Path& path, const Affine& t = {});
    void pushClip(const Mask& mask);
    void popClip();

    Mask coverage(const Path& path, const Affine& t = {}) const;

private:
    float clipAt(int x, int y) const { return clips_.empty() ? 1.0f : clips_.back().at(x, y); }
    Pixmap pix_;
    std::vector<Mask> clips_;
};

} // namespace zb::art
