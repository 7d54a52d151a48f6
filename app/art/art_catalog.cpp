/*
 * Finds the drawing function for a resource path by peeling off the folder prefix and then reading
 * the rest as a name or a stem with a number. Numbers are checked against the range of their
 * folder before anything is drawn, and a path that fits nothing gives nullopt. The ranges and
 * names here have to agree with the path builders and the list in art_paths.cpp, otherwise a
 * listed picture cannot be drawn.
 */
#include "app/art/art_catalog.h"

#include "app/art/app_icon_art.h"
#include "app/art/avatar_art.h"
#include "app/art/ball_art.h"
#include "app/art/card_art.h"
#include "app/art/cue_art.h"
#include "app/art/icon_art.h"
#include "app/art/menu_art.h"
#include "app/art/table_art.h"
#include "app/art/ui_kit_art.h"

#include <charconv>
#include <string>

namespace zb::art {

namespace {

// The whole rest of `s` as a non-negative decimal number without leading zeros ("07" is not 7).
std::optional<int> number(std::string_view s) {
    // One spelling per number keeps one path per picture; the length limit of three characters
    // also keeps the value far from overflow.
    if (s.empty() || s.size() > 3 || (s.size() > 1 && s[0] == '0'))
        return std::nullopt;
    int v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars stops quietly at the first character that is no digit, so "7a" is caught only by
    // comparing end with the end of the text.
    if (ec != std::errc() || end != s.data() + s.size())
        return std::nullopt;
    return v;
}

// Leaves s untouched when the prefix does not match, so callers can try one prefix after another
// on the same view.
bool eat(std::string_view& s, std::string_view prefix) {
    if (s.substr(0, prefix.size()) != prefix)
        return false;
    s.remove_prefix(prefix.size());
    return true;
}

std::optional<Pixmap> card(std::string_view rest) {
    if (rest == "joker")
        return drawJokerFace();
    for (int suit = 0; suit < 4; ++suit) {
        std::string_view name = suitName(SuitShape(suit));
        // The suit is matched at the end and what stands before it must be the rank, as in "12"
        // before the suit's name. The strict size test refuses a suit name without a rank.
        if (rest.size() > name.size() && rest.substr(rest.size() - name.size()) == name) {
            auto rank = number(rest.substr(0, rest.size() - name.size()));
            if (rank && *rank >= 1 && *rank <= 13)
                return drawCardFace(*rank, SuitShape(suit));
        }
    }
    return std::nullopt;
}

// Takes rest by value: a failed try with one stem leaves the caller's view whole for the next
// stem. Both lo and hi are allowed numbers.
std::optional<Pixmap> indexed(std::string_view rest, std::string_view stem, int lo, int hi,
                              Pixmap (*draw)(int)) {
    if (!eat(rest, stem))
        return std::nullopt;
    auto n = number(rest);
    if (!n || *n < lo || *n > hi)
        return std::nullopt;
    return draw(*n);
}

} // namespace

std::optional<Pixmap> drawArt(std::string_view path) {
    std::string_view rest = path;
    if (eat(rest, "Cards_Image/"))
        return card(rest);
    if (eat(rest, "Cards_Back/")) {
        if (auto p = indexed(rest, "back", 0, kCardBackCount - 1, drawCardBack))
            return p;
        return indexed(rest, "deck", 0, kCardBackCount - 1, drawMiddlePack);
    }
    if (eat(rest, "Balls/")) {
        if (auto p = indexed(rest, "ball", 0, 15, drawBallIcon))
            return p;
        if (auto p = indexed(rest, "label", 1, 15, drawBallLabel))
            return p;
        return indexed(rest, "map", 14, 15, drawBallMap);
    }
    if (eat(rest, "Tables/"))
        return indexed(rest, "table", 0, kTableCount - 1, drawTable);
    if (eat(rest, "Cues/Standard/"))
        return indexed(rest, "cue", 0, 9, drawCue);
    // Numbers 10 to 20 belong to neither cue folder, and a number in the wrong folder is refused.
    if (eat(rest, "Cues/Dragon/"))
        return indexed(rest, "cue", 21, 25, drawCue);
    if (eat(rest, "Avatars/"))
        return indexed(rest, "avatar", 0, kAvatarCount - 1, drawAvatar);
    if (rest == "Icons/coin")
        return drawCoinIcon();
    if (rest == "Icons/cash")
        return drawCashIcon();
    if (rest == "Icons/app")
        return drawAppIcon();
    if (eat(rest, "Fouls/"))
        return indexed(rest, "foul", 0, 3, drawFoulPicture);
    if (eat(rest, "Badges/")) {
        if (rest == "first")
            return drawBadge(1);
        if (rest == "second")
            return drawBadge(2);
        if (rest == "third")
            return drawBadge(3);
        return std::nullopt;
    }
    if (eat(rest, "Menus/")) {
        Pixmap p = drawMenuPicture(rest);
        // An empty pixmap is how the drawing function reports an unknown name; it becomes nullopt
        // here so that callers have one sign for a missing picture.
        if (p.empty())
            return std::nullopt;
        return p;
    }
    if (eat(rest, "UI/")) {
        // Corner pictures carry their radius in the name, so they are tried before the pieces with
        // fixed names.
        if (auto p = indexed(rest, "round", 1, kMaxRoundedRadius, drawRoundedCorners))
            return p;
        Pixmap p = drawUiPiece(rest);
        if (p.empty())
            return std::nullopt;
        return p;
    }
    return std::nullopt;
}

} // namespace zb::art
