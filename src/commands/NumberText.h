#pragma once

#include <optional>
#include <string>
#include <string_view>

// Reads a number as a user types it, whatever the system locale: optional
// blanks around it (space, tab, CR, LF, ideographic space), an optional sign,
// digits with at most one '.', and an optional exponent. The full-width forms
// a Japanese input method produces (０-９ ． ＋ － ｅ Ｅ, the minus signs
// U+2212 and U+30FC, and 。 for a decimal point) count as their ASCII forms.
//
// Returns the nearest float, or nothing when the text is not such a number or
// its value cannot be held in a float (beyond its range, or so small that it
// would round to zero).
std::optional<float> parseSingle(std::u16string_view text);

// The text with every character parseSingle reads as an ASCII one (the
// full-width forms above, and the ideographic space) in that ASCII form, as
// Japanese numeric fields show what an input method typed; every other
// character as it stands. Each UTF-16 unit becomes one, so a cursor keeps its
// place.
std::u16string plainNumberText(std::u16string text);

// The shortest text parseSingle reads back as exactly this finite value (a
// negative zero is written as zero), in plain ASCII: decimals for everyday
// sizes ("0.6", "-1", "1000"), scientific notation for the very small and the
// very large ("1e-39").
std::u16string singleText(float value);

// The value to this many significant figures, as printf's %g writes it in
// the C locale ("0.6649", "1.23e+05").
std::u16string figuresText(double value, int figures);

// A count in decimal digits.
std::u16string countText(std::size_t count);
