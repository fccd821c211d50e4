#include "NumberText.h"

#include <QString>

#include <charconv>
#include <string>

namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\u3000';
}

// The ASCII character a typed one stands for, or 0 when it stands for none.
char asciiFor(char16_t c)
{
    if (c < 0x80)
        return static_cast<char>(c);
    if (c >= u'０' && c <= u'９')
        return static_cast<char>('0' + (c - u'０'));
    switch (c) {
    case u'．': return '.';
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

}  // namespace

std::optional<float> parseSingle(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isBlank(text[begin].unicode()))
        ++begin;
    while (end > begin && isBlank(text[end - 1].unicode()))
        --end;

    std::string ascii;
    ascii.reserve(static_cast<std::size_t>(end - begin));
    for (qsizetype i = begin; i < end; ++i) {
        const char c = asciiFor(text[i].unicode());
        if (c == 0)
            return std::nullopt;
        ascii += c;
    }
    if (!isDecimal(ascii))
        return std::nullopt;

    // from_chars takes no leading '+'.
    const char* first = ascii.data();
    const char* last = first + ascii.size();
    if (*first == '+')
        ++first;
    float value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc{} || ptr != last)
        return std::nullopt;
    return value;
}
