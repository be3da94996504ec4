#include "DemoSheet.h"

#include "shellext/process/GdiplusShare.h"
#include "support/TempFolder.h"

namespace tallo::test {
namespace {

using Gdiplus::Color;

constexpr int kMargin = 16;
constexpr int kIconSize = 128;
constexpr int kIconRowHeight = 190;
constexpr int kMenuRowHeight = 40;
constexpr Gdiplus::ARGB kLight = 0xFFF2F2F2;
constexpr Gdiplus::ARGB kDark = 0xFF2B2B2B;

// The encoder that ships with GDI+.
constexpr CLSID kPngEncoder = {0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

void Draw(Gdiplus::Graphics& sheet, Picture picture, Gdiplus::PixelFormat format, int x, int y, int size) {
  Gdiplus::Bitmap bitmap(picture.width, picture.height, picture.width * 4, format,
                         reinterpret_cast<BYTE*>(picture.pixels.data()));
  sheet.DrawImage(&bitmap, x, y, size, size);
}

void Write(Gdiplus::Graphics& sheet, const std::wstring& text, Color colour, int x, int y) {
  const Gdiplus::Font font(L"DejaVu Sans", 12, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
  const Gdiplus::SolidBrush brush(colour);
  sheet.DrawString(text.c_str(), -1, &font, Gdiplus::PointF(x, y), &brush);
}

}  // namespace

void SaveDemoSheet(const std::wstring& path, const std::vector<IconSample>& icons,
                   const std::vector<MenuImageSample>& images) {
  const GdiplusShare gdiplus;
  const int width = kMargin + static_cast<int>(icons.size()) * (kIconSize + kMargin);
  Gdiplus::Bitmap bitmap(width, kIconRowHeight + 2 * kMenuRowHeight, PixelFormat32bppARGB);
  Gdiplus::Graphics sheet(&bitmap);
  sheet.Clear(Color::White);
  sheet.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAlias);

  int x = kMargin;
  for (const IconSample& icon : icons) {
    const int captionTop = kMargin + kIconSize + 10;
    Draw(sheet, icon.large, PixelFormat32bppARGB, x, kMargin, kIconSize);
    Draw(sheet, icon.small, PixelFormat32bppARGB, x + 8, captionTop, icon.small.width);
    Write(sheet, icon.caption, kDark, x + 28, captionTop);
    x += kIconSize + kMargin;
  }

  int top = kIconRowHeight;
  for (const auto& [background, ink] : {std::pair{kLight, kDark}, {kDark, kLight}}) {
    const Gdiplus::SolidBrush brush(background);
    sheet.FillRectangle(&brush, 0, top, width, kMenuRowHeight);
    x = kMargin + 8;
    for (const auto& [caption, image] : images) {
      Draw(sheet, image, PixelFormat32bppPARGB, x, top + (kMenuRowHeight - image.height) / 2, image.width);
      Write(sheet, caption, ink, x + 20, top + 13);
      x += (width - 2 * kMargin) / static_cast<int>(images.size());
    }
    top += kMenuRowHeight;
  }
  Require(bitmap.Save(path.c_str(), &kPngEncoder, nullptr) == Gdiplus::Ok, "saving the picture");
}

}  // namespace tallo::test
