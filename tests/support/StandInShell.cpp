#include "support/StandInShell.h"

#include <shlwapi.h>

#include <stdexcept>

#include "support/DesktopApplication.h"
#include "support/ImportSwap.h"
#include "util/string/strfmt.h"

namespace tallo::test {
namespace {

void RequireOk(HRESULT result, const char* step) {
  if (result != S_OK) throw std::runtime_error(FormatString("%s gave %#X", step, result));
}

void Wait(const UniqueHandle& handle, const std::string& step) {
  Require(handle && WaitForSingleObject(handle.get(), kPatienceMilliseconds) == WAIT_OBJECT_0, step);
}

template <typename Interface>
ComPtr<Interface> NewHandler(const ComPtr<IClassFactory>& factory, REFIID iid) {
  ComPtr<Interface> handler;
  RequireOk(factory->CreateInstance(nullptr, iid, &handler), "CreateInstance");
  return handler;
}

// The module that implements an interface.
HMODULE ModuleOf(IUnknown* object) {
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     *reinterpret_cast<const wchar_t**>(object), &module);
  return module;
}

UniqueBitmap ColourBitmapOf(const UniqueIcon& icon) {
  ICONINFO parts;
  Require(GetIconInfo(icon.get(), &parts), "reading an icon");
  const UniqueBitmap mask(parts.hbmMask);
  return UniqueBitmap(parts.hbmColor);
}

}  // namespace

std::wstring BesideThisProgram(const std::wstring& name) {
  const std::wstring program = GetModulePath(nullptr);
  return program.substr(0, program.rfind(L'\\') + 1) + name;
}

std::wstring BuiltLibraryPath() { return BesideThisProgram(L"TalloShellContextMenu.dll"); }

DWORD RunRegsvr32(const std::wstring& options) {
  std::wstring command = L"regsvr32.exe /s " + options + L" \"" + BuiltLibraryPath() + L'"';
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION started;
  Require(CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                         &started),
          "starting regsvr32");
  const UniqueHandle process(started.hProcess), thread(started.hThread);
  Wait(process, "waiting for regsvr32");
  DWORD code = 1;
  GetExitCodeProcess(process.get(), &code);
  return code;
}

std::wstring ClassIdText(int number) {
  return L"{7C4E1B0" + std::to_wstring(number) + L"-D29A-0003-0003-4B81E6F0A2C7}";
}

CLSID ClassId(int number) {
  CLSID id;
  RequireOk(IIDFromString(ClassIdText(number).c_str(), &id), "IIDFromString");
  return id;
}

Extension::Extension(const std::wstring& path) : library(LoadLibraryW(path.c_str())) {
  Require(bool(library), "loading the DLL");
}

HRESULT Extension::GetClassObject(int number, REFIID iid, void** out) const {
  return FindExport<decltype(DllGetClassObject)>(Module(), "DllGetClassObject")(ClassId(number), iid, out);
}

HRESULT Extension::Install(BOOL install, const wchar_t* commandLine) const {
  return FindExport<decltype(DllInstall)>(Module(), "DllInstall")(install, commandLine);
}

ComPtr<IClassFactory> Extension::Factory(int number) const {
  ComPtr<IClassFactory> factory;
  RequireOk(GetClassObject(number, IID_PPV_ARGS(&factory)), "DllGetClassObject");
  return factory;
}

ComPtr<IContextMenu> Extension::NewMenuHandler() const {
  return NewHandler<IContextMenu>(Factory(kUserMenu), IID_IContextMenu);
}

ComPtr<IExtractIconW> Extension::NewIconHandler() const {
  return NewHandler<IExtractIconW>(Factory(kUserIcon), IID_IExtractIconW);
}

void Invocation::WaitForSender() const { Wait(sender, "waiting for the sender thread"); }

ContextMenu::ContextMenu(ComPtr<IContextMenu> handler, IDataObject* selection) : handler(handler) {
  ComPtr<IShellExtInit> init;
  RequireOk(handler->QueryInterface(IID_IShellExtInit, &init), "asking for IShellExtInit");
  RequireOk(init->Initialize(nullptr, selection, nullptr), "Initialize");
}

ContextMenu::ContextMenu(const Extension& extension, IDataObject& selection, const MenuRequest& request)
    : ContextMenu(extension.NewMenuHandler(), &selection) {
  Query(request);
}

HRESULT ContextMenu::Query(const MenuRequest& request) {
  return result = handler->QueryContextMenu(menu.get(), request.position, request.firstId, request.lastId,
                                            request.flags);
}

std::vector<MenuEntry> ContextMenu::Entries() const {
  std::vector<MenuEntry> entries;
  for (int position = 0; position < GetMenuItemCount(menu.get()); ++position) {
    wchar_t text[256] = {};
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_ID | MIIM_STRING | MIIM_STATE | MIIM_BITMAP;
    item.dwTypeData = text;
    item.cch = std::size(text);
    Require(GetMenuItemInfoW(menu.get(), position, TRUE, &item), "reading a menu item");
    entries.push_back({item.wID, text, !(item.fState & MFS_GRAYED), item.hbmpItem});
  }
  return entries;
}

std::string ContextMenu::Summary() const {
  static const std::vector<std::string> names = {"?",      "share",       "download",
                                                 "cancel", "remove-here", "remove-all"};
  std::string summary;
  for (const MenuEntry& entry : Entries()) {
    const std::string& name = names.at(entry.id - MenuRequest().firstId);
    summary += (summary.empty() ? "" : " ") + (entry.enabled ? name : '(' + name + ')');
  }
  return summary;
}

Invocation ContextMenu::Invoke(UINT_PTR verb) const {
  Invocation invocation{};
  const auto watch = SWAP_IMPORT(ModuleOf(handler.Get()), CreateThread, [&](auto real, auto... arguments) {
    const HANDLE thread = real(arguments...);
    const HANDLE self = GetCurrentProcess();
    if (thread) DuplicateHandle(self, thread, self, invocation.sender.put(), SYNCHRONIZE, FALSE, 0);
    return thread;
  });
  CMINVOKECOMMANDINFO info{};
  info.cbSize = sizeof info;
  info.lpVerb = reinterpret_cast<const char*>(verb);
  invocation.result = handler->InvokeCommand(&info);
  return invocation;
}

void LoadName(const ComPtr<IExtractIconW>& handler, const std::wstring& path) {
  ComPtr<IPersistFile> file;
  RequireOk(handler->QueryInterface(IID_IPersistFile, &file), "asking for IPersistFile");
  RequireOk(file->Load(path.c_str(), STGM_READ), "Load");
}

Icons ExtractIcons(const ComPtr<IExtractIconW>& handler, const std::wstring& path, UINT sizes) {
  LoadName(handler, path);
  wchar_t location[MAX_PATH] = {};
  int index = 0;
  UINT flags = 0;
  RequireOk(handler->GetIconLocation(GIL_FORSHELL, location, MAX_PATH, &index, &flags), "GetIconLocation");
  Icons icons{};
  icons.result = handler->Extract(location, index, icons.large.put(), icons.small.put(), sizes);
  return icons;
}

Picture::Picture(HBITMAP bitmap) {
  BITMAP shape;
  Require(GetObjectW(bitmap, sizeof shape, &shape), "reading a bitmap");
  width = shape.bmWidth;
  height = shape.bmHeight;
  pixels.resize(width * height);
  BITMAPINFO format{{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0}, {}};
  const Owner<HDC, DeleteDC> dc(CreateCompatibleDC(nullptr));
  Require(GetDIBits(dc.get(), bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS) == height,
          "reading pixels");
}

Picture::Picture(const UniqueIcon& icon) : Picture(ColourBitmapOf(icon).get()) {}

}  // namespace tallo::test
