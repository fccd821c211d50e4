// The text-to-number conversion: whatever the text, an accepted one gives a
// finite float that glibc's strtof agrees with to the bit and that reads back
// from its shortest decimal form; the text holds nothing but the number, its
// sign, exponent and blanks.
#include "FuzzSupport.h"
#include "commands/NumberText.h"
#include "window/QtText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

bool allowedCharacter(char16_t c)
{
    static const std::u16string allowed =
        u" \t\r\n\u3000+-.eE0123456789０１２３４５６７８９．。＋－ｅＥ\u2212ー";
    return allowed.find(c) != std::u16string::npos;
}

std::uint32_t bits(float v)
{
    return std::bit_cast<std::uint32_t>(v);
}

QString plainNumberText(const QString& text)
{
    return toQString(::plainNumberText(std::u16string(toUtf16(text))));
}

std::optional<float> parseSingle(const QString& text)
{
    return ::parseSingle(toUtf16(text));
}

void check(const unsigned char* data, std::size_t size)
{
    const QString text = textFrom(data, size);
    const auto value = parseSingle(text);
    // What the boxes show of it reads the same, and stays as it is.
    const QString plain = plainNumberText(text);
    const auto plainValue = parseSingle(plain);
    FUZZ_CHECK(plain.size() == text.size() && plainNumberText(plain) == plain);
    FUZZ_CHECK(value.has_value() == plainValue.has_value());
    if (!value)
        return;
    FUZZ_CHECK(bits(*plainValue) == bits(*value));

    FUZZ_CHECK(std::isfinite(*value));
    for (const QChar c : text)
        FUZZ_CHECK(allowedCharacter(c.unicode()));

    char shortest[64];
    const auto end = std::to_chars(shortest, shortest + sizeof shortest, *value).ptr;
    const auto again = parseSingle(QString::fromLatin1(shortest, end - shortest));
    FUZZ_CHECK(again && bits(*again) == bits(*value));

    // Plain ASCII: the C library's own conversion, in its "C" locale, agrees.
    const QString trimmed = text.trimmed();
    bool ascii = !trimmed.isEmpty();
    for (const QChar c : trimmed)
        ascii = ascii && c.unicode() < 0x80 && c != u' ' && c != u'\t';
    if (ascii) {
        const std::string s = trimmed.toStdString();
        char* stop = nullptr;
        const float reference = std::strtof(s.c_str(), &stop);
        FUZZ_CHECK(stop == s.c_str() + s.size());
        FUZZ_CHECK(bits(reference) == bits(*value));
        FUZZ_CHECK(plainNumberText(trimmed) == trimmed);  // plain text stays as typed
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    withinBudget([&] { check(data, size); });
    return 0;
}
