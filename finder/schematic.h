// A network or a divider as a drawing: resistors in series side by side, parallel branches
// stacked between two rails, terminals and ground at the ends. The drawing is built from a
// small tree, and the same tree gives the text a screen reader (or a test) reads, so what is
// described is what is drawn.
#pragma once

// moc cannot parse the standard headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "network_search.h"
#endif

#include <QString>
#include <QStringList>
#include <QWidget>

#include <vector>

namespace ohmpair {

struct SchematicPart {
    enum class Kind { Resistor, Series, Parallel, Terminal, Tap, Ground };
    Kind What = Kind::Resistor;
    QString Label;                    // the resistor's value or the terminal's name
    std::vector<SchematicPart> Parts; // of a series chain or the branches of a parallel block
};

// The network between two terminals.
SchematicPart NetworkSchematic(const Network& network);

// Vin, the upper leg, the Vout tap, the lower leg and ground in one chain.
SchematicPart DividerSchematic(const Network& top, const Network& bottom);

// What the tree shows, in the notation of the results: "1k3 ‖ 24k", "1k + (2k2 ‖ 4k7)",
// "Vin, 10k, Vout, 4k7, ground".
QString SchematicText(const SchematicPart& part);

class SchematicWidget final : public QWidget {
    Q_OBJECT
public:
    explicit SchematicWidget(QWidget* parent = nullptr);

    void SetSchematic(SchematicPart part);
    void Clear();

    // What is drawn now, as SchematicText reads it; empty when nothing is drawn.
    QString Drawn() const { return drawn_; }
    // The resistor values drawn, in drawing order.
    QStringList DrawnValues() const;
    // The size the drawing's text has against the widget's font: 1 at full size, less where the
    // drawing is shrunk to fit.
    double TextScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    SchematicPart part_;
    bool empty_ = true;
    QString drawn_;
};

} // namespace ohmpair
