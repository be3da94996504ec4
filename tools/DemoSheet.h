#pragma once

#include <string>
#include <vector>

#include "support/StandInShell.h"

namespace tallo::test {

struct IconSample {
  std::wstring caption;
  Picture large;
  Picture small;
};

struct MenuImageSample {
  std::wstring caption;
  Picture image;
};

// Saves a PNG with the icons in a row, above the menu images on a light and on a dark menu.
void SaveDemoSheet(const std::wstring& path, const std::vector<IconSample>& icons,
                   const std::vector<MenuImageSample>& images);

}  // namespace tallo::test
