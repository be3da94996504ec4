// The pictures that icons are composed from, shared by all icon handlers of the process: faded system icons
// by file type, and rings by progress.
#pragma once

#include <string>

#include "core/ScopedLock.h"
#include "shellext/process/GdiplusShare.h"

namespace tallo {

// Held for a look-up or a store, and for as long as its result is used. The log lock may be taken inside it,
// never the other way round.
extern CriticalSection iconCacheLock;

// The end of the path from its last '.', or "." without one; then "L" or "S".
std::wstring MakeIconCacheKey(const std::wstring& base, bool large);
// The progress in decimal; then "L" or "S".
std::wstring MakeStatusCacheKey(int status, bool large);

// Null when the key is not there.
Gdiplus::Bitmap* LookupIconCache(const std::wstring& key);
// Returns the bitmap, which the cache owns from now on. A null one is not stored.
Gdiplus::Bitmap* StoreInIconCache(const std::wstring& key, BitmapPtr bitmap);

// Takes the lock itself. GDI+ must still be running.
void EmptyIconCache() noexcept;

}  // namespace tallo
