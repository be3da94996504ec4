#pragma once

#include <cstdint>
#include <string>

#include "shellext/process/GdiplusShare.h"

namespace tallo {

// The shell's icon for an item of that name and kind, which need not exist: the jumbo one when `large`, else
// the small one. Null when there is none.
BitmapPtr LoadSystemIcon(const std::wstring& path, bool large, bool isFolder);

// Whether this is Windows 6.<minor> or later.
bool IsWindowsVersionOrGreater(uint16_t minor);

}  // namespace tallo
