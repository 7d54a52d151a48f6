/*
 * Holds the fixed pack and price tables and the lookups over them. A pack is found by kind and
 * list index or by product id, and an outlet's price by its code and the same list index. The
 * tables are tied by position alone, so a row moved in one must be moved in the others.
 */
#include "economy/store_pack_data.h"

namespace packs {
namespace {

// All kCount rows must be filled: a shorter list still compiles, but leaves null texts that
// byProduct() would compare with.
constexpr std::array<Pack, kCount> kCoinPacks = {{
    {"1000", "com.zembro.coin1000", 1000},
    {"2000", "com.zembro.coin2000", 2000},
    {"3900", "com.zembro.coin3900", 3900},
    {"5900", "com.zembro.coin5900", 5900},
    {"7000", "com.zembro.coin7000", 7000},
    {"9000", "com.zembro.coin9000", 9000},
}};

constexpr std::array<Pack, kCount> kCashPacks = {{
    {"10", "com.zembro.cash10", 10},
    {"20", "com.zembro.cash20", 20},
    {"45", "com.zembro.cash45", 45},
    {"65", "com.zembro.cash65", 65},
    {"80", "com.zembro.cash80", 80},
    {"100", "com.zembro.cash100", 100},
}};

// Coin and cash packs at the same list index cost the same; columns in the order of kOutletCodes.
constexpr std::array<std::array<const char*, 4>, kCount> kOutletPrices = {{
    {"735", "840", "735", "0.99"},
    {"1470", "1680", "1470", "1.99"},
    {"2940", "3360", "2940", "2.99"},
    {"4410", "5040", "4410", "3.99"},
    {"5880", "6720", "5880", "4.99"},
    {"7350", "8400", "7350", "5.99"},
}};

} // namespace

// at() throws std::out_of_range for a bad index; a negative one turns into a huge unsigned value
// and throws too.
const Pack& pack(PackKind kind, int listIndex) {
    const auto& table = kind == PackKind::Coins ? kCoinPacks : kCashPacks;
    return table.at(std::size_t(listIndex));
}

// The result points into a static table, so it stays valid and must not be freed. Without a match,
// kind is left as it was.
const Pack* byProduct(const std::string& productId, PackKind* kind) {
    for (PackKind k : {PackKind::Coins, PackKind::Cash})
        for (const Pack& p : k == PackKind::Coins ? kCoinPacks : kCashPacks)
            if (productId == p.productId) {
                if (kind)
                    *kind = k;
                return &p;
            }
    return nullptr;
}

// Code "28" at index 1 is column 1 of row 1: "1680". A bad index gives an empty text here, where
// pack() throws.
std::string outletPrice(const std::string& outletCode, int listIndex) {
    if (listIndex < 0 || listIndex >= kCount)
        return {};
    for (std::size_t c = 0; c < kOutletCodes.size(); ++c)
        if (outletCode == kOutletCodes[c])
            return kOutletPrices[std::size_t(listIndex)][c];
    return {};
}

std::string outletLabel(const std::string& outletCode, const std::string& price) {
    return price + (outletCode == kPlatformStoreOutlet ? " $" : " Ks");
}

} // namespace packs
