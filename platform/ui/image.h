#pragma once
// A picture (or a plain colour) filling its rectangle: whole, nine-sliced, or partly filled by an amount
// (horizontal and vertical wipes, radial rings that run round clockwise or not from an origin).
#include "platform/render/painter.h"
#include "platform/render/picture.h"
#include "platform/ui/ui_graphic.h"

#include <functional>

namespace zb {

enum class ImageType { Simple, Sliced, Filled };

class Image : public UiGraphic {
public:
    const PictureHandle& picture() const { return picture_; }
    void setPicture(PictureHandle picture);
    ImageType type() const { return type_; }
    void setType(ImageType t);

    // Filled images: how much shows, 0..1 (clamped).
    float fillAmount() const { return fill_.amount; }
    void setFillAmount(float amount);
    FillMethod fillMethod() const { return fill_.method; }
    void setFillMethod(FillMethod m);
    // Where the fill starts; see FillSpec (Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
    // Radial360 and Radial180: 0 bottom, 1 left, 2 top, 3 right; Radial90: the corner it turns about).
    int fillOrigin() const { return fill_.origin; }
    void setFillOrigin(int origin);
    bool fillClockwise() const { return fill_.clockwise; }
    void setFillClockwise(bool clockwise);
    const FillSpec& fill() const { return fill_; }

    // Sliced images: the picture's border widths and how large they are drawn.
    SliceBorders borders() const { return borders_; }
    void setBorders(SliceBorders b, float scale = 1);
    // Keeps the picture's shape inside the rectangle (Simple images).
    bool preserveAspect() const { return preserveAspect_; }
    void setPreserveAspect(bool on);
    // Corner radius of a plain colour rectangle (no picture).
    float cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(float r);

    // Where plain rounded rectangles come from: a white square of side 2 r + 2 whose corners are rounded
    // by r target pixels, drawn nine-sliced with r as every border. Its exactly covered corners meet the
    // straight edges without the step the painter's feathered polygon leaves there. With no source, or
    // no picture for a radius, the polygon is drawn.
    using RoundedCornerSource = std::function<PictureHandle(int radiusPixels)>;
    static void setRoundedCornerSource(RoundedCornerSource source);

protected:
    void drawContent(Painter& painter, Rect rect) override;

private:
    bool drawRounded(Painter& painter, Rect rect, Color c);

    PictureHandle picture_;
    ImageType type_ = ImageType::Simple;
    FillSpec fill_{FillMethod::Radial360, 0, 1, true};
    SliceBorders borders_;
    float borderScale_ = 1;
    bool preserveAspect_ = false;
    float cornerRadius_ = 0;
    // The rounded picture last used and the pixel radius it was asked for.
    PictureHandle rounded_;
    int roundedRadius_ = 0;
};

} // namespace zb
