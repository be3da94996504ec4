// The built-in English texts. They are also the keys by which translations find their string ids.
#pragma once

#include <bitset>
#include <cstddef>
#include <optional>
#include <string_view>

#include "util/string/TranslatedStrings.h"

namespace tallo {

// Makes the table's wide copy. Must run before EnglishString.
void WidenEnglishTable();

// The text of an id below kStringCount, with its embedded NULs and before any names are substituted.
std::wstring_view EnglishString(size_t id);

// Finds the lowest id with this text that is not yet in `taken`, and adds it there.
std::optional<size_t> ClaimId(std::wstring_view english, std::bitset<kStringCount>& taken);

}  // namespace tallo
