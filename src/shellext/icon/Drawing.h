// What makes a system icon a placeholder's icon. Both do nothing with a null bitmap.
#pragma once

#include "shellext/process/GdiplusShare.h"

namespace tallo {

// Moves every colour toward white, by an amount from 0 to 1. Alpha stays.
void FadeBitmap(Gdiplus::Bitmap* bitmap, float amount);

// Draws the ring for a progress in percent; nothing for a negative one.
void DrawStatusCircle(Gdiplus::Bitmap* bitmap, int status);

}  // namespace tallo
