#include "controls.h"

#include "twips.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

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
    return AddControl<QGroupBox>(container, name, caption, place, font);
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
