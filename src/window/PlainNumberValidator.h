#pragma once

#include <QValidator>

// Shows a number typed with a Japanese input method in plain characters, as
// Japanese numeric fields do: full-width digits, signs, point, exponent and
// space become their ASCII forms the moment they reach the box, whether typed,
// committed by the input method or pasted, so that "０．２５" shows as the
// narrower "0.25". Every text is acceptable; plain text stays as typed.
class PlainNumberValidator : public QValidator {
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString& input, int& pos) const override;
};
