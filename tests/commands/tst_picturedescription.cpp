#include "PictureDescription.h"
#include "QtText.h"

#include <QtTest>

#include <limits>
#include <vector>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::vector<commands::Curve>)
Q_DECLARE_METATYPE(std::vector<bool>)

class TestPictureDescription : public QObject {
    Q_OBJECT

private slots:
    void tells_data();
    void tells();
    void clearTellsNothing();
};

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The curve GRAF draws for 0.6 and 5: its peak is 1 / (0.6 sqrt(2 pi)) = 0.664904.
const commands::Curve kFirst{0x1.333334p-1f, 5.0f, 0x1.546e44p-1f};
const QString kFirstTold = u"標準偏差値 0.6、平均値 5、頂点の高さ 0.6649。"_s;

}  // namespace

void TestPictureDescription::tells_data()
{
    QTest::addColumn<std::vector<commands::Curve>>("curves");
    QTest::addColumn<std::vector<bool>>("added");
    QTest::addColumn<QString>("text");

    QTest::newRow("nothing drawn") << std::vector<commands::Curve>{} << std::vector<bool>{} << u"なし"_s;
    QTest::newRow("one curve") << std::vector<commands::Curve>{kFirst} << std::vector<bool>{true}
                               << kFirstTold;
    QTest::newRow("the same curve twice is told once")
        << std::vector<commands::Curve>{kFirst, kFirst} << std::vector<bool>{true, false} << kFirstTold;
    QTest::newRow("two curves, in drawing order")
        << std::vector<commands::Curve>{kFirst, {2.0f, 7.5f, 0x1.988454p-3f}} << std::vector<bool>{true, true}
        << kFirstTold + u"標準偏差値 2、平均値 7.5、頂点の高さ 0.1995。"_s;
    QTest::newRow("full texts' values, negative mean")
        << std::vector<commands::Curve>{{0x1.333334p-2f, -1.0f, 0x1.546e44p+0f}} << std::vector<bool>{true}
        << u"標準偏差値 0.3、平均値 -1、頂点の高さ 1.33。"_s;
    QTest::newRow("a mean of -0 is a mean of 0")
        << std::vector<commands::Curve>{{1.0f, 0.0f, 0.5f}, {1.0f, -0.0f, 0.5f}}
        << std::vector<bool>{true, false} << u"標準偏差値 1、平均値 0、頂点の高さ 0.5。"_s;
    QTest::newRow("same mean, other deviation")
        << std::vector<commands::Curve>{{1.0f, 5.0f, 0.5f}, {2.0f, 5.0f, 0.25f}}
        << std::vector<bool>{true, true}
        << u"標準偏差値 1、平均値 5、頂点の高さ 0.5。標準偏差値 2、平均値 5、頂点の高さ 0.25。"_s;
    QTest::newRow("a peak beyond float's range")
        << std::vector<commands::Curve>{{0x1.5c73p-130f, 5.0f, kInf}} << std::vector<bool>{true}
        << u"標準偏差値 1e-39、平均値 5、頂点の高さ 無限大。"_s;

    // Past ten curves only their number is told; repeats are not counted.
    std::vector<commands::Curve> many;
    std::vector<bool> added;
    QString told;
    for (int i = 1; i <= 12; ++i) {
        many.push_back({float(i), 5.0f, 1.0f});
        added.push_back(true);
        if (i <= 10)
            told += u"標準偏差値 %1、平均値 5、頂点の高さ 1。"_s.arg(i);
    }
    many.push_back({3.0f, 5.0f, 1.0f});
    added.push_back(false);
    QTest::newRow("twelve curves and a repeat") << many << added << told + u"ほか 2 件。"_s;
}

void TestPictureDescription::tells()
{
    QFETCH(std::vector<commands::Curve>, curves);
    QFETCH(std::vector<bool>, added);
    QFETCH(QString, text);

    PictureDescription description;
    for (std::size_t i = 0; i < curves.size(); ++i)
        QCOMPARE(description.add(curves[i]), added[i]);
    QCOMPARE(toQString(description.text()), text);
}

void TestPictureDescription::clearTellsNothing()
{
    PictureDescription description;
    for (int i = 1; i <= 12; ++i)
        description.add({float(i), 5.0f, 1.0f});
    description.clear();
    QCOMPARE(toQString(description.text()), u"なし"_s);
    // Cleared means forgotten: the same curve is new again, and told alone.
    QVERIFY(description.add(kFirst));
    QCOMPARE(toQString(description.text()), kFirstTold);
}

QTEST_GUILESS_MAIN(TestPictureDescription)
#include "tst_picturedescription.moc"
