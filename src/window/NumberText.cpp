#include "NumberText.h"

#include <QString>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <string>
#include <version>

// from_chars for float is exact and ignores the locale, but older standard
// libraries (Apple's libc++ among them) lack it; strtof under the C locale is
// the fallback. NORMGRAPH_FORCE_STRTOF lets a build test the fallback.
#if defined(__cpp_lib_to_chars) && !defined(NORMGRAPH_FORCE_STRTOF)
#define NORMGRAPH_FROM_CHARS 1
#include <charconv>
#elif defined(_WIN32)
#include <locale.h>
#include <stdlib.h>
#elif defined(__APPLE__)
#include <stdlib.h>
#include <xlocale.h>
#else
#include <locale.h>
#include <stdlib.h>
#endif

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

// The nearest float to a text isDecimal accepted, or nothing when that is
// infinite or a non-zero value rounds to zero.
std::optional<float> nearestFloat(const std::string& decimal)
{
#ifdef NORMGRAPH_FROM_CHARS
    // from_chars takes no leading '+'.
    const char* first = decimal.data();
    const char* last = first + decimal.size();
    if (*first == '+')
        ++first;
    float value = 0;
    const auto [ptr, ec] = std::from_chars(first, last, value, std::chars_format::general);
    if (ec != std::errc{} || ptr != last)
        return std::nullopt;
    return value;
#else
#ifdef _WIN32
    static const _locale_t c = _create_locale(LC_ALL, "C");
    const auto toFloat = [](const char* text, char** end) { return _strtof_l(text, end, c); };
#else
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    const auto toFloat = [](const char* text, char** end) { return strtof_l(text, end, c); };
#endif
    char* end = nullptr;
    errno = 0;
    const float value = toFloat(decimal.c_str(), &end);
    // ERANGE also flags subnormal results, which are kept.
    const bool underflowedToZero = value == 0 && errno == ERANGE;
    if (end != decimal.c_str() + decimal.size() || !std::isfinite(value) || underflowedToZero)
        return std::nullopt;
    return value;
#endif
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
    return nearestFloat(ascii);
}

QString plainNumberText(QString text)
{
    for (QChar& c : text) {
        if (c.unicode() < 0x80)
            continue;
        if (c.unicode() == u'\u3000')
            c = u' ';
        else if (const char ascii = asciiFor(c.unicode()))
            c = QLatin1Char(ascii);
    }
    return text;
}

QString singleText(float value)
{
    // The fewest significant digits that read back as the value; nine always do.
    int digits = 1;
    while (digits < 9 && parseSingle(QString::number(value, 'g', digits)) != value)
        ++digits;
    // Plain decimals where they stay short, as a person writes them ("1000",
    // "0.001"); scientific notation beyond.
    const int exponent = QString::number(value, 'e', digits - 1).section(u'e', 1).toInt();
    if (exponent >= -5 && exponent < 16)
        return QString::number(value, 'f', std::max(0, digits - 1 - exponent));
    return QString::number(value, 'e', digits - 1);
}
