/*
 * Lets assistive technology read a label's text by character and find it on the screen.
 * interface_cast() hands out the text side of the object, whose queries read the label afresh at
 * each call, so a changed text, font or size needs no notice here. Positions build on textRect():
 * characterRect() measures from it, and offsetAtPoint() searches those rectangles.
 */
#include "window/LabelAccessible.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStyle>

#include <algorithm>

LabelAccessible::LabelAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

void* LabelAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the caller takes the void pointer for a QAccessibleTextInterface, which as
    // the second base lies at another address than the object itself.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QString LabelAccessible::text(QAccessible::Text t) const
{
    // A name set on the label wins; only without one does its text serve.
    if (t == QAccessible::Name && label()->accessibleName().isEmpty())
        return label()->text();
    return QAccessibleWidget::text(t);
}

QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
LabelAccessible::relations(QAccessible::Relation match) const
{
    auto found = QAccessibleWidget::relations(match);
    // The buddy is the control this label names; a label without one adds nothing.
    if (match & QAccessible::Labelled) {
        if (QWidget* buddy = label()->buddy())
            found.append({QAccessible::queryAccessibleInterface(buddy), QAccessible::Labelled});
    }
    return found;
}

void LabelAccessible::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
}

QString LabelAccessible::text(int startOffset, int endOffset) const
{
    const QString all = label()->text();
    startOffset = std::clamp(startOffset, 0, static_cast<int>(all.size()));
    // The end is held at or after the start, so the length is never negative: of "Mean", 2 to 99
    // gives "an" and 3 to 1 gives an empty text.
    endOffset = std::clamp(endOffset, startOffset, static_cast<int>(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

int LabelAccessible::characterCount() const
{
    return static_cast<int>(label()->text().size());
}

QRect LabelAccessible::characterRect(int offset) const
{
    const QString all = label()->text();
    if (offset < 0 || offset >= all.size())
        return {};
    const QFontMetrics metrics(label()->font());
    const QRect line = textRect();
    // A character starts where the text before it ends: after two characters 6 pixels wide each,
    // the third lies 12 pixels from the line's left.
    const QRect character(line.left() + metrics.horizontalAdvance(all.left(offset)), line.top(),
                          metrics.horizontalAdvance(all.mid(offset, 1)), line.height());
    return {label()->mapToGlobal(character.topLeft()), character.size()};
}

int LabelAccessible::offsetAtPoint(const QPoint& point) const
{
    // The point must be in screen coordinates, as characterRect() answers in them.
    for (int offset = 0; offset < characterCount(); ++offset) {
        if (characterRect(offset).contains(point))
            return offset;
    }
    return -1;
}

// The end is one past the last character. An offset outside the text gets -1 for both.
QString LabelAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    // One run with the label's own look: nothing to tell.
    const bool inside = offset >= 0 && offset < characterCount();
    *startOffset = inside ? 0 : -1;
    *endOffset = inside ? characterCount() : -1;
    return {};
}

QLabel* LabelAccessible::label() const
{
    // The constructor takes only a QLabel, so the cast needs no check.
    return static_cast<QLabel*>(widget());
}

// Where the label draws its one line of plain text: its contents less margin
// and indent, aligned as the label aligns it.
QRect LabelAccessible::textRect() const
{
    const QLabel* l = label();
    const QFontMetrics metrics(l->font());
    QRect area =
        l->contentsRect().marginsRemoved(QMargins(l->margin(), l->margin(), l->margin(), l->margin()));
    // A negative indent means automatic: half an x for a framed label, so 3 pixels for an x of 7,
    // and none without a frame.
    const int indent =
        l->indent() >= 0 ? l->indent() : (l->frameWidth() > 0 ? metrics.horizontalAdvance(u'x') / 2 : 0);
    if (indent > 0)
        area.adjust(indent, 0, 0, 0);
    const QSize size(metrics.horizontalAdvance(l->text()), metrics.height());
    return QStyle::alignedRect(l->layoutDirection(),
                               QStyle::visualAlignment(l->layoutDirection(), l->alignment()), size, area);
}
