#include "shellext/icon/Drawing.h"

#include <algorithm>

#include "shellext/icon/Bitmaps.h"
#include "shellext/process/ShellLogger.h"

namespace tallo {
namespace {

constexpr Gdiplus::ARGB kDiscColour = 0x96FFFFFF;
constexpr Gdiplus::ARGB kRingColour = 0xFFB3B3B3;
constexpr Gdiplus::ARGB kArcColour = 0xFF00C3FF;

// As fractions of the picture's size.
constexpr float kDiscInset = 0.14f;
constexpr float kDiscDiameter = 0.7f;
constexpr float kRingInset = 0.21f;
constexpr float kRingDiameter = 0.56f;
constexpr float kRingPen = 0.0625f;

constexpr float kArcPenFactor = 1.5f;
// Clockwise from 3 o'clock: two degrees before 12 o'clock.
constexpr float kArcStartAngle = -92;

int FractionOf(UINT size, float fraction) { return static_cast<int>(static_cast<float>(size) * fraction); }

}  // namespace

void FadeBitmap(Gdiplus::Bitmap* bitmap, float amount) {
  if (!bitmap) return;
  amount = std::clamp(amount, 0.0f, 1.0f);
  uint8_t faded[256];
  for (int level = 0; level < 256; ++level) {
    faded[level] = static_cast<uint8_t>(static_cast<float>(level) * (1 - amount) + 255 * amount);
  }

  const LockedPixels pixels(*bitmap, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite);
  for (int y = 0; y < pixels.Rows(); ++y) {
    for (uint32_t& pixel : pixels.Row(y)) {
      pixel = (pixel & kAlphaBits) | faded[pixel >> 16 & 0xFF] << 16 | faded[pixel >> 8 & 0xFF] << 8 |
              faded[pixel & 0xFF];
    }
  }
}

void DrawStatusCircle(Gdiplus::Bitmap* bitmap, int status) {
  if (!bitmap || status < 0) return;
  const UINT width = bitmap->GetWidth();
  const UINT height = bitmap->GetHeight();
  ShellLogger::Print(L"Drawing circle with %d status", status);

  const auto box = [&](float inset, float diameter) {
    return Gdiplus::Rect(FractionOf(width, inset), FractionOf(width, inset), FractionOf(height, diameter),
                         FractionOf(height, diameter));
  };
  const Gdiplus::Rect ring = box(kRingInset, kRingDiameter);
  const auto penWidth = static_cast<float>(FractionOf(height, kRingPen));
  const Gdiplus::SolidBrush discBrush(kDiscColour);
  const Gdiplus::Pen ringPen(kRingColour, penWidth);
  const Gdiplus::Pen arcPen(kArcColour, penWidth * kArcPenFactor);

  Gdiplus::Graphics graphics(bitmap);
  graphics.FillEllipse(&discBrush, box(kDiscInset, kDiscDiameter));
  graphics.DrawEllipse(&ringPen, ring);
  graphics.DrawArc(&arcPen, ring, kArcStartAngle, static_cast<float>(status) / 100 * 360);
}

}  // namespace tallo
