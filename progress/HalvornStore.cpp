/*
 * Builds the goods table at compile time and looks goods up by item id, relying on the table
 * keeping the roster's index order.
 */
#include "progress/HalvornStore.h"

namespace {
constexpr auto kGoods = HalvornStore::goods();
}  // namespace

const CatalogueGood* HalvornStore::findGood(std::string_view itemId) {
    const int index = rosterIndexOfItem(itemId);
    return index < 0 ? nullptr : &kGoods[static_cast<size_t>(index)];
}

int HalvornStore::getPrice(std::string_view itemId) {
    const CatalogueGood* good = findGood(itemId);
    return good ? good->amount : -1;
}
