// The message under a field: wrapped at the field's width, inside a long word too, and cut
// with "…" after a few lines, so no text can widen or lengthen the form. The whole message
// stays the label's text, which is what a screen reader reads.
#pragma once

#include <QLabel>

#include <vector>

namespace ohmpair {

class ProblemLabel final : public QLabel {
    Q_OBJECT
public:
    explicit ProblemLabel(QWidget* parent = nullptr);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // The lines drawn at a width: at most three, the last cut with "…" when the text goes on.
    std::vector<QString> Lines(int width) const;

    // Says the message to assistive technology now, as the platform announces an alert. Called
    // as a message appears, not at each keystroke that keeps it.
    void Announce();

signals:
    void Announced(const QString& message);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace ohmpair
