// One scale with the target, the value and the value's worst-case band: how far off the
// result is and whether the target lies inside what the parts can give.
#pragma once

#include <QString>
#include <QWidget>

namespace ohmpair {

struct BandFigures {
    double Target = 0;
    double Value = 0;
    double Low = 0;
    double High = 0;
    QString Unit; // "Ω", "V" or "" for a ratio
};

class BandBar final : public QWidget {
    Q_OBJECT
public:
    explicit BandBar(QWidget* parent = nullptr);

    void SetFigures(const BandFigures& figures);
    void Clear();

    // What is drawn, as read aloud: "target 1234 Ω, value 1233.20 Ω, worst case 1171.54 Ω to
    // 1294.86 Ω"; empty when nothing is drawn.
    QString Drawn() const { return drawn_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    BandFigures figures_;
    bool empty_ = true;
    QString drawn_;
};

} // namespace ohmpair
