#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

// The texts the form must show, as tests/form/texts.json lists them for
// every view's tests, each named as the table names it.
namespace expected {

#include "ExpectedTexts.inc"

// A text of the table with each {name} in it replaced by the figures given.
inline std::u16string
filled(std::u16string_view text,
       std::initializer_list<std::pair<std::u16string_view, std::u16string_view>> figures)
{
    std::u16string result(text);
    for (const auto& [name, figure] : figures) {
        std::u16string mark = u"{";  // built up: GCC 12 at -O3 warns of overlap in u"{" + name
        mark.append(name).append(u"}");
        const std::size_t at = result.find(mark);
        if (at != std::u16string::npos)
            result.replace(at, mark.size(), figure);
    }
    return result;
}

// How the description tells one curve, from the figures a person expects.
inline std::u16string told(std::u16string_view deviation, std::u16string_view mean, std::u16string_view peak)
{
    return filled(curve, {{u"deviation", deviation}, {u"mean", mean}, {u"peak", peak}});
}

}  // namespace expected
