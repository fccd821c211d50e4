#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// The form's design, as every view places it: each control's name, kind,
// place and texts, in tab and reading order, and the window's size. Places
// are in twips, kTwipsPerPixel to a logical pixel at the designed 12 px font. The table
// itself is written by the build from design.json, which the web page and the
// end-to-end tests read too.
namespace form {

enum class Kind { Label, Text, Button };

struct Twips {
    int left, top, width, height;
    constexpr int right() const { return left + width; }
    constexpr int bottom() const { return top + height; }
};

struct Control {
    std::string_view name;
    Kind kind;
    Twips place;
    std::u16string_view caption;         // a label's or button's text, a box's first text
    std::u16string_view accessibleName;  // where it is not the caption or the label's
    std::string_view labelFor;           // the box a label names
    std::string_view describedBy;        // the label that describes a box
};

#include "form/DesignTable.inc"

// The control of this name's place in kControls.
constexpr std::optional<std::size_t> indexOf(std::string_view name)
{
    for (std::size_t i = 0; i < kControls.size(); ++i)
        if (kControls[i].name == name)
            return i;
    return std::nullopt;
}

constexpr const Control& control(std::string_view name)
{
    return kControls.at(indexOf(name).value());
}

}  // namespace form
