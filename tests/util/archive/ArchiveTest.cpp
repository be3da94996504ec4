#include <gtest/gtest.h>

#include <cstring>

#include "support/ImportSwap.h"
#include "util/archive/ResourceData.h"
#include "util/archive/ZipReader.h"

namespace tallo::test {
namespace {

enum Resource : WORD { kDeflated = 1, kStored, kZip64, kPlainText, kMissing };

std::shared_ptr<ResourceData> Load(Resource id) {
  return std::make_shared<ResourceData>(ThisProgram(), id, L"BIN");
}

std::string BytesOf(Resource id) {
  const auto resource = Load(id);
  return std::string(static_cast<const char*>(resource->GetData()), static_cast<size_t>(resource->GetSize()));
}

struct StringData : DataContainer {
  explicit StringData(std::string bytes) : bytes(std::move(bytes)) {}
  const void* GetData() const override { return bytes.data(); }
  uint64_t GetSize() const override { return bytes.size(); }
  int GetStatus() const override { return kAvailable; }
  void Release() override {}
  std::string bytes;
};

TEST(ZipReader, ListsAndReads) {
  for (const Resource id : {kDeflated, kStored, kZip64}) {
    SCOPED_TRACE(id);
    ZipReader zip;
    zip.Open(Load(id));
    EXPECT_EQ(zip.entryNames, (std::vector<std::wstring>{L"text.txt", L"\xE9.txt", L"empty"}));

    ByteVector out;
    EXPECT_FALSE(zip.ReadEntry(L"\xC9.txt", out));
    EXPECT_EQ(zip.status, 1);
    EXPECT_TRUE(zip.ReadEntry(L"/TEXT.txt", out));
    EXPECT_EQ(zip.status, 0);
    EXPECT_EQ(std::string(out.begin(), out.end()), BytesOf(kPlainText));
    EXPECT_TRUE(zip.ReadEntry(L"\xE9.txt", out));
    EXPECT_EQ(out.ToString(), "C3A90A");
    EXPECT_EQ(out.ToWString(), L"C3A90A");
    EXPECT_TRUE(zip.ReadEntry(L"empty", out));
    EXPECT_TRUE(out.empty());
  }
}

TEST(ZipReader, TellsWhyItDidNotOpen) {
  const auto statusOf = [](Resource id) {
    ZipReader zip;
    zip.Open(Load(id));
    const int status = zip.status;
    ByteVector out;
    EXPECT_TRUE(zip.entryNames.empty() && !zip.ReadEntry(L"text.txt", out) && zip.status == 1);
    return status;
  };
  EXPECT_EQ(statusOf(kMissing), 2);
  EXPECT_EQ(statusOf(kPlainText), 4);
  const auto empty = FAIL_IMPORT(ThisProgram(), SizeofResource, 0, 0);
  EXPECT_EQ(statusOf(kDeflated), 3);
}

TEST(ZipReader, RefusesADamagedEntry) {
  // A field of the first entry stands in its local header, and two bytes further on in the central directory.
  enum Field { kMethod = 8, kSize = 22 };
  const auto claim = [](Resource id, size_t field, auto value) {
    std::string bytes = BytesOf(id);
    for (const size_t offset : {field, bytes.find("PK\1\2") + field + 2}) {
      std::memcpy(&bytes[offset], &value, sizeof value);
    }
    return bytes;
  };
  // The ZIP64 record is its tag, its length and the size; this sets the size's fifth byte.
  std::string huge = BytesOf(kZip64);
  huge.at(huge.find(std::string{1, 0, 8, 0}, huge.find("PK\1\2")) + 8) = 1;
  const auto change = [](std::string_view text) {
    std::string bytes = BytesOf(kStored);
    bytes.at(bytes.find(text)) ^= 1;
    return bytes;
  };
  const struct {
    const char* name;
    std::string archive;
    int status;
  } cases[] = {
      {"wrong CRC", change("repeats"), 2},
      {"fewer bytes than claimed", claim(kDeflated, kSize, 5000), 2},
      {"a size beyond memory", claim(kDeflated, kSize, 0xFFFFFFF0), 2},
      {"4 GiB more than it holds", huge, 2},
      {"bzip2", claim(kStored, kMethod, uint16_t{Z_BZIP2ED}), 2},
      {"broken local header", change("PK\3\4"), 3},
  };
  for (const auto& c : cases) {
    ZipReader zip;
    zip.Open(std::make_shared<StringData>(c.archive));
    ByteVector out;
    EXPECT_FALSE(zip.ReadEntry(L"text.txt", out)) << c.name;
    EXPECT_EQ(zip.status, c.status) << c.name;
    EXPECT_TRUE(out.empty()) << c.name;
  }
}

TEST(MemoryStream, SeeksFromEveryOriginAndStaysInBounds) {
  MemoryStream stream{.base = reinterpret_cast<const uint8_t*>("0123456789"), .size = 10};
  const auto readAfterSeek = [&](int64_t offset, int origin) {
    char buffer[3];
    MemoryStream::Seek(nullptr, &stream, static_cast<ZPOS64_T>(offset), origin);
    return std::string(buffer, MemoryStream::Read(nullptr, &stream, buffer, sizeof buffer));
  };
  EXPECT_EQ(readAfterSeek(1, ZLIB_FILEFUNC_SEEK_SET), "123");
  EXPECT_EQ(readAfterSeek(1, ZLIB_FILEFUNC_SEEK_CUR), "567");
  EXPECT_EQ(MemoryStream::Tell(nullptr, &stream), 8u);
  EXPECT_EQ(readAfterSeek(-2, ZLIB_FILEFUNC_SEEK_END), "89");
  EXPECT_EQ(readAfterSeek(11, ZLIB_FILEFUNC_SEEK_SET), "");
  EXPECT_EQ(readAfterSeek(-11, ZLIB_FILEFUNC_SEEK_END), "");
}

}  // namespace
}  // namespace tallo::test
