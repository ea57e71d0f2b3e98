#include "controls.h"

#include "twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <qdrawutil.h>

namespace ohmpair {

QLabel* AddLabel(QWidget* container, const char* name, const QString& text, const QRect& place,
                 std::optional<FontSpec> font, Qt::Alignment alignment) {
    auto* label = AddControl<QLabel>(container, name, text, place, font);
    label->setAlignment(alignment);
    return label;
}

QPushButton* AddButton(QWidget* container, const char* name, const QString& caption, const QRect& place,
                       std::optional<FontSpec> font) {
    return AddControl<QPushButton>(container, name, caption, place, font);
}

QGroupBox* AddFrame(QWidget* container, const char* name, const QString& caption, const QRect& place,
                    std::optional<FontSpec> font) {
    return AddControl<CaptionedFrame>(container, name, caption, place, font);
}

// Drawn by hand, the same in every style: Fusion's own group box always puts its box below a
// caption's full height. The etched line takes its shades from the palette, so it shows in a
// dark theme too; the caption is the group box's title, which screen readers read.
void CaptionedFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QString caption = title();
    const QFontMetrics metrics = fontMetrics();
    // The top line runs through the middle of the caption's height.
    QRect box = rect();
    if (!caption.isEmpty())
        box.setTop(metrics.height() / 2);
    qDrawShadeRect(&painter, box, palette(), true, 1, 0);
    if (caption.isEmpty())
        return;
    // The caption stands in a gap of the line, a little in from the left edge.
    const int indent = metrics.averageCharWidth();
    const int gap = 2;
    const QRect room(indent, 0, metrics.horizontalAdvance(caption) + 2 * gap, metrics.height());
    painter.fillRect(room, palette().brush(backgroundRole()));
    style()->drawItemText(&painter, room, Qt::AlignCenter | Qt::TextShowMnemonic, palette(), isEnabled(),
                          caption, QPalette::WindowText);
}

QFrame* AddOutline(QWidget* container, const char* name, const QRect& place) {
    auto* shape = new QFrame(container);
    shape->setObjectName(QString::fromLatin1(name));
    shape->setFrameStyle(QFrame::Box | QFrame::Plain);
    shape->setLineWidth(1);
    shape->setGeometry(place);
    shape->setAttribute(Qt::WA_TransparentForMouseEvents);
    shape->lower();
    return shape;
}

void PaintBackground(QWidget* control, const QColor& colour) {
    QPalette palette = control->palette();
    palette.setColor(QPalette::Window, colour);
    // The classic window text: a theme's light text would be unreadable on these light grounds.
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    control->setPalette(palette);
    control->setAutoFillBackground(true);
}

QLabel* AddBanner(QWidget* window, int left, int top) {
    QLabel* banner = AddLabel(window, "Label2", QStringLiteral(" OHMPAIR    Ver. 1.0"),
                              twips(left, top, 3765, 375), BannerFont);
    PaintBackground(banner, QColor(255, 128, 128));
    return banner;
}

void ChainFocus(std::initializer_list<QWidget*> order) {
    QWidget* previous = nullptr;
    for (QWidget* widget : order) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

} // namespace ohmpair
