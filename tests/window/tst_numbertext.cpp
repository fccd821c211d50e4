/*
 * Checks parseSingle against two tables: texts it must turn into one exact float, and texts for
 * which it must return nothing. Qt Test pairs each test slot with the slot of the same name ending
 * in _data, then runs the test once per row. The columns are fetched by name and type, so
 * addColumn and QFETCH have to agree. Several accepted rows have a close counterpart among the
 * refused ones, which together pin down a limit from both sides.
 */
#include "BitExact.h"
#include "NumberText.h"

#include <QtTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void refuses_data();
    void refuses();
};

// Expected floats worked out independently (Python's struct.pack('f')).
void TestNumberText::accepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<float>("value");

    const float sd = 0x1.333334p-1f;  // nearest float to 0.6
    QTest::newRow("plain") << "0.6" << sd;
    QTest::newRow("integer") << "5" << 5.0f;
    QTest::newRow("full-width") << u"０．６"_s << sd;
    QTest::newRow("full-width minus") << u"－３"_s << -3.0f;
    QTest::newRow("minus sign U+2212") << u"\u22123"_s << -3.0f;
    QTest::newRow("long vowel mark as minus") << u"ー3"_s << -3.0f;
    QTest::newRow("full-width plus") << u"＋５"_s << 5.0f;
    QTest::newRow("plus") << "+5" << 5.0f;
    QTest::newRow("ideographic spaces around") << u"\u30000.6\u3000"_s << sd;
    QTest::newRow("blanks around") << " \t5  " << 5.0f;
    QTest::newRow("pasted line, LF") << "5\n" << 5.0f;
    QTest::newRow("pasted line, CR LF") << "0.6\r\n" << sd;
    QTest::newRow("line breaks before") << "\r\n\n-3" << -3.0f;
    QTest::newRow("exponent") << "1e3" << 1000.0f;
    QTest::newRow("full-width exponent") << u"１Ｅ－２"_s << 0x1.47ae14p-7f;
    QTest::newRow("full-width small e") << u"２ｅ１"_s << 20.0f;
    QTest::newRow("leading point") << ".5" << 0.5f;
    QTest::newRow("trailing point") << "5." << 5.0f;
    // An ordinary == would also pass for +0, so only a comparison of bits shows that the sign
    // survives.
    QTest::newRow("negative zero") << "-0" << -0.0f;
    QTest::newRow("largest float") << "3.4028235e38" << std::numeric_limits<float>::max();
    // Just below 3.40282356779...e38, the midpoint between the largest float and 2^128, so it
    // rounds down; 3.40282357e38, just above it, is refused.
    QTest::newRow("rounds down to the largest") << "3.4028235677e38" << std::numeric_limits<float>::max();
    QTest::newRow("smallest subnormal") << "1e-45" << 0x1p-149f;
    // Half of 2^-149 is about 7.006e-46: this rounds up to 2^-149, while 7e-46 would round to zero
    // and is refused.
    QTest::newRow("rounds up to the smallest subnormal") << "7.1e-46" << 0x1p-149f;
    QTest::newRow("subnormal") << "1e-38" << 0x1.b38fb8p-127f;
    // The value is exactly zero, so nothing is lost, unlike 1e-50, which is refused.
    QTest::newRow("zero with a huge exponent") << "0e-999" << 0.0f;
    QTest::newRow("0.1 rounded once, to float") << "0.1" << 0x1.99999ap-4f;
    // The 1 stands in the 401st decimal place, so the value is 10^-401 * 10^400 = 0.1.
    QTest::newRow("many digits") << "0." + QString(400, u'0') + "1e400" << 0x1.99999ap-4f;
    // 2^24 + 1 lies midway between 16777216 and 16777218; the first has the even significand.
    QTest::newRow("decimal tie rounds to even") << "16777217" << 16777216.0f;
}

void TestNumberText::accepts()
{
    QFETCH(QString, text);
    QFETCH(float, value);

    const auto got = parseSingle(text);
    // On failure QVERIFY returns from the slot, so the empty optional is never dereferenced below.
    QVERIFY(got.has_value());
    QCOMPARE_BITS(*got, value);
}

void TestNumberText::refuses_data()
{
    QTest::addColumn<QString>("text");

    QTest::newRow("empty") << "";
    QTest::newRow("blank") << " ";
    QTest::newRow("ideographic space") << u"\u3000"_s;
    QTest::newRow("letters") << "abc";
    QTest::newRow("trailing letters") << "5a";
    QTest::newRow("overflow") << "1e39";
    QTest::newRow("negative overflow") << "-1e39";
    QTest::newRow("just past the rounding edge") << "3.40282357e38";
    QTest::newRow("underflow to zero") << "1e-50";
    QTest::newRow("just under half the smallest subnormal") << "7e-46";
    QTest::newRow("inf") << "inf";
    QTest::newRow("infinity") << "-infinity";
    QTest::newRow("nan") << "nan";
    QTest::newRow("hexadecimal") << "0x10";
    QTest::newRow("hex float") << "0x1p3";
    QTest::newRow("thousands separator") << "1,000";
    QTest::newRow("decimal comma") << "0,6";
    QTest::newRow("blank inside") << "1 000";
    QTest::newRow("ideographic space inside") << u"１\u3000５"_s;
    QTest::newRow("two points") << "1.2.3";
    QTest::newRow("lone point") << ".";
    QTest::newRow("lone sign") << "-";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("exponent sign without digits") << "1e+";
    QTest::newRow("exponent alone") << "e5";
    QTest::newRow("line break inside") << "1\n5";
    QTest::newRow("no-break space") << u"\u00a05"_s;
    // Built from a QChar, since a plain C string would end at the NUL.
    QTest::newRow("NUL") << QString(QChar(u'\0')) + "5";
    QTest::newRow("full-width comma") << u"１，５"_s;
    QTest::newRow("arabic-indic digit") << u"\u0665"_s;
    // Refused for its size, 1e400, not its length: the "many digits" row is accepted.
    QTest::newRow("too many digits") << "1" + QString(400, u'0');
}

void TestNumberText::refuses()
{
    QFETCH(QString, text);
    QVERIFY(!parseSingle(text).has_value());
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
