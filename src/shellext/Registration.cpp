#include "shellext/Registration.h"

#include <shlobj.h>

#include <algorithm>
#include <string_view>
#include <vector>

#include "core/Owner.h"
#include "shellext/process/ProcessState.h"
#include "shellext/process/Product.h"
#include "shellext/process/ShellLogger.h"
#include "util/string/strfmt.h"
#include "util/win/Module.h"

namespace tallo {
namespace {

constexpr wchar_t kClassKey[] = LR"(Software\Classes\CLSID\%s)";
constexpr wchar_t kServerKey[] = LR"(Software\Classes\CLSID\%s\InprocServer32)";
constexpr wchar_t kClassSettingsKey[] = LR"(Software\Classes\CLSID\%s\Settings)";
constexpr wchar_t kMenuHandlerKey[] = LR"(Software\Classes\%s\shellex\ContextMenuHandlers\%s)";
constexpr wchar_t kIconHandlerKey[] = LR"(Software\Classes\%s\shellex\IconHandler)";

struct RegistrationNames {
  std::wstring handlerName;
  std::wstring allFilesMenuKey;
  std::wstring shortcutMenuKey;
  std::wstring folderMenuKey;
  std::wstring iconHandlerKey;
  std::wstring menuClassId;
  std::wstring iconClassId;
};

struct RegistryRow {
  HKEY root;
  std::wstring subkey;     // A format for `argument`, unless that is empty.
  std::wstring valueName;  // Empty for the key's default value.
  DWORD valueType;
  std::wstring argument;
  std::wstring valueData;
};

// The format engine answers a lack of memory with an empty text, which as part of a key's name would name
// another key.
std::wstring Required(std::wstring formatted) {
  if (formatted.empty()) throw std::bad_alloc();
  return formatted;
}

template <typename... Texts>
std::wstring KeyName(const wchar_t* format, const Texts&... texts) {
  return Required(FormatWString(format, std::data(texts)...));
}

RegistrationNames GetRegistrationNames() {
  const bool perMachine = registryRoot == HKEY_LOCAL_MACHINE;
  const std::wstring handlerName =
      std::wstring(kDisplayName) + (perMachine ? L" Service " : L" ") + Required(GetVersionString());
  return {
      .handlerName = handlerName,
      .allFilesMenuKey = KeyName(kMenuHandlerKey, L"*", handlerName),
      .shortcutMenuKey = KeyName(kMenuHandlerKey, L"lnkfile", handlerName),
      .folderMenuKey = KeyName(kMenuHandlerKey, L"Directory", handlerName),
      // The display name is also the ProgID of placeholders.
      .iconHandlerKey = KeyName(kIconHandlerKey, kDisplayName),
      .menuClassId = classIds[perMachine ? kMachineMenuClass : kUserMenuClass].text,
      .iconClassId = classIds[perMachine ? kMachineIconClass : kUserIconClass].text,
  };
}

// A library installed as "<name>_new.dll" registers "<name>.dll".
std::wstring GetPathToRegister() {
  constexpr std::wstring_view kPendingSuffix = L"_new.dll";
  std::wstring path = GetModulePath(moduleHandle);
  if (path.size() > kPendingSuffix.size() && path.ends_with(kPendingSuffix)) {
    path.replace(path.size() - kPendingSuffix.size(), kPendingSuffix.size(), L".dll");
  }
  return path;
}

// Empty when the library's path cannot be told.
std::vector<RegistryRow> GetRegistrationRows() {
  ShellLogger::Print(L"RegisterServer");
  std::vector<RegistryRow> rows;
  const std::wstring path = GetPathToRegister();
  if (path.empty()) return rows;

  const RegistrationNames names = GetRegistrationNames();
  const HKEY root = registryRoot;
  const auto addClass = [&](const std::wstring& classId, std::initializer_list<std::wstring> handlerKeys) {
    rows.push_back({root, kClassKey, L"", REG_SZ, classId, names.handlerName});
    rows.push_back({root, kServerKey, L"", REG_SZ, classId, path});
    rows.push_back({root, kServerKey, L"ThreadingModel", REG_SZ, classId, L"Apartment"});
    for (const std::wstring& key : handlerKeys) rows.push_back({root, key, L"", REG_SZ, L"", classId});
  };
  addClass(names.menuClassId, {names.allFilesMenuKey, names.shortcutMenuKey, names.folderMenuKey});
  addClass(names.iconClassId, {names.iconHandlerKey});
  return rows;
}

bool WriteRow(const RegistryRow& row) {
  const std::wstring subkey = row.argument.empty() ? row.subkey : KeyName(row.subkey.c_str(), row.argument);
  UniqueKey key;
  if (RegCreateKeyExW(row.root, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr,
                      key.put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const auto* const data = reinterpret_cast<const BYTE*>(row.valueData.c_str());
  const auto size = static_cast<DWORD>((row.valueData.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key.get(), row.valueName.c_str(), 0, row.valueType, data, size) == ERROR_SUCCESS;
}

void NotifyShell() { SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr); }

}  // namespace

bool RegisterExtension() {
  const std::vector<RegistryRow> rows = GetRegistrationRows();
  if (rows.empty()) return false;
  UnregisterExtension();
  if (!std::ranges::all_of(rows, WriteRow)) return false;
  NotifyShell();
  return true;
}

bool UnregisterExtension() {
  const RegistrationNames names = GetRegistrationNames();
  // A key with subkeys is not deleted, so those come first.
  const std::wstring keys[] = {
      names.allFilesMenuKey,
      names.shortcutMenuKey,
      names.folderMenuKey,
      KeyName(kServerKey, names.menuClassId),
      KeyName(kClassSettingsKey, names.menuClassId),
      KeyName(kClassKey, names.menuClassId),
      names.iconHandlerKey,
      KeyName(kServerKey, names.iconClassId),
      KeyName(kClassKey, names.iconClassId),
  };
  for (const std::wstring& key : keys) RegDeleteKeyW(registryRoot, key.c_str());
  NotifyShell();
  return true;
}

}  // namespace tallo
