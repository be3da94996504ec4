// GDI+ bitmaps, and their conversions to and from icons. The caller holds a GdiplusShare. Every function that
// makes something gives null when it cannot.
#pragma once

#include <cstdint>
#include <span>

#include "core/Owner.h"
#include "shellext/process/GdiplusShare.h"

namespace tallo {

inline constexpr uint32_t kAlphaBits = 0xFF000000;

inline int WidthOf(Gdiplus::Bitmap& bitmap) { return static_cast<int>(bitmap.GetWidth()); }
inline int HeightOf(Gdiplus::Bitmap& bitmap) { return static_cast<int>(bitmap.GetHeight()); }

// A transparent 32-bit ARGB bitmap.
BitmapPtr NewBitmap(int width, int height);

// Draws `source` over all of `target`, scaled to fit.
void DrawOver(Gdiplus::Bitmap& target, Gdiplus::Bitmap& source);

// 32-bit ARGB. An icon without an alpha channel gets its transparency from its mask; a monochrome one gives
// null.
BitmapPtr IconToBitmap(HICON icon);

// A bitmap in another format than 32-bit ARGB becomes an opaque white square.
UniqueIcon BitmapToIcon(Gdiplus::Bitmap* bitmap);

// All pixels of a bitmap as 32-bit ARGB, for the length of the scope. No rows when they cannot be locked.
class LockedPixels {
 public:
  LockedPixels(Gdiplus::Bitmap& bitmap, UINT access);
  ~LockedPixels();
  LockedPixels(const LockedPixels&) = delete;
  LockedPixels& operator=(const LockedPixels&) = delete;

  int Rows() const { return static_cast<int>(data.Height); }
  std::span<uint32_t> Row(int y) const;

 private:
  Gdiplus::Bitmap& bitmap;
  Gdiplus::BitmapData data{};
};

}  // namespace tallo
