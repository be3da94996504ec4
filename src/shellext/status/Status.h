// What the desktop application keeps on disk about placeholders and synchronised folders; the formats are in
// docs/application.md. Whatever is missing, damaged or unreadable gives the neutral result. Nothing is
// cached.
#pragma once

#include <cstdint>
#include <string>

namespace tallo {

inline constexpr int32_t kNoProgress = -1;

struct ItemStatus {
  int32_t status = kNoProgress;  // Percent, in steps of 5. A negative stored value stays negative.
  bool isFolderPlaceholder = false;
};

struct FolderInfo {
  int32_t type = 0;
  bool selective = false;
  bool disableRemoveFromAllDevices = false;
  std::wstring owner;  // A Windows user name, or empty.
};

// Whether the name has the placeholders' extension, in any letter case.
bool IsPlaceholderName(const wchar_t* path);

ItemStatus ReadItemStatus(const std::wstring& path);
int32_t RoundToFivePercent(uint32_t value);

bool IsFolderRoot(const std::wstring& path);
// The outermost root that holds `path`. Empty when there is none, and for that root's own metadata.
std::wstring FindFolderRoot(const std::wstring& path);
// Leaves `info` alone when it returns false.
bool ReadFolderInfo(const std::wstring& root, FolderInfo& info);

}  // namespace tallo
