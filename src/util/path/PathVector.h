#pragma once

#include <string>

#include "util/path/TokenVector.h"

namespace tallo {

// A path as components. The first one keeps the form of the path, so that joining gives the path back:
//
//   C:\dir                  C:, dir
//   \\?\C:\dir              \\?\C:, dir
//   \\?\UNC\srv\share\dir   \\?\UNC, srv, share, dir
//   \\srv\share\dir         \, srv, share, dir
//   cloud:/x/y/z/dir        cloud://x/y/z, dir
//
// Other long forms, such as volume paths, give no components.
class PathVector : public TokenVector {
 public:
  // As the separator: '/' when the path holds one, else a backslash.
  static constexpr wchar_t kDetectSeparator = 0;
  // How many components of a UNC path it takes to name the share.
  static constexpr size_t kShareComponents = 3;

  PathVector(const std::wstring& path, wchar_t separator);

  void Parse(const std::wstring& path) override;
  virtual ~PathVector() = default;
  virtual bool ConstantQuery() const { return false; }
  // Case-sensitive; the separators must agree too.
  virtual bool Equals(const PathVector& other) const;

  bool IsUNC() const;
  // "C:" or "\\srv\share", without a long-path prefix; empty when the path has no such root.
  std::wstring VolumeRoot() const;
};

// The two parts with one backslash between them. An empty part is left out, and the backslash with it.
std::wstring CombinePath(const std::wstring& first, const std::wstring& second);

}  // namespace tallo
