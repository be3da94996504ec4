#include "shellext/process/GdiplusShare.h"

#include "core/ScopedLock.h"

namespace tallo {
namespace {

CriticalSection gdiplusLock;
int gdiplusStartCount = 0;
ULONG_PTR gdiplusToken = 0;

void ShutdownGdiplus() {
  const ScopedLock guard(gdiplusLock);
  if (--gdiplusStartCount == 0) Gdiplus::GdiplusShutdown(gdiplusToken);
}

}  // namespace

GdiplusShare::GdiplusShare() noexcept {
  const ScopedLock guard(gdiplusLock);
  if (gdiplusStartCount++ != 0) return;
  const Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplusToken, &input, nullptr);
}

GdiplusShare::~GdiplusShare() { ShutdownGdiplus(); }

}  // namespace tallo
