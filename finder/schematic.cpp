/*
 * Turns a resistor network or divider into a tree of parts, then measures, draws and describes
 * that tree. Measure and Draw both walk it recursively in units of the line height and have to
 * agree on every size, since Draw places each part by the box Measure gives. SchematicText walks
 * the same tree to make the accessible description. The widget keeps the tree, its text and an
 * empty flag in step, and chooses the pixels per unit at each paint so that the drawing fits.
 */
#include "schematic.h"

#include "network_rows.h"
#include "network_shape.h"
#include "network_text.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace ohmpair {

namespace {

using Kind = SchematicPart::Kind;

SchematicPart Resistor(MicroOhms value) { return {Kind::Resistor, ToQString(ResistorText(value)), {}}; }
SchematicPart Chain(std::vector<SchematicPart> parts) { return {Kind::Series, {}, std::move(parts)}; }
SchematicPart Branches(std::vector<SchematicPart> parts) { return {Kind::Parallel, {}, std::move(parts)}; }

// Copies the shape's tree of joins, putting in each leaf the resistor found at the leaf's Place in
// the network. Place has to be a valid index into n.Resistors.
SchematicPart ShapeSchematic(const ShapePart& shape, const Network& n) {
    if (shape.What == ShapePart::Join::Resistor)
        return Resistor(n.Resistors[static_cast<std::size_t>(shape.Place)]);
    std::vector<SchematicPart> parts;
    for (const ShapePart& member : shape.Parts)
        parts.push_back(ShapeSchematic(member, n));
    return shape.What == ShapePart::Join::Series ? Chain(std::move(parts)) : Branches(std::move(parts));
}

SchematicPart NetworkPart(const Network& n) { return ShapeSchematic(ShapeOf(n.Kind).Tree, n); }

// Collects depth first, so values come in drawing order: left to right in a chain, top to bottom
// in branches.
void CollectValues(const SchematicPart& part, QStringList& values) {
    if (part.What == Kind::Resistor)
        values << part.Label;
    for (const SchematicPart& child : part.Parts)
        CollectValues(child, values);
}

// Sizes in units of the font's line height, so the drawing scales with the text.
struct Box {
    double Width = 0;
    double Height = 0;
    double Wire = 0; // the height of the line through which the part connects, from its top
};

// The vertical space between two branches, and the width added on each side of a parallel block
// for its rails.
constexpr double BranchGap = 0.4;
constexpr double Lead = 0.6;

// Gives the space a part takes. Any change to a size here needs the matching change in
// Drawing::Draw.
Box Measure(const SchematicPart& part) {
    switch (part.What) {
    case Kind::Resistor:
        // The width is 0.6 of wire, 3.0 of body and 0.6 of wire; the 1.6 above the wire holds the
        // label and the body's upper half.
        return {4.2, 2.6, 1.6};
    case Kind::Terminal:
    case Kind::Tap:
        // Grows with the label: "Vout" gives 0.6 + 0.55 * 4 = 2.8, while no label gives the least
        // width, 1.2.
        return {std::max(1.2, 0.6 + 0.55 * static_cast<double>(part.Label.size())), 2.6, 1.6};
    case Kind::Ground:
        return {1.6, 3.0, 1.6};
    // Children share one wire, so the space above it and the space below it are maximised
    // separately. A resistor (1.0 below) beside two in parallel (4.0 below) gives 1.6 + 4.0 = 5.6,
    // the height of the pair.
    case Kind::Series: {
        Box box;
        double below = 0;
        for (const SchematicPart& child : part.Parts) {
            const Box b = Measure(child);
            box.Width += b.Width;
            box.Wire = std::max(box.Wire, b.Wire);
            below = std::max(below, b.Height - b.Wire);
        }
        box.Height = box.Wire + below;
        return box;
    }
    // Stacks the branches and connects through the first one's wire, not the middle. Two resistors
    // give a height of 2.6 + 0.4 + 2.6 = 5.6, a width of 4.2 + 1.2 = 5.4 and a wire at 1.6.
    case Kind::Parallel: {
        Box box;
        for (std::size_t i = 0; i < part.Parts.size(); ++i) {
            const Box b = Measure(part.Parts[i]);
            box.Width = std::max(box.Width, b.Width);
            box.Height += b.Height + (i > 0 ? BranchGap : 0);
            if (i == 0)
                box.Wire = b.Wire;
        }
        box.Width += 2 * Lead;
        return box;
    }
    }
    return {};
}

class Drawing {
public:
    // Keeps a reference to the painter, which has to outlive this object and have its pen and font
    // set already. The unit is in pixels.
    Drawing(QPainter& painter, double unit) : p_(painter), u_(unit) {}

    // Draws the part with its top left at (x, y), in units.
    void Draw(const SchematicPart& part, double x, double y) {
        const Box box = Measure(part);
        const double wire = y + box.Wire;
        switch (part.What) {
        case Kind::Resistor: {
            Line(x, wire, x + 0.6, wire);
            Line(x + 3.6, wire, x + 4.2, wire);
            p_.drawRect(QRectF(P(x + 0.6, wire - 0.45), P(x + 3.6, wire + 0.45)));
            Text(QRectF(P(x, y), P(x + 4.2, wire - 0.5)), part.Label, Qt::AlignHCenter | Qt::AlignBottom);
            break;
        }
        case Kind::Terminal: {
            const double cx = x + box.Width / 2;
            // The wire stops at the circle's edge on both sides, since the circle is not filled
            // and would show a line through it.
            Line(cx + 0.2, wire, x + box.Width, wire);
            Line(x, wire, cx - 0.2, wire);
            p_.drawEllipse(QRectF(P(cx - 0.2, wire - 0.2), P(cx + 0.2, wire + 0.2)));
            // The text area reaches one unit past the part on each side, so a label wider than its
            // estimate is not squeezed.
            Text(QRectF(P(x - 1, y), P(x + box.Width + 1, wire - 0.3)), part.Label,
                 Qt::AlignHCenter | Qt::AlignBottom);
            break;
        }
        case Kind::Tap: {
            // A junction dot on the wire, named above like the terminals.
            const double cx = x + box.Width / 2;
            Line(x, wire, x + box.Width, wire);
            // The fill is for the dot alone; without the restore, resistors drawn after it would
            // be filled too.
            p_.save();
            p_.setBrush(p_.pen().color());
            p_.drawEllipse(QRectF(P(cx - 0.15, wire - 0.15), P(cx + 0.15, wire + 0.15)));
            p_.restore();
            Text(QRectF(P(x - 1, y), P(x + box.Width + 1, wire - 0.3)), part.Label,
                 Qt::AlignHCenter | Qt::AlignBottom);
            break;
        }
        case Kind::Ground: {
            const double cx = x + 0.8;
            Line(x, wire, cx, wire);
            Line(cx, wire, cx, wire + 0.6);
            Line(cx - 0.6, wire + 0.6, cx + 0.6, wire + 0.6);
            Line(cx - 0.4, wire + 0.85, cx + 0.4, wire + 0.85);
            Line(cx - 0.2, wire + 1.1, cx + 0.2, wire + 1.1);
            break;
        }
        case Kind::Series: {
            double at = x;
            for (const SchematicPart& child : part.Parts) {
                const Box b = Measure(child);
                // Each child is shifted down until its own wire lies on the chain's wire.
                Draw(child, at, wire - b.Wire);
                at += b.Width;
            }
            break;
        }
        case Kind::Parallel: {
            double top = y;
            double lastWire = wire;
            for (const SchematicPart& child : part.Parts) {
                const Box b = Measure(child);
                const double childWire = top + b.Wire;
                Draw(child, x + Lead, top);
                // Branches narrower than the block reach both rails by a wire.
                Line(x, childWire, x + Lead, childWire);
                // Fills the gap to the right rail. A single resistor beside a chain of two leaves
                // 8.4 - 4.2 = 4.2 units, bridged together with the lead.
                Line(x + Lead + b.Width, childWire, x + box.Width, childWire);
                lastWire = childWire;
                top += b.Height + BranchGap;
            }
            // The rails stand in the middle of the leads and run from the first branch's wire to
            // the last one's, not to the bottom of the block. For two resistors that is from 1.6
            // to 4.6.
            Line(x + Lead / 2, wire, x + Lead / 2, lastWire);
            Line(x + box.Width - Lead / 2, wire, x + box.Width - Lead / 2, lastWire);
            break;
        }
        }
    }

private:
    QPointF P(double x, double y) const { return {x * u_, y * u_}; }
    void Line(double x1, double y1, double x2, double y2) { p_.drawLine(P(x1, y1), P(x2, y2)); }
    void Text(const QRectF& rect, const QString& text, Qt::Alignment alignment) {
        p_.drawText(rect, static_cast<int>(alignment), text);
    }

    QPainter& p_;
    double u_;
};

} // namespace

// The terminals have no labels, so SchematicText skips them and the description is the network
// alone.
SchematicPart NetworkSchematic(const Network& network) {
    return Chain({{Kind::Terminal, {}, {}}, NetworkPart(network), {Kind::Terminal, {}, {}}});
}

// The order is the path of the current, with the tap between the two legs.
SchematicPart DividerSchematic(const Network& top, const Network& bottom) {
    return Chain({{Kind::Terminal, QStringLiteral("Vin"), {}},
                  NetworkPart(top),
                  {Kind::Tap, QStringLiteral("Vout"), {}},
                  NetworkPart(bottom),
                  {Kind::Ground, QStringLiteral("ground"), {}}});
}

// Writes the tree as text, depth first. A divider may read "Vin, 1k + 2k, Vout, 3k, ground", and a
// plain network "(1k + 2k) ‖ 3k".
QString SchematicText(const SchematicPart& part) {
    switch (part.What) {
    case Kind::Resistor:
    case Kind::Terminal:
    case Kind::Tap:
    case Kind::Ground:
        return part.Label;
    case Kind::Series:
    case Kind::Parallel:
        break;
    }
    const bool series = part.What == Kind::Series;
    // A chain with terminals in it lists its stops; a plain network reads as it is written.
    const bool stops = std::any_of(part.Parts.begin(), part.Parts.end(), [](const SchematicPart& child) {
        return child.What != Kind::Resistor && child.What != Kind::Series && child.What != Kind::Parallel;
    });
    QStringList pieces;
    for (const SchematicPart& child : part.Parts) {
        QString text = SchematicText(child);
        if (text.isEmpty())
            continue;
        const bool nested = child.What == Kind::Series || child.What == Kind::Parallel;
        // Brackets keep a nested join apart from the signs around it. Between stops the commas do
        // that, and a join of one part needs none.
        if (nested && !stops && child.Parts.size() > 1)
            text = QLatin1Char('(') + text + QLatin1Char(')');
        pieces << text;
    }
    if (stops)
        return pieces.join(QStringLiteral(", "));
    return pieces.join(series ? QStringLiteral(" + ") : QStringLiteral(" ‖ "));
}

SchematicWidget::SchematicWidget(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("Schematic"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// The description is made from the new part, so part_ has to be set first. update() only schedules
// the paint.
void SchematicWidget::SetSchematic(SchematicPart part) {
    part_ = std::move(part);
    empty_ = false;
    drawn_ = SchematicText(part_);
    setAccessibleDescription(drawn_);
    update();
}

void SchematicWidget::Clear() {
    part_ = {};
    empty_ = true;
    drawn_.clear();
    setAccessibleDescription(QStringLiteral("nothing selected"));
    update();
}

// The check on empty_ makes a cleared widget report no values.
QStringList SchematicWidget::DrawnValues() const {
    QStringList values;
    if (!empty_)
        CollectValues(part_, values);
    return values;
}

namespace {

// The line height is the unit, shrunk when the drawing would not fit; the margin is half a line.
double FitUnit(const Box& box, double fontUnit, QSize size) {
    // Leaves half a line free on every side, measured at the full font size even when the drawing
    // shrinks. The box must have a width and height above zero, because both are divisors.
    const double margin = fontUnit * 0.5;
    const double fit =
        std::min((size.width() - 2 * margin) / box.Width, (size.height() - 2 * margin) / box.Height);
    // Never enlarges past the font's size. The lower limit of one pixel also covers a widget
    // smaller than its margins, where fit would be negative.
    return std::max(1.0, std::min(fontUnit, fit));
}

// The largest network between its terminals, in units: four resistors in parallel are the
// tallest, four in series the widest.
Box LargestNetwork() {
    // Width and height may come from different shapes. The resistors' values can stay at their
    // defaults, as Measure gives each resistor the same box. Four in series are 4 * 4.2 + 2 * 1.2
    // = 19.2 wide; four in parallel are 4 * 2.6 + 3 * 0.4 = 11.6 high.
    Box largest;
    for (const NetworkShape& shape : AllShapes()) {
        Network network;
        network.Kind = shape.Kind;
        const Box box = Measure(NetworkSchematic(network));
        largest.Width = std::max(largest.Width, box.Width);
        largest.Height = std::max(largest.Height, box.Height);
    }
    return largest;
}

// The smallest scale at which the drawing's text still reads well.
constexpr double LegibleScale = 0.75;

} // namespace

double SchematicWidget::TextScale() const {
    // With nothing drawn there is no box to fit, and so no shrinking to report.
    if (empty_)
        return 1;
    const double fontUnit = fontMetrics().height();
    return FitUnit(Measure(part_), fontUnit, size()) / fontUnit;
}

// Room for every network at full size, and for each still legible when squeezed (a divider's
// legs, of two resistors at most, are wider than any network but much less tall).
QSize SchematicWidget::sizeHint() const {
    const double unit = fontMetrics().height();
    const Box largest = LargestNetwork();
    // The added 1 is the two half-line margins that FitUnit takes off again. With a line height of
    // 20 pixels, 19.2 units need 20 * 20.2 = 404 pixels.
    return {static_cast<int>(std::ceil(unit * (largest.Width + 1))),
            static_cast<int>(std::ceil(unit * (largest.Height + 1)))};
}

QSize SchematicWidget::minimumSizeHint() const {
    const double unit = fontMetrics().height();
    const Box largest = LargestNetwork();
    // Only the drawing is scaled; the margins stay whole because FitUnit does not shrink them.
    return {static_cast<int>(std::ceil(unit * (largest.Width * LegibleScale + 1))),
            static_cast<int>(std::ceil(unit * (largest.Height * LegibleScale + 1)))};
}

void SchematicWidget::changeEvent(QEvent* event) {
    // Colours and font are read while painting, so a repaint is enough to take up new ones.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}

void SchematicWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (empty_) {
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Select a result to see it drawn"));
        return;
    }
    const Box box = Measure(part_);
    const double fontUnit = fontMetrics().height();
    const double unit = FitUnit(box, fontUnit, size());
    QFont font = painter.font();
    // Shrinks the text by the same ratio as the shapes, so labels keep fitting above their parts.
    if (unit < fontUnit)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * unit / fontUnit));
    painter.setFont(font);
    QPen pen(palette().color(QPalette::WindowText));
    // Lines thicken with the scale, 2 pixels at a unit of 24, and are never thinner than one
    // pixel.
    pen.setWidthF(std::max(1.0, unit / 12));
    painter.setPen(pen);
    // Centres the drawing by moving the origin, so the tree can be drawn from (0, 0).
    painter.translate((width() - box.Width * unit) / 2, (height() - box.Height * unit) / 2);
    Drawing(painter, unit).Draw(part_, 0, 0);
}

} // namespace ohmpair
