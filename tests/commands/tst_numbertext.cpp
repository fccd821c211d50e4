/*
 * Holds parseSingle, which reads UTF-16 text as a float, and singleText, which writes a float as
 * text, to tables of expected results. The tables cover texts that must give an exact float, texts
 * that must give no value, and floats with the text they must produce. A closing sweep joins the
 * two functions: parseSingle must read what singleText wrote back to the same bits.
 */
#include "BitExact.h"
#include "TableNames.h"
#include "Utf8.h"
#include "commands/NumberText.h"
#include "compat/BitCast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace {

const float sd = 0x1.333334p-1f;  // nearest float to 0.6

// Expected floats worked out independently (Python's struct.pack('f')).
struct Accepted {
    const char* name;
    std::u16string text;
    float value;
};
PRINTED_BY_NAME(Accepted)

const Accepted kAccepted[] = {
    {"plain", u"0.6", sd},
    {"integer", u"5", 5.0f},
    {"full-width", u"０．６", sd},
    {"full-width minus", u"－３", -3.0f},
    {"ideographic full stop as point", u"０。２５", 0.25f},
    {"leading ideographic full stop", u"。５", 0.5f},
    {"minus sign U+2212", u"\u22123", -3.0f},
    {"long vowel mark as minus", u"ー3", -3.0f},
    {"full-width plus", u"＋５", 5.0f},
    {"plus", u"+5", 5.0f},
    {"ideographic spaces around", u"\u30000.6\u3000", sd},
    {"blanks around", u" \t5  ", 5.0f},
    {"pasted line, LF", u"5\n", 5.0f},
    {"pasted line, CR LF", u"0.6\r\n", sd},
    {"line breaks before", u"\r\n\n-3", -3.0f},
    {"exponent", u"1e3", 1000.0f},
    {"full-width exponent", u"１Ｅ－２", 0x1.47ae14p-7f},
    {"full-width small e", u"２ｅ１", 20.0f},
    {"leading point", u".5", 0.5f},
    {"trailing point", u"5.", 5.0f},
    {"negative zero", u"-0", -0.0f},
    {"largest float", u"3.4028235e38", std::numeric_limits<float>::max()},
    {"rounds down to the largest", u"3.4028235677e38", std::numeric_limits<float>::max()},
    {"smallest subnormal", u"1e-45", 0x1p-149f},
    {"rounds up to the smallest subnormal", u"7.1e-46", 0x1p-149f},
    {"subnormal", u"1e-38", 0x1.b38fb8p-127f},
    {"zero with a huge exponent", u"0e-999", 0.0f},
    {"0.1 rounded once, to float", u"0.1", 0x1.99999ap-4f},
    {"many digits", std::u16string(u"0.") + std::u16string(400, u'0') + u"1e400", 0x1.99999ap-4f},
    {"decimal tie rounds to even", u"16777217", 16777216.0f},
};

// The rows near a limit pin one rounding to nearest, ties to even. 16777217 lies midway between
// 16777216 and 16777218 and goes to the even one. Half of 2^-149 is about 7.006e-46, so 7.1e-46
// rounds up to that smallest subnormal, while 7e-46 falls to zero and is refused.
class Accepts : public testing::TestWithParam<Accepted> {};

TEST_P(Accepts, asTheNearestFloat)
{
    const auto& [name, text, value] = GetParam();
    const auto got = parseSingle(text);
    ASSERT_TRUE(got.has_value());
    // Bits are compared because == holds between 0 and -0 and would let a lost sign pass.
    ASSERT_BITS(*got, value);
}

INSTANTIATE_TEST_SUITE_P(NumberText, Accepts, testing::ValuesIn(kAccepted), ROW_NAMES);

struct Refused {
    const char* name;
    // The NUL row gives its first character by count, since a string built from a plain literal
    // ends at the first NUL and would only test the empty text again.
    std::u16string text;
};
PRINTED_BY_NAME(Refused)

const Refused kRefused[] = {
    {"empty", u""},
    {"blank", u" "},
    {"ideographic space", u"\u3000"},
    {"letters", u"abc"},
    {"trailing letters", u"5a"},
    {"overflow", u"1e39"},
    {"negative overflow", u"-1e39"},
    {"just past the rounding edge", u"3.40282357e38"},
    {"underflow to zero", u"1e-50"},
    {"just under half the smallest subnormal", u"7e-46"},
    {"inf", u"inf"},
    {"infinity", u"-infinity"},
    {"nan", u"nan"},
    {"hexadecimal", u"0x10"},
    {"hex float", u"0x1p3"},
    {"thousands separator", u"1,000"},
    {"decimal comma", u"0,6"},
    {"blank inside", u"1 000"},
    {"ideographic space inside", u"１\u3000５"},
    {"two points", u"1.2.3"},
    {"two points, one a full stop", u"１。２．３"},
    {"lone point", u"."},
    {"lone sign", u"-"},
    {"two signs", u"+-1"},
    {"exponent without digits", u"1e"},
    {"exponent sign without digits", u"1e+"},
    {"exponent alone", u"e5"},
    {"line break inside", u"1\n5"},
    {"no-break space", u"\u00a05"},
    {"NUL", std::u16string(1, u'\0') + u"5"},
    {"full-width comma", u"１，５"},
    {"arabic-indic digit", u"\u0665"},
    {"too many digits", std::u16string(u"1") + std::u16string(400, u'0')},
};

// A nonzero number that would round to infinity or to zero is refused, not clamped: 1e39 and 1e-50
// give nothing, while 0e-999 is accepted as a true zero.
class Refuses : public testing::TestWithParam<Refused> {};

TEST_P(Refuses, asNoNumber)
{
    ASSERT_FALSE(parseSingle(GetParam().text).has_value());
}

INSTANTIATE_TEST_SUITE_P(NumberText, Refuses, testing::ValuesIn(kRefused), ROW_NAMES);

// The shortest texts, worked out independently (numpy's float32 repr, the
// shortest decimal that rounds back to the float).
struct Written {
    const char* name;
    float value;
    std::u16string text;
};
PRINTED_BY_NAME(Written)

const Written kWritten[] = {
    {"0.6", 0x1.333334p-1f, u"0.6"},
    {"integer", 5.0f, u"5"},
    {"negative", -1.0f, u"-1"},
    {"negative zero, as zero", -0.0f, u"0"},
    {"one decimal", 7.5f, u"7.5"},
    {"thousand, not 1e+03", 1000.0f, u"1000"},
    {"thousandth", 0x1.0624dep-10f, u"0.001"},
    {"all of 2^24", 16777216.0f, u"16777216"},
    {"seven digits", 0x1.e240b4p+16f, u"123456.7"},
    {"next float after 0.1", 0x1.99999cp-4f, u"0.10000001"},
    {"1e10 in full", 0x1.2a05f2p+33f, u"10000000000"},
    {"1e16, scientific", 0x1.1c3794p+53f, u"1e+16"},
    {"subnormal", 0x1.5c73p-130f, u"1e-39"},
    {"smallest subnormal", 0x1p-149f, u"1e-45"},
    {"largest float", std::numeric_limits<float>::max(), u"3.4028235e+38"},
};

// Shortest means the fewest significant digits, not the fewest characters: 10000000000 is expected
// in full although 1e+10 is shorter. The sign of -0 is dropped on writing.
class Writes : public testing::TestWithParam<Written> {};

TEST_P(Writes, theShortestText)
{
    const auto& [name, value, text] = GetParam();
    const std::u16string got = singleText(value);
    ASSERT_TRUE(got == text) << utf8(got) << ", expected " << utf8(text);
}

INSTANTIATE_TEST_SUITE_P(NumberText, Writes, testing::ValuesIn(kWritten), ROW_NAMES);

// Every text written reads back as the same bits, across the whole range.
TEST(NumberText, writesWhatReadsBack)
{
    // The seed is fixed, and the standard fixes the generator's sequence, so a failure comes back
    // on the next run.
    std::mt19937 random(20261213);
    for (int i = 0; i < 100000; ++i) {
        // Random bits, not random values, so that tiny, huge, subnormal and negative floats all
        // turn up.
        const auto value = bitCast<float>(static_cast<std::uint32_t>(random()));
        // Infinities and NaNs have no text that parseSingle accepts. Zeros are left out because -0
        // is written as 0, which reads back with other bits.
        if (!std::isfinite(value) || value == 0)
            continue;
        const std::u16string text = singleText(value);
        const auto back = parseSingle(text);
        ASSERT_TRUE(back.has_value()) << utf8(text);
        ASSERT_BITS(*back, value);
    }
}

}  // namespace
