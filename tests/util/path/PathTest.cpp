#include <gtest/gtest.h>

#include "util/path/CloudPath.h"
#include "util/path/PathVector.h"

namespace tallo::test {
namespace {

TEST(PathVector, TakesEveryFormApart) {
  const struct {
    const wchar_t* path;
    const wchar_t* components;
    const wchar_t* root;
    bool unc = false;
  } cases[] = {
      {L"", L"", L""},
      {LR"(C:\)", L"C:", L"C:"},
      {LR"(C:\dir\\file\)", L"C:|dir|file", L"C:"},
      {L"/usr/lib", L"usr|lib", L""},
      {LR"(a//b\c)", LR"(a|b\c)", L""},
      {LR"(ab\c)", L"ab|c", L"ab"},
      {LR"(\\?\C:)", LR"(\\?\C:)", L"C:"},
      {LR"(\\?\C:\a\b)", LR"(\\?\C:|a|b)", L"C:"},
      {LR"(\\?\UNC\srv\share\dir)", LR"(\\?\UNC|srv|share|dir)", LR"(\\srv\share)", true},
      {LR"(\\?\UNC\x)", L"", L""},
      {LR"(\\?\Volume{1}\dir)", L"", L""},
      {LR"(\\)", L"", L""},
      {LR"(\\srv)", LR"(\|srv)", L"", true},
      {LR"(\\srv\share)", LR"(\|srv|share)", LR"(\\srv\share)", true},
      {L"cloud:/x/y/z/a/b", L"cloud://x/y/z|a|b", L""},
      {L"cloud:", L"cloud://", L""},
      {L"Cloud:/x", L"Cloud:|x", L""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const PathVector path(c.path, PathVector::kDetectSeparator);
    EXPECT_EQ(path.Join(L'|', 0), c.components);
    EXPECT_EQ(path.VolumeRoot(), c.root);
    EXPECT_EQ(path.IsUNC(), c.unc);
  }
}

TEST(PathVector, ChoosesItsSeparator) {
  EXPECT_EQ(PathVector(L"", 0).separator, 0);
  EXPECT_EQ(PathVector(L"a", 0).separator, L'\\');
  EXPECT_EQ(PathVector(L"cloud:/x/y/z", L'\\').separator, L'/');
  EXPECT_EQ(PathVector(LR"(a/b\c)", L'\\').Join(L'|', 0), L"a/b|c");
}

TEST(PathVector, JoinsAPrefixAndCompares) {
  const PathVector path(LR"(\\srv\share\dir)", 0);
  EXPECT_EQ(path.Join(L'\\', 3), LR"(\\srv\share)");
  EXPECT_EQ(path.Join(L'\\', 9), LR"(\\srv\share\dir)");
  EXPECT_TRUE(path.Equals(PathVector(LR"(\\srv\share\dir\)", 0)));
  EXPECT_FALSE(path.Equals(PathVector(LR"(\\srv\share\Dir)", 0)));
  EXPECT_FALSE(PathVector(L"a/b", 0).Equals(PathVector(LR"(a\b)", 0)));
}

TEST(TokenVector, ParseReplacesAndStopsAtANul) {
  TokenVector tokens(L"old", L',');
  tokens.Parse(std::wstring(L",a,b\0,c", 7));
  EXPECT_EQ(tokens.Join(L'|', 0), L"a|b");
}

TEST(CloudPath, ParsesAndComposes) {
  const CloudPath path = ParseCloudPath(L"cloud://a//b/c/d/e");
  EXPECT_EQ(ComposeCloudPath(path.segment1, path.segment2, path.segment3), L"cloud://a/b/c");
  EXPECT_EQ(path.remainder, L"d/e");
  EXPECT_EQ(ParseCloudPath(L"cloud:/a/b").segment1, L"");
  EXPECT_EQ(ParseCloudPath(L"cloud:x/a/b/c").segment1, L"");
  EXPECT_EQ(ComposeCloudPath(L"", L"b", L"c"), L"cloud://b/c");
  EXPECT_EQ(ComposeCloudPath(L"a", L"b", L""), L"cloud://a/b/");
}

}  // namespace
}  // namespace tallo::test
