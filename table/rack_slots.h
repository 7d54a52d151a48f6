#pragma once
// The fifteen slots of the triangle rack as (row, place in row) pairs, in the order the racking consumes
// them. Row 0 is the apex with one slot, row 4 the base with five. The order is not row by row: the base
// corners are entries 12 and 13 and the centre of row 2 is the last entry, which is what keeps ball 1 on
// that centre, the jokers in the middle of row 3, and balls 10 to 13 off the corners.
#include <vector>

struct RackSlots {
    std::vector<int> FifteenX{0, 1, 1, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4, 2};
    std::vector<int> FifttenY{0, 0, 1, 0, 2, 0, 1, 2, 3, 1, 2, 3, 0, 4, 1};

    int left() const { return int(FifteenX.size()); }
    // Entry index drawn for ball n: jokers always take entry 6; balls 10 to 13 leave the last 4 entries
    // alone, the others the last one. `draw(lo, hiExclusive)` is the random source.
    template <class Draw> static int pickIndex(int n, int entriesLeft, Draw draw) {
        if (n == 14 || n == 15)
            return 6;
        int k = n >= 10 ? 4 : 1;
        int hi = entriesLeft - k; // exclusive
        return hi <= 0 ? 0 : draw(0, hi);
    }
    // Takes entry i out of both lists.
    void take(int i, int& row, int& place) {
        row = FifteenX[std::size_t(i)];
        place = FifttenY[std::size_t(i)];
        FifteenX.erase(FifteenX.begin() + i);
        FifttenY.erase(FifttenY.begin() + i);
    }
};
