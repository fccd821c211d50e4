#pragma once

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <version>

// Numbers to and from text exactly and whatever the locale. std::from_chars
// and std::to_chars for floating point do both, but some standard libraries
// lack them (older libc++, as some emscripten releases and Apple's older
// systems ship); there strtof under the C locale reads, and snprintf writes.
// NORMGRAPH_FORCE_STRTOF makes a build use these fallbacks, to test them.
#if defined(__cpp_lib_to_chars) && !defined(NORMGRAPH_FORCE_STRTOF)
#define NORMGRAPH_FLOAT_CHARS 1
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

// The nearest float to a decimal number in plain ASCII (an optional sign,
// digits with an optional '.', an optional exponent), or nothing when the
// text is not whole such a number, or its value is infinite, or a non-zero
// value rounds to zero.
inline std::optional<float> floatFromDecimal(const std::string& decimal)
{
    if (decimal.empty())
        return std::nullopt;
#ifdef NORMGRAPH_FLOAT_CHARS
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

// A finite value written as printf's %.*e ('e'), %.*f ('f') or %.*g ('g')
// would write it under the C locale.
inline std::string decimalText(double value, char format, int precision)
{
    char text[512];  // room for any double in 'f' at a precision of up to a hundred
#ifdef NORMGRAPH_FLOAT_CHARS
    const std::chars_format chars = format == 'e'   ? std::chars_format::scientific
                                    : format == 'f' ? std::chars_format::fixed
                                                    : std::chars_format::general;
    const auto [end, ec] = std::to_chars(text, text + sizeof text, value, chars, precision);
    return ec == std::errc{} ? std::string(text, end) : std::string();
#else
    const char conversion[] = {'%', '.', '*', format, '\0'};
    const int n = std::snprintf(text, sizeof text, conversion, precision, value);
    std::string written(text, n > 0 ? std::size_t(std::min(n, int(sizeof text) - 1)) : 0);
    // The decimal point of a locale other than "C", which a program may set.
    if (const std::string point = std::localeconv()->decimal_point; point != ".")
        if (const auto at = written.find(point); at != std::string::npos)
            written.replace(at, point.size(), ".");
    return written;
#endif
}
