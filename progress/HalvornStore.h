#pragma once
// The wallet's catalogue: two currencies and one lifetime good per roster hero, priced in
// coins. For star heroes the amount is the star value shown on the badge and is never paid.

#include <array>
#include <string_view>

#include "progress/Roster.h"

struct CatalogueGood {
    std::string_view name;      // the roster name
    std::string_view itemId;    // the roster item id
    std::string_view currency;  // what the price is paid in
    int amount;
    HeroKind kind;
    bool canBeBought() const { return kind != HeroKind::Star; }
};

class HalvornStore {
public:
    static constexpr std::string_view kCoin = "currency_coin";
    static constexpr std::string_view kPoint = "currency_point";

    static constexpr std::array<std::string_view, 2> currencies() { return {kCoin, kPoint}; }
    static constexpr std::array<CatalogueGood, kRosterSize> goods() {
        std::array<CatalogueGood, kRosterSize> out{};
        for (size_t i = 0; i < out.size(); ++i) {
            const RosterEntry& e = kRoster[i];
            out[i] = {e.name, e.itemId, kCoin, e.amount, e.kind};
        }
        return out;
    }

    static bool isCurrency(std::string_view itemId) { return itemId == kCoin || itemId == kPoint; }
    // The good with that item id; nullptr when none.
    static const CatalogueGood* findGood(std::string_view itemId);
    // The catalogue amount of a good; -1 when the id names no good.
    static int getPrice(std::string_view itemId);
    static bool isKnownItem(std::string_view itemId) {
        return isCurrency(itemId) || findGood(itemId) != nullptr;
    }
};
