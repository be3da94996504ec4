#include "util/path/PathVector.h"

#include <algorithm>
#include <string_view>

#include "util/path/CloudPath.h"
#include "util/win/Files.h"

namespace tallo {
namespace {

constexpr std::wstring_view kLongUncHead = LR"(\\?\UNC)";
constexpr size_t kLongDriveLength = 6;
constexpr size_t kShortestLongUnc = 10;

// The length of a long path's first component, or 0 for a form that is not taken apart.
size_t LongHeadLength(std::wstring_view path) {
  if (path[kLongDriveLength - 1] == L':') return kLongDriveLength;
  const bool unc =
      path.size() >= kShortestLongUnc && path.starts_with(kLongUncHead) && path[kLongUncHead.size()] == L'\\';
  return unc ? kLongUncHead.size() : 0;
}

}  // namespace

PathVector::PathVector(const std::wstring& path, wchar_t separator) : TokenVector({}, separator) {
  PathVector::Parse(path);
}

void PathVector::Parse(const std::wstring& path) {
  if (path.empty()) return;
  clear();
  if (separator == kDetectSeparator) separator = path.find(L'/') != path.npos ? L'/' : L'\\';

  if (IsCloudPath(path)) {
    separator = L'/';
    const CloudPath cloud = ParseCloudPath(path);
    push_back(ComposeCloudPath(cloud.segment1, cloud.segment2, cloud.segment3));
    insert(end(), cloud.remainderComponents.begin(), cloud.remainderComponents.end());
  } else if (path.size() >= kLongDriveLength && path.starts_with(kLongPrefix)) {
    const size_t head = LongHeadLength(path);
    if (head == 0) return;
    push_back(path.substr(0, head));
    if (path.size() > head) Tokenize(path.substr(head + 1));
  } else if (path.size() > 2 && path.starts_with(LR"(\\)")) {
    push_back(L"\\");
    Tokenize(path.substr(2));
  } else {
    Tokenize(path);
  }
}

bool PathVector::Equals(const PathVector& other) const {
  return separator == other.separator && std::ranges::equal(*this, other);
}

bool PathVector::IsUNC() const { return !empty() && (front().starts_with(kLongUncHead) || front() == L"\\"); }

std::wstring PathVector::VolumeRoot() const {
  if (empty()) return {};
  if (IsUNC()) return size() >= kShareComponents ? LR"(\\)" + (*this)[1] + L'\\' + (*this)[2] : L"";
  if (front().starts_with(kLongPrefix)) return front().substr(kLongPrefix.size());
  return front().size() == 2 ? front() : L"";
}

std::wstring CombinePath(const std::wstring& first, const std::wstring& second) {
  return first.empty() || second.empty() ? first + second : first + L'\\' + second;
}

}  // namespace tallo
