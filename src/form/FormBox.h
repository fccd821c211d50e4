#pragma once

#include <string_view>

namespace form {

// The form's two text boxes, as the design names them: Text1 holds the
// standard deviation, Text2 the mean. The commands, the form and both views
// name a box so.
enum class Box { Text1, Text2 };

constexpr std::string_view name(Box box)
{
    return box == Box::Text1 ? "Text1" : "Text2";
}

}  // namespace form
