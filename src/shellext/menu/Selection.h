// Which commands a selection gets: first its facts are read from the disk, then they decide.
#pragma once

#include <string>
#include <vector>

#include "shellext/menu/MenuItem.h"

namespace tallo {

struct SelectionFacts {
  // Whether the user may choose what this folder keeps on the device.
  bool IsManageable() const { return inFolder && selective && isOwner; }

  // Of the synchronised folder that holds the first item. The other items are not compared with it.
  bool inFolder = false;
  bool selective = false;
  bool isOwner = true;
  bool typeIs2 = false;
  bool noRemoveAll = false;

  // Of the items; complete only in a manageable folder.
  bool anyFolder = false;
  bool hasRegular = false;
  bool hasIdlePlaceholder = false;
  bool hasDownloadingPlaceholder = false;
};

SelectionFacts ExamineSelection(const std::vector<std::wstring>& paths);

// The registry's switch for the share command; on unless it is set to 0.
bool IsSharingEnabled();

struct Offer {
  const MenuItem* item;
  bool enabled = true;
};

// In the order of the menu.
std::vector<Offer> OffersFor(const SelectionFacts& facts, bool sharingEnabled);

}  // namespace tallo
