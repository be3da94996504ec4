#include "shellext/process/Product.h"

#include "util/string/strfmt.h"

namespace tallo {

std::wstring GetVersionString() {
  return FormatWString(L"%d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild);
}

// Built while the library loads, where nothing may throw: hence the fixed buffers.
const std::array<ClassIdText, kClassIndexCount> classIds = [] {
  std::array<ClassIdText, kClassIndexCount> ids;
  for (int index = 0; index < kClassIndexCount; ++index) {
    FormatToBufferW(ids[index].text, std::size(ids[index].text),
                    L"{7C4E1B%02X-D29A-%04X-%02X%02X-4B81E6F0A2C7}", index, kVersionMajor, kVersionMinor,
                    kVersionBuild);
  }
  return ids;
}();

}  // namespace tallo
