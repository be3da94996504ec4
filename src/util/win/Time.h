#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace tallo {

// Whole seconds since 1970 UTC; 0 when they cannot be told.
uint32_t NowUnixSeconds();

FILETIME UnixSecondsToFileTime(int64_t seconds);

// "yyyy-MM-dd HH:mm:ss.mmm" in the user's calendar, as UTF-8.
std::string FormatTimestamp(const SYSTEMTIME* time);

}  // namespace tallo
