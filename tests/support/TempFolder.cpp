#include "support/TempFolder.h"

#include <stdexcept>

#include "core/Owner.h"
#include "fs/util/FileHelpers.h"
#include "util/string/Encoding.h"
#include "util/string/strfmt.h"
#include "util/win/Files.h"

namespace tallo::test {
namespace {

std::wstring CreateUniqueFolder() {
  wchar_t temp[MAX_PATH];
  Require(GetTempPathW(MAX_PATH, temp), "finding the temporary folder");
  for (int attempt = 0;; ++attempt) {
    const std::wstring path = FormatWString(L"%stallo-%u-%d", temp, GetCurrentProcessId(), attempt);
    if (CreateDirectoryW(path.c_str(), nullptr)) return path;
    Require(GetLastError() == ERROR_ALREADY_EXISTS, "creating a temporary folder");
  }
}

}  // namespace

void Require(bool succeeded, const std::string& step) {
  if (!succeeded) {
    throw std::runtime_error(FormatString("%s failed (last error %u)", step.c_str(), GetLastError()));
  }
}

void WriteBytes(const std::wstring& path, std::string_view bytes) {
  const UniqueFile file(
      CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD written = 0;
  Require(file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr),
          "writing " + WideToUtf8(path.c_str()));
}

std::optional<std::string> ReadBytes(const std::wstring& path) {
  uint64_t size = 0;
  const MallocPtr<char> bytes = ReadWholeFile(path.c_str(), &size);
  if (!bytes) return std::nullopt;
  return std::string(bytes.get(), static_cast<size_t>(size));
}

TempFolder::TempFolder() : path(CreateUniqueFolder()) {}

TempFolder::~TempFolder() { DeleteFolderRecursive((LR"(\\?\)" + path).c_str()); }

std::wstring TempFolder::Write(std::wstring_view name, std::string_view bytes) const {
  if (const size_t parent = name.rfind(L'\\'); parent != name.npos) MakeFolder(name.substr(0, parent));
  WriteBytes(LR"(\\?\)" + *this / name, bytes);
  return *this / name;
}

std::wstring TempFolder::MakeFolder(std::wstring_view name) const {
  if (const size_t parent = name.rfind(L'\\'); parent != name.npos) MakeFolder(name.substr(0, parent));
  const std::wstring folder = LR"(\\?\)" + *this / name;
  Require(FolderExists(folder.c_str()) || CreateDirectoryW(folder.c_str(), nullptr), "creating a folder");
  return *this / name;
}

}  // namespace tallo::test
