/*
 * Cuts the item name out of a prefixed id.
 */
#include "level/ItemStock.h"

namespace
{
constexpr const char* PREFIX = "inventory:";
// Must equal the length of PREFIX. A bare "inventory:" also gives "", like a foreign id.
constexpr size_t PREFIX_LENGTH = 10;
} // namespace

std::string ParseInventoryItemId(const std::string& id)
{
    if (id.compare(0, PREFIX_LENGTH, PREFIX) != 0)
        return std::string();
    return id.substr(PREFIX_LENGTH);
}
