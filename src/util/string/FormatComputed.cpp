// The conversions that compute their text: fixed-point numbers, sizes and network addresses.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cmath>
#include <cstring>

#include "util/string/FormatSink.h"
#include "util/string/TranslatedStrings.h"

namespace tallo {
namespace {

constexpr char kErrorText[] = "<ERROR>";

constexpr int kDefaultDecimals = 6;
// 10^19 is the largest power of ten in 64 bits. Further decimals are printed as zeros.
constexpr int kMostComputedDecimals = 19;

struct BitUnit {
  double below;
  double size;
  const wchar_t* name;
  int decimals;
};

constexpr BitUnit kBitUnits[] = {
    {0x1p20, 0x1p10, L"Kb", 0},      {10 * 0x1p20, 0x1p20, L"Mb", 1}, {0x1p30, 0x1p20, L"Mb", 0},
    {10 * 0x1p30, 0x1p30, L"Gb", 2}, {HUGE_VAL, 0x1p30, L"Gb", 1},
};

struct ByteUnit {
  uint64_t below;
  int shift;
  StringId name;
};

constexpr ByteUnit kByteUnits[] = {
    {1ull << 20, 10, kStringKilobytes},
    {1ull << 30, 20, kStringMegabytes},
    {1ull << 40, 30, kStringGigabytes},
    {1ull << 50, 40, kStringTerabytes},
    {(1ull << 62) / 100 + 1, 50, kStringPetabytes},  // Exabytes begin where bytes x 100 reaches 2^62.
    {UINT64_MAX, 60, kStringExabytes},
};

template <typename Units, typename Amount>
const auto& UnitFor(const Units& units, Amount amount) {
  return *std::ranges::find_if(units, [&](const auto& unit) { return amount < unit.below; });
}

// (bytes x 100) >> shift, one decimal at a time so that nothing overflows.
int Hundredths(uint64_t bytes, int shift) {
  const uint64_t mask = (1ull << shift) - 1;
  uint64_t result = bytes >> shift;
  for (int decimal = 0; decimal < 2; ++decimal) {
    bytes = (bytes & mask) * 10;
    result = result * 10 + (bytes >> shift);
  }
  return static_cast<int>(result);
}

bool IsIPv4(const SocketAddress& address) {
  constexpr uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  return address.family == AF_INET || std::memcmp(address.address, kMappedPrefix, sizeof kMappedPrefix) == 0;
}

}  // namespace

void FormatSink::PutFixed(double value, int width, int precision, int flags) {
  const int64_t start = written;
  if (!(value >= -0x1p63 && value < 0x1p63)) {  // Also true for NaN.
    Emit(kErrorText);
    FillField(start, width);
    return;
  }

  const int decimals = precision < 0 ? kDefaultDecimals : precision;
  const int computed = std::min(decimals, kMostComputedDecimals);
  const double magnitude = std::fabs(value);
  auto whole = static_cast<uint64_t>(magnitude);
  uint64_t fraction = 0;
  if (computed > 0) {  // Without decimals the value is truncated, not rounded.
    uint64_t scale = 1;
    for (int i = 0; i < computed; ++i) scale *= 10;
    fraction =
        static_cast<uint64_t>((magnitude - static_cast<double>(whole)) * static_cast<double>(scale) + 0.5);
    whole += fraction / scale;
    fraction %= scale;
  }

  if (value < 0) Emit("-");
  PutNumber(whole, 10, kUnset, kUnset, value < 0 ? 0 : kFlagSigned | (flags & (kFlagPlus | kFlagSpace)));
  if (decimals > 0 || !(flags & kFlagNoBarePoint)) Emit(".");
  if (computed > 0) PutNumber(fraction, 10, kUnset, computed, 0);
  Fill('0', decimals - computed);
  FillField(start, width);
}

void FormatSink::PutBits(int64_t bytes, int width, int precision, int flags) {
  const int64_t start = written;
  const double bits = static_cast<double>(bytes) * 8;
  const BitUnit& unit = UnitFor(kBitUnits, bits);
  PutFixed(bits / unit.size, kUnset, precision < 0 ? unit.decimals : precision, flags | kFlagNoBarePoint);
  Emit(" ");
  Emit(unit.name);
  FillField(start, width);
}

void FormatSink::PutByteSize(int64_t bytes, int width, int flags) {
  const int64_t start = written;
  const uint64_t magnitude = bytes < 0 ? 0 - static_cast<uint64_t>(bytes) : static_cast<uint64_t>(bytes);
  const ByteUnit& unit = UnitFor(kByteUnits, magnitude);
  const int hundredths = Hundredths(magnitude, unit.shift);

  // '#' asks for three significant digits here.
  int decimals = 1;
  if ((flags & kFlagAlternate) && hundredths != 0) {
    decimals = hundredths >= 10'000 ? 0 : hundredths >= 1'000 ? 1 : 2;
  }
  constexpr int kDivisors[] = {100, 10, 1};
  const int64_t shown = hundredths / kDivisors[decimals];

  flags = (flags & ~(kFlagAlternate | kFlagFixedPoint)) | kFlagSigned | (decimals > 0 ? kFlagFixedPoint : 0);
  PutNumber(static_cast<uint64_t>(bytes < 0 ? -shown : shown), 10, kUnset, decimals, flags);
  Emit(" ");
  Emit(TranslatedStrings[unit.name]);
  FillField(start, width);
}

void FormatSink::PutIPv4(uint32_t address, int width, int precision, int flags) {
  const int64_t start = written;
  int octetWidth = kUnset;
  if ((flags & kFlagZero) && (flags & kFlagLeft) && width != 0) {
    octetWidth = 3;
  } else if (flags & kFlagZero) {
    // With '0' alone the width belongs to each octet, not to the whole.
    octetWidth = width;
    width = kUnset;
  }
  for (int shift = 24; shift >= 0; shift -= 8) {
    PutNumber((address >> shift) & 0xFF, 10, octetWidth, precision, flags);
    if (shift != 0) Emit(".");
  }
  FillField(start, width);
}

void FormatSink::PutIPv6(const uint8_t address[16], int width, int precision, int flags) {
  in6_addr binary;
  std::memcpy(&binary, address, sizeof binary);
  char buffer[40];
  const char* const text = inet_ntop(AF_INET6, &binary, buffer, sizeof buffer) ? buffer : kErrorText;
  const int length = static_cast<int>(std::strlen(text));
  PutString(text, precision < 0 ? length : std::min(length, precision), width, flags);
}

void FormatSink::PutSocketAddress(const SocketAddress* address, int width, int precision, int flags) {
  const int64_t start = written;
  const bool withPort = flags & kFlagWithPort;
  if (IsIPv4(*address)) {
    uint32_t networkOrder;
    std::memcpy(&networkOrder, address->address + 12, sizeof networkOrder);
    PutIPv4(ntohl(networkOrder), kUnset, precision, flags);
  } else {
    if (withPort) Emit("[");
    PutIPv6(address->address, kUnset, precision, flags);
    if (withPort) Emit("]");
  }
  if (withPort) {
    Emit(":");
    PutNumber(address->port, 10, kUnset, precision, flags);
  }
  FillField(start, width);
}

}  // namespace tallo
