#pragma once

#include <memory>
#include <string>

#include "fs/util/FileHandle.h"

namespace tallo {

// The diagnostic log: one file for each user, shared by all host processes, off unless the registry switches
// it on. The static operations may be called on any thread and do nothing while no instance exists.
class ShellLogger {
 public:
  static void CreateInstance();
  static void DestroyInstance() noexcept;

  // Reads the switch, and opens or closes the log when it has changed. Returns whether the log is on.
  static bool Refresh() noexcept;
  // Writes one line. The format is that of strfmt.h, and is not run while the log is off.
  static void Print(const wchar_t* format, ...) noexcept;

 private:
  ShellLogger();

  // These need the log lock. They call one another, since opening and closing write lines of their own.
  bool Open() noexcept;
  void Close() noexcept;
  void Rotate();
  void WriteLine(const std::wstring& line);

  std::wstring folder;
  std::wstring path;
  std::wstring processTag;
  bool enabled = false;
  bool rotating = false;
  bool closing = false;
  // Null while the log is on, too, after its file was deleted; it then stays silent until switched off.
  std::shared_ptr<FileHandle> file;
};

}  // namespace tallo
