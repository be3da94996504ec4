#include "shellext/menu/MenuImages.h"

#include "shellext/icon/Bitmaps.h"
#include "shellext/process/ProcessState.h"
#include "shellext/resources/ResourceIds.h"

namespace tallo {
namespace {

struct ImageSource {
  const wchar_t* fileName;
  WORD resourceId;
};

constexpr ImageSource kSources[kMenuImageCount] = {
    {L"menu_tallo.ico", IDI_MENU_TALLO},
    {L"menu_remove.ico", IDI_MENU_REMOVE},
    {L"menu_destroy.ico", IDI_MENU_DESTROY},
    {L"menu_stop.ico", IDI_MENU_STOP},
};

UniqueIcon LoadMenuIcon(const ImageSource& source, int width, int height) {
  const std::wstring path = modulePath.substr(0, modulePath.rfind(L'\\')) + L'\\' + source.fileName;
  HANDLE icon = LoadImageW(nullptr, path.c_str(), IMAGE_ICON, width, height, LR_LOADFROMFILE);
  if (!icon) {
    icon = LoadImageW(moduleHandle, MAKEINTRESOURCEW(source.resourceId), IMAGE_ICON, width, height, 0);
  }
  return UniqueIcon(static_cast<HICON>(icon));
}

}  // namespace

UniqueBitmap LoadMenuImage(MenuImage image) {
  const int width = GetSystemMetrics(SM_CXMENUCHECK);
  const int height = GetSystemMetrics(SM_CYMENUCHECK);
  const BitmapPtr picture = IconToBitmap(LoadMenuIcon(kSources[image], width, height).get());
  const BitmapPtr scaled = picture ? NewBitmap(width, height) : nullptr;
  if (!scaled) return {};
  DrawOver(*scaled, *picture);

  UniqueBitmap bitmap;
  scaled->GetHBITMAP(Gdiplus::Color(0, 0, 0, 0), bitmap.put());
  return bitmap;
}

}  // namespace tallo
