#include "window/PlainNumberValidator.h"

#include <QtTest>

using namespace Qt::StringLiterals;

// The boxes' validator: what an input method types becomes plain, unit for
// unit, and everything else stays exactly as it was, whatever it is.
class TestPlainNumberValidator : public QObject {
    Q_OBJECT

private slots:
    void keepsEveryOtherUnit_data();
    void keepsEveryOtherUnit();
};

void TestPlainNumberValidator::keepsEveryOtherUnit_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QString>("shown");

    QTest::newRow("full-width number") << u"０．２５"_s << u"0.25"_s;
    // Not byte order marks here: a text begins with them as with any other.
    QTest::newRow("U+FEFF first") << u"\uFEFF５"_s << u"\uFEFF5"_s;
    QTest::newRow("U+FFFE first") << u"\uFFFE５"_s << u"\uFFFE5"_s;
    const QChar high(char16_t(0xD800)), low(char16_t(0xDC00));
    QTest::newRow("unpaired surrogates") << high + u"１"_s + low << high + u"1"_s + low;
    QTest::newRow("a pair") << u"１\U0001F600"_s << u"1\U0001F600"_s;
    QTest::newRow("NUL") << QString(QChar(u'\0')) + u"５"_s << QString(QChar(u'\0')) + u"5"_s;
    QTest::newRow("empty") << QString() << QString();
}

void TestPlainNumberValidator::keepsEveryOtherUnit()
{
    QFETCH(QString, entered);
    QFETCH(QString, shown);

    const PlainNumberValidator validator;
    QString text = entered;
    int position = int(text.size());
    QCOMPARE(validator.validate(text, position), QValidator::Acceptable);
    QCOMPARE(text, shown);
    QCOMPARE(position, int(shown.size()));
}

QTEST_APPLESS_MAIN(TestPlainNumberValidator)
#include "tst_plainnumbervalidator.moc"
