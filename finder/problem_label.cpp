/*
 * Draws a label's text itself instead of leaving it to QLabel. Lines breaks the text for a given
 * width, and both the height reported to the layout and the painting use it, so the space reserved
 * matches the lines drawn. Nothing is cached: each call works from the current text and font.
 */
#include "problem_label.h"

#include <QAccessible>
#include <QPainter>
#include <QTextLayout>

namespace ohmpair {

namespace {

constexpr int MaxLines = 3;

} // namespace

ProblemLabel::ProblemLabel(QWidget* parent) : QLabel(parent) {
    // Ignored makes the layout disregard the hinted width, so the message takes the width it is
    // given.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

// An empty message has no lines and so takes no height.
int ProblemLabel::heightForWidth(int width) const {
    return static_cast<int>(Lines(width).size()) * fontMetrics().lineSpacing();
}

QSize ProblemLabel::sizeHint() const {
    return {fontMetrics().averageCharWidth() * 24, heightForWidth(width())};
}

QSize ProblemLabel::minimumSizeHint() const { return {0, fontMetrics().lineSpacing()}; }

std::vector<QString> ProblemLabel::Lines(int width) const {
    std::vector<QString> lines;
    const QString message = text();
    if (message.isEmpty() || width <= 0)
        return lines;
    QTextLayout layout(message, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // With two lines stored, this is the third: it takes all text from its start on, with line
        // breaks turned into spaces by simplified().
        if (static_cast<int>(lines.size()) == MaxLines - 1) {
            // The last line takes the rest, cut to fit.
            lines.push_back(
                fontMetrics().elidedText(message.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        lines.push_back(message.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

void ProblemLabel::Announce() {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(this, text());
#else
    // Before Qt 6.8 an alert from the message is the nearest: the field's description, which
    // changes with it, is what a screen reader reads out for the field in focus.
    QAccessibleEvent event(this, QAccessible::Alert);
#endif
    QAccessible::updateAccessibility(&event);
    emit Announced(text());
}

void ProblemLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    // drawText places the baseline at y, so the first line starts one ascent down.
    int y = fontMetrics().ascent();
    for (const QString& line : Lines(width())) {
        painter.drawText(0, y, line);
        y += fontMetrics().lineSpacing();
    }
}

} // namespace ohmpair
