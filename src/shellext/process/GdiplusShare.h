#pragma once

#include <ole2.h>
// GDI+ needs the COM declarations first.
#include <gdiplus.h>

#include <memory>

namespace tallo {

// GDI+ runs while a share exists. A failed start-up is not reported: the drawing calls then fail.
class GdiplusShare {
 public:
  GdiplusShare() noexcept;
  ~GdiplusShare();
  GdiplusShare(const GdiplusShare&) = delete;
  GdiplusShare& operator=(const GdiplusShare&) = delete;
};

// Must be gone before the last share is.
using BitmapPtr = std::unique_ptr<Gdiplus::Bitmap>;

}  // namespace tallo
