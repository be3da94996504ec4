/*
 * Compares the registry after DllInstall with complete expected trees, so that a key too many
 * fails as well as one that is missing. Registered() builds such a tree, PerUser() and
 * PerMachine() fill in the names and class numbers of the two kinds of installation, and Under()
 * reads what is there. The last test runs regsvr32 on the real keys and lets COM create the
 * classes.
 */
#include "support/ExtensionTest.h"
#include "util/win/Registry.h"

namespace tallo::test {
namespace {

using Values = std::map<std::wstring, std::wstring>;

constexpr wchar_t kClasses[] = LR"(Software\Classes)";

// The text before a bar is a key and the text after it a value; a name without a bar means the
// key's default value.
Values Registered(const std::wstring& name, int menuNumber, int iconNumber, const std::wstring& library) {
  const std::wstring menu = ClassIdText(menuNumber);
  const std::wstring icon = ClassIdText(iconNumber);
  Values values = {
      {LR"(*\shellex\ContextMenuHandlers\)" + name, menu},
      {LR"(lnkfile\shellex\ContextMenuHandlers\)" + name, menu},
      {LR"(Directory\shellex\ContextMenuHandlers\)" + name, menu},
      {LR"(Corvane Tallo\shellex\IconHandler)", icon},
  };
  for (const std::wstring& key : {LR"(CLSID\)" + menu, LR"(CLSID\)" + icon}) {
    values[key] = name;
    values[key + LR"(\InprocServer32)"] = library;
    values[key + LR"(\InprocServer32|ThreadingModel)"] = L"Apartment";
  }
  return values;
}

Values PerUser(const std::wstring& library = BuiltLibraryPath()) {
  return Registered(L"Corvane Tallo 3.0.3", 0, 1, library);
}

Values PerMachine() { return Registered(L"Corvane Tallo Service 3.0.3", 5, 6, BuiltLibraryPath()); }

Values Under(HKEY root) { return ReadRegistryTree(root, kClasses); }

using Registration = ExtensionTest;

TEST_F(Registration, OnlyACapitalSMeansTheMachineAndItStays) {
  for (const wchar_t* commandLine : std::initializer_list<const wchar_t*>{nullptr, L"", L"s", L"S "}) {
    EXPECT_EQ(Dll().Install(TRUE, commandLine), S_OK);
    EXPECT_EQ(Under(HKEY_CURRENT_USER), PerUser());
    EXPECT_EQ(Under(HKEY_LOCAL_MACHINE), Values());
  }
  EXPECT_EQ(Dll().Install(TRUE, L"S"), S_OK);
  EXPECT_EQ(Under(HKEY_LOCAL_MACHINE), PerMachine());

  // The S from the call before still counts although this command line is empty: the machine's
  // keys go and the user's stay.
  EXPECT_EQ(Dll().Install(FALSE, L""), S_OK);
  EXPECT_EQ(Under(HKEY_LOCAL_MACHINE), Values());
  EXPECT_EQ(Under(HKEY_CURRENT_USER), PerUser());
}

TEST_F(Registration, UnregisteringRemovesItsOwnKeysOnly) {
  EXPECT_EQ(Dll().Install(FALSE, nullptr), S_OK);
  Dll().Install(TRUE, nullptr);
  const std::wstring menuClass = LR"(CLSID\)" + ClassIdText(0);
  const std::wstring iconClass = LR"(CLSID\)" + ClassIdText(1);
  const std::wstring otherVersion = LR"(*\shellex\ContextMenuHandlers\Corvane Tallo 3.0.2)";
  for (const std::wstring& key : {menuClass + LR"(\Settings)", iconClass + LR"(\Settings)", otherVersion}) {
    SetRegistryText(HKEY_CURRENT_USER, kClasses + (L'\\' + key), L"", L"x");
  }

  int notifications = 0;
  // Swapped in after the installation, so only the removal is counted. The real function isn't
  // called.
  const auto count = SWAP_IMPORT(Module(), SHChangeNotify, [&](auto, LONG event, auto...) {
    notifications += event == SHCNE_ASSOCCHANGED;
  });
  EXPECT_EQ(Dll().Install(FALSE, nullptr), S_OK);
  // The two classes differ: the menu's key goes with its foreign subkey, while the icon's key
  // keeps its name and Settings and loses InprocServer32.
  EXPECT_EQ(Under(HKEY_CURRENT_USER), (Values{{iconClass, L"Corvane Tallo 3.0.3"},
                                              {iconClass + LR"(\Settings)", L"x"},
                                              {otherVersion, L"x"}}));
  EXPECT_EQ(notifications, 1);
}

TEST_F(Registration, RegistersTheWholePathOfTheFinalName) {
  // These 200 + 1 + 100 characters exceed MAX_PATH even before the folder is added, so a path cut
  // at 260 would show.
  const std::wstring deep = std::wstring(200, L'x') + L'\\' + std::wstring(100, L'y');
  // A _new before the extension is dropped from the registered name, but only in lower case.
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"a_new.dll", L"a.dll"}, {L"b_NEW.DLL", L"b_NEW.DLL"}, {deep + L"_new.dll", deep + L".dll"}};
  for (const auto& [installed, registered] : cases) {
    Reload(CopyLibraryTo(installed));
    EXPECT_EQ(Dll().Install(TRUE, nullptr), S_OK);
    EXPECT_EQ(Under(HKEY_CURRENT_USER), PerUser(temp / registered));
  }
}

TEST_F(Registration, AFailedWriteIsAFailure) {
  {
    // The block ends this swap, so that the second installation gets past creating keys and fails
    // on the values.
    const auto denied = FAIL_IMPORT(Module(), RegCreateKeyExW, ERROR_ACCESS_DENIED, 0);
    EXPECT_EQ(Dll().Install(TRUE, nullptr), E_FAIL);
  }
  const auto denied = FAIL_IMPORT(Module(), RegSetValueExW, ERROR_ACCESS_DENIED, 0);
  EXPECT_EQ(Dll().Install(TRUE, nullptr), E_FAIL);
}

// On the real keys, and in a process of its own: COM decides when the library is freed.
TEST(RegistrationDeathTest, Regsvr32MakesTheClassesAvailableToCom) {
  const auto activate = [] {
    const Apartment apartment;
    ComPtr<IUnknown> menu, icon;
    const bool created = CoCreateInstance(ClassId(kMachineMenu), nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IContextMenu, &menu) == S_OK &&
                         CoCreateInstance(ClassId(kMachineIcon), nullptr, CLSCTX_INPROC_SERVER,
                                          IID_IExtractIconW, &icon) == S_OK;
    return created ? 0 : 1;
  };
  // Exit code 2 tells that regsvr32 failed, 1 that COM couldn't create a class. /n with /i:S calls
  // DllInstall with S and leaves out DllRegisterServer.
  const auto registerAndActivate = [&] { return RunRegsvr32(L"/n /i:S") == 0 ? activate() : 2; };
  EXPECT_EXIT(std::exit(registerAndActivate()), testing::ExitedWithCode(0), "");

  // The registration made in the child process persists in the registry, so it is undone here.
  EXPECT_EQ(RunRegsvr32(L"/u /n /i:S"), 0u);
  EXPECT_FALSE(OpenKey(HKEY_CLASSES_ROOT, (LR"(CLSID\)" + ClassIdText(kMachineMenu)).c_str(), KEY_READ));
}

}  // namespace
}  // namespace tallo::test
