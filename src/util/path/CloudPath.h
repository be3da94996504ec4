#pragma once

#include <string>
#include <vector>

namespace tallo {

// A path of the form cloud:/segment1/segment2/segment3/remainder.
struct CloudPath {
  std::wstring segment1;
  std::wstring segment2;
  std::wstring segment3;
  std::wstring remainder;
  std::vector<std::wstring> remainderComponents;
};

// Looks at the scheme only; the rest may still be malformed.
bool IsCloudPath(const std::wstring& text);
// All members are empty for a text that is not a well-formed cloud path.
CloudPath ParseCloudPath(const std::wstring& text);
// cloud://segment1/segment2/segment3. An empty segment is left out with the '/' that follows it.
std::wstring ComposeCloudPath(const std::wstring& segment1, const std::wstring& segment2,
                              const std::wstring& segment3);

}  // namespace tallo
