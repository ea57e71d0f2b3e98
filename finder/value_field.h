// A one-line box for a typed value with room for one short line under it. A value that cannot
// be read gets a red outline and its message in that line; the message, after "Invalid entry: ",
// is also the box's accessible description, so a screen reader says it with the box, and it is
// announced as it appears.
#pragma once

#include <QLineEdit>
#include <QWidget>

namespace ohmpair {

class ProblemLabel;

class ValueField final : public QWidget {
    Q_OBJECT
public:
    // `name` is the accessible name, the label's text without its access key.
    ValueField(const QString& name, const QString& hint, QWidget* parent = nullptr);

    QLineEdit* Edit() const { return edit_; }
    QString Text() const { return edit_->text(); }
    void SetText(const QString& text) { edit_->setText(text); }
    void SetHint(const QString& hint) { edit_->setPlaceholderText(hint); }

    // An empty message clears the mark.
    void SetProblem(const QString& message);
    QString Problem() const;

signals:
    void TextEdited();
    void Entered();

private:
    QLineEdit* edit_;
    ProblemLabel* message_;
};

} // namespace ohmpair
