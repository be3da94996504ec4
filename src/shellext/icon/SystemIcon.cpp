#include "shellext/icon/SystemIcon.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>
#include <wrl/client.h>

#include "shellext/icon/Bitmaps.h"
#include "util/win/Module.h"

namespace tallo {
namespace {

constexpr int kJumboSize = 256;
constexpr int kGetImageListOrdinal = 727;

// Windows Vista and 7 take the large folder icon from the module that holds it.
bool UsesStockFolderIcon() { return IsWindowsVersionOrGreater(0) && !IsWindowsVersionOrGreater(2); }

BitmapPtr LoadStockFolderIcon() {
  SHSTOCKICONINFO stock{};
  stock.cbSize = sizeof stock;
  if (FAILED(SHGetStockIconInfo(SIID_FOLDER, SHGSI_SYSICONINDEX, &stock))) return nullptr;
  const UniqueModule module(LoadLibraryW(stock.szPath));
  if (!module) return nullptr;
  // A negative icon index is a negated resource id.
  const UniqueIcon icon(static_cast<HICON>(LoadImageW(module.get(), MAKEINTRESOURCEW(-stock.iIcon),
                                                      IMAGE_ICON, kJumboSize, kJumboSize, LR_DEFAULTCOLOR)));
  return IconToBitmap(icon.get());
}

UniqueIcon GetJumboIcon(const std::wstring& path, DWORD attributes) {
  SHFILEINFOW info{};
  if (!SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info,
                      SHGFI_SYSICONINDEX | SHGFI_USEFILEATTRIBUTES)) {
    return {};
  }

  const auto getImageList = FindExport<HRESULT WINAPI(int, REFIID, void**)>(
      GetModuleHandleW(L"shell32.dll"), MAKEINTRESOURCEA(kGetImageListOrdinal));
  Microsoft::WRL::ComPtr<IImageList> list;
  if (!getImageList || FAILED(getImageList(SHIL_JUMBO, IID_PPV_ARGS(&list))) || !list) return {};
  HICON icon = nullptr;
  return UniqueIcon(SUCCEEDED(list->GetIcon(info.iIcon, ILD_NORMAL, &icon)) ? icon : nullptr);
}

UniqueIcon GetSmallIcon(const std::wstring& path, DWORD attributes) {
  SHFILEINFOW info{};
  const bool found = SHGetFileInfoW(path.c_str(), attributes, &info, sizeof info,
                                    SHGFI_ICON | SHGFI_SMALLICON | SHGFI_USEFILEATTRIBUTES);
  return UniqueIcon(found ? info.hIcon : nullptr);
}

}  // namespace

BitmapPtr LoadSystemIcon(const std::wstring& path, bool large, bool isFolder) {
  if (large && isFolder && UsesStockFolderIcon()) return LoadStockFolderIcon();
  const DWORD attributes = isFolder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  const UniqueIcon icon = large ? GetJumboIcon(path, attributes) : GetSmallIcon(path, attributes);
  return IconToBitmap(icon.get());
}

bool IsWindowsVersionOrGreater(uint16_t minor) {
  OSVERSIONINFOEXW version{};
  version.dwOSVersionInfoSize = sizeof version;
  version.dwMajorVersion = 6;
  version.dwMinorVersion = minor;

  DWORD fields = 0;
  DWORDLONG conditions = 0;
  for (const DWORD field : {VER_MAJORVERSION, VER_MINORVERSION, VER_SERVICEPACKMAJOR}) {
    fields |= field;
    conditions = VerSetConditionMask(conditions, field, VER_GREATER_EQUAL);
  }
  return VerifyVersionInfoW(&version, fields, conditions);
}

}  // namespace tallo
