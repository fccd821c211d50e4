#include "ExpectedTexts.h"
#include "UserActions.h"
#include "window/Accessibility.h"
#include "window/Canvas.h"
#include "window/Form1.h"
#include "window/QtText.h"

#include <QtTest>

#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The window as assistive technology sees it, through the toolkit's
// accessibility interfaces, which its platform bridges (AT-SPI and others)
// pass on to screen readers.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void roles_data();
    void roles();
    void labelsAreText_data();
    void labelsAreText();
    void descriptionFollowsCommands();
    void descriptionChangesAreTold();
    void announcementsTellWhatChanged();

private:
    QAccessibleInterface* face(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
    QString describedNow() { return face(form->canvas())->text(QAccessible::Description); }
    void type(QLineEdit* box, const QString& text);
    void throughCommands(const std::function<void(const QString& described, int toldSoFar)>& check);

    std::unique_ptr<Form1> form;
    // The description changes told, as a screen reader would hear of them.
    static inline int descriptionChanges = 0;
    static inline const QObject* watched = nullptr;
    // What was announced, as a screen reader would speak it.
    static inline QStringList announced;
    // Whether this toolkit lets the test hear them: some versions tell
    // nothing while no assistive technology is listening, which the offscreen
    // platform cannot have. The end-to-end test through AT-SPI hears them on
    // every version.
    bool told = false;
};

void TestAccessibility::initTestCase()
{
    installAccessibility();
    QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
        if (event->type() == QAccessible::DescriptionChanged && event->object() == watched)
            ++descriptionChanges;
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (event->type() == QAccessible::Announcement && event->object() == watched)
            announced.append(static_cast<QAccessibleAnnouncementEvent*>(event)->message());
#endif
    });
    QWidget probe;
    watched = &probe;
    QAccessibleEvent event(&probe, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
    told = descriptionChanges == 1;
}

void TestAccessibility::init()
{
    form = std::make_unique<Form1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    watched = form->canvas();
    descriptionChanges = 0;
    announced.clear();
}

void TestAccessibility::cleanup()
{
    watched = nullptr;
    form.reset();
}

void TestAccessibility::type(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    typeText(box, text);
}

void TestAccessibility::roles_data()
{
    QTest::addColumn<QString>("object");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");

    QTest::newRow("window") << "" << QAccessible::Window << "Form1"
                            << "";
    QTest::newRow("drawing") << "canvas" << QAccessible::Graphic << toQString(expected::pictureName)
                             << toQString(expected::nothingDrawn);
    QTest::newRow("deviation label") << "Label1" << QAccessible::StaticText << u"標準偏差値＝"_s << "";
    QTest::newRow("mean label") << "Label2" << QAccessible::StaticText << u"平均値＝"_s << "";
    QTest::newRow("range label") << "Label3" << QAccessible::StaticText << u"１～９"_s << "";
    QTest::newRow("deviation") << "Text1" << QAccessible::EditableText << u"標準偏差値"_s << "";
    QTest::newRow("mean") << "Text2" << QAccessible::EditableText << u"平均値"_s << u"１～９"_s;
    QTest::newRow("GRAF") << "Command1" << QAccessible::Button << u"ＧＲＡＦ"_s << "";
    QTest::newRow("CLS") << "Command2" << QAccessible::Button << u"ＣＬＳ"_s << "";
    QTest::newRow("END") << "Command3" << QAccessible::Button << u"ＥＮＤ"_s << "";
}

void TestAccessibility::roles()
{
    QFETCH(QString, object);
    QFETCH(QAccessible::Role, role);
    QFETCH(QString, name);
    QFETCH(QString, description);

    QObject* target = object.isEmpty() ? form.get() : form->findChild<QObject*>(object);
    QVERIFY(target);
    QAccessibleInterface* iface = face(target);
    QVERIFY(iface && iface->isValid());
    QCOMPARE(iface->role(), role);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
    // Everything is reachable from the window, as a screen reader walks it.
    if (target != form.get())
        QCOMPARE(iface->parent()->object(), form.get());
}

void TestAccessibility::labelsAreText_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("labels");  // the box it names, if any

    QTest::newRow("deviation") << "Label1" << u"標準偏差値＝"_s << "Text1";
    QTest::newRow("mean") << "Label2" << u"平均値＝"_s << "Text2";
    QTest::newRow("range") << "Label3" << u"１～９"_s << "";
}

void TestAccessibility::labelsAreText()
{
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, labels);

    auto* widget = form->findChild<QLabel*>(label);
    QAccessibleInterface* iface = face(widget);
    QAccessibleTextInterface* textFace = iface->textInterface();
    QVERIFY(textFace);
    QCOMPARE(textFace->characterCount(), text.size());
    QCOMPARE(textFace->text(0, textFace->characterCount()), text);
    QCOMPARE(textFace->text(1, 3), text.mid(1, 2));
    QCOMPARE(textFace->selectionCount(), 0);

    // Each character on the screen where the label draws it, left to right
    // with no gaps, and found again at its own centre.
    const QRect shown(widget->mapToGlobal(QPoint(0, 0)), widget->size());
    int right = -1;
    for (int i = 0; i < text.size(); ++i) {
        const QRect character = textFace->characterRect(i);
        // (where a narrow label clips its last character, that one runs past it)
        QVERIFY2(shown.contains(character.topLeft()) && shown.contains(character.bottomLeft()),
                 qPrintable(u"character %1"_s.arg(i)));
        QVERIFY(character.width() > 0);
        if (i > 0)
            QCOMPARE(character.left(), right + 1);
        right = character.right();
        QCOMPARE(textFace->offsetAtPoint(character.center()), i);
    }
    QVERIFY(!textFace->characterRect(int(text.size())).isValid());
    QCOMPARE(textFace->offsetAtPoint(shown.topLeft() - QPoint(1, 1)), -1);

    const auto named = iface->relations(QAccessible::Labelled);
    if (labels.isEmpty()) {
        QVERIFY(named.isEmpty());
    } else {
        QCOMPARE(named.size(), 1);
        QCOMPARE(named.first().first->object()->objectName(), labels);
    }
}

// The commands in turn, each followed by a check of the description it left
// and of how many changes of it had been told by then. Peaks worked out
// here: 1 / (sd sqrt(2 pi)) is 0.664904 for 0.6, 0.199471 for 2.
void TestAccessibility::throughCommands(const std::function<void(const QString&, int)>& check)
{
    const QString nothing = toQString(expected::nothingDrawn);
    const QString first = toQString(expected::told(u"0.6", u"5", u"0.6649"));
    const QString second = toQString(expected::told(u"2", u"7.5", u"0.1995"));
#define CHECK(described, told)                                                                               \
    do {                                                                                                     \
        check((described), (told));                                                                          \
        if (QTest::currentTestFailed())                                                                      \
            return;                                                                                          \
    } while (false)
    CHECK(nothing, 0);

    QVERIFY(clickClosingMessages(form->Command1).empty());
    CHECK(first, 1);

    // The same picture again: nothing new to tell.
    QVERIFY(clickClosingMessages(form->Command1).empty());
    CHECK(first, 1);

    type(form->Text1, u"２"_s);
    type(form->Text2, u"7.5"_s);
    QVERIFY(clickClosingMessages(form->Command1).empty());
    CHECK(first + second, 2);

    // A refused GRAF draws nothing and tells nothing.
    type(form->Text2, u"abc"_s);
    QCOMPARE(clickClosingMessages(form->Command1).size(), std::size_t{1});
    CHECK(first + second, 2);

    QTest::mouseClick(form->Command2, Qt::LeftButton);
    CHECK(nothing, 3);

    // After CLS the first picture is new again.
    type(form->Text1, u"0.6"_s);
    type(form->Text2, u"5"_s);
    QVERIFY(clickClosingMessages(form->Command1).empty());
    CHECK(first, 4);
#undef CHECK
}

void TestAccessibility::descriptionFollowsCommands()
{
    throughCommands([this](const QString& described, int) { QCOMPARE(describedNow(), described); });
}

// A screen reader hears of each new description once, and of nothing else.
void TestAccessibility::descriptionChangesAreTold()
{
    if (!told)
        QSKIP("this toolkit tells no accessibility events while no assistive technology listens: "
              "the end-to-end test through AT-SPI hears them");
    throughCommands([](const QString&, int toldSoFar) { QCOMPARE(descriptionChanges, toldSoFar); });
}

// Each command that changes the picture, or could have, is announced by
// what it changed alone, as the page's live region tells it; a refusal is
// told by its message.
void TestAccessibility::announcementsTellWhatChanged()
{
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QSKIP("this toolkit has no announcements: a screen reader hears the new description");
#else
    if (!told)
        QSKIP("this toolkit tells no accessibility events while no assistive technology listens");
    const QString first = toQString(expected::told(u"0.6", u"5", u"0.6649"));
    const QString second = toQString(expected::told(u"2", u"5", u"0.1995"));
    const QString again = toQString(expected::alreadyDrawn);
    const QString cleared = toQString(expected::cleared);
    const auto graf = [this](const QString& deviation) {
        type(form->Text1, deviation);
        clickClosingMessages(form->Command1);
    };
    const struct {
        const char* what;
        std::function<void()> act;
        QStringList heard;
    } steps[] = {
        {"GRAF", [&] { graf(u"0.6"_s); }, {first}},
        {"the same GRAF", [&] { graf(u"0.6"_s); }, {again}},
        {"a second curve", [&] { graf(u"2"_s); }, {second}},
        {"the first again", [&] { graf(u"0.6"_s); }, {again}},
        {"a refused GRAF", [&] { graf(u"-1"_s); }, {}},
        {"CLS", [this] { QTest::mouseClick(form->Command2, Qt::LeftButton); }, {cleared}},
    };
    for (const auto& step : steps) {
        step.act();
        QVERIFY2(announced == step.heard,
                 qPrintable(QString::fromLatin1(step.what) + u": "_s + announced.join(u" | "_s)));
        announced.clear();
    }
#endif
}

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
