#pragma once

#include <QString>
#include <QStringView>

#include <string_view>

// The plain core's UTF-16 texts as Qt's, and back: the same code units, so
// a position in one is the same position in the other.

inline QString toQString(std::u16string_view text)
{
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

// Valid while the text it views lives unchanged.
inline std::u16string_view toUtf16(QStringView text)
{
    return {text.utf16(), std::size_t(text.size())};
}
