#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallo::test {

// Throws std::runtime_error with the thread's last error when a step of the set-up fails.
void Require(bool succeeded, const std::string& step);

void WriteBytes(const std::wstring& path, std::string_view bytes);
std::optional<std::string> ReadBytes(const std::wstring& path);

// A new folder that is deleted, with all in it, at the end of the scope.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;

  std::wstring operator/(std::wstring_view name) const { return path + L'\\' + std::wstring(name); }

  // These make the folders on the way and return the full path. A name may end in ":stream".
  std::wstring Write(std::wstring_view name, std::string_view bytes = {}) const;
  std::wstring MakeFolder(std::wstring_view name) const;

  std::optional<std::string> Read(std::wstring_view name) const { return ReadBytes(*this / name); }

  const std::wstring path;
};

}  // namespace tallo::test
