#include "calculator_parts.h"

#include "engine.h"
#include "twips.h"

#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace ohmpair {

QString OhmSign() { return QString(QChar(0x03A9)); }

QLineEdit* AddTextBox(QWidget* window, const char* name, const QRect& place, std::optional<FontSpec> font,
                      const QString& accessibleName) {
    auto* box = AddControl<QLineEdit>(window, name, QString(), place, font);
    // QLineEdit cuts a longer paste to its first 8 characters, as it refuses a ninth typed one.
    box->setMaxLength(8);
    // The box's caption is the frame's or the row's label beside it; a screen reader is told.
    box->setAccessibleName(accessibleName);
    box->raise();
    return box;
}

TargetFrame AddTargetFrame(QWidget* window, int left, int top) {
    QGroupBox* frame = AddFrame(window, "Frame1", QStringLiteral(" Target Resistance"),
                                twips(left, top, 2175, 2535), FrameFont);
    // A frame is opaque: whatever of the window's surface lies beneath it does not show.
    frame->setAutoFillBackground(true);

    const auto addOption = [frame](const char* name, const QString& caption, const QRect& place) {
        return AddControl<QRadioButton>(frame, name, caption, place, OptionFont);
    };

    TargetFrame parts{};
    parts.frame = frame;
    parts.ohmSign = AddLabel(frame, "Label10(0)", OhmSign(), twips(1680, 375, 375, 375), UnitFont);
    parts.heading = AddLabel(frame, "Label9", QStringLiteral("Use Res. Tolerance:"),
                             twips(240, 960, 1815, 255), OptionFont);
    parts.onePercent = addOption("Option1(0)", QStringLiteral("1%"), twips(600, 1320, 855, 255));
    parts.fivePercent = addOption("Option2", QStringLiteral("5%"), twips(600, 1680, 1455, 255));
    parts.tenPercent = addOption("Option3", QStringLiteral("10%"), twips(600, 2040, 1455, 255));
    parts.fivePercent->setChecked(true);
    new OptionKeys({parts.onePercent, parts.fivePercent, parts.tenPercent}, frame);
    return parts;
}

float TypedValue(const QLineEdit& box) { return Narrow(ParseLeadingNumber(box.text().toStdString())); }

void DescribeResultRows(const std::array<QLabel*, 5>& captions, const std::array<QLabel*, 5>& results) {
    for (std::size_t row = 0; row < results.size(); ++row)
        if (captions[row] && results[row])
            results[row]->setAccessibleDescription(captions[row]->text());
}

void ShowResults(const ResultView& view, const std::array<QLabel*, 5>& labels) {
    const std::array<const std::optional<std::string>*, 5> texts = {
        &view.ResultingRText, &view.R1Text, &view.R2Text, &view.MinErrorText, &view.MaxErrorText};
    for (std::size_t row = 0; row < labels.size(); ++row)
        if (*texts[row] && labels[row])
            labels[row]->setText(QString::fromStdString(**texts[row]));
}

BusyPointer::BusyPointer(QWidget& button) : button_(button) { button_.setCursor(Qt::WaitCursor); }

BusyPointer::~BusyPointer() { button_.unsetCursor(); }

OptionKeys::OptionKeys(const std::array<QRadioButton*, 3>& options, QObject* parent)
    : QObject(parent), options_(options) {
    for (QRadioButton* option : options_) {
        option->installEventFilter(this);
        connect(option, &QRadioButton::toggled, this, &OptionKeys::KeepOneTabStop);
    }
    KeepOneTabStop();
}

bool OptionKeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    int step = 0;
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        step = -1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        step = 1;
        break;
    default:
        return false;
    }
    const auto at = std::find(options_.begin(), options_.end(), watched);
    if (at == options_.end())
        return false;
    const auto count = static_cast<int>(options_.size());
    const int here = static_cast<int>(at - options_.begin());
    QRadioButton* reached = options_[static_cast<std::size_t>((here + step + count) % count)];
    // The focus moves first, so the option's click handler runs with the focus already there.
    reached->setFocus(Qt::TabFocusReason);
    reached->click();
    return true;
}

// Qt would let Tab stop at each of the three until the group first had the focus; the
// platform's option groups are one stop, at the selected option.
void OptionKeys::KeepOneTabStop() {
    const bool anySelected = std::any_of(options_.begin(), options_.end(),
                                         [](const QRadioButton* option) { return option->isChecked(); });
    for (QRadioButton* option : options_)
        option->setFocusPolicy(!anySelected || option->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace ohmpair
