#include "commands/NumberText.h"

#include "compat/FloatText.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Line breaks count too: text pasted from a cell or a terminal line ends in one.
bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000';
}

// The ASCII character a typed one stands for, or 0 when it stands for none.
char asciiFor(char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    if (c >= u'０' && c <= u'９')
        return static_cast<char>('0' + (c - u'０'));
    switch (c) {
    case u'．':
    case u'。':  // what an input method types for a leading '.'
        return '.';
    case u'＋': return '+';
    case u'－':
    case u'\u2212':  // MINUS SIGN
    case u'ー':      // the long-vowel mark, typed for a minus on many keyboards
        return '-';
    case u'ｅ': return 'e';
    case u'Ｅ': return 'E';
    default: return 0;
    }
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// sign? (digits ('.' digits*)? | '.' digits) ([eE] sign? digits)?
bool isDecimal(const std::string& s)
{
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t start = i;
        while (i < s.size() && isDigit(s[i]))
            ++i;
        return i - start;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissa = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    return i == s.size();
}

// The ASCII text as UTF-16.
std::u16string widened(const std::string& ascii)
{
    return std::u16string(ascii.begin(), ascii.end());
}

}  // namespace

std::optional<float> parseSingle(std::u16string_view text)
{
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isBlank(text[begin]))
        ++begin;
    while (end > begin && isBlank(text[end - 1]))
        --end;

    std::string ascii;
    ascii.reserve(end - begin);
    for (std::size_t i = begin; i < end; ++i) {
        const char c = asciiFor(text[i]);
        if (c == 0)
            return std::nullopt;
        ascii += c;
    }
    if (!isDecimal(ascii))
        return std::nullopt;
    return floatFromDecimal(ascii);
}

std::u16string plainNumberText(std::u16string text)
{
    for (char16_t& c : text) {
        if (c < 0x80)
            continue;
        if (c == u'\u3000')
            c = u' ';
        else if (const char ascii = asciiFor(c))
            c = static_cast<char16_t>(ascii);
    }
    return text;
}

std::u16string singleText(float value)
{
    if (value == 0)
        value = 0;  // -0 too: it reads as 0, and a minus sign would only puzzle
    // The fewest significant digits that read back as the value; nine always do.
    int digits = 1;
    while (digits < 9 && floatFromDecimal(decimalText(value, 'g', digits)) != value)
        ++digits;
    // Plain decimals where they stay short, as a person writes them ("1000",
    // "0.001"); scientific notation beyond.
    const std::string scientific = decimalText(value, 'e', digits - 1);
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    if (exponent >= -5 && exponent < 16)
        return widened(decimalText(value, 'f', std::max(0, digits - 1 - exponent)));
    return widened(scientific);
}

std::u16string figuresText(double value, int figures)
{
    return widened(decimalText(value, 'g', figures));
}

std::u16string countText(std::size_t count)
{
    return widened(std::to_string(count));
}
