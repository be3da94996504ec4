#include "shellext/icon/Bitmaps.h"

#include <algorithm>
#include <vector>

namespace tallo {
namespace {

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

using UniqueMemoryDc = Owner<HDC, DeleteDC>;

// A copy of the pixels at 32 bits each, top row first; empty on failure.
std::vector<uint32_t> ReadPixels(HBITMAP bitmap, int width, int height) {
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof format.bmiHeader;
  format.bmiHeader.biWidth = width;
  format.bmiHeader.biHeight = -height;
  format.bmiHeader.biPlanes = 1;
  format.bmiHeader.biBitCount = 32;

  std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
  const UniqueMemoryDc dc(CreateCompatibleDC(nullptr));
  if (GetDIBits(dc.get(), bitmap, 0, height, pixels.data(), &format, DIB_RGB_COLORS) != height) {
    pixels.clear();
  }
  return pixels;
}

// A DIB section with alpha, stored bottom row first.
UniqueBitmap CreateColourBitmap(int width, int height, uint32_t*& bits) {
  BITMAPV5HEADER header{};
  header.bV5Size = sizeof header;
  header.bV5Width = width;
  header.bV5Height = height;
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = kAlphaBits;

  void* section = nullptr;
  UniqueBitmap bitmap(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS,
                                       &section, nullptr, 0));
  bits = static_cast<uint32_t*>(section);
  return bitmap;
}

// Without initial bits, the contents of a new bitmap are undefined.
UniqueBitmap CreateClearMask(int width, int height) {
  const std::vector<WORD> zeros(static_cast<size_t>((width + 15) / 16) * height);
  return UniqueBitmap(CreateBitmap(width, height, 1, 1, zeros.data()));
}

}  // namespace

LockedPixels::LockedPixels(Gdiplus::Bitmap& bitmap, UINT access) : bitmap(bitmap) {
  const Gdiplus::Rect all(0, 0, WidthOf(bitmap), HeightOf(bitmap));
  if (bitmap.LockBits(&all, access, PixelFormat32bppARGB, &data) != Gdiplus::Ok) data = {};
}

LockedPixels::~LockedPixels() {
  if (data.Scan0) bitmap.UnlockBits(&data);
}

std::span<uint32_t> LockedPixels::Row(int y) const {
  // The stride is negative when the rows are stored bottom-up.
  return {reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) + ptrdiff_t{y} * data.Stride),
          data.Width};
}

BitmapPtr NewBitmap(int width, int height) {
  BitmapPtr bitmap(new Gdiplus::Bitmap(width, height, PixelFormat32bppARGB));
  if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok) bitmap.reset();
  return bitmap;
}

void DrawOver(Gdiplus::Bitmap& target, Gdiplus::Bitmap& source) {
  Gdiplus::Graphics(&target).DrawImage(&source, 0, 0, WidthOf(target), HeightOf(target));
}

BitmapPtr IconToBitmap(HICON icon) {
  ICONINFO parts;
  if (!icon || !GetIconInfo(icon, &parts)) return nullptr;
  const UniqueBitmap colour(parts.hbmColor);
  const UniqueBitmap mask(parts.hbmMask);
  BITMAP shape;
  if (!colour || !GetObjectW(colour.get(), sizeof shape, &shape)) return nullptr;
  const int width = shape.bmWidth;
  const int height = shape.bmHeight;

  std::vector<uint32_t> pixels = ReadPixels(colour.get(), width, height);
  if (pixels.empty()) return nullptr;
  if (std::ranges::none_of(pixels, [](uint32_t pixel) { return pixel & kAlphaBits; })) {
    const std::vector<uint32_t> hidden = ReadPixels(mask.get(), width, height);
    if (hidden.empty()) return nullptr;
    std::ranges::transform(pixels, hidden, pixels.begin(), [](uint32_t pixel, uint32_t masked) {
      return masked & ~kAlphaBits ? 0 : pixel | kAlphaBits;
    });
  }

  BitmapPtr bitmap = NewBitmap(width, height);
  if (!bitmap) return nullptr;
  const LockedPixels target(*bitmap, Gdiplus::ImageLockModeWrite);
  if (target.Rows() != height) return nullptr;
  for (int y = 0; y < height; ++y) std::copy_n(pixels.begin() + y * width, width, target.Row(y).begin());
  return bitmap;
}

UniqueIcon BitmapToIcon(Gdiplus::Bitmap* bitmap) {
  if (!bitmap) return {};
  const int width = WidthOf(*bitmap);
  const int height = HeightOf(*bitmap);
  uint32_t* bits = nullptr;
  const UniqueBitmap colour = CreateColourBitmap(width, height, bits);
  const UniqueBitmap mask = CreateClearMask(width, height);
  if (!colour || !mask) return {};

  if (bitmap->GetPixelFormat() == PixelFormat32bppARGB) {
    const LockedPixels source(*bitmap, Gdiplus::ImageLockModeRead);
    if (source.Rows() != height) return {};
    for (int y = height - 1; y >= 0; --y) bits = std::ranges::copy(source.Row(y), bits).out;
  } else {
    std::fill_n(bits, width * height, kOpaqueWhite);
  }

  ICONINFO parts{
      .fIcon = TRUE, .xHotspot = 0, .yHotspot = 0, .hbmMask = mask.get(), .hbmColor = colour.get()};
  return UniqueIcon(CreateIconIndirect(&parts));
}

}  // namespace tallo
