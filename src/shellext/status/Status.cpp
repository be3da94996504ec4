#include "shellext/status/Status.h"

#include <shlwapi.h>

#include <algorithm>

#include "fs/util/Handle.h"
#include "util/archive/ByteVector.h"
#include "util/bencode/BencValue.h"
#include "util/path/PathVector.h"
#include "util/win/Files.h"

namespace tallo {
namespace {

constexpr wchar_t kPlaceholderExtension[] = L".cvtl";
constexpr wchar_t kStatusStream[] = L"com.corvane.Tallo";
constexpr wchar_t kFormerStatusStream[] = L"com.hathermoor.tallo";
constexpr wchar_t kProgressStream[] = L"DEZAVUV";
constexpr int32_t kFolderPlaceholderType = 2;

constexpr wchar_t kMetadataFolder[] = L".tallo";
constexpr wchar_t kRootMarker[] = L"ID";
constexpr wchar_t kFolderTypeFile[] = L"FolderType";
constexpr wchar_t kFolderTypeStream[] = L"_TYPE";

// Records are a few dozen bytes. A larger one than this is not worth the host's memory and time.
constexpr uint64_t kLargestRecord = 1024 * 1024;

std::wstring MetadataPath(const std::wstring& root, const wchar_t* name) {
  return root + L'\\' + kMetadataFolder + L'\\' + name;
}

// Null when it does not open.
std::shared_ptr<TalloHandle> OpenToRead(const std::wstring& path, HandleType type) {
  std::shared_ptr<TalloHandle> handle = CreateHandle(LongFormIfNeeded(path), type);
  return handle->Open(OpenMode::Read) ? handle : nullptr;
}

std::shared_ptr<TalloHandle> OpenStream(const std::wstring& file, const wchar_t* name) {
  return OpenToRead(file + L'\\' + name, HandleType::Stream);
}

// None when the content is too large, cannot be read whole or does not parse.
BencValue ReadRecord(TalloHandle& source) {
  BencValue record;
  const uint64_t size = source.GetSize();
  if (size == 0 || size > kLargestRecord) return record;
  ByteVector bytes(static_cast<size_t>(size));
  if (source.Read(bytes.data(), bytes.size()) != size) return record;
  BencParser parser(bytes.data(), bytes.size());
  record.Parse(parser);
  return record;
}

// Only the low 32 bits of an integer count in these records.
int32_t GetInt32(const BencValue& record, const char* key) {
  return static_cast<int32_t>(record.GetInt(key));
}

int32_t ReadProgressStream(const std::wstring& path) {
  const std::shared_ptr<TalloHandle> stream = OpenStream(path, kProgressStream);
  uint64_t progress = 0;
  if (!stream || stream->Read(&progress, sizeof progress) != sizeof progress) return kNoProgress;
  return RoundToFivePercent(static_cast<uint32_t>(progress));
}

}  // namespace

bool IsPlaceholderName(const wchar_t* path) {
  return _wcsicmp(PathFindExtensionW(path), kPlaceholderExtension) == 0;
}

int32_t RoundToFivePercent(uint32_t value) {
  if (static_cast<int32_t>(value) == kNoProgress) return kNoProgress;
  return std::min(static_cast<int32_t>(value / 5 * 5), 100);
}

ItemStatus ReadItemStatus(const std::wstring& path) {
  // The first source that opens decides, even when its content is useless.
  std::shared_ptr<TalloHandle> stream = OpenStream(path, kStatusStream);
  if (!stream) stream = OpenStream(path, kFormerStatusStream);
  if (!stream) return {.status = ReadProgressStream(path)};

  constexpr char kStatusKey[] = "hmt_status";
  const BencValue record = ReadRecord(*stream);
  return {
      .status = record.Find(kStatusKey) ? RoundToFivePercent(GetInt32(record, kStatusKey)) : kNoProgress,
      .isFolderPlaceholder = GetInt32(record, "hmt_type") == kFolderPlaceholderType,
  };
}

bool IsFolderRoot(const std::wstring& path) {
  return FileExists(LongFormIfNeeded(MetadataPath(path, kRootMarker)).c_str());
}

std::wstring FindFolderRoot(const std::wstring& path) {
  const PathVector components(path, L'\\');
  // Above the share, the marker's name would be looked up on the network as a host or a share.
  const size_t first = components.IsUNC() ? PathVector::kShareComponents : 1;
  for (size_t count = first; count <= components.size(); ++count) {
    std::wstring prefix = components.Join(L'\\', count);
    if (!IsFolderRoot(prefix)) continue;
    if (count < components.size() && components[count] == kMetadataFolder) break;
    return prefix;
  }
  return {};
}

bool ReadFolderInfo(const std::wstring& root, FolderInfo& info) {
  // Here too the first source that opens decides.
  std::shared_ptr<TalloHandle> source = OpenToRead(MetadataPath(root, kFolderTypeFile), HandleType::File);
  if (!source) source = OpenStream(MetadataPath(root, kRootMarker), kStatusStream);
  if (!source) source = OpenStream(MetadataPath(root, kRootMarker), kFolderTypeStream);
  if (!source) return false;

  const BencValue record = ReadRecord(*source);
  if (record.Kind() == BencKind::None || GetInt32(record, "branding") != 0) return false;
  info = {
      .type = GetInt32(record, "type"),
      .selective = GetInt32(record, "mode") != 0,
      .disableRemoveFromAllDevices = GetInt32(record, "disable_remove_from_all_devices") != 0,
      .owner = record.GetWString("owner"),
  };
  return true;
}

}  // namespace tallo
