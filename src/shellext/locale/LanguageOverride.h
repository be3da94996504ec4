#pragma once

namespace tallo {

// Applies a translator's file of line pairs, an English text and then its translation, to TranslatedStrings.
// Its unknown lines and the texts still in English are reported in "<host program>.log". Without the file
// nothing happens.
void LoadLanguageOverride(const wchar_t* path);

}  // namespace tallo
