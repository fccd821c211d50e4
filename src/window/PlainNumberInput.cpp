#include "PlainNumberInput.h"

#include "NumberText.h"

#include <utility>

// Each character becomes one character, so the cursor stays where it was.
QValidator::State PlainNumberInput::validate(QString& input, int& /*pos*/) const
{
    input = plainNumberText(std::move(input));
    return Acceptable;
}
