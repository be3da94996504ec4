#include "util/win/Time.h"

#include "util/string/Encoding.h"
#include "util/string/strfmt.h"
#include "util/win/Native.h"

namespace tallo {

uint32_t NowUnixSeconds() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  FILETIME time;
  return SystemTimeToFileTime(&now, &time) ? FileTimeToUnixSeconds(time) : 0;
}

FILETIME UnixSecondsToFileTime(int64_t seconds) {
  constexpr uint64_t kSecondsFrom1601To1970 = 11'644'473'600;
  constexpr uint64_t kTicksPerSecond = 10'000'000;
  const uint64_t ticks = (static_cast<uint64_t>(seconds) + kSecondsFrom1601To1970) * kTicksPerSecond;
  return {static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

std::string FormatTimestamp(const SYSTEMTIME* time) {
  constexpr int kRoom = 48;
  wchar_t text[2 * kRoom] = {};
  const int dateSize =
      GetDateFormatEx(LOCALE_NAME_USER_DEFAULT, 0, time, L"yyyy'-'MM'-'dd", text, kRoom, nullptr);
  if (dateSize > 0) text[dateSize - 1] = L' ';
  GetTimeFormatEx(LOCALE_NAME_USER_DEFAULT, 0, time, L"HH':'mm':'ss'", text + dateSize, kRoom);
  return FormatString("%s.%.3d", WideToUtf8(text).c_str(), time->wMilliseconds);
}

}  // namespace tallo
