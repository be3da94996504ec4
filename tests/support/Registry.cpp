#include "support/Registry.h"

#include <iterator>

#include "support/TempFolder.h"
#include "util/path/PathVector.h"
#include "util/win/Registry.h"

namespace tallo::test {
namespace {

UniqueKey CreateKey(HKEY root, const std::wstring& name) {
  UniqueKey key;
  Require(RegCreateKeyW(root, name.c_str(), key.put()) == ERROR_SUCCESS, "creating a registry key");
  return key;
}

void CollectValues(HKEY key, const std::wstring& path, std::map<std::wstring, std::wstring>& values) {
  wchar_t name[256];
  for (DWORD index = 0;; ++index) {
    wchar_t text[1024] = {};
    DWORD nameSize = std::size(name), textSize = sizeof text, type;
    if (RegEnumValueW(key, index, name, &nameSize, nullptr, &type, reinterpret_cast<BYTE*>(text),
                      &textSize)) {
      break;
    }
    if (type == REG_SZ) values[nameSize ? path + L'|' + name : path] = text;
  }
  for (DWORD index = 0; RegEnumKeyW(key, index, name, std::size(name)) == ERROR_SUCCESS; ++index) {
    CollectValues(OpenKey(key, name, KEY_READ).get(), CombinePath(path, name), values);
  }
}

}  // namespace

void SetRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* data,
                      size_t size) {
  const LSTATUS status =
      RegSetValueExW(CreateKey(root, key).get(), name, 0, type, static_cast<const BYTE*>(data), size);
  Require(status == ERROR_SUCCESS, "writing a registry value");
}

void SetRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text,
                     DWORD type) {
  SetRegistryValue(root, key, name, type, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
}

std::map<std::wstring, std::wstring> ReadRegistryTree(HKEY root, const std::wstring& key) {
  std::map<std::wstring, std::wstring> values;
  if (const UniqueKey top = OpenKey(root, key.c_str(), KEY_READ)) CollectValues(top.get(), L"", values);
  return values;
}

RegistrySandbox::RegistrySandbox() : path(LR"(Software\TalloTest)" + std::to_wstring(GetCurrentProcessId())) {
  RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  const UniqueKey user = CreateKey(HKEY_CURRENT_USER, path + LR"(\User)");
  const UniqueKey machine = CreateKey(HKEY_CURRENT_USER, path + LR"(\Machine)");
  Require(!RegOverridePredefKey(HKEY_CURRENT_USER, user.get()) &&
              !RegOverridePredefKey(HKEY_LOCAL_MACHINE, machine.get()),
          "redirecting the registry");
}

RegistrySandbox::~RegistrySandbox() {
  RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
  RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
  RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
}

}  // namespace tallo::test
