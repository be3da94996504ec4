#include "shellext/icon/IconCache.h"

#include <map>

#include "util/string/strfmt.h"

namespace tallo {
namespace {

struct IconCache {
  // Bitmaps are left only when the host ends with a handler alive. GDI+ may be gone by then, and must not be
  // called under the loader lock.
  ~IconCache() {
    for (auto& [key, bitmap] : bitmaps) bitmap.release();
  }

  std::map<std::wstring, BitmapPtr> bitmaps;
} cache;

wchar_t SizeLetter(bool large) { return large ? L'L' : L'S'; }

}  // namespace

CriticalSection iconCacheLock;

std::wstring MakeIconCacheKey(const std::wstring& base, bool large) {
  const size_t dot = base.rfind(L'.');
  return (dot == base.npos ? L"." : base.substr(dot)) + SizeLetter(large);
}

std::wstring MakeStatusCacheKey(int status, bool large) {
  wchar_t key[16];
  FormatToBufferW(key, std::size(key), L"%d%c", status, SizeLetter(large));
  return key;
}

Gdiplus::Bitmap* LookupIconCache(const std::wstring& key) {
  const auto entry = cache.bitmaps.find(key);
  return entry == cache.bitmaps.end() ? nullptr : entry->second.get();
}

Gdiplus::Bitmap* StoreInIconCache(const std::wstring& key, BitmapPtr bitmap) {
  return bitmap ? (cache.bitmaps[key] = std::move(bitmap)).get() : nullptr;
}

void EmptyIconCache() noexcept {
  const ScopedLock guard(iconCacheLock);
  cache.bitmaps.clear();
}

}  // namespace tallo
