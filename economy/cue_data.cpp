/*
 * Turns a cue index into its name, stats, price and pay kind from a table compiled into the
 * program, and into the path of its picture. No state is kept between calls, so a caller may
 * freely change the cue it gets.
 */
#include "economy/cue_data.h"

#include <array>

namespace {

struct CatalogueRow {
    std::int32_t index;
    const char* name;
    std::int32_t force, aim, time, price, pay;
};

// The dragon names are the word for dragon in five scripts.
constexpr std::array kCatalogue = {
    CatalogueRow{1, "Nevermind", 0, 0, 0, 2500, 0},   CatalogueRow{2, "Lifeshot", 1, 0, 0, 3000, 0},
    CatalogueRow{3, "Allend", 1, 1, 1, 5000, 0},      CatalogueRow{4, "2Bhero", 2, 1, 1, 6500, 0},
    CatalogueRow{5, "Bangbang", 1, 1, 2, 7500, 0},    CatalogueRow{6, "Wakeup", 3, 2, 2, 8500, 0},
    CatalogueRow{7, "Godgeek", 2, 2, 4, 1000, 1},     CatalogueRow{8, "Darkwood", 4, 3, 3, 2500, 1},
    CatalogueRow{9, "Apocalypse", 4, 4, 3, 10000, 0}, CatalogueRow{21, "ドラゴン", 1, 1, 2, 3500, 0},
    CatalogueRow{22, "ड्र्यागन", 3, 2, 2, 4000, 0},     CatalogueRow{23, "ڈریگن", 2, 2, 4, 6500, 0},
    CatalogueRow{24, "דְרָקוֹן", 4, 3, 3, 8000, 0},      CatalogueRow{25, "Δράκων", 4, 4, 3, 10000, 0},
};

} // namespace

// Index is stored before the search, so an unknown one such as 15 comes back with Index 15 and an
// empty Name. Own stays false here.
CueData CueData::fromCatalogue(std::int32_t index) {
    CueData cue;
    cue.Index = index;
    // The loop does not stop at a match: indices must stay unique, or the last matching row would
    // win.
    for (const auto& row : kCatalogue) {
        if (row.index != index)
            continue;
        cue.Name = row.name;
        cue.Force = row.force;
        cue.Aim = row.aim;
        cue.Time = row.time;
        cue.Price = row.price;
        cue.Pay = row.pay;
    }
    return cue;
}

std::string CueData::picturePath(std::int32_t index) {
    return std::string(isDragon(index) ? "Cues/Dragon/" : "Cues/Standard/") + "cue" + std::to_string(index);
}
