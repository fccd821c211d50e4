#include "window/PlainNumberValidator.h"

#include "commands/NumberText.h"
#include "window/QtText.h"

// Each character becomes one character, so the cursor stays where it was.
QValidator::State PlainNumberValidator::validate(QString& input, int& /*pos*/) const
{
    input = toQString(plainNumberText(std::u16string(toUtf16(input))));
    return Acceptable;
}
