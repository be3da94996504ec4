#include "support/ExtensionTest.h"
#include "util/string/Encoding.h"
#include "util/win/User.h"

namespace tallo::test {
namespace {

class Query : public ExtensionTest {
 protected:
  Query() {
    MakeSynchronisedFolder(temp, L"sync");
    temp.Write(LR"(sync\file.txt)");
    temp.MakeFolder(LR"(sync\folder)");
    MakePlaceholder(temp, LR"(sync\idle.cvtl)");
    MakePlaceholder(temp, LR"(sync\busy.CVTL)", 40);
  }

  // Names within the synchronised folder; "..\name" lies outside it.
  Selection Select(const Lines& names) const {
    Lines paths;
    for (const std::wstring& name : names) {
      paths.push_back(temp / (name.starts_with(L"..") ? name.substr(3) : LR"(sync\)" + name));
    }
    return Selection(paths);
  }

  const DesktopApplication application;
  Selection everything = Select({L"folder", L"busy.CVTL"});
};

TEST_F(Query, OffersTheCommandsThatFit) {
  const auto ownedBy = [](const std::wstring& user) {
    const std::string name = WideToUtf8(user.c_str());
    return "d4:modei1e5:owner" + std::to_string(name.size()) + ":" + name + "4:typei2ee";
  };
  std::wstring otherCase = GetCurrentUserName();
  otherCase[0] ^= 0x20;
  const std::wstring longName = std::wstring(240, L'x') + L".cvtl";
  temp.Write(L"outside.txt");
  temp.Write(LR"(sync\)" + longName);
  temp.Write(LR"(sync\bare.cvtl)");
  MakePlaceholder(temp, LR"(sync\negative.cvtl)", -5);
  MakePlaceholder(temp, LR"(sync\starting.cvtl)", 0);
  MakeSynchronisedFolder(temp, LR"(sync\inner)", "d4:modei0ee");
  temp.Write(LR"(sync\inner\file.txt)");

  const struct {
    const char* name;
    std::string folderInfo;
    Lines items;
    const char* menu;
  } cases[] = {
      {"outside", kSelectiveFolder, {LR"(..\outside.txt)", L"idle.cvtl"}, "share"},
      {"metadata", kSelectiveFolder, {LR"(.tallo\ID)"}, "share"},
      {"empty selection", kSelectiveFolder, {}, "share"},
      {"not selective", "d4:modei0ee", {L"file.txt"}, "share"},
      {"damaged information", "d4:modei1e", {L"file.txt"}, "share"},
      {"file", kSelectiveFolder, {L"file.txt"}, "share remove-here remove-all"},
      {"folder", kSelectiveFolder, {L"folder"}, "share download remove-here remove-all"},
      {"idle", kSelectiveFolder, {L"idle.cvtl", L"bare.cvtl", L"negative.cvtl"}, "share download remove-all"},
      {"downloading", kSelectiveFolder, {L"busy.CVTL", L"starting.cvtl"}, "share cancel (remove-all)"},
      {"mixed",
       kSelectiveFolder,
       {L"file.txt", L"idle.cvtl", L"busy.CVTL"},
       "share download cancel remove-here (remove-all)"},
      {"another type", "d4:modei1e4:typei1ee", {L"file.txt"}, "share remove-here (remove-all)"},
      {"removal disabled",
       "d31:disable_remove_from_all_devicesi1e4:modei1ee",
       {L"file.txt"},
       "share remove-here"},
      {"owner", ownedBy(GetCurrentUserName()), {L"file.txt"}, "share remove-here remove-all"},
      {"owner in another case", ownedBy(otherCase), {L"file.txt"}, "share"},
      {"first is missing", kSelectiveFolder, {L"missing", L"file.txt"}, "share"},
      {"later is missing", kSelectiveFolder, {L"idle.cvtl", L"missing"}, "share download remove-all"},
      {"later is outside",
       kSelectiveFolder,
       {L"idle.cvtl", LR"(..\outside.txt)"},
       "share download remove-here remove-all"},
      {"an inner root speaks for itself", kSelectiveFolder, {L"inner"}, "share"},
      {"but not for its items", kSelectiveFolder, {LR"(inner\file.txt)"}, "share remove-here remove-all"},
      {"long name", kSelectiveFolder, {longName}, "share download remove-all"},
  };
  for (const auto& c : cases) {
    MakeSynchronisedFolder(temp, L"sync", c.folderInfo);
    Selection selection = Select(c.items);
    const ContextMenu menu(Dll(), selection);
    EXPECT_EQ(menu.result, 6) << c.name;
    EXPECT_EQ(menu.Summary(), c.menu) << c.name;
  }
}

TEST_F(Query, WorksOnTheShellsOwnDataObject) {
  ComPtr<IShellItem> item;
  ComPtr<IDataObject> selection;
  ASSERT_EQ(SHCreateItemFromParsingName((temp / LR"(sync\idle.cvtl)").c_str(), nullptr, IID_PPV_ARGS(&item)),
            S_OK);
  ASSERT_EQ(item->BindToHandler(nullptr, BHID_DataObject, IID_PPV_ARGS(&selection)), S_OK);
  EXPECT_EQ(ContextMenu(Dll(), *selection.Get()).Summary(), "share download remove-all");
}

TEST_F(Query, OnlyADwordZeroSwitchesSharingOff) {
  Selection selection = Select({L"file.txt"});
  const auto offersShare = [&] { return ContextMenu(Dll(), selection).Summary().starts_with("share"); };
  SetRegistryText(HKEY_CURRENT_USER, kSettings, L"ShellMenuFileSharingEnable", L"");
  EXPECT_TRUE(offersShare());
  SetSwitch(L"ShellMenuFileSharingEnable", 1);
  EXPECT_TRUE(offersShare());
  SetSwitch(L"ShellMenuFileSharingEnable", 0);
  EXPECT_EQ(ContextMenu(Dll(), selection).Summary(), "remove-here remove-all");
}

TEST_F(Query, InsertsAtThePositionWithIdentifiersAndImages) {
  ContextMenu menu(Dll().NewMenuHandler(), &everything);
  for (const UINT id : {1, 2}) AppendMenuW(menu.menu.get(), MF_STRING, id, L"foreign");
  EXPECT_EQ(menu.Query({.position = 1, .firstId = 200, .flags = CMF_DEFAULTONLY}), 6);

  const std::vector<MenuEntry> entries = menu.Entries();
  std::vector<UINT> ids;
  for (const MenuEntry& entry : entries) ids.push_back(entry.id);
  ASSERT_EQ(ids, (std::vector<UINT>{1, 201, 202, 203, 204, 205, 2}));

  // The main colour of each image: teal, teal, amber, blue, red.
  const uint32_t colours[] = {0xFF0F9D94, 0xFF0F9D94, 0xFFE08700, 0xFF5B7FC7, 0xFFE0453F};
  for (int i = 0; i < 5; ++i) {
    const Picture image(entries[i + 1].image);
    EXPECT_EQ(image.width, GetSystemMetrics(SM_CXMENUCHECK));
    EXPECT_GT(std::ranges::count(image.pixels, colours[i]), 0) << "item " << i;
    EXPECT_LT(image.At(0, image.height - 1) >> 24, 0x80u) << "item " << i << " has no transparent corner";
  }
  MENUINFO style{sizeof style, MIM_STYLE, 0, 0, nullptr, 0, 0};
  EXPECT_TRUE(GetMenuInfo(menu.menu.get(), &style) && style.dwStyle == MNS_CHECKORBMP);
}

TEST_F(Query, AnIconFileBesideTheLibraryReplacesItsImage) {
  const auto images = [&] {
    std::vector<Picture> pictures;
    const ContextMenu menu(Dll(), everything);
    for (const MenuEntry& entry : menu.Entries()) pictures.emplace_back(entry.image);
    return pictures;
  };
  std::vector<Picture> expected = images();
  expected[2] = expected[4];

  temp.Write(L"menu_stop.ico", ReadBytes(BesideThisProgram(L"sample.ico")).value());
  temp.Write(L"menu_remove.ico", "not an icon");
  Reload(CopyLibraryTo(L"copy.dll"));
  EXPECT_EQ(images(), expected);
}

TEST_F(Query, StaysWithinTheGrantedIdentifiers) {
  const struct {
    UINT lastId;
    HRESULT claimed;
    const char* menu;
  } cases[] = {
      {99, 0, ""},
      {100, 1, ""},
      {102, 3, "share download"},
      {105, 6, "share download cancel remove-here (remove-all)"},
      {UINT_MAX, 6, "share download cancel remove-here (remove-all)"},
  };
  for (const auto& c : cases) {
    const ContextMenu menu(Dll(), everything, {.lastId = c.lastId});
    EXPECT_EQ(menu.result, c.claimed) << c.lastId;
    EXPECT_EQ(menu.Summary(), c.menu) << c.lastId;
  }
}

TEST_F(Query, AFailedQueryLeavesNoSelection) {
  const auto expectNoSelection = [](ContextMenu& menu, UINT flags) {
    EXPECT_EQ(menu.Query({.flags = flags}), E_NOTIMPL);
    const Invocation invocation = menu.Invoke(kDownload);
    EXPECT_TRUE(FAILED(invocation.result) && !invocation.sender);
  };
  ContextMenu uninitialised(Dll().NewMenuHandler(), nullptr);
  expectNoSelection(uninitialised, CMF_NORMAL);

  ContextMenu menu(Dll(), everything);
  expectNoSelection(menu, CMF_VERBSONLY);
  EXPECT_EQ(menu.Query(), 6);
  everything.answer = E_FAIL;
  expectNoSelection(menu, CMF_NORMAL);
}

TEST_F(Query, GivesBackTheDataObjectAndItsMedium) {
  Selection second = Select({L"file.txt"});
  {
    ContextMenu menu(Dll(), everything);
    menu.Query();
    EXPECT_EQ(everything.references, 2);
    ContextMenu again(menu.handler, &second);
    again.Query();
    EXPECT_EQ(everything.references, 0);
  }
  EXPECT_EQ(second.references, 0);
}

TEST_F(Query, LogsEachDecision) {
  SwitchLog(true);
  ContextMenu(Dll(), everything, {.flags = CMF_VERBSONLY}).Query();
  SetSwitch(L"ShellMenuFileSharingEnable", 0);
  MakeSynchronisedFolder(temp, L"sync", "de");
  ContextMenu menu(Dll(), everything);
  everything.answer = DV_E_FORMATETC;
  menu.Query();
  EXPECT_EQ(LogMessages(), (Lines{L"=== start ===", L"Called context menu", L"Skip shortcut target",
                                  L"Called context menu", L"Added menu item - share with tallo",
                                  L"Added menu item - download", L"Added menu item - cancel downloading",
                                  L"Added menu item - remove from this", L"Added menu item - remove from all",
                                  L"End of menu handler", L"Called context menu", L"File sharing is disabled",
                                  L"Selective Tallo: inTalloFolder(1) isSelectiveFolder(0) isOwner(1)",
                                  L"End of menu handler", L"Called context menu",
                                  L"Context menu: GetData failed (80040064); mh : 0"}));
}

}  // namespace
}  // namespace tallo::test
