// What the two calculator window tests share: the window's controls found by their names,
// typing and clicking as a user does, Tab walks, a log of the pointer that the
// "Calculate =>" button shows while a calculation runs, and the checks both windows pass
// alike once their values are typed.
#pragma once

#include "window_test_support.h"

#include "about_window.h"
#include "calculator_window.h"
#include "menu_window.h"
#include "range_error_window.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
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

// A program with one of its calculator windows shown and its controls found.
struct CalculatorSession {
    ProgramUnderTest run;
    Calculator form;

    // Finds the controls of the window just shown: true when every control both windows have
    // is there and the window is exposed and active.
    bool Opened(QWidget& window) {
        form = Calculator::Find(&window);
        return form.Complete() && QTest::qWaitForWindowExposed(form.window) &&
               QTest::qWaitForWindowActive(form.window);
    }
    bool Shown(QWidget* window) const { return window && window->isVisible(); }
};

// Tab through `round` one control a key, then Shift+Tab back through it: the focus reaches
// each control in turn and comes back to the last one, where the walk started.
inline void WalkTabRound(const QList<QWidget*>& round) {
    for (QWidget* next : round) {
        Press(Qt::Key_Tab);
        QCOMPARE(Focused(), next);
    }
    for (auto back = round.rbegin() + 1; back != round.rend(); ++back) {
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), *back);
    }
    Press(Qt::Key_Tab, Qt::ShiftModifier);
    QCOMPARE(Focused(), round.last());
}

// The rows of a Tab walk: the option selected before it (none: as opened) and the option
// where Tab stops in the target frame, the selected one.
inline void AddOptionTabStopRows() {
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("optionStop");
    QTest::newRow("as opened") << QString() << "Option2";
    QTest::newRow("after 10% was picked") << "Option3"
                                          << "Option3";
    QTest::newRow("after 1% was picked") << "Option1(0)"
                                         << "Option1(0)";
}

// Calculates with the values typed (results `at5`), picks 1% and then 10%: each pick keeps
// the results on view, and the next calculation uses the new bank (`at1`, then `at10`).
inline void CheckToleranceChanges(const Calculator& form, const QStringList& at5, const QStringList& at1,
                                  const QStringList& at10) {
    Click(form.Command5);
    QCOMPARE(form.Results(), at5);

    ClickOption(form.Option1);
    QCOMPARE(form.Results(), at5);
    Click(form.Command5);
    QCOMPARE(form.Results(), at1);

    ClickOption(form.Option3);
    QCOMPARE(form.Results(), at1);
    Click(form.Command5);
    QCOMPARE(form.Results(), at10);
}

// The ways an option becomes checked: the bank must follow each of them.
inline void AddCheckingWayRows() {
    QTest::addColumn<QString>("way");
    QTest::newRow("mouse click") << "mouse";
    QTest::newRow("arrow key") << "arrow";
    QTest::newRow("screen reader's toggle action") << "accessible";
    QTest::newRow("code") << "code";
}

// Checks `option` the given way. The arrow key moves up from `from`, the option above it.
inline void CheckOptionBy(const QString& way, QRadioButton* from, QRadioButton* option) {
    if (way == QLatin1String("mouse")) {
        ClickOption(option);
    } else if (way == QLatin1String("arrow")) {
        from->setFocus(Qt::TabFocusReason);
        QTest::keyClick(from, Qt::Key_Up);
    } else if (way == QLatin1String("accessible")) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(option);
        QVERIFY(accessible && accessible->actionInterface());
        QVERIFY(accessible->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::toggleAction()));
        accessible->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
    } else {
        option->setChecked(true);
    }
    QVERIFY(option->isChecked());
}

// With the values typed (results `at5`), checks 1% and then 10% the given way: each keeps the
// results on view, and the next calculation uses the bank of the option now checked.
inline void CheckBankFollowsCheckedOption(const Calculator& form, const QString& way, const QStringList& at5,
                                          const QStringList& at1, const QStringList& at10) {
    Click(form.Command5);
    QCOMPARE(form.Results(), at5);

    CheckOptionBy(way, form.Option2, form.Option1);
    QCOMPARE(form.Results(), at5);
    Click(form.Command5);
    QCOMPARE(form.Results(), at1);

    // Up from the first option comes round to the last.
    CheckOptionBy(way, form.Option1, form.Option3);
    QCOMPARE(form.Results(), at1);
    Click(form.Command5);
    QCOMPARE(form.Results(), at10);
}

// The columns of a test that works one control by Enter or by a click: the control's name,
// Enter (after Tabbing to it) or a click, and where that leads.
inline void AddEnterOrClickColumns() {
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<bool>("calculates");
    QTest::addColumn<bool>("aboutShown");
    QTest::addColumn<bool>("stillShown");
    QTest::addColumn<bool>("menuShown");
    QTest::addColumn<int>("quits");
}

// The rows both windows have for the option and the four buttons, after each window's rows
// for its own boxes.
inline void AddEnterOrClickRowsForTheOptionAndButtons() {
    QTest::newRow("Enter on the option") << "Option2" << true << true << false << true << false << 0;
    QTest::newRow("Enter on Calculate") << "Command5" << true << true << false << true << false << 0;
    QTest::newRow("click on Calculate") << "Command5" << false << true << false << true << false << 0;
    QTest::newRow("Enter on About") << "Command4" << true << false << true << true << false << 0;
    QTest::newRow("click on About") << "Command4" << false << false << true << true << false << 0;
    QTest::newRow("Enter on Return to Menu") << "Command3" << true << false << false << false << true << 0;
    QTest::newRow("click on Return to Menu") << "Command3" << false << false << false << false << true << 0;
    QTest::newRow("Enter on Exit") << "Command2" << true << false << false << false << false << 1;
    QTest::newRow("click on Exit") << "Command2" << false << false << false << false << false << 1;
}

// Works the row's control by Enter or by a click, with the values typed whose results are
// `calculated`, and checks the results, the windows shown and the end; nothing beeps.
inline void EnterOrClickAndCheck(CalculatorSession& s, const QStringList& calculated,
                                 const QStringList& nothingShown) {
    QFETCH(QString, control);
    QFETCH(bool, byEnter);
    QFETCH(bool, calculates);
    QFETCH(bool, aboutShown);
    QFETCH(bool, stillShown);
    QFETCH(bool, menuShown);
    QFETCH(int, quits);
    auto* target = s.form.window->findChild<QWidget*>(control);
    QVERIFY(target);

    if (byEnter) {
        QVERIFY(TabTo(target));
        Press(Qt::Key_Return);
    } else {
        Click(qobject_cast<QPushButton*>(target));
    }

    QCOMPARE(s.form.Results(), calculates ? calculated : nothingShown);
    QCOMPARE(s.Shown(s.run.program.Window(WindowKind::About)), aboutShown);
    QCOMPARE(s.form.window->isVisible(), stillShown);
    QCOMPARE(s.Shown(s.run.program.Window(WindowKind::Menu)), menuShown);
    QCOMPARE(s.run.quits, quits);
    QCOMPARE(s.run.alert.beeps, 0);
}

// A first report: the report's beep and the range-error window's creation beep, the
// range-error window up, and the results on view are `shown`.
inline void CheckFirstReport(CalculatorSession& s, const QStringList& shown) {
    QCOMPARE(s.run.alert.beeps, 2);
    QVERIFY(s.Shown(s.run.program.Window(WindowKind::RangeError)));
    QCOMPARE(s.form.Results(), shown);
}

// "Calculate =>" with values typed that give no pair: no report, and the results on view
// (`shown`) stay.
inline void CheckNoPairLeavesResults(CalculatorSession& s, const QStringList& shown) {
    Click(s.form.Command5);

    QCOMPARE(s.form.Results(), shown);
    QCOMPARE(s.run.alert.beeps, 0);
    QVERIFY(!s.run.program.Window(WindowKind::RangeError));
}

// "Calculate =>" with an out-of-range value typed: the report beeps twice and the results on
// view (`kept`) stay; a second report, with the range-error window still there, beeps once.
inline void CheckReportKeepsResults(CalculatorSession& s, const QStringList& kept) {
    Click(s.form.Command5);

    // The report's beep and the range-error window's creation beep.
    QCOMPARE(s.run.alert.beeps, 2);
    QVERIFY(s.Shown(s.run.program.Window(WindowKind::RangeError)));
    QCOMPARE(s.form.Results(), kept);
    QVERIFY(s.form.window->isVisible());

    Click(s.form.Command5);
    QCOMPARE(s.run.alert.beeps, 3);
    QCOMPARE(s.form.Results(), kept);
}

// "Calculate =>" with the values typed: the hourglass comes before the result (the resulting
// R `after`) or the report, the default pointer after both.
inline void CheckHourglass(CalculatorSession& s, const QString& after, bool reported) {
    const auto* resultingR = s.form.Label1[0];
    ProgramUnderTest& run = s.run;
    PointerLog log(s.form.Command5, [resultingR, &run] {
        const QWidget* report = run.program.Window(WindowKind::RangeError);
        return resultingR->text() + (report && report->isVisible() ? "+report" : "");
    });
    std::optional<Qt::CursorShape> pointerAtReport;
    QObject context;
    QObject::connect(&run.program, &Program::WindowCreated, &context,
                     [&](QWidget*) { pointerAtReport = PointerLog::OwnPointer(s.form.Command5); });

    Click(s.form.Command5);

    const QString end = after + (reported ? "+report" : "");
    const QList<PointerLog::Change> expected = {{Qt::WaitCursor, QString()}, {std::nullopt, end}};
    QCOMPARE(log.changes, expected);
    QCOMPARE(PointerLog::OwnPointer(s.form.Command5), std::nullopt);
    QCOMPARE(s.form.Command5->cursor().shape(), Qt::ArrowCursor);
    if (reported)
        QCOMPARE(pointerAtReport, std::optional<Qt::CursorShape>(Qt::WaitCursor));
}

// The columns of a test that works one button of a calculator window built on its own: the
// button and the one signal it must give (0 "About...", 1 "Return to Menu", 2 "Exit", 3 a
// range error to report, for "Calculate =>" with nothing typed).
inline void AddWindowAloneRows() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("signal");
    QTest::newRow("About...") << "Command4" << 0;
    QTest::newRow("Return to Menu") << "Command3" << 1;
    QTest::newRow("Exit") << "Command2" << 2;
    QTest::newRow("Calculate => with nothing typed") << "Command5" << 3;
}

// A calculator window built on its own only says what the user asks for: it shows, hides and
// ends nothing, and a range error is left to whoever reports it.
template <class Window> void CheckWindowAloneStatesIntent(const QString& button, int signal) {
    // State
    Window window;
    window.show();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QSignalSpy about(&window, &CalculatorWindow::AboutRequested);
    QSignalSpy menu(&window, &CalculatorWindow::MenuRequested);
    QSignalSpy exit(&window, &CalculatorWindow::ExitRequested);
    QSignalSpy rangeError(&window, &CalculatorWindow::RangeErrorToReport);
    const Calculator form = Calculator::Find(&window);
    QVERIFY(form.Complete());
    const QStringList results = form.Results();

    // Action
    Click(form.window->findChild<QPushButton*>(button));
    ProcessPendingEvents();

    // Expected
    QList<int> expected = {0, 0, 0, 0};
    expected[signal] = 1;
    QCOMPARE(SignalCounts({&about, &menu, &exit, &rangeError}), expected);
    QVERIFY(window.isVisible());
    QCOMPARE(form.Results(), results);
    QCOMPARE(ProgramWindowCount(), 1);
}

} // namespace ohmpair::testing
