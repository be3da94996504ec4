#include "support/ExtensionTest.h"

#include "util/path/TokenVector.h"

namespace tallo::test {

ExtensionTest::Load::Load(const std::wstring& path, const ExtensionTest& test)
    : extension(path),
      applicationData(SWAP_IMPORT(extension.Module(), SHGetSpecialFolderPathW,
                                  [&test](auto, HWND, wchar_t* out, int folder, BOOL) {
                                    lstrcpynW(out, test.temp.path.c_str(), MAX_PATH);
                                    return folder == CSIDL_APPDATA;
                                  })),
      host(SWAP_IMPORT(extension.Module(), GetModuleFileNameW,
                       [&test](auto real, HMODULE module, wchar_t* out, DWORD room) {
                         if (module) return real(module, out, room);
                         lstrcpynW(out, test.hostPath.c_str(), room);
                         return std::min<DWORD>(test.hostPath.size(), room);
                       })) {}

void ExtensionTest::Reload(const std::wstring& path) {
  Unload();
  Require(!GetModuleHandleW(path.c_str()), "unloading the DLL");
  load.emplace(path, *this);
}

std::wstring ExtensionTest::CopyLibraryTo(const std::wstring& name) const {
  return temp.Write(name, ReadBytes(BuiltLibraryPath()).value());
}

std::wstring ExtensionTest::LogText() const {
  const std::string bytes = ReadBytes(logPath).value_or("");
  std::wstring text(bytes.size() / sizeof(wchar_t), L'\0');
  bytes.copy(reinterpret_cast<char*>(text.data()), text.size() * sizeof(wchar_t));
  return text;
}

Lines ExtensionTest::LogMessages() const {
  Lines messages;
  for (const std::wstring& line : TokenVector(LogText(), L'\n')) {
    const size_t start = line.find(L") ") + 2;
    messages.push_back(line.substr(start, line.size() - start - 1));
  }
  return messages;
}

}  // namespace tallo::test
