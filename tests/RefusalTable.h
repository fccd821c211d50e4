#pragma once

#include "ExpectedTexts.h"

#include <string_view>

// A refused GRAF: the two boxes' texts, the message and the box to put
// right, as tests/form/refusals.json lists them for every view's tests.
struct RefusalRow {
    const char* name;
    std::u16string_view deviation, mean;
    std::u16string_view message;
    std::string_view putRight;  // "Text1" or "Text2"
};

inline constexpr RefusalRow kRefusals[] = {
#include "Refusals.inc"
};
