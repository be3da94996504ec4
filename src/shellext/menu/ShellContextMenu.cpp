#include "shellext/menu/ShellContextMenu.h"

#include <algorithm>
#include <climits>

#include "shellext/menu/Application.h"
#include "shellext/menu/CommandSender.h"

namespace tallo {
namespace {

// How many of our command offsets lie within the shell's range. Those beyond it may be another handler's.
UINT CountGrantedIds(UINT idCmdFirst, UINT idCmdLast) {
  return idCmdLast < idCmdFirst ? 0 : std::min(idCmdLast - idCmdFirst, kCommandOffsetCount - 1) + 1;
}

}  // namespace

ShellContextMenu::ShellContextMenu() {
  LoadMenuBitmaps();
  PrepareMenuTexts();
  DetectInstallScope();
}

void ShellContextMenu::LoadMenuBitmaps() {
  for (UINT index = 0; index < bitmaps.size(); ++index) bitmaps[index] = LoadMenuImage(MenuImage{index});
}

void* ShellContextMenu::FindInterface(REFIID iid) noexcept {
  if (iid == IID_IUnknown || iid == IID_IShellExtInit) return static_cast<IShellExtInit*>(this);
  return iid == IID_IContextMenu ? static_cast<IContextMenu*>(this) : nullptr;
}

HRESULT ShellContextMenu::Initialize(PCIDLIST_ABSOLUTE, IDataObject* selection, HKEY) noexcept {
  dataObject = selection;
  return S_OK;
}

HRESULT ShellContextMenu::QueryContextMenu(HMENU menu, UINT indexMenu, UINT idCmdFirst, UINT idCmdLast,
                                           UINT flags) noexcept {
  return Guarded([&] {
    ShellLogger::Print(L"Called context menu");
    medium = {};
    if (flags & CMF_VERBSONLY) {
      ShellLogger::Print(L"Skip shortcut target");
      return E_NOTIMPL;
    }
    DropList selection = DropList::From(dataObject.Get());
    if (!selection) return E_NOTIMPL;
    if (!FindCommandRoute()) {
      ShellLogger::Print(L"Context menu: menu will not be shown. No pipe and scope isn't USER");
      return E_NOTIMPL;
    }

    const UINT grantedIds = CountGrantedIds(idCmdFirst, idCmdLast);
    InsertItems(ExamineSelection(selection.ReadPaths()), menu, indexMenu, idCmdFirst, grantedIds);
    medium = std::move(selection);
    ShellLogger::Print(L"End of menu handler");
    return MAKE_HRESULT(SEVERITY_SUCCESS, FACILITY_NULL, grantedIds);
  });
}

void ShellContextMenu::InsertItems(const SelectionFacts& facts, HMENU menu, UINT position, UINT idCmdFirst,
                                   UINT grantedIds) const {
  const bool sharingEnabled = IsSharingEnabled();
  if (!sharingEnabled) ShellLogger::Print(L"File sharing is disabled");

  for (const auto& [item, enabled] : OffersFor(facts, sharingEnabled)) {
    if (item->commandOffset >= grantedIds) continue;
    ShellLogger::Print(item->addedLogLine);
    InsertMenuW(menu, position, MF_BYPOSITION | MF_STRING | (enabled ? MF_ENABLED : MF_GRAYED),
                idCmdFirst + item->commandOffset, item->wideText.c_str());
    SetItemBitmap(menu, position++, item->bitmapIndex);
  }

  if (!facts.IsManageable()) {
    ShellLogger::Print(L"Selective Tallo: inTalloFolder(%d) isSelectiveFolder(%d) isOwner(%d)",
                       facts.inFolder, facts.selective, facts.isOwner);
  }
}

void ShellContextMenu::SetItemBitmap(HMENU menu, UINT position, UINT bitmapIndex) const {
  if (bitmapIndex >= bitmaps.size()) return;
  MENUITEMINFOW item{};
  item.cbSize = sizeof item;
  item.fMask = MIIM_BITMAP;
  item.hbmpItem = bitmaps[bitmapIndex].get();
  SetMenuItemInfoW(menu, position, TRUE, &item);

  // The image takes the check mark's place instead of a column of its own.
  MENUINFO style{};
  style.cbSize = sizeof style;
  style.fMask = MIM_STYLE;
  style.dwStyle = MNS_CHECKORBMP;
  SetMenuInfo(menu, &style);
}

HRESULT ShellContextMenu::InvokeCommand(CMINVOKECOMMANDINFO* info) noexcept {
  return Guarded([&] {
    // A verb given as a text is a pointer, which equals no offset.
    const MenuItem* const item = FindMenuItem(reinterpret_cast<UINT_PTR>(info->lpVerb));
    return item ? SendCommand(item->action) : E_INVALIDARG;
  });
}

HRESULT ShellContextMenu::SendCommand(CommandAction action) const {
  if (!medium) return E_FAIL;
  std::optional<std::wstring> pipeName = FindCommandRoute();
  if (!pipeName) return S_OK;  // The application has stopped since the menu was built.
  CommandQueue batch = BuildCommandBatch(action, medium.ReadPaths());
  return StartCommandSender(std::move(*pipeName), std::move(batch)) ? S_OK : E_FAIL;
}

HRESULT ShellContextMenu::GetCommandString(UINT_PTR idCmd, UINT type, UINT*, char* name,
                                           UINT cchMax) noexcept {
  const MenuItem* const item = FindMenuItem(idCmd);
  if (!item) return E_INVALIDARG;
  const auto room = static_cast<int>(std::min<UINT>(cchMax, INT_MAX));
  switch (type) {
    case GCS_HELPTEXTA: lstrcpynA(name, item->utf8Text.c_str(), room); return S_OK;
    case GCS_HELPTEXTW:
      lstrcpynW(reinterpret_cast<wchar_t*>(name), item->wideText.c_str(), room);
      return S_OK;
    default: return E_INVALIDARG;
  }
}

}  // namespace tallo
