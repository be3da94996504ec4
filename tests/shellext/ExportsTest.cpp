/*
 * Checks the built DLL from outside, as a host meets it: PeImage reads the export, import and
 * header tables of the loaded module, and the class objects are asked for what they offer and
 * refuse. Out pointers start as a non-null value in the calls that may be refused, so that a
 * refusal has to write null itself. The last test swaps two GDI+ imports to follow how the
 * lifetime of handlers starts and stops GDI+.
 */
#include <set>

#include "shellext/process/GdiplusShare.h"
#include "support/ExtensionTest.h"
#include "support/PeImage.h"

namespace tallo::test {
namespace {

using Exports = ExtensionTest;

// The export name table is sorted, as the loader's binary search requires, so the expected list is
// alphabetical.
TEST_F(Exports, AreExactlyTheFive) {
  const PeImage image{Module()};
  Lines names;
  for (DWORD i = 0; i < image.Exports().NumberOfNames; ++i) {
    const std::string_view name = image.At<char>(image.At<DWORD>(image.Exports().AddressOfNames)[i]);
    names.emplace_back(name.begin(), name.end());
  }
  EXPECT_EQ(names, (Lines{L"DllGetClassObject", L"DllInstall", L"DllRegisterServer", L"DllUnregisterServer",
                          L"GetExtVersion"}));
  // Also counts exports that have an ordinal but no name, which the loop above can't see.
  EXPECT_EQ(image.Exports().NumberOfFunctions, 5u);

  int version = 0;
  EXPECT_EQ(FindExport<int WINAPI(int*)>(Module(), "GetExtVersion")(&version), 0);
  EXPECT_EQ(version, 3);
  // Registration comes last, so anything it wrote would still be there for the check of the empty
  // tree.
  for (const char* name : {"DllUnregisterServer", "DllRegisterServer"}) {
    EXPECT_EQ(FindExport<HRESULT WINAPI()>(Module(), name)(), S_OK);
  }
  EXPECT_TRUE(ReadRegistryTree(HKEY_CURRENT_USER, L"Software").empty());
}

TEST_F(Exports, TheImageNeedsOnlyWindowsAndIsHardenedAndSmall) {
  const std::set<std::string> windows = {"advapi32.dll", "gdi32.dll",  "gdiplus.dll", "kernel32.dll",
                                         "mpr.dll",      "msvcrt.dll", "ole32.dll",   "shell32.dll",
                                         "shlwapi.dll",  "user32.dll", "ws2_32.dll"};
  const PeImage image{Module()};
  for (auto* library = image.Imports(); library->Name != 0; ++library) {
    std::string name = image.At<char>(library->Name);
    EXPECT_TRUE(windows.contains(CharLowerA(name.data()))) << name;
  }
  EXPECT_TRUE(image.Header().DllCharacteristics & IMAGE_DLLCHARACTERISTICS_DYNAMIC_BASE);
  EXPECT_TRUE(image.Header().DllCharacteristics & IMAGE_DLLCHARACTERISTICS_NX_COMPAT);
  EXPECT_NE(image.Header().DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u);
#ifdef NDEBUG  // Only the optimised builds are stripped.
  EXPECT_LE(ReadBytes(BuiltLibraryPath())->size(), 640u * 1024);
#endif
}

TEST_F(Exports, EachClassHasItsInterfacesAndNoOthers) {
  const IID* const interfaces[] = {&IID_IUnknown,      &IID_IContextMenu, &IID_IShellExtInit,
                                   &IID_IExtractIconW, &IID_IPersistFile, &IID_IContextMenu2,
                                   &IID_IPersist};
  // Each sign belongs to the interface at the same place in the array: "+--++--" offers IUnknown,
  // IExtractIconW and IPersistFile, but refuses IPersist although IPersistFile derives from it.
  for (const auto& [number, expected] :
       {std::pair{0, "+++----"}, {5, "+++----"}, {1, "+--++--"}, {6, "+--++--"}}) {
    std::string offered;
    for (const IID* iid : interfaces) {
      void* object = this;
      const HRESULT result = Dll().Factory(number)->CreateInstance(nullptr, *iid, &object);
      EXPECT_EQ(result, object ? S_OK : E_NOINTERFACE);
      // Release must bring the count to zero: an object created with a reference too many gives
      // '-'.
      offered += object && static_cast<IUnknown*>(object)->Release() == 0 ? '+' : '-';
    }
    EXPECT_EQ(offered, expected) << "class " << number;
  }
}

TEST_F(Exports, AnObjectHasOneIdentity) {
  // The returned pointer holds no reference; it stays valid because the caller's menu or icon
  // keeps the object alive.
  const auto as = [](IUnknown* object, REFIID iid) {
    ComPtr<IUnknown> result;
    EXPECT_EQ(object->QueryInterface(iid, &result), S_OK);
    return result.Get();
  };
  const auto menu = Dll().NewMenuHandler();
  EXPECT_EQ(as(menu.Get(), IID_IUnknown), as(menu.Get(), IID_IShellExtInit));
  const auto icon = Dll().NewIconHandler();
  EXPECT_EQ(as(as(icon.Get(), IID_IPersistFile), IID_IUnknown), icon.Get());
}

TEST_F(Exports, RefusalsLeaveNull) {
  void* out;
  // A refusal that leaves the old pointer in place turns into S_OK here and fails the comparison.
  const auto refused = [&](HRESULT result) { return out ? S_OK : result; };
  for (const int number : {2, 3, 4, 7}) {
    EXPECT_EQ(refused(Dll().GetClassObject(number, IID_IClassFactory, &(out = this))),
              CLASS_E_CLASSNOTAVAILABLE);
  }
  EXPECT_EQ(refused(Dll().GetClassObject(kUserMenu, IID_IContextMenu, &(out = this))), E_NOINTERFACE);
  const auto factory = Dll().Factory(kUserIcon);
  EXPECT_EQ(refused(factory->CreateInstance(factory.Get(), IID_IUnknown, &(out = this))),
            CLASS_E_NOAGGREGATION);
  EXPECT_EQ(factory->LockServer(TRUE), S_OK);
}

TEST_F(Exports, GdiplusRunsWhileAnyHandlerLives) {
  std::string calls;
  using Gdiplus::GdiplusShutdown, Gdiplus::GdiplusStartup;
  const auto start = SWAP_IMPORT(Module(), GdiplusStartup, [&](auto real, auto... arguments) {
    calls += "start ";
    return real(arguments...);
  });
  const auto stop = SWAP_IMPORT(Module(), GdiplusShutdown, [&](auto real, ULONG_PTR token) {
    calls += "stop ";
    real(token);
  });
  auto first = Dll().NewIconHandler();
  auto second = Dll().NewMenuHandler();
  first.Reset();
  EXPECT_EQ(calls, "start ");
  second.Reset();
  // The temporary handler dies at the end of this statement, which gives the second start and
  // stop.
  Dll().NewIconHandler();
  EXPECT_EQ(calls, "start stop start stop ");
}

}  // namespace
}  // namespace tallo::test
