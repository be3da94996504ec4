/*
 * Tests the pictures pixel by pixel: placeholders with a chosen progress are written to a
 * temporary folder, a handler extracts their icons, and Picture turns these into pixels to
 * compare. Swapped imports replace the system's icon with known colours, record the look-ups and
 * let single steps fail. The pictures are cached, and the destruction of a handler empties that
 * cache, so the failure test drops one first to force a fresh picture.
 */
#include <cmath>
#include <numbers>

#include "shellext/process/GdiplusShare.h"
#include "support/ExtensionTest.h"
#include "support/ResourceCounts.h"

namespace tallo::test {
namespace {

constexpr uint32_t kBlue = 0xFF00C3FF;
constexpr uint32_t kGrey = 0xFFB3B3B3;

// The ring of a large icon at each half hour, clockwise from half past twelve: '#' blue, '.' grey, ' ' no
// ring.
std::string RingOf(const UniqueIcon& icon) {
  const Picture picture(icon);
  std::string ring;
  for (int hour = 0; hour < 12; ++hour) {
    // Half hours keep the samples away from the quarter and half marks. Hour 0 lies at 15 degrees:
    // x = 124.5 + 18.5 and y = 124.5 - 69.1 give pixel (143, 55). The cosine is subtracted because
    // y grows downwards.
    const double angle = (hour + 0.5) * std::numbers::pi / 6;
    const uint32_t pixel =
        picture.At(std::lround(124.5 + 71.5 * std::sin(angle)), std::lround(124.5 - 71.5 * std::cos(angle)));
    ring += pixel == kBlue ? '#' : pixel == kGrey ? '.' : ' ';
  }
  return ring;
}

// A 16 x 16 icon of four quarters, in reading order. Its mask hides the last one.
HICON MakeIcon(std::array<uint32_t, 4> quarters) {
  std::vector<uint32_t> pixels(256);
  // i / 128 picks the upper or lower half and i % 16 / 8 the left or right: i = 136, row 8 and
  // column 8, gives 1 * 2 + 1 = 3.
  for (int i = 0; i < 256; ++i) pixels[i] = quarters[i / 128 * 2 + i % 16 / 8];
  WORD hidden[16] = {};
  // One WORD for each row. Its low byte comes first in memory, so 0xFF00 hides the right eight
  // pixels, here of the lower eight rows.
  std::fill_n(hidden + 8, 8, 0xFF00);
  const UniqueBitmap colour(CreateBitmap(16, 16, 1, 32, pixels.data()));
  const UniqueBitmap mask(CreateBitmap(16, 16, 1, 1, hidden));
  ICONINFO parts{TRUE, 0, 0, mask.get(), colour.get()};
  return CreateIconIndirect(&parts);
}

class Icon : public ExtensionTest {
 protected:
  Icons Extract(const std::wstring& path, UINT sizes = kDifferentSizes) {
    return ExtractIcons(Dll().NewIconHandler(), path, sizes);
  }

  ImportSwap UseSmallSystemIcon(std::array<uint32_t, 4> quarters) {
    // Makes a new icon for each call, because the caller of SHGetFileInfoW owns and destroys
    // hIcon. The returned swap has to be kept in a variable, as it ends when that is destroyed.
    return SWAP_IMPORT(Module(), SHGetFileInfoW, [=](auto, LPCWSTR, DWORD, SHFILEINFOW* info, auto...) {
      info->hIcon = MakeIcon(quarters);
      return 1;
    });
  }

  const std::wstring selective = MakeSynchronisedFolder(temp, L"selective");
  const std::wstring idle = MakePlaceholder(temp, LR"(selective\idle.txt.cvtl)");
};

TEST_F(Icon, TheRingShowsTheProgress) {
  MakeSynchronisedFolder(temp, L"whole", "d4:modei0ee");
  // A sample stands for a twelfth, 8.3 percent, and turns blue when the progress passes its
  // middle: 29 percent is 3.48 twelfths, past 2.5 but short of 3.5, hence three. 4 percent is 0.48
  // and shows no blue.
  const struct {
    const wchar_t* name;
    int progress;
    const char* ring;
  } cases[] = {
      {LR"(selective\a.txt.cvtl)", -1, "            "},
      {LR"(whole\a.txt.cvtl)", -1, "............"},
      {L"outside.txt.cvtl", -1, "............"},
      {LR"(selective\a.txt.cvtl)", 4, "............"},
      {LR"(selective\a.txt.CVTL)", 29, "###........."},
      {LR"(selective\no extension.cvtl)", 50, "######......"},
      {L"outside.txt.cvtl", 100, "############"},
      {L"outside.txt.cvtl", -5, "            "},
  };
  const auto handler = Dll().NewIconHandler();
  for (const auto& c : cases) {
    const Icons icons = ExtractIcons(handler, MakePlaceholder(temp, c.name, c.progress));
    ASSERT_EQ(icons.result, S_OK);
    EXPECT_EQ(RingOf(icons.large), c.ring) << testing::PrintToString(c.name) << " at " << c.progress;
  }
}

TEST_F(Icon, TheRingHasItsWidthsAndItsDisc) {
  const Picture picture(Extract(MakePlaceholder(temp, L"a.cvtl", 50)).large);
  // Near the centre, the row crosses the ring once on each side. At 50 the right side is blue and
  // the left grey, so the counts are the two widths.
  const auto middleRow = picture.pixels.begin() + 124 * 256;
  EXPECT_NEAR(std::count(middleRow, middleRow + 256, kGrey), 16, 1);
  EXPECT_NEAR(std::count(middleRow, middleRow + 256, kBlue), 24, 1);

  // Only the upper left quarter is opaque, so the pixels checked below show the disc without the
  // system's icon.
  const ImportSwap blank = UseSmallSystemIcon({0xFF000000, 0, 0, 0});
  const Picture small(Extract(temp / L"a.cvtl", 0).small);
  EXPECT_EQ(small.At(8, 8), 0x96FFFFFF);
  EXPECT_EQ(small.At(15, 15) >> 24, 0u);
}

TEST_F(Icon, FadesTheColoursAndKeepsTheTransparency) {
  // Each colour channel c becomes 191 + c / 4, rounded: 0x00 gives 0xBF, 0x40 gives 0xCF, 0x80
  // gives 0xDF and 0xFF stays. Alpha is kept; where it is zero throughout, as in the second case,
  // the mask decides which quarters are opaque.
  const struct {
    const char* name;
    std::array<uint32_t, 4> system;
    std::array<uint32_t, 4> faded;
  } cases[] = {
      {"alpha", {0xFF000000, 0xFFFF8040, 0x80FFFFFF, 0}, {0xFFBFBFBF, 0xFFFFDFCF, 0x80FFFFFF, 0x00BFBFBF}},
      {"mask alone", {0, 0x00FF8040, 0x00FFFFFF, 0}, {0xFFBFBFBF, 0xFFFFDFCF, 0xFFFFFFFF, 0x00BFBFBF}},
  };
  for (const auto& c : cases) {
    const ImportSwap system = UseSmallSystemIcon(c.system);
    const Picture picture(Extract(idle, 0).small);
    EXPECT_EQ((std::array{picture.At(0, 0), picture.At(15, 0), picture.At(0, 15), picture.At(15, 15)}),
              c.faded)
        << c.name;
  }
}

TEST_F(Icon, TheMaskIsCleared) {
  const auto dirty =
      SWAP_IMPORT(Module(), CreateBitmap,
                  [](auto real, int width, int height, UINT planes, UINT depth, const void* bits) {
                    // Without bits CreateBitmap leaves the contents undefined; the garbage makes
                    // code that relies on zeros fail.
                    const std::vector<uint8_t> garbage(width * height, 0xA5);
                    return real(width, height, planes, depth, bits ? bits : garbage.data());
                  });
  ICONINFO parts;
  ASSERT_TRUE(GetIconInfo(Extract(idle).small.get(), &parts));
  const UniqueBitmap colour(parts.hbmColor), mask(parts.hbmMask);
  EXPECT_EQ(Picture(mask.get()).pixels, std::vector<uint32_t>(16 * 16, 0));
}

TEST_F(Icon, SizesChooseTheVariantsAndEitherMayBeLeftOut) {
  const Icons different = Extract(idle);
  EXPECT_EQ(Picture(different.large).width, 256);
  EXPECT_EQ(Picture(different.small).width, 16);
  // Equal sizes give the small variant twice, but as two handles, since the caller destroys each.
  const Icons equal = Extract(idle, MAKELONG(48, 48));
  EXPECT_NE(equal.large.get(), equal.small.get());
  EXPECT_EQ(Picture(equal.large), Picture(different.small));
  EXPECT_EQ(Picture(equal.small), Picture(different.small));

  const auto handler = Dll().NewIconHandler();
  LoadName(handler, idle);
  UniqueIcon only;
  EXPECT_EQ(handler->Extract(nullptr, 0, only.put(), nullptr, kDifferentSizes), S_OK);
  EXPECT_EQ(Picture(only), Picture(different.large));
  EXPECT_EQ(handler->Extract(nullptr, 0, nullptr, only.put(), 0), S_OK);
  EXPECT_EQ(Picture(only), Picture(different.small));
}

TEST_F(Icon, DeclinesOtherNamesAndForbidsCaching) {
  const auto handler = Dll().NewIconHandler();
  EXPECT_EQ(handler->Extract(idle.c_str(), 0, nullptr, nullptr, 0), E_NOTIMPL) << "no name was loaded";
  for (const std::wstring& name :
       {temp / L"a.cvtl.txt", temp / L"cvtl", std::wstring(255, L'x') + L".cvtl"}) {
    EXPECT_EQ(ExtractIcons(handler, name).result, E_NOTIMPL);
  }
  UINT flags = 0;
  EXPECT_EQ(handler->GetIconLocation(0, nullptr, 0, nullptr, &flags), S_OK);
  EXPECT_EQ(flags, 0x18u);
}

TEST_F(Icon, PicturesAreCachedUntilAnyHandlerGoes) {
  Lines lookups;
  const auto record =
      SWAP_IMPORT(Module(), SHGetFileInfoW, [&](auto real, LPCWSTR path, DWORD attributes, auto... rest) {
        lookups.push_back(path + temp.path.size() + 1 +
                          std::wstring(attributes == FILE_ATTRIBUTE_DIRECTORY ? L" folder" : L""));
        return real(path, attributes, rest...);
      });
  SwitchLog(true);
  const auto handler = Dll().NewIconHandler();
  const auto show = [&](const std::wstring& path) { return Picture(ExtractIcons(handler, path, 0).small); };

  // The look-up goes by the kind of file and the circle by the progress: b.txt needs only a new
  // circle, the folder c.txt only a new look-up.
  const Picture first = show(MakePlaceholder(temp, L"a.txt.cvtl", 35));
  EXPECT_NE(show(MakePlaceholder(temp, L"b.txt.cvtl", 70)), first);
  EXPECT_NE(show(MakePlaceholder(temp, L"c.txt.cvtl", 35, true)), first);
  // The temporary handler empties the cache when it goes, although `handler` lives on, so a.txt is
  // looked up and drawn again.
  Dll().NewIconHandler();
  EXPECT_EQ(show(temp / L"a.txt.cvtl"), first);

  EXPECT_EQ(lookups, (Lines{L"a.txt", L"c.txt.hmt2fldr folder", L"a.txt"}));
  EXPECT_EQ(LogMessages(), (Lines{L"=== start ===", L"Drawing circle with 35 status",
                                  L"Drawing circle with 70 status", L"Drawing circle with 35 status"}));
}

TEST_F(Icon, ReadsNoFolderInformationOutsideASynchronisedFolder) {
  const std::wstring path = MakePlaceholder(temp, L"outside.cvtl");
  const auto check = SWAP_IMPORT(Module(), CreateFileW, [&](auto real, LPCWSTR name, auto... rest) {
    EXPECT_EQ(name, StatusStreamOf(path));
    return real(name, rest...);
  });
  EXPECT_EQ(Extract(path).result, S_OK);
}

TEST_F(Icon, Windows7TakesTheLargeFolderIconFromItsModule) {
  const std::wstring folder = MakePlaceholder(temp, LR"(selective\photos.cvtl)", -1, true);
  // Pretends to be version 6.1, Windows 7, and then 6.2. Asked for a minor version of at least 2,
  // the swap says no in the first pass and yes in the second.
  for (const DWORD minor : {1, 2}) {
    const auto version =
        SWAP_IMPORT(Module(), VerifyVersionInfoW,
                    [&](auto, OSVERSIONINFOEXW* wanted, auto...) { return wanted->dwMinorVersion <= minor; });
    int loads = 0;
    const auto count = SWAP_IMPORT(Module(), LoadImageW, [&](auto real, auto... arguments) {
      ++loads;
      return real(arguments...);
    });
    const Icons icons = Extract(folder);
    ASSERT_EQ(icons.result, S_OK);
    EXPECT_EQ(Picture(icons.large).width, 256);
    EXPECT_EQ(loads, minor == 1 ? 1 : 0);
  }
}

TEST_F(Icon, AnIconThatCannotBeMadeIsAFailureThatLeavesNothing) {
  const auto handler = Dll().NewIconHandler();
  // The unnamed parameter keeps the swap in force during the call; it ends with the calling
  // statement.
  const auto expectFailure = [&](const ImportSwap&, UINT sizes) {
    Dll().NewIconHandler();  // Empties the cache.
    const size_t before = CountGdiObjects();
    auto large = reinterpret_cast<HICON>(1), small = large;
    EXPECT_EQ(handler->Extract(nullptr, 0, &large, &small, sizes), E_FAIL);
    EXPECT_TRUE(!large && !small);
    EXPECT_EQ(CountGdiObjects(), before);
  };
  // Loads the name into the handler, which the direct calls of Extract() rely on.
  ASSERT_EQ(ExtractIcons(handler, idle).result, S_OK);

  using Gdiplus::DllExports::GdipAlloc;
  expectFailure(FAIL_IMPORT(Module(), GdipAlloc, nullptr, 0), kDifferentSizes);
  expectFailure(FAIL_IMPORT(Module(), DuplicateIcon, nullptr, 0), 0);
  // Lets the large icon succeed and the small one fail, so what was made for the first has to be
  // released.
  expectFailure(SWAP_IMPORT(Module(), SHGetFileInfoW,
                            [](auto real, LPCWSTR path, DWORD attributes, auto info, UINT size, UINT flags) {
                              return flags & SHGFI_SMALLICON ? 0 : real(path, attributes, info, size, flags);
                            }),
                kDifferentSizes);
  EXPECT_EQ(ExtractIcons(handler, idle).result, S_OK) << "a failure is not cached";
}

}  // namespace
}  // namespace tallo::test
