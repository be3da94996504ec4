// Stands in for the shell: it loads the built DLL and uses it through its exports and COM interfaces alone.
// A step that must work throws std::runtime_error when it does not.
#pragma once

#include <windows.h>
// These need windows.h first.
#include <shellapi.h>
#include <shlobj.h>
#include <wrl/client.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Owner.h"
#include "util/win/Module.h"

namespace tallo::test {

using Microsoft::WRL::ComPtr;

std::wstring BesideThisProgram(const std::wstring& name);
std::wstring BuiltLibraryPath();

// Runs regsvr32 with these options on the built DLL, and returns its exit code.
DWORD RunRegsvr32(const std::wstring& options);

enum ClassNumber { kUserMenu = 0, kUserIcon = 1, kMachineMenu = 5, kMachineIcon = 6 };
std::wstring ClassIdText(int number);
CLSID ClassId(int number);

// The COM apartment of a shell thread.
struct Apartment {
  Apartment() { CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED); }
  ~Apartment() { CoUninitialize(); }
};

// One load of the DLL. A load after the last one has ended starts from fresh process-wide state.
class Extension {
 public:
  explicit Extension(const std::wstring& path = BuiltLibraryPath());

  HMODULE Module() const { return library.get(); }
  HRESULT GetClassObject(int number, REFIID iid, void** out) const;
  HRESULT Install(BOOL install, const wchar_t* commandLine) const;

  ComPtr<IClassFactory> Factory(int number) const;
  ComPtr<IContextMenu> NewMenuHandler() const;
  ComPtr<IExtractIconW> NewIconHandler() const;

 private:
  UniqueModule library;
};

struct MenuEntry {
  UINT id;
  std::wstring text;
  bool enabled;
  HBITMAP image;
};

struct Invocation {
  // Throws when no sender was started, or when it does not end.
  void WaitForSender() const;

  HRESULT result;
  UniqueHandle sender;  // The thread that the command started, if any.
};

// The command offsets.
enum Command : UINT { kShare = 1, kDownload, kCancel, kRemoveHere, kRemoveAll };

struct MenuRequest {
  UINT position = 0;
  UINT firstId = 100;
  UINT lastId = 0x7FFF;
  UINT flags = CMF_NORMAL;
};

// One right-click. The selection must outlive it.
class ContextMenu {
 public:
  ContextMenu(ComPtr<IContextMenu> handler, IDataObject* selection);
  // Makes the handler, and queries it.
  ContextMenu(const Extension& extension, IDataObject& selection, const MenuRequest& request = {});

  HRESULT Query(const MenuRequest& request = {});
  std::vector<MenuEntry> Entries() const;
  // For the default request, such as "share download (remove-all)"; a greyed item is in parentheses.
  std::string Summary() const;
  Invocation Invoke(UINT_PTR verb) const;

  const ComPtr<IContextMenu> handler;
  const Owner<HMENU, DestroyMenu> menu{CreatePopupMenu()};
  HRESULT result = E_UNEXPECTED;  // Of the last query.
};

struct Icons {
  HRESULT result;
  UniqueIcon large;
  UniqueIcon small;
};

inline constexpr UINT kDifferentSizes = MAKELONG(256, 16);

void LoadName(const ComPtr<IExtractIconW>& handler, const std::wstring& path);
// Load, GetIconLocation and Extract.
Icons ExtractIcons(const ComPtr<IExtractIconW>& handler, const std::wstring& path,
                   UINT sizes = kDifferentSizes);

// ARGB pixels, top row first.
struct Picture {
  explicit Picture(HBITMAP bitmap);
  explicit Picture(const UniqueIcon& icon);
  uint32_t At(int x, int y) const { return pixels.at(y * width + x); }
  bool operator==(const Picture&) const = default;

  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
};

}  // namespace tallo::test
