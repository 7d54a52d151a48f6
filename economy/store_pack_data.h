#pragma once
// One coin or cash pack cell's data, and the fixed pack and outlet price tables.
#include <array>
#include <cstdint>
#include <string>

enum class PackKind { Coins, Cash };

class StorePackData {
public:
    std::string ItemPrice;  // the label: the pack's amount as text
    std::int32_t Index = 0; // 1 to 6
    bool isExpanded = false;
    float collapsedSize = 110;
    float expandedSize = 280;
    float tweenTimeExpand = 0.5f;
    float tweenTimeCollapse = 0.5f;
};

namespace packs {

inline constexpr int kCount = 6;

struct Pack {
    const char* label;     // "1000"
    const char* productId; // "com.zembro.coin1000"
    std::int32_t amount;   // what the pack credits
};

// The pack at a list index (0 to 5).
const Pack& pack(PackKind kind, int listIndex);
// The pack of a product id, or none.
const Pack* byProduct(const std::string& productId, PackKind* kind = nullptr);

// Outlet codes: the carrier channels "35", "28", "26" (prices in Ks) and the platform store "0013" ($).
inline constexpr std::array<const char*, 4> kOutletCodes = {"35", "28", "26", "0013"};
inline constexpr const char* kPlatformStoreOutlet = "0013";
// The price of an outlet for the pack at a list index, or empty for another code.
std::string outletPrice(const std::string& outletCode, int listIndex);
// "735 Ks" for a carrier outlet, "0.99 $" for the platform store.
std::string outletLabel(const std::string& outletCode, const std::string& price);

} // namespace packs
