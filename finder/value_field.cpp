#include "value_field.h"

#include "problem_label.h"

#include <QVBoxLayout>

namespace ohmpair {

namespace {

const QString InvalidEntry = QStringLiteral("Invalid entry: ");

// Red reads as "wrong" on light and dark windows alike; the message text uses the same red
// mixed toward the window text so it stays legible on both.
QColor ProblemColour(const QPalette& palette) {
    const QColor red(0xd0, 0x30, 0x30);
    const QColor text = palette.color(QPalette::WindowText);
    return QColor((red.red() * 3 + text.red()) / 4, (red.green() * 3 + text.green()) / 4,
                  (red.blue() * 3 + text.blue()) / 4);
}

} // namespace

ValueField::ValueField(const QString& name, const QString& hint, QWidget* parent)
    : QWidget(parent), edit_(new QLineEdit(this)), message_(new ProblemLabel(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(edit_);
    layout->addWidget(message_);
    edit_->setAccessibleName(name);
    edit_->setPlaceholderText(hint);
    edit_->setClearButtonEnabled(false);
    message_->setAccessibleName(name + QStringLiteral(" problem"));
    message_->hide();
    setFocusProxy(edit_);
    connect(edit_, &QLineEdit::textEdited, this, &ValueField::TextEdited);
    connect(edit_, &QLineEdit::returnPressed, this, &ValueField::Entered);
}

void ValueField::SetProblem(const QString& message) {
    if (message == message_->text() && message_->isHidden() == message.isEmpty())
        return;
    const bool appears = message_->isHidden() && !message.isEmpty();
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    message_->setAccessibleDescription(message);
    // Qt has no invalid state for a box to report, so the description says it first.
    edit_->setAccessibleDescription(message.isEmpty() ? QString() : InvalidEntry + message);
    if (message.isEmpty()) {
        edit_->setStyleSheet(QString());
        message_->setStyleSheet(QString());
        return;
    }
    const QColor colour = ProblemColour(palette());
    edit_->setStyleSheet(
        QStringLiteral("QLineEdit { border: 2px solid #d03030; border-radius: 3px; padding: 1px; }"));
    message_->setStyleSheet(QStringLiteral("QLabel { color: %1; }").arg(colour.name()));
    if (appears)
        message_->Announce();
}

QString ValueField::Problem() const { return message_->isHidden() ? QString() : message_->text(); }

} // namespace ohmpair
