/*
 * Paints a target, a value and its worst-case band on one horizontal scale that stretches to fit
 * them. SetFigures stores the figures, builds the sentence that describes them and asks for a
 * repaint; paintEvent later draws from the stored figures alone. Clear raises the empty flag,
 * which makes paintEvent leave the widget blank until the next SetFigures.
 */
#include "band_bar.h"

#include "result_texts.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace ohmpair {

BandBar::BandBar(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Band"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BandBar::SetFigures(const BandFigures& figures) {
    figures_ = figures;
    empty_ = false;
    drawn_ = QStringLiteral("target %1, value %2, worst case %3 to %4")
                 .arg(QuantityText(figures.Target, figures.Unit), QuantityText(figures.Value, figures.Unit),
                      QuantityText(figures.Low, figures.Unit), QuantityText(figures.High, figures.Unit));
    setAccessibleDescription(drawn_);
    update();
}

void BandBar::Clear() {
    empty_ = true;
    // The old figures stay in figures_; empty_ alone decides whether they are drawn.
    drawn_.clear();
    setAccessibleDescription(QString());
    update();
}

// Three text lines high: the target's name, the bar, and the low and high figures. With a line of
// 20 pixels the bar runs from 20 to 36, and the lower texts start at 40.
QSize BandBar::sizeHint() const { return {fontMetrics().height() * 16, fontMetrics().height() * 3}; }
QSize BandBar::minimumSizeHint() const { return {fontMetrics().height() * 8, fontMetrics().height() * 3}; }

void BandBar::paintEvent(QPaintEvent*) {
    if (empty_)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double line = fontMetrics().height();
    const double left = line * 0.5;
    const double right = width() - line * 0.5;
    // Target and value widen the scale beyond the band, so a target the parts cannot reach is
    // still on view: a band of 1171 to 1294 with a target of 1400 gives a scale from 1171 to 1400
    // before padding.
    double low = std::min({figures_.Low, figures_.Target, figures_.Value});
    double high = std::max({figures_.High, figures_.Target, figures_.Value});
    // The second term matters when the figures coincide. With all four at 100 the span is 0 and
    // the pad 1e-7, so the mapping below divides by 2e-7 and not by 0.
    const double pad = std::max((high - low) * 0.08, std::fabs(high) * 1e-9);
    low -= pad;
    high += pad;
    const auto at = [&](double v) { return left + (v - low) / (high - low) * (right - left); };

    const QPalette& colours = palette();
    const double barTop = line * 1.0;
    const double barHeight = line * 0.8;
    // The band in the selection colour, the value as a bar of text colour, the target as a
    // line through everything with its name above.
    QColor band = colours.color(QPalette::Highlight);
    band.setAlphaF(0.45f);
    // A very narrow band is still drawn one pixel wide.
    painter.fillRect(
        QRectF(at(figures_.Low), barTop, std::max(1.0, at(figures_.High) - at(figures_.Low)), barHeight),
        band);
    painter.setPen(QPen(colours.color(QPalette::WindowText), 1));
    painter.drawLine(QPointF(left, barTop + barHeight / 2), QPointF(right, barTop + barHeight / 2));
    QPen valuePen(colours.color(QPalette::WindowText), std::max(2.0, line / 8));
    painter.setPen(valuePen);
    // The value's bar juts out a tenth of a line and the target's dashes, drawn later, two tenths,
    // so both can be told apart when they fall on the same spot.
    painter.drawLine(QPointF(at(figures_.Value), barTop - line * 0.1),
                     QPointF(at(figures_.Value), barTop + barHeight + line * 0.1));
    QPen targetPen(colours.color(QPalette::Link), std::max(2.0, line / 8), Qt::DashLine);
    painter.setPen(targetPen);
    const double targetX = at(figures_.Target);
    painter.drawLine(QPointF(targetX, barTop - line * 0.2),
                     QPointF(targetX, barTop + barHeight + line * 0.2));

    painter.setPen(colours.color(QPalette::WindowText));
    const QString targetText = QStringLiteral("target ") + QuantityText(figures_.Target, figures_.Unit);
    const double targetWidth = fontMetrics().horizontalAdvance(targetText);
    // Centres the name on the target but keeps it inside the widget: at width 200, an 80 wide text
    // for a target at 190 starts at 120, not 150. The inner max keeps the upper bound from falling
    // below the lower one, which std::clamp requires.
    const double textX = std::clamp(targetX - targetWidth / 2, 0.0, std::max(0.0, width() - targetWidth));
    painter.drawText(QPointF(textX, fontMetrics().ascent()), targetText);
    const double bottom = barTop + barHeight + line * 0.2 + fontMetrics().ascent();
    painter.drawText(QPointF(left, bottom), QuantityText(figures_.Low, figures_.Unit));
    const QString highText = QuantityText(figures_.High, figures_.Unit);
    painter.drawText(QPointF(right - fontMetrics().horizontalAdvance(highText), bottom), highText);
}

} // namespace ohmpair
