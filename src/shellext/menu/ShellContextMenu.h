#pragma once

#include <shlobj.h>
#include <wrl/client.h>

#include <array>

#include "shellext/menu/DropList.h"
#include "shellext/menu/Selection.h"
#include "shellext/process/ComObject.h"
#include "shellext/process/GdiplusShare.h"

namespace tallo {

// The context-menu handler of files, shortcuts and folders. The shell makes one for each menu.
class ShellContextMenu final : public ComObject<IContextMenu, IShellExtInit> {
 public:
  ShellContextMenu();

  // IShellExtInit
  STDMETHODIMP Initialize(PCIDLIST_ABSOLUTE folder, IDataObject* selection, HKEY progIdKey) noexcept override;

  // IContextMenu
  STDMETHODIMP QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                UINT flags) noexcept override;
  STDMETHODIMP InvokeCommand(CMINVOKECOMMANDINFO* info) noexcept override;
  STDMETHODIMP GetCommandString(UINT_PTR idCmd, UINT type, UINT* reserved, char* name,
                                UINT cchMax) noexcept override;

 private:
  void* FindInterface(REFIID iid) noexcept override;
  void LoadMenuBitmaps();
  void InsertItems(const SelectionFacts& facts, HMENU menu, UINT position, UINT idCmdFirst,
                   UINT grantedIds) const;
  void SetItemBitmap(HMENU menu, UINT position, UINT bitmapIndex) const;
  HRESULT SendCommand(CommandAction action) const;

  GdiplusShare gdiplus;
  std::array<UniqueBitmap, kMenuImageCount> bitmaps;
  DropList medium;  // The selection of the last query; empty when that failed.
  Microsoft::WRL::ComPtr<IDataObject> dataObject;
};

}  // namespace tallo
