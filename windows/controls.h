// The controls all five windows are built from, each placed as its window's definition places
// it: labels, command buttons, frames, outlines, a painted background, the program's banner
// and the Tab order. Every window still lists its own controls with these.
#pragma once

#include "fonts.h"

#include <QGroupBox>
#include <QString>

#include <initializer_list>
#include <optional>

class QColor;
class QFrame;
class QLabel;
class QPushButton;
class QRect;
class QWidget;

namespace ohmpair {

inline constexpr FontSpec BannerFont{"Century Gothic", 14.25, true, true, 600};

// A control of the given kind (a label, button, frame, box or option) with its text, placed in
// its container; no font means the container's. The builders below start from it.
template <class Control>
Control* AddControl(QWidget* container, const char* name, const QString& text, const QRect& place,
                    const std::optional<FontSpec>& font = std::nullopt) {
    auto* control = new Control(text, container);
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(place);
    if (font)
        control->setFont(DefinitionFont(*font));
    return control;
}

// A label drawn on its container's surface, without a border. No font means the container's.
QLabel* AddLabel(QWidget* container, const char* name, const QString& text, const QRect& place,
                 std::optional<FontSpec> font = std::nullopt,
                 Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop);

// A command button; no font means the container's.
QPushButton* AddButton(QWidget* container, const char* name, const QString& caption, const QRect& place,
                       std::optional<FontSpec> font = std::nullopt);

// A frame drawn as the platform's classic captioned frame is, in whatever style is in use: its
// caption sits on the top border line, over a gap in it, rather than above the box. The
// controls inside keep the places their definitions give them.
class CaptionedFrame : public QGroupBox {
    Q_OBJECT
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A frame with its caption (none for an empty one); no font means the container's.
QGroupBox* AddFrame(QWidget* container, const char* name, const QString& caption, const QRect& place,
                    std::optional<FontSpec> font = std::nullopt);

// A thin outline in the window-text colour, no fill. It lies beneath everything it encloses
// and lets every click through.
QFrame* AddOutline(QWidget* container, const char* name, const QRect& place);

// Fills the control's background with the colour and writes on it in the classic dark window
// text, so that it reads the same in a light and a dark theme.
void PaintBackground(QWidget* control, const QColor& colour);

// The banner " OHMPAIR    Ver. 1.0" (Label2) on its salmon ground, 3765 x 375 twips at left, top.
QLabel* AddBanner(QWidget* window, int left, int top);

// Sets the Tab order: each widget follows the one before it; Tab on the last comes round to
// the first, since no other control of the window takes the focus.
void ChainFocus(std::initializer_list<QWidget*> order);

} // namespace ohmpair
