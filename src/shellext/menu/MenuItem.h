#pragma once

#include <array>
#include <string>

#include "shellext/menu/Commands.h"
#include "shellext/menu/MenuImages.h"
#include "util/string/TranslatedStrings.h"

namespace tallo {

// One command of the menu.
struct MenuItem {
  // Takes the texts from TranslatedStrings.
  void LoadText();

  const UINT commandOffset;  // From the first identifier that the shell grants. No item has 0.
  const MenuImage bitmapIndex;
  const StringId stringId;
  const CommandAction action;
  const wchar_t* const addedLogLine;
  std::string utf8Text{};
  std::wstring wideText{};
};

inline MenuItem ShareItem{1, kImageProduct, kStringShare, CommandAction::Share,
                          L"Added menu item - share with tallo"};
inline MenuItem DownloadItem{2, kImageProduct, kStringDownload, CommandAction::Download,
                             L"Added menu item - download"};
inline MenuItem CancelItem{3, kImageStop, kStringCancelReceiving, CommandAction::CancelDownloading,
                           L"Added menu item - cancel downloading"};
inline MenuItem RemoveHereItem{4, kImageRemove, kStringRemoveFromThis, CommandAction::RemoveFromThis,
                               L"Added menu item - remove from this"};
inline MenuItem RemoveAllItem{5, kImageDestroy, kStringRemoveFromAll, CommandAction::RemoveFromAll,
                              L"Added menu item - remove from all"};

inline constexpr std::array kMenuItems = {&ShareItem, &DownloadItem, &CancelItem, &RemoveHereItem,
                                          &RemoveAllItem};
inline constexpr UINT kCommandOffsetCount = kMenuItems.size() + 1;

// Null when no item has that offset.
const MenuItem* FindMenuItem(UINT_PTR commandOffset);

// Loads the user's language and the items' texts, once for the process.
void PrepareMenuTexts();

}  // namespace tallo
