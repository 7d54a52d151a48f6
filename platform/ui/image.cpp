/*
 * Draws a picture or plain colour in one of several ways, chosen in drawContent() from the type,
 * the picture and the corner radius. Setters store a setting and mark the graphic changed. Rounded
 * plain rectangles prefer a picture from a source shared by the images, and fall back on the
 * painter's own shape.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace zb {

namespace {
Image::RoundedCornerSource& roundedSource() {
    // A function-local static is built on first use, so a source can be set from any start-up
    // code.
    static Image::RoundedCornerSource source;
    return source;
}
} // namespace

void Image::setRoundedCornerSource(RoundedCornerSource source) {
    roundedSource() = std::move(source);
}

void Image::setPicture(PictureHandle picture) {
    picture_ = std::move(picture);
    markChanged();
}

void Image::setType(ImageType t) {
    type_ = t;
    markChanged();
}

void Image::setFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (amount != fill_.amount) {
        fill_.amount = amount;
        markChanged();
    }
}

void Image::setFillMethod(FillMethod m) {
    fill_.method = m;
    markChanged();
}

void Image::setFillOrigin(int origin) {
    fill_.origin = std::clamp(origin, 0, 3);
    markChanged();
}

void Image::setFillClockwise(bool clockwise) {
    fill_.clockwise = clockwise;
    markChanged();
}

void Image::setBorders(SliceBorders b, float scale) {
    borders_ = b;
    borderScale_ = scale;
    markChanged();
}

void Image::setPreserveAspect(bool on) {
    preserveAspect_ = on;
    markChanged();
}

void Image::setCornerRadius(float r) {
    cornerRadius_ = std::max(0.0f, r);
    markChanged();
}

void Image::drawContent(Painter& painter, Rect rect) {
    Color c = drawColor();
    // An empty picture is treated like a missing one.
    const Picture* pic = picture_ && !picture_->empty() ? picture_.get() : nullptr;
    // Filled comes first because it also works without a picture: the painter then gets a null
    // one.
    if (type_ == ImageType::Filled) {
        if (fill_.amount > 0)
            painter.drawPictureFilled(pic, rect, fill_, c);
        return;
    }
    if (!pic) {
        if (cornerRadius_ <= 0)
            painter.fillRect(rect, c);
        else if (!drawRounded(painter, rect, c))
            painter.fillRoundedRect(rect, cornerRadius_, c);
        return;
    }
    if (type_ == ImageType::Sliced) {
        painter.drawPictureSliced(*pic, rect, borders_, c, borderScale_);
        return;
    }
    Rect dst = rect;
    if (preserveAspect_ && pic->height > 0 && rect.height > 0) {
        // Compares shapes to fit inside and centre: a 200 x 100 picture in a 100 x 100 rectangle
        // has pa = 2 over ra = 1, so it is drawn 50 high, 25 in from the edge.
        float pa = float(pic->width) / float(pic->height), ra = rect.width / rect.height;
        if (pa > ra) {
            float h = rect.width / pa;
            dst = {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
        } else {
            float w = rect.height * pa;
            dst = {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
        }
    }
    painter.drawPicture(*pic, dst, c);
}

// Returns false when nothing was drawn, and the caller then draws the polygon.
bool Image::drawRounded(Painter& painter, Rect rect, Color c) {
    if (!roundedSource() || rect.width <= 0 || rect.height <= 0)
        return false;
    // The radius in target pixels, so the corners are drawn at their own size whatever the canvas scale.
    float scale = std::sqrt(std::abs(painter.transform().determinant()));
    // At most half the shorter side: a radius of 30 in a 40 x 100 rectangle becomes 20, or 40
    // pixels at scale 2.
    float radius = std::min(cornerRadius_, std::min(rect.width, rect.height) / 2) * scale;
    int px = int(std::lround(radius));
    if (px < 1 || scale <= 0)
        return false;
    // Asks the source again only for a new pixel radius, or when the last request gave no picture.
    if (px != roundedRadius_ || !rounded_) {
        rounded_ = roundedSource()(px);
        roundedRadius_ = px;
    }
    if (!rounded_ || rounded_->empty())
        return false;
    // Recovers the radius from the side 2 r + 2: a width of 82 gives 40. Drawing at 1 / scale
    // turns those 40 pixels back into 20 units at scale 2.
    float border = float(rounded_->width - 2) / 2;
    painter.drawPictureSliced(*rounded_, rect, {border, border, border, border}, c, 1 / scale);
    return true;
}

} // namespace zb
