#include "resources/strings.h"

#include <algorithm>
#include <iterator>
#include <string_view>

namespace {

struct StringEntry {
    int number;
    const char* text;
};

constexpr StringEntry kStringTable[] = {
#include "resources/string_table.inc"
};

constexpr bool tableIsSortedAndUnique()
{
    for (std::size_t i = 1; i < std::size(kStringTable); ++i)
        if (kStringTable[i - 1].number >= kStringTable[i].number)
            return false;
    return true;
}
static_assert(tableIsSortedAndUnique(), "string table must be sorted by number without repeats");

constexpr bool textsFitResourceLimit()
{
    for (const auto& e : kStringTable)
        if (std::string_view(e.text).size() > 255)
            return false;
    return true;
}
static_assert(textsFitResourceLimit(), "a string resource holds at most 255 characters");

}  // namespace

std::string loadText(int number)
{
    const auto* end = std::end(kStringTable);
    const auto* it = std::lower_bound(std::begin(kStringTable), end, number,
                                      [](const StringEntry& e, int n) { return e.number < n; });
    if (it == end || it->number != number)
        return {};
    return it->text;
}
