#pragma once

#include "core/Owner.h"

namespace tallo {

enum MenuImage : UINT { kImageProduct, kImageRemove, kImageDestroy, kImageStop, kMenuImageCount };

// In the size of a menu's check mark: from an icon file beside the library, else from its own resource. Null
// when neither loads. The caller holds a GdiplusShare.
UniqueBitmap LoadMenuImage(MenuImage image);

}  // namespace tallo
