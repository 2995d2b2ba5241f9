/*
 * Keeps the first place seen for each item, comparing each difference against every item already
 * kept, so the order follows the list.
 */
#include "compare/Comparison.h"

#include <algorithm>

std::vector<ItemPlace> Comparison::getItems() const
{
    std::vector<ItemPlace> items;

    for (auto& difference : differences)
    {
        const auto& place = difference.place;
        const bool known = std::any_of (items.begin(), items.end(), [&] (const ItemPlace& p) { return p.isSameItem (place); });

        if (! known)
            items.push_back (place);
    }

    return items;
}
