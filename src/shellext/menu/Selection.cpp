#include "shellext/menu/Selection.h"

#include "shellext/process/ProcessState.h"
#include "shellext/process/Product.h"
#include "shellext/status/Status.h"
#include "util/win/Files.h"
#include "util/win/Registry.h"
#include "util/win/User.h"

namespace tallo {
namespace {

void ExamineFolderOf(const std::wstring& path, SelectionFacts& facts) {
  const std::wstring root = FindFolderRoot(path);
  if (root.empty()) return;
  // A root that is itself selected speaks for itself, even inside another synchronised folder.
  FolderInfo info;
  ReadFolderInfo(IsFolderRoot(path) ? path : root, info);
  facts.inFolder = true;
  facts.selective = info.selective;
  facts.isOwner = info.owner.empty() || info.owner == GetCurrentUserName();
  facts.typeIs2 = info.type == 2;
  facts.noRemoveAll = info.disableRemoveFromAllDevices;
}

void ExamineItem(const std::wstring& path, DWORD attributes, SelectionFacts& facts) {
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) facts.anyFolder = true;
  if (!IsPlaceholderName(path.c_str())) {
    facts.hasRegular = true;
  } else if (ReadItemStatus(path).status < 0) {
    facts.hasIdlePlaceholder = true;
  } else {
    facts.hasDownloadingPlaceholder = true;
  }
}

}  // namespace

SelectionFacts ExamineSelection(const std::vector<std::wstring>& paths) {
  SelectionFacts facts;
  for (const std::wstring& path : paths) {
    const DWORD attributes = GetFileAttributesW(LongFormIfNeeded(path).c_str());
    const bool readable = attributes != INVALID_FILE_ATTRIBUTES;
    if (readable && &path == &paths.front()) ExamineFolderOf(path, facts);
    if (!facts.IsManageable()) break;
    if (readable) ExamineItem(path, attributes, facts);
  }
  return facts;
}

bool IsSharingEnabled() {
  const UniqueKey key = OpenKey(registryRoot, kSettingsKey, KEY_READ);
  return !key || ReadDword(key.get(), L"ShellMenuFileSharingEnable").value_or(1) != 0;
}

std::vector<Offer> OffersFor(const SelectionFacts& facts, bool sharingEnabled) {
  std::vector<Offer> offers;
  if (sharingEnabled) offers.push_back({&ShareItem});
  if (!facts.IsManageable()) return offers;

  if (facts.anyFolder || facts.hasIdlePlaceholder) offers.push_back({&DownloadItem});
  if (facts.hasDownloadingPlaceholder) offers.push_back({&CancelItem});
  if (facts.anyFolder || facts.hasRegular) offers.push_back({&RemoveHereItem});
  if (!facts.noRemoveAll) {
    offers.push_back({&RemoveAllItem, facts.typeIs2 && !facts.hasDownloadingPlaceholder});
  }
  return offers;
}

}  // namespace tallo
