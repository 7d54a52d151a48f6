/*
 * Paints the icon from back to front on one square canvas: rail, cloth, card, then ball. Positions
 * are fractions of kAppIconSize, and the card and ball are reduced copies of the game's own
 * drawings. Each shadow has to be laid down before the picture that covers it.
 */
#include "app/art/app_icon_art.h"

#include "app/art/ball_art.h"
#include "app/art/canvas.h"
#include "app/art/card_art.h"
#include "app/art/contact_sheet.h"
#include "app/art/palette.h"

namespace zb::art {

Pixmap drawAppIcon() {
    const float s = kAppIconSize;
    Canvas cv(kAppIconSize, kAppIconSize);
    Rect rail{s * 0.03f, s * 0.03f, s * 0.94f, s * 0.94f};
    Rect cloth{s * 0.11f, s * 0.11f, s * 0.78f, s * 0.78f};
    cv.shadow(Path().roundedRect(rail, s * 0.16f), Color(0, 0, 0, 0.45f), {0, s * 0.012f}, s * 0.02f);
    cv.fill(Path().roundedRect(rail, s * 0.16f),
            Paint::linear({0, rail.y}, {0, rail.y + rail.height},
                          {{0, Color::rgba8(150, 92, 48)}, {1, Color::rgba8(88, 50, 24)}}));
    cv.fill(Path().roundedRect(cloth, s * 0.09f),
            Paint::radial({s * 0.5f, s * 0.42f}, s * 0.55f,
                          {{0, Color::rgba8(38, 170, 96)}, {1, Color::rgba8(14, 104, 58)}}));

    // The card, tilted to the left behind the ball.
    Pixmap card = downscale(drawCardFace(1, SuitShape::Spades), int(s * 0.40f), int(s * 0.56f));
    // The card is first placed on a layer as large as the icon, so the layer itself can be laid
    // over the canvas at 0, 0.
    Pixmap tilted(kAppIconSize, kAppIconSize);
    tilted.composite(card, int(s * 0.17f), int(s * 0.15f));
    cv.shadow(Path().roundedRect({s * 0.17f, s * 0.15f, s * 0.40f, s * 0.56f}, s * 0.03f),
              Color(0, 0, 0, 0.35f), {s * 0.01f, s * 0.015f}, s * 0.015f);
    cv.pixmap().composite(tilted, 0, 0);

    Pixmap ball = downscale(drawBallIcon(14), int(s * 0.44f), int(s * 0.44f));
    // The shadow follows the ball's place: at 256 pixels the ball is 112 wide at 115, 122, so its
    // centre is 171, 178, and the circle sits at about 171.5, 179.2. Move both together.
    cv.shadow(Path().circle({s * 0.67f, s * 0.70f}, s * 0.2f), Color(0, 0, 0, 0.4f), {s * 0.01f, s * 0.02f},
              s * 0.025f);
    cv.pixmap().composite(ball, int(s * 0.45f), int(s * 0.48f));
    return cv.take();
}

} // namespace zb::art
