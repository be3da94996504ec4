#include "shellext/icon/ShellFileIcon.h"

#include <shellapi.h>
#include <shlwapi.h>

#include "shellext/icon/Bitmaps.h"
#include "shellext/icon/Drawing.h"
#include "shellext/icon/IconCache.h"
#include "shellext/icon/SystemIcon.h"
#include "shellext/status/Status.h"

namespace tallo {
namespace {

constexpr float kFadeAmount = 0.75f;
// Gives folders a cache key that no file type has.
constexpr wchar_t kFolderMarker[] = L".hmt2fldr";

Gdiplus::Bitmap* GetFadedIcon(const std::wstring& baseName, bool large, bool isFolder) {
  const std::wstring key = MakeIconCacheKey(baseName, large);
  if (Gdiplus::Bitmap* const cached = LookupIconCache(key)) return cached;
  // The shell takes no longer name. Only the folder marker can be cut, and a folder's icon does not need it.
  BitmapPtr bitmap = LoadSystemIcon(baseName.substr(0, MAX_PATH - 1), large, isFolder);
  FadeBitmap(bitmap.get(), kFadeAmount);
  return StoreInIconCache(key, std::move(bitmap));
}

// A ring keeps the size of the first picture that needed it.
Gdiplus::Bitmap* GetRing(int progress, bool large, int width, int height) {
  const std::wstring key = MakeStatusCacheKey(progress, large);
  if (Gdiplus::Bitmap* const cached = LookupIconCache(key)) return cached;
  BitmapPtr bitmap = NewBitmap(width, height);
  DrawStatusCircle(bitmap.get(), progress);
  return StoreInIconCache(key, std::move(bitmap));
}

bool IsInSelectiveFolder(const std::wstring& path) {
  const std::wstring root = FindFolderRoot(path);
  FolderInfo info;
  return !root.empty() && ReadFolderInfo(root, info) && info.selective;
}

}  // namespace

ShellFileIcon::~ShellFileIcon() { EmptyIconCache(); }

void* ShellFileIcon::FindInterface(REFIID iid) noexcept {
  if (iid == IID_IUnknown || iid == IID_IExtractIconW) return static_cast<IExtractIconW*>(this);
  return iid == IID_IPersistFile ? static_cast<IPersistFile*>(this) : nullptr;
}

HRESULT ShellFileIcon::Load(const wchar_t* pszFileName, DWORD) noexcept {
  lstrcpynW(fileName, pszFileName ? pszFileName : L"", std::size(fileName));
  return S_OK;
}

HRESULT ShellFileIcon::GetIconLocation(UINT, wchar_t*, UINT, int*, UINT* pwFlags) noexcept {
  // The shell then calls Extract whenever it shows the item, so the ring is always current.
  *pwFlags = GIL_NOTFILENAME | GIL_DONTCACHE;
  return S_OK;
}

HRESULT ShellFileIcon::Extract(const wchar_t*, UINT, HICON* phiconLarge, HICON* phiconSmall,
                               UINT nIconSize) noexcept {
  return Guarded([&] {
    if (!IsPlaceholderName(fileName)) return E_NOTIMPL;
    if (phiconLarge) *phiconLarge = nullptr;
    if (phiconSmall) *phiconSmall = nullptr;

    // Equal sizes, whatever they are, both get the small variant.
    const bool equalSizes = LOWORD(nIconSize) == HIWORD(nIconSize);
    const std::wstring path = fileName;
    UniqueIcon large, small;
    if (phiconLarge) {
      large = ComposeIcon(path, !equalSizes);
      if (!large) return E_FAIL;
    }
    if (phiconSmall) {
      small =
          large && equalSizes ? UniqueIcon(DuplicateIcon(nullptr, large.get())) : ComposeIcon(path, false);
      if (!small) return E_FAIL;
      *phiconSmall = small.release();
    }
    if (phiconLarge) *phiconLarge = large.release();
    return S_OK;
  });
}

UniqueIcon ShellFileIcon::ComposeIcon(const std::wstring& path, bool large) const {
  const ItemStatus item = ReadItemStatus(path);
  std::wstring baseName = path.substr(0, PathFindExtensionW(path.c_str()) - path.c_str());
  if (item.isFolderPlaceholder) baseName += kFolderMarker;

  const ScopedLock guard(iconCacheLock);
  Gdiplus::Bitmap* const base = GetFadedIcon(baseName, large, item.isFolderPlaceholder);
  if (!base) return {};

  // An idle placeholder has no ring in a selective folder, and an empty one anywhere else.
  const bool idle = item.status == kNoProgress;
  if (idle && IsInSelectiveFolder(baseName)) return BitmapToIcon(base);

  const int width = WidthOf(*base);
  const int height = HeightOf(*base);
  const BitmapPtr copy(base->Clone(0, 0, width, height, base->GetPixelFormat()));
  if (!copy) return {};
  if (Gdiplus::Bitmap* const ring = GetRing(idle ? 0 : item.status, large, width, height)) {
    DrawOver(*copy, *ring);
  }
  return BitmapToIcon(copy.get());
}

}  // namespace tallo
