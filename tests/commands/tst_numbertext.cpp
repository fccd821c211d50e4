#include "BitCast.h"
#include "BitExact.h"
#include "NumberText.h"
#include "QtText.h"

#include <QtTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using namespace Qt::StringLiterals;

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void accepts_data();
    void accepts();
    void refuses_data();
    void refuses();
    void writes_data();
    void writes();
    void writesWhatReadsBack();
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
    QTest::newRow("ideographic full stop as point") << u"０。２５"_s << 0.25f;
    QTest::newRow("leading ideographic full stop") << u"。５"_s << 0.5f;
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
    QTest::newRow("negative zero") << "-0" << -0.0f;
    QTest::newRow("largest float") << "3.4028235e38" << std::numeric_limits<float>::max();
    QTest::newRow("rounds down to the largest") << "3.4028235677e38" << std::numeric_limits<float>::max();
    QTest::newRow("smallest subnormal") << "1e-45" << 0x1p-149f;
    QTest::newRow("rounds up to the smallest subnormal") << "7.1e-46" << 0x1p-149f;
    QTest::newRow("subnormal") << "1e-38" << 0x1.b38fb8p-127f;
    QTest::newRow("zero with a huge exponent") << "0e-999" << 0.0f;
    QTest::newRow("0.1 rounded once, to float") << "0.1" << 0x1.99999ap-4f;
    QTest::newRow("many digits") << "0." + QString(400, u'0') + "1e400" << 0x1.99999ap-4f;
    QTest::newRow("decimal tie rounds to even") << "16777217" << 16777216.0f;
}

void TestNumberText::accepts()
{
    QFETCH(QString, text);
    QFETCH(float, value);

    const auto got = parseSingle(toUtf16(text));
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
    QTest::newRow("two points, one a full stop") << u"１。２．３"_s;
    QTest::newRow("lone point") << ".";
    QTest::newRow("lone sign") << "-";
    QTest::newRow("two signs") << "+-1";
    QTest::newRow("exponent without digits") << "1e";
    QTest::newRow("exponent sign without digits") << "1e+";
    QTest::newRow("exponent alone") << "e5";
    QTest::newRow("line break inside") << "1\n5";
    QTest::newRow("no-break space") << u"\u00a05"_s;
    QTest::newRow("NUL") << QString(QChar(u'\0')) + "5";
    QTest::newRow("full-width comma") << u"１，５"_s;
    QTest::newRow("arabic-indic digit") << u"\u0665"_s;
    QTest::newRow("too many digits") << "1" + QString(400, u'0');
}

void TestNumberText::refuses()
{
    QFETCH(QString, text);
    QVERIFY(!parseSingle(toUtf16(text)).has_value());
}

QTEST_APPLESS_MAIN(TestNumberText)
// The shortest texts, worked out independently (numpy's float32 repr, the
// shortest decimal that rounds back to the float).
void TestNumberText::writes_data()
{
    QTest::addColumn<float>("value");
    QTest::addColumn<QString>("text");

    QTest::newRow("0.6") << 0x1.333334p-1f << "0.6";
    QTest::newRow("integer") << 5.0f << "5";
    QTest::newRow("negative") << -1.0f << "-1";
    QTest::newRow("negative zero, as zero") << -0.0f << "0";
    QTest::newRow("one decimal") << 7.5f << "7.5";
    QTest::newRow("thousand, not 1e+03") << 1000.0f << "1000";
    QTest::newRow("thousandth") << 0x1.0624dep-10f << "0.001";
    QTest::newRow("all of 2^24") << 16777216.0f << "16777216";
    QTest::newRow("seven digits") << 0x1.e240b4p+16f << "123456.7";
    QTest::newRow("next float after 0.1") << 0x1.99999cp-4f << "0.10000001";
    QTest::newRow("1e10 in full") << 0x1.2a05f2p+33f << "10000000000";
    QTest::newRow("1e16, scientific") << 0x1.1c3794p+53f << "1e+16";
    QTest::newRow("subnormal") << 0x1.5c73p-130f << "1e-39";
    QTest::newRow("smallest subnormal") << 0x1p-149f << "1e-45";
    QTest::newRow("largest float") << std::numeric_limits<float>::max() << "3.4028235e+38";
}

void TestNumberText::writes()
{
    QFETCH(float, value);
    QFETCH(QString, text);

    QCOMPARE(toQString(singleText(value)), text);
}

// Every text written reads back as the same bits, across the whole range.
void TestNumberText::writesWhatReadsBack()
{
    std::mt19937 random(20261213);
    for (int i = 0; i < 100000; ++i) {
        const auto value = bitCast<float>(static_cast<std::uint32_t>(random()));
        if (!std::isfinite(value) || value == 0)
            continue;
        const QString text = toQString(singleText(value));
        const auto back = parseSingle(toUtf16(text));
        QVERIFY2(back.has_value(), qPrintable(text));
        QCOMPARE_BITS(*back, value);
    }
}

#include "tst_numbertext.moc"
