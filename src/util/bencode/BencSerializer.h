#pragma once

#include "util/bencode/BencValue.h"
#include "util/string/GrowBuffer.h"

namespace tallo {

// Appends the value's bytes; None and Blank have none. Recurses once a level, so it is for values that the
// program built, not for parsed input.
void SerializeBenc(GrowBuffer& out, const BencValue& value);

}  // namespace tallo
