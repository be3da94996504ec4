#pragma once

#include <map>
#include <string>

#include "core/Owner.h"

namespace tallo::test {

void SetRegistryValue(HKEY root, const std::wstring& key, const wchar_t* name, DWORD type, const void* data,
                      size_t size);
void SetRegistryText(HKEY root, const std::wstring& key, const wchar_t* name, const std::wstring& text,
                     DWORD type = REG_SZ);

// Every text value below a key, by "subkey" for a default value and by "subkey|name" for the others.
std::map<std::wstring, std::wstring> ReadRegistryTree(HKEY root, const std::wstring& key);

// Makes HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE empty scratch keys, for this process and this scope.
class RegistrySandbox {
 public:
  RegistrySandbox();
  ~RegistrySandbox();

 private:
  const std::wstring path;
};

}  // namespace tallo::test
