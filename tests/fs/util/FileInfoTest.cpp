#include "fs/util/FileInfo.h"

#include <gtest/gtest.h>

#include <cstring>

#include "fs/util/FileHandle.h"
#include "support/NativeQuery.h"
#include "support/TempFolder.h"

namespace tallo::test {
namespace {

constexpr auto kStatusBufferOverflow = static_cast<NTSTATUS>(0x80000005);
constexpr auto kStatusInvalidParameter = static_cast<NTSTATUS>(0xC000000D);
constexpr auto kStatusAccessDenied = static_cast<NTSTATUS>(0xC0000022);

// Answers as NTFS does for a file with these streams.
FakeNativeQuery ListStreams(const std::vector<StreamInfo>& streams) {
  std::string entries;
  for (const StreamInfo& stream : streams) {
    const std::wstring name = L":" + stream.name + L":$DATA";
    std::string entry((offsetof(FILE_STREAM_INFO, StreamName) + name.size() * 2 + 7) & ~7, '\0');
    auto* const header = reinterpret_cast<FILE_STREAM_INFO*>(entry.data());
    header->NextEntryOffset = &stream == &streams.back() ? 0 : entry.size();
    header->StreamNameLength = name.size() * 2;
    header->StreamSize.QuadPart = stream.size;
    std::memcpy(&entry[offsetof(FILE_STREAM_INFO, StreamName)], name.data(), name.size() * 2);
    entries += entry;
  }
  return FakeNativeQuery([entries](void* buffer, ULONG size, FILE_INFORMATION_CLASS kind) {
    if (kind != 22) return kStatusInvalidParameter;
    return entries.copy(static_cast<char*>(buffer), size) < entries.size() ? kStatusBufferOverflow : 0;
  });
}

class Snapshot : public testing::Test {
 protected:
  const TempFolder folder;
  const std::wstring path = folder.Write(L"File.TXT", "abc");
  const std::wstring otherCase = folder / L"file.txt";
};

TEST_F(Snapshot, DescribesFilesAndFolders) {
  ASSERT_TRUE(SetFileTimesByPath(path.c_str(), 1'700'000'000, TalloHandle::kKeepTime));
  const auto file = FileInfoImpl::Make(path);
  EXPECT_TRUE(file->Exists() && file->IsFile() && !file->IsDirectory() && !file->IsReparsePoint());
  EXPECT_EQ(file->GetSize(), 3u);
  EXPECT_EQ(file->GetModificationTime(), 1'700'000'000);
  EXPECT_EQ(file->pathOnDisk, path);
  EXPECT_EQ(file->GetFileID().ToString(), "0:0");
  EXPECT_EQ(file->GetVolumeSerial(), 0);
  EXPECT_TRUE(FileInfoImpl::Make(folder.path)->IsDirectory());

  const auto missing = FileInfoImpl::Make(folder / L"missing");
  EXPECT_TRUE(!missing->Exists() && !missing->IsFile());
  EXPECT_EQ(missing->GetVolumeSerial(), -1);
  EXPECT_EQ(missing->GetModificationTime(), 0);
}

TEST_F(Snapshot, ANameInAnotherCaseIsNotFoundButDescribed) {
  for (const uint32_t road : {0u, uint32_t{RefreshByHandle}}) {
    FileInfoImpl file(otherCase);
    EXPECT_FALSE(file.Refresh(RefreshExactCase | road));
    EXPECT_EQ(file.error, ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(file.pathOnDisk, road ? LR"(\\?\)" + path : path);
    EXPECT_EQ(file.GetSize(), 3u);
  }
}

TEST_F(Snapshot, AHandleTellsIdentityAndSecurity) {
  FileInfoImpl file(path);
  ASSERT_TRUE(file.Refresh(RefreshSecurity));
  EXPECT_NE(file.GetFileID().ToWString(), L"0:0");
  EXPECT_TRUE(file.GetOwner().starts_with(L"O:S-1-") && file.GetGroup().starts_with(L"G:S-1-"));
  EXPECT_TRUE(file.MergeInheritedDacl());
  EXPECT_TRUE(file.GetDaclSddl().starts_with(L"D:"));

  FileInfoImpl drive(L"C:");
  EXPECT_TRUE(drive.Refresh(RefreshFinalPath) && drive.IsDirectory());
  EXPECT_EQ(drive.pathOnDisk, LR"(\\?\C:)");
}

TEST_F(Snapshot, OnlyADriveIsOpenedWithABackslash) {
  std::wstring opened;
  const auto record = SWAP_IMPORT(ThisProgram(), CreateFileW, [&](auto real, LPCWSTR name, auto... rest) {
    opened = name;
    return real(name, rest...);
  });
  const auto nameOpenedFor = [&](const wchar_t* name) {
    FileInfoImpl(name).Refresh(RefreshByHandle);
    return opened;
  };
  for (const wchar_t* drive : {L"C:", LR"(\\?\C:)"}) EXPECT_EQ(nameOpenedFor(drive), LR"(C:\)") << drive;
  for (const wchar_t* other : {L"ab", LR"(\xy)", LR"(\C:)", LR"(C:\ab)"}) {
    EXPECT_EQ(nameOpenedFor(other), other);
  }
}

TEST_F(Snapshot, ADeniedSearchFallsBackToAHandle) {
  const auto denied = FAIL_IMPORT(ThisProgram(), FindFirstFileExW, INVALID_HANDLE_VALUE, ERROR_ACCESS_DENIED);
  const auto file = FileInfoImpl::Make(path);
  EXPECT_TRUE(file->IsFile());
  EXPECT_EQ(file->GetSize(), 3u);
}

TEST_F(Snapshot, ListsTheNamedStreamsThatHoldData) {
  const std::wstring longest(255, L'x');
  const auto fake = ListStreams({{L"", 3}, {L"a", 10}, {L"empty", 0}, {longest, 1}, {longest, 1ull << 32}});
  const auto file = FileInfoImpl::Make(path);
  ASSERT_TRUE(file->ReadStreams());
  ASSERT_EQ(file->streams.size(), 3u);
  EXPECT_EQ(file->streams[0].name, L"a");
  EXPECT_EQ(file->streams[2].name, longest);
  EXPECT_EQ(file->streams[2].size, 1ull << 32);
}

TEST_F(Snapshot, DeleteAllStreamsGoesOnAfterAFailure) {
  folder.Write(L"File.TXT:a", "1");
  folder.Write(L"File.TXT:b", "2");
  {
    const auto fake = ListStreams({{L"a", 1}});
    EXPECT_TRUE(FileHandle(path).DeleteAllStreams());
  }
  const auto fake = ListStreams({{L"gone", 1}, {L"b", 1}});
  EXPECT_FALSE(FileHandle(path).DeleteAllStreams());
  EXPECT_FALSE(folder.Read(L"File.TXT:a") || folder.Read(L"File.TXT:b"));
  EXPECT_EQ(ReadBytes(path), "abc");
}

TEST_F(Snapshot, AFailedListingIsAFailureUnlessThereIsNothingToDelete) {
  NTSTATUS status = kStatusAccessDenied;
  const FakeNativeQuery fake([&](auto...) { return status; });
  const auto file = FileInfoImpl::Make(path);
  EXPECT_FALSE(file->ReadStreams());
  EXPECT_EQ(file->error, ERROR_ACCESS_DENIED);
  EXPECT_FALSE(FileHandle(path).DeleteAllStreams());

  status = kStatusInvalidParameter;
  EXPECT_TRUE(FileHandle(path).DeleteAllStreams()) << "a volume without streams";
  EXPECT_TRUE(FileHandle(folder / L"missing").DeleteAllStreams());
  const auto busy = FAIL_IMPORT(ThisProgram(), CreateFileW, INVALID_HANDLE_VALUE, ERROR_SHARING_VIOLATION);
  EXPECT_FALSE(FileHandle(otherCase).DeleteAllStreams()) << "another letter case is not a missing file";
}

}  // namespace
}  // namespace tallo::test
