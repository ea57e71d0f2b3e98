// What the two calculator window tests share: the window's controls found by their names,
// typing and clicking as a user does, Tab walks, and a log of the pointer that the
// "Calculate =>" button shows while a calculation runs.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <array>
#include <functional>
#include <optional>

namespace ohmpair::testing {

// The controls a test drives, found by their definition names. Text2 exists only in the
// one-known window, Label1(1) only in the two-unknown one.
struct Calculator {
    QWidget* window = nullptr;
    QLineEdit* Text1 = nullptr;
    QLineEdit* Text2 = nullptr;
    QRadioButton* Option1 = nullptr; // Option1(0), "1%"
    QRadioButton* Option2 = nullptr; // "5%"
    QRadioButton* Option3 = nullptr; // "10%"
    QPushButton* Command5 = nullptr; // "Calculate =>"
    QPushButton* Command4 = nullptr; // "About..."
    QPushButton* Command3 = nullptr; // "Return to Menu"
    QPushButton* Command2 = nullptr; // "Exit"
    std::array<QLabel*, 5> Label1{};

    static Calculator Find(QWidget* window) {
        Calculator c;
        c.window = window;
        if (!window)
            return c;
        const auto find = [window]<class T>(T*& into, const char* name) {
            into = window->findChild<T*>(QString::fromLatin1(name));
        };
        find(c.Text1, "Text1");
        find(c.Text2, "Text2");
        find(c.Option1, "Option1(0)");
        find(c.Option2, "Option2");
        find(c.Option3, "Option3");
        find(c.Command5, "Command5");
        find(c.Command4, "Command4");
        find(c.Command3, "Command3");
        find(c.Command2, "Command2");
        for (int row = 0; row < 5; ++row)
            c.Label1[static_cast<std::size_t>(row)] =
                window->findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(row));
        return c;
    }

    // Every control both windows have.
    bool Complete() const {
        return window && Text1 && Option1 && Option2 && Option3 && Command5 && Command4 && Command3 &&
               Command2 && Label1[0] && Label1[2] && Label1[3] && Label1[4];
    }

    QRadioButton* Option(const QString& name) const {
        for (QRadioButton* option : {Option1, Option2, Option3})
            if (option->objectName() == name)
                return option;
        return nullptr;
    }

    // The texts of the result labels the window has, top to bottom.
    QStringList Results() const {
        QStringList texts;
        for (const QLabel* label : Label1)
            if (label)
                texts << label->text();
        return texts;
    }
};

// The labels and buttons whose text would be clipped: wider than the control, or the control
// reaching out of the window's client area.
inline QStringList ClippedTexts(QWidget* window) {
    QStringList clipped;
    const QRect client(QPoint(), window->size());
    for (QWidget* control : window->findChildren<QWidget*>()) {
        QString text;
        int room = control->width();
        if (const auto* label = qobject_cast<QLabel*>(control)) {
            text = label->text();
        } else if (const auto* button = qobject_cast<QPushButton*>(control)) {
            text = button->text();
            QStyleOptionButton face;
            face.initFrom(button);
            face.text = text;
            room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &face, button).width();
        } else {
            continue;
        }
        const bool fits = control->fontMetrics().horizontalAdvance(text) <= room;
        const bool inside = client.contains(QRect(control->mapTo(window, QPoint()), control->size()));
        if (!fits || !inside)
            clipped << control->objectName();
    }
    return clipped;
}

// The unit labels that should show an ohm sign but do not: the character itself, drawn by
// the label's font.
inline QStringList MissingOhmSigns(QWidget* window, const QList<int>& indexes) {
    QStringList missing;
    for (const int index : indexes) {
        const QString name = QStringLiteral("Label10(%1)").arg(index);
        const auto* sign = window->findChild<QLabel*>(name);
        if (!sign || sign->text() != QString(QChar(0x03A9)) || !sign->fontMetrics().inFont(QChar(0x03A9)))
            missing << name;
    }
    return missing;
}

// The widget that has the keyboard focus, where the keys go.
inline QWidget* Focused() { return QApplication::focusWidget(); }

inline void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Focused(), key, modifiers);
}

// Tab until target has the focus; false when it never comes within a full round.
inline bool TabTo(QWidget* target) {
    for (int step = 0; step < 16 && Focused() != target; ++step)
        Press(Qt::Key_Tab);
    return Focused() == target;
}

// Clicks into the box, selects what it holds and types text over it.
inline void Retype(QLineEdit* box, const QString& text) {
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

// Clicks into the box, selects what it holds and pastes text over it with Ctrl+V.
inline void PasteInto(QLineEdit* box, const QString& text) {
    QGuiApplication::clipboard()->setText(text);
    QTest::mouseClick(box, Qt::LeftButton);
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// A click on the option's round indicator, where a user aims.
inline void ClickOption(QRadioButton* option) {
    QStyleOptionButton style;
    style.initFrom(option);
    const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
    QTest::mouseClick(option, Qt::LeftButton, Qt::NoModifier, indicator.center());
}

inline void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

// Every change of the button's own pointer, in order: the shape (nullopt when the button
// went back to the default pointer) and what `observe` saw at that moment.
class PointerLog : public QObject {
public:
    struct Change {
        std::optional<Qt::CursorShape> shape;
        QString seen;
        bool operator==(const Change&) const = default;
    };

    PointerLog(QWidget* button, std::function<QString()> observe)
        : button_(button), observe_(std::move(observe)) {
        button_->installEventFilter(this);
    }
    ~PointerLog() override {
        if (button_)
            button_->removeEventFilter(this);
    }

    // The pointer the button shows now: nullopt for the default one.
    static std::optional<Qt::CursorShape> OwnPointer(const QWidget* button) {
        if (!button->testAttribute(Qt::WA_SetCursor))
            return std::nullopt;
        return button->cursor().shape();
    }

    QList<Change> changes;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && event->type() == QEvent::CursorChange)
            changes.append({OwnPointer(button_), observe_()});
        return false;
    }

private:
    QPointer<QWidget> button_;
    std::function<QString()> observe_;
};

inline char* toString(const PointerLog::Change& change) {
    const QByteArray shape = change.shape ? QByteArray::number(static_cast<int>(*change.shape)) : "default";
    return qstrdup("{pointer " + shape + ", saw \"" + change.seen.toUtf8() + "\"}");
}

} // namespace ohmpair::testing
