#include "util/path/CloudPath.h"

#include "util/path/TokenVector.h"

namespace tallo {
namespace {

constexpr wchar_t kScheme[] = L"cloud:";

}  // namespace

bool IsCloudPath(const std::wstring& text) { return text.starts_with(kScheme); }

CloudPath ParseCloudPath(const std::wstring& text) {
  constexpr size_t kHeadTokens = 4;
  TokenVector tokens(text, L'/');
  if (tokens.size() < kHeadTokens || tokens[0] != kScheme) return {};

  CloudPath path{tokens[1], tokens[2], tokens[3], {}, {}};
  tokens.erase(tokens.begin(), tokens.begin() + kHeadTokens);
  path.remainder = tokens.Join(L'/', 0);
  path.remainderComponents = std::move(tokens);
  return path;
}

std::wstring ComposeCloudPath(const std::wstring& segment1, const std::wstring& segment2,
                              const std::wstring& segment3) {
  std::wstring path = std::wstring(kScheme) + L"//";
  if (!segment1.empty()) path += segment1 + L'/';
  if (!segment2.empty()) path += segment2 + L'/';
  return path + segment3;
}

}  // namespace tallo
