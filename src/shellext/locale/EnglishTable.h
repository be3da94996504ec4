// The built-in English texts. They are also the keys by which translations find their string ids.
#pragma once

#include <cstddef>
#include <string_view>

namespace tallo {

// Makes the table's wide copy. Must run before EnglishString.
void WidenEnglishTable();

// The text of an id below kStringCount, with its embedded NULs and before any names are substituted.
std::wstring_view EnglishString(size_t id);

}  // namespace tallo
