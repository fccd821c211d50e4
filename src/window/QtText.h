#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// The plain core's UTF-16 texts as Qt's, and back: the same code units, so
// a position in one is the same position in the other.

// Unit for unit: QString::fromUtf16 would take a leading U+FEFF or U+FFFE
// for a byte order mark, dropping it or swapping every unit after it.
inline QString toQString(std::u16string_view text)
{
    return QStringView(text.data(), qsizetype(text.size())).toString();
}

// Valid while the text it views lives unchanged.
inline std::u16string_view toUtf16(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}
