#pragma once

#include <array>
#include <cstddef>
#include <string>

namespace tallo {

enum StringId : size_t {
  kStringBytes = 0,
  kStringExabytes = 1,
  kStringGigabytes = 2,
  kStringKilobytes = 3,
  kStringMegabytes = 4,
  kStringPetabytes = 5,
  kStringTerabytes = 6,
  kStringCancelReceiving = 257,
  kStringRemoveFromAll = 258,
  kStringRemoveFromThis = 259,
  kStringShare = 260,
  kStringDownload = 261,
};

inline constexpr size_t kStringCount = 306;

// The localised texts by string id. Empty until the shell extension fills it, once, before any reader
// runs; unchanged afterwards, so it is read without a lock.
inline std::array<std::wstring, kStringCount> TranslatedStrings;

}  // namespace tallo
