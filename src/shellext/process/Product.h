// The product's names and version, as the desktop application and its installer know them.
#pragma once

#include <windows.h>

#include <array>
#include <string>

namespace tallo {

inline constexpr wchar_t kDisplayName[] = L"Corvane Tallo";
inline constexpr wchar_t kShortName[] = L"Tallo";
inline constexpr wchar_t kSettingsKey[] = LR"(Software\Corvane\Tallo)";

inline constexpr int kVersionMajor = 3;
inline constexpr int kVersionMinor = 0;
inline constexpr int kVersionBuild = 3;

std::wstring GetVersionString();

// The per-user and the per-machine registration have classes of their own, so that both can exist side by
// side. The indexes in between name no class of this library.
enum ClassIndex {
  kUserMenuClass = 0,
  kUserIconClass = 1,
  kMachineMenuClass = 5,
  kMachineIconClass = 6,
  kClassIndexCount = 7,
};

// A class identifier carries its index and the version.
constexpr CLSID ClassIdOf(ClassIndex index) {
  return {0x7C4E1B00u + index,
          0xD29A,
          kVersionMajor,
          {kVersionMinor, kVersionBuild, 0x4B, 0x81, 0xE6, 0xF0, 0xA2, 0xC7}};
}

// The same identifiers as the registry spells them.
struct ClassIdText {
  wchar_t text[39];
};
extern const std::array<ClassIdText, kClassIndexCount> classIds;

}  // namespace tallo
