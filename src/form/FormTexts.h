#pragma once

#include <string_view>

// The form's words, as every view shows them: its title, its messages and the
// words that describe the picture. Where a number goes, a text holds its name
// in braces. The table is written by the build from design.json, which the
// web page and the packages read too.
namespace form::texts {

#include "form/Texts.inc"

}  // namespace form::texts
