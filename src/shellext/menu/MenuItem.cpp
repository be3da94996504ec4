#include "shellext/menu/MenuItem.h"

#include <algorithm>

#include "shellext/locale/EnglishTable.h"
#include "shellext/locale/Language.h"
#include "shellext/process/Once.h"
#include "util/string/Encoding.h"

namespace tallo {
namespace {

Once menuTextsLoaded;

}  // namespace

void MenuItem::LoadText() {
  wideText = TranslatedStrings[stringId].c_str();
  utf8Text = WideToUtf8(wideText.c_str());
}

const MenuItem* FindMenuItem(UINT_PTR commandOffset) {
  const auto found = std::ranges::find(kMenuItems, commandOffset, &MenuItem::commandOffset);
  return found == kMenuItems.end() ? nullptr : *found;
}

void PrepareMenuTexts() {
  menuTextsLoaded.Run([] {
    WidenEnglishTable();
    LoadEnglishStrings();
    LoadLanguage(kUserLanguage);
    for (MenuItem* const item : kMenuItems) item->LoadText();
  });
}

}  // namespace tallo
