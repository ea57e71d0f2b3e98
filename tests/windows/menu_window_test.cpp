// The menu window as the user meets it at start-up: its controls where the definition puts
// them and readable, the focus and tab order over its four buttons, and where each button
// leads, including the order in which the calculator choices show one window and hide another.
#include "window_test_support.h"

#include "about_window.h"
#include "menu_window.h"
#include "one_known_window.h"
#include "range_error_window.h"
#include "twips.h"
#include "two_unknown_window.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

namespace ohmpair {
namespace {

using namespace testing;

// The window of the program that carries the name, or null.
QWidget* WindowNamed(const Program& program, const QString& name) {
    // The pointer is tested before the name is read, so a null entry in Windows() is skipped. The
    // name has to match in full, and with two windows of one name the first in list order wins.
    for (QWidget* window : program.Windows())
        if (window && window->objectName() == name)
            return window;
    // Null tells the caller that the window was not made, which the tests turn into a failure with
    // QVERIFY before they use the pointer.
    return nullptr;
}

// Starts the program and waits until the menu can take keys.
QWidget* StartedMenu(ProgramUnderTest& run) {
    run.program.Start();
    QWidget* menu = run.program.Window(WindowKind::Menu);
    // Focus and key checks mean little in an inactive window. If the wait runs out, null is
    // returned just as for a missing menu, so the caller's QVERIFY(menu) ends the test there and
    // no key goes astray.
    if (menu && !QTest::qWaitForWindowActive(menu))
        return nullptr;
    return menu;
}

// Searches all descendants, which matters because the four buttons are children of Frame1 and not
// of the window itself. The name must be given whole, index included, as in "Command1(0)".
QPushButton* Button(QWidget* window, const char* name) {
    return window->findChild<QPushButton*>(QString::fromLatin1(name));
}

// A key goes where the keyboard focus is, as a typed key does.
void Press(QWidget* window, Qt::Key key) {
    // focusWidget() gives the child of this window that holds the focus. If no child has it, the
    // key goes to the window itself, so a stray key still arrives somewhere the test can observe.
    QWidget* focused = window->focusWidget();
    QTest::keyClick(focused ? focused : window, key);
}

// An empty string stands for "no focused child", so a comparison with an expected name fails with
// a readable message instead of reading through a null pointer.
QString FocusName(QWidget* window) {
    QWidget* focused = window->focusWidget();
    return focused ? focused->objectName() : QString();
}

// Records, each time the watched window is shown, whether the menu was visible just then.
class ShowWatcher : public QObject {
public:
    // Keeps a reference, not a copy, so the program must outlive the watcher. The test below
    // declares its ProgramUnderTest first, and locals are destroyed in reverse order.
    explicit ShowWatcher(Program& program) : program_(program) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter runs inside the show call of the watched window, so the menu's state is
        // sampled at that moment and not after the click has been dealt with. A menu that does not
        // exist counts as not visible.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            QWidget* menu = program_.Window(WindowKind::Menu);
            menuVisibleAtShow.append(menu && menu->isVisible());
        }
        // The base class returns false, so the event goes on to the window and watching does not
        // change how it is shown.
        return QObject::eventFilter(watched, event);
    }
    // One entry for each show event, in order. The test compares the whole list, so an extra or a
    // missing show fails as well as a wrong value.
    QList<bool> menuVisibleAtShow;

private:
    Program& program_;
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per row. Every test builds its program or its menu as a
// local, so no window state passes from one row to the next.
class MenuWindowTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. Registering the pointer type lets QSignalSpy keep the
    // argument of WindowCreated, which activates_the_focused_button_by_keyboard reads back with
    // value<QWidget*>().
    void initTestCase() { qRegisterMetaType<QWidget*>(); }

    // Each place is x, y, width and height in twips, measured from the container's corner and not
    // from the window's. The rows therefore hold good only together with their container column.
    void shows_each_control_where_its_definition_puts_it_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QRect>("place");

        // QString() is a null string, which tells the test not to compare this label's text.
        // credits_the_ohmpair_authors looks at the wording instead.
        QTest::newRow("credit line") << "Label3"
                                     << "Form2" << QString() << QRect(2970, 900, 3015, 255);
        QTest::newRow("banner") << "Label2"
                                << "Form2"
                                << " OHMPAIR    Ver. 1.0" << QRect(585, 555, 3765, 375);
        QTest::newRow("frame") << "Frame1"
                               << "Form2"
                               << "MENU" << QRect(405, 1620, 5715, 3450);
        // This outline runs from 540 to 5145 across and from 465 to 1260 down. It encloses the "2
        // PICKED" button, which ends at 4845 and 1125, and its explanation, which ends at 3165 and
        // 1125. Moving one of the three means checking the other two.
        QTest::newRow("two-unknown outline") << "Shape2"
                                             << "Frame1" << QString() << QRect(540, 465, 4605, 795);
        QTest::newRow("2 PICKED") << "Command1(0)"
                                  << "Frame1"
                                  << "2 PICKED" << QRect(3390, 600, 1455, 525);
        QTest::newRow("two-unknown explanation")
            << "Label1(0)"
            << "Frame1"
            << "Calculate a resulting R using two resistors picked by the program"
            << QRect(705, 645, 2460, 480);
        // The second outline runs from 555 to 5160 across and from 1365 to 2265 down, around "1
        // PICKED" (ending at 4830 and 2070) and its explanation (ending at 3150 and 2190).
        QTest::newRow("one-known outline") << "Shape1(0)"
                                           << "Frame1" << QString() << QRect(555, 1365, 4605, 900);
        QTest::newRow("one-known explanation") << "Label4"
                                               << "Frame1"
                                               << "Calculate a resulting R using one user-entered resistor "
                                                  "and one resistor picked by the program"
                                               << QRect(720, 1455, 2430, 735);
        QTest::newRow("1 PICKED") << "Command2"
                                  << "Frame1"
                                  << "1 PICKED" << QRect(3390, 1545, 1440, 525);
        QTest::newRow("About...") << "Command3"
                                  << "Frame1"
                                  << "About..." << QRect(1950, 2640, 1440, 525);
        QTest::newRow("Exit") << "Command4"
                              << "Frame1"
                              << "Exit" << QRect(3720, 2640, 1455, 525);
    }

    // Each control sits inside its container's client area, and its text fits the room it has.
    void shows_each_control_where_its_definition_puts_it() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QString, text);
        QFETCH(QRect, place);

        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        QCOMPARE(menu->windowTitle(), QStringLiteral("Ohmpair"));

        // Looked up as a plain QWidget because the rows cover several kinds of control. The casts
        // further down sort out which checks apply.
        auto* control = menu->findChild<QWidget*>(name);
        QVERIFY2(control, qPrintable(name));
        // geometry() is relative to the parent, so the parent has to be the expected container
        // before the next line's numbers can be compared with the table.
        QCOMPARE(control->parentWidget()->objectName(), container);
        QCOMPARE(control->geometry(), twips(place.x(), place.y(), place.width(), place.height()));
        // rect() is the container's own area starting at 0, 0, the same coordinates as the child's
        // geometry. A control reaching past an edge would be cut off there even with the right
        // numbers.
        QVERIFY(control->parentWidget()->rect().contains(control->geometry()));
        QVERIFY(control->isVisible());

        // The order of the casts matters: QLabel derives from QFrame, so a label tried against
        // QFrame first would be checked as an outline and its text would go unexamined.
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // isNull() and not isEmpty(): an empty but non-null text in a row would still be
            // compared.
            if (!text.isNull())
                QCOMPARE(label->text(), text);
            // The mask drops the vertical flags, so this row check settles the left alignment
            // alone.
            QCOMPARE(label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
            const QFontMetrics metrics(label->font());
            // A wrapped label can run out of height, a single line out of width. The amount needed
            // is therefore the height at the present width for the first and the text's advance
            // for the second, and the room is measured along the same direction.
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : metrics.horizontalAdvance(label->text());
            const int room = label->wordWrap() ? label->height() : label->width();
            QVERIFY2(needed <= room,
                     qPrintable(QStringLiteral("%1 needs %2 px, has %3").arg(name).arg(needed).arg(room)));
            // Drawn from the top, the letters themselves end above the label's lower edge.
            if (!label->wordWrap())
                QVERIFY(metrics.ascent() + metrics.tightBoundingRect(label->text()).bottom() <
                        label->height());
        } else if (auto* button = qobject_cast<QPushButton*>(control)) {
            QCOMPARE(button->text(), text);
            QVERIFY(!button->isDefault());
            // Strictly narrower than the button, which leaves at least one pixel for its border.
            // The label check above allows an exact fit.
            QVERIFY(button->fontMetrics().horizontalAdvance(text) < button->width());
        } else if (auto* frame = qobject_cast<QGroupBox*>(control)) {
            QCOMPARE(frame->title(), text);
        } else if (auto* shape = qobject_cast<QFrame*>(control)) {
            // Outlines are drawn by a QFrame as a plain box one pixel wide. Refusing the focus
            // keeps them out of the tab round, which is meant to hold just the four buttons.
            QCOMPARE(shape->frameShape(), QFrame::Box);
            QCOMPARE(shape->frameShadow(), QFrame::Plain);
            QCOMPARE(shape->lineWidth(), 1);
            QCOMPARE(shape->focusPolicy(), Qt::NoFocus);
        } else {
            // A control of none of the four kinds would otherwise pass with its text and look
            // unchecked.
            QFAIL("a control of an unexpected kind");
        }
    }

    void credits_the_ohmpair_authors() {
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        auto* credit = menu->findChild<QLabel*>(QStringLiteral("Label3"));
        QVERIFY(credit);
        // A substring is enough here, so the rest of the credit line may change. On failure the
        // message prints the text actually found.
        QVERIFY2(credit->text().contains(QStringLiteral("the Ohmpair authors")), qPrintable(credit->text()));
    }

    // Sizes are in points and may be fractional, so the column is a double. The weight is compared
    // as a number, with 600 written out for the banner and QFont::Bold for the credit line.
    void draws_the_labels_in_their_own_fonts_and_colours_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("points");
        QTest::addColumn<int>("weight");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QColor>("background");
        QTest::newRow("credit line") << "Label3"
                                     << "System" << 9.75 << int(QFont::Bold) << false << QColor(0, 192, 192);
        QTest::newRow("banner") << "Label2"
                                << "Century Gothic" << 14.25 << 600 << true << QColor(255, 128, 128);
    }

    // The background is checked in the drawn window, at the label's lower corners, which no
    // text reaches.
    void draws_the_labels_in_their_own_fonts_and_colours() {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(double, points);
        QFETCH(int, weight);
        QFETCH(bool, italic);
        QFETCH(QColor, background);

        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        auto* label = menu->findChild<QLabel*>(name);
        QVERIFY(label);

        // family() reports the family that was asked for, not the one the system found, so this
        // holds on a machine without that font.
        QCOMPARE(label->font().family(), family);
        // pointSizeF() keeps the fraction; pointSize() works in whole points and could not tell
        // 9.75 from a neighbouring size.
        QCOMPARE(label->font().pointSizeF(), points);
        QCOMPARE(int(label->font().weight()), weight);
        QCOMPARE(label->font().italic(), italic);
        // Both labels are listed above as children of Form2, so their geometry can be used
        // directly as positions in the picture of the window. This counts on one picture pixel for
        // each widget unit.
        const QImage drawn = menu->grab().toImage();
        const QRect place = label->geometry();
        // QRect::right() is left + width - 1, the last column inside. For a label at 0 with a
        // width of 10 it is 9, and the pixel read is in column 8, one in from the edge.
        QCOMPARE(drawn.pixelColor(place.right() - 1, place.bottom() - 1), background);
        QCOMPARE(drawn.pixelColor(place.left() + 1, place.bottom() - 1), background);
    }

    // The list holds five stops for four buttons: a full round and one step more, which shows that
    // the focus wraps and then repeats. The starting button is not the first entry but the fourth,
    // where the round returns to it.
    void starts_with_the_focus_on_2_picked_and_tabs_round_the_four_buttons_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("visited");
        QTest::newRow("Tab") << int(Qt::Key_Tab)
                             << QStringList{"Command2", "Command3", "Command4", "Command1(0)", "Command2"};
        // Going backwards from "Command1(0)" the first stop is the last button, "Command4", so the
        // wrap is tested by the very first key.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab)
                                   << QStringList{"Command4", "Command3", "Command2", "Command1(0)",
                                                  "Command4"};
    }

    void starts_with_the_focus_on_2_picked_and_tabs_round_the_four_buttons() {
        QFETCH(int, key);
        QFETCH(QStringList, visited);

        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        // Checked before any key is sent, because both lists of stops are counted from this
        // button.
        QCOMPARE(FocusName(menu), QStringLiteral("Command1(0)"));

        // Action / Expected, one key at a time
        for (const QString& next : visited) {
            // The table stores the key as an int, so it is turned back into Qt::Key here.
            // Shift+Tab is sent as Key_Backtab, the key Qt uses for moving the focus backwards.
            Press(menu, Qt::Key(key));
            QCOMPARE(FocusName(menu), next);
        }
    }

    void ignores_escape_and_has_no_default_button() {
        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        Press(menu, Qt::Key_Tab); // on "1 PICKED"
        // Created after the start, so the windows made while starting are not counted and zero
        // means that Escape opened nothing.
        QSignalSpy created(&run.program, &Program::WindowCreated);

        // Action
        Press(menu, Qt::Key_Escape);

        // Expected
        QVERIFY(menu->isVisible());
        QCOMPARE(created.count(), 0);
        QCOMPARE(run.quits, 0);
        // In a dialog an auto-default button can become the default merely by gaining the focus,
        // so both flags must be off. Otherwise Enter could press a button other than the focused
        // one.
        for (QPushButton* button : menu->findChildren<QPushButton*>())
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
    }

    // The tabs column counts steps from "2 PICKED", which has the focus at the start: 0 stays
    // there, 1 reaches "1 PICKED", 2 "About..." and 3 "Exit". Return and the keypad's Enter are
    // different key codes, so both appear.
    void activates_the_focused_button_by_keyboard_data() {
        QTest::addColumn<int>("tabs");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened"); // empty: the program ends
        QTest::addColumn<bool>("menuStays");
        QTest::newRow("Enter on 2 PICKED") << 0 << int(Qt::Key_Return) << "Form1" << false;
        QTest::newRow("keypad Enter on 1 PICKED") << 1 << int(Qt::Key_Enter) << "Form3" << false;
        QTest::newRow("Space on About...") << 2 << int(Qt::Key_Space) << "Form4" << true;
        QTest::newRow("Enter on Exit") << 3 << int(Qt::Key_Return) << QString() << false;
        QTest::newRow("Space on Exit") << 3 << int(Qt::Key_Space) << QString() << false;
    }

    void activates_the_focused_button_by_keyboard() {
        QFETCH(int, tabs);
        QFETCH(int, key);
        QFETCH(QString, opened);
        QFETCH(bool, menuStays);

        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        for (int i = 0; i < tabs; ++i)
            Press(menu, Qt::Key_Tab);
        // Set up after the tabbing, just before the key under test, so that a window counted here
        // was opened by that key.
        QSignalSpy created(&run.program, &Program::WindowCreated);

        // Action
        Press(menu, Qt::Key(key));

        // Expected
        QCOMPARE(menu->isVisible(), menuStays);
        // The Exit rows end here. Without the return, created.at(0) below would be read from an
        // empty list.
        if (opened.isEmpty()) {
            QCOMPARE(run.quits, 1);
            QCOMPARE(created.count(), 0);
            return;
        }
        QCOMPARE(run.quits, 0);
        // Exactly one window has to be recorded before the next line may take the first entry.
        QCOMPARE(created.count(), 1);
        // The first at(0) picks the emission, the second its first argument, the window that was
        // created.
        auto* window = created.at(0).at(0).value<QWidget*>();
        QCOMPARE(window->objectName(), opened);
        QVERIFY(QTest::qWaitForWindowActive(window));
    }

    void shows_a_calculator_and_hides_itself_in_the_defined_order_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<bool>("menuVisibleMeanwhile");
        // "2 PICKED" shows first, so the menu is still up while the window is made and shown.
        QTest::newRow("2 PICKED") << "Command1(0)"
                                  << "Form1" << true;
        // "1 PICKED" hides first, so the new window comes up with no other on screen.
        QTest::newRow("1 PICKED") << "Command2"
                                  << "Form3" << false;
    }

    // Checked at the first click, when the window is created, and at a later one, when the
    // same window is shown again.
    void shows_a_calculator_and_hides_itself_in_the_defined_order() {
        QFETCH(QString, button);
        QFETCH(QString, opened);
        QFETCH(bool, menuVisibleMeanwhile);

        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        // Declared after run, so the watcher and the list below are destroyed first and the
        // program they refer to is still there.
        ShowWatcher watcher(run.program);
        QList<bool> menuVisibleAtCreation;
        // The slot runs while the program is still inside its creation of the window, so it sees
        // the menu at that instant. Installing the filter here lets the watcher catch the first
        // show too. The captured locals stay valid because the connection ends with run.program at
        // the end of this test.
        connect(&run.program, &Program::WindowCreated, this, [&](QWidget* window) {
            menuVisibleAtCreation.append(menu->isVisible());
            window->installEventFilter(&watcher);
        });

        // Round 1 creates and shows the window, and round 2 shows the same one again. For "1
        // PICKED" the creation list is {false} both times, while the show list grows from {false}
        // to {false, false}.
        for (int round = 1; round <= 2; ++round) {
            // Action
            ClickAsUser(menu->findChild<QPushButton*>(button));

            // Expected: the chosen window in front, the menu hidden
            QWidget* window = WindowNamed(run.program, opened);
            QVERIFY(window);
            QVERIFY(QTest::qWaitForWindowActive(window));
            QVERIFY(!menu->isVisible());
            // Still one entry in the second round, which proves that the window was kept and not
            // made again.
            QCOMPARE(menuVisibleAtCreation, QList<bool>{menuVisibleMeanwhile});
            // The parentheses build a list of "round" equal values. Braces, as in the line above,
            // would list the elements themselves.
            QCOMPARE(watcher.menuVisibleAtShow, QList<bool>(round, menuVisibleMeanwhile));

            // Back to the menu, as "Return to Menu" does it
            window->hide();
            // The menu was created before the slot was connected, so it carries no filter and
            // showing it adds nothing to the watcher's list. It must be active again before the
            // next round clicks in it.
            run.program.Show(WindowKind::Menu);
            QVERIFY(QTest::qWaitForWindowActive(menu));
        }
    }

    void opens_the_about_window_beside_itself() {
        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        // Counts from here on, so the menu's own creation is left out and the expected total is
        // one.
        QSignalSpy created(&run.program, &Program::WindowCreated);

        // Action: "About..." twice, the menu brought back in front between them
        ClickAsUser(Button(menu, "Command3"));
        QWidget* about = run.program.Window(WindowKind::About);
        QVERIFY(about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        // Without this the About window would already be in front at the second click, and the
        // check that the click brings it forward would prove nothing.
        menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu));
        ClickAsUser(Button(menu, "Command3"));

        // Expected: one About window, in front; the menu still shown
        QCOMPARE(created.count(), 1);
        // The same pointer as before, so the second click reused the window. The count above shows
        // that no second one was made on the way.
        QCOMPARE(run.program.Window(WindowKind::About), about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        QVERIFY(menu->isVisible());
    }

    void leaves_the_about_window_up_when_a_calculator_is_chosen_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("opened");
        QTest::newRow("2 PICKED") << "Command1(0)"
                                  << "Form1";
        QTest::newRow("1 PICKED") << "Command2"
                                  << "Form3";
    }

    void leaves_the_about_window_up_when_a_calculator_is_chosen() {
        QFETCH(QString, button);
        QFETCH(QString, opened);

        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        // The About window has to be open before the choice is made, and the menu is then brought
        // back in front so that the click lands in an active window.
        ClickAsUser(Button(menu, "Command3"));
        QWidget* about = run.program.Window(WindowKind::About);
        QVERIFY(QTest::qWaitForWindowActive(about));
        menu->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(menu));

        // Action
        ClickAsUser(menu->findChild<QPushButton*>(button));

        // Expected
        QWidget* calculator = WindowNamed(run.program, opened);
        QVERIFY(calculator);
        QVERIFY(QTest::qWaitForWindowActive(calculator));
        // The About window stays visible but must not take the activation from the calculator just
        // opened.
        QCOMPARE(QApplication::activeWindow(), calculator);
        QVERIFY(about->isVisible());
        QVERIFY(!menu->isVisible());
    }

    // "Exit" with another window up ends the program with every window hidden.
    void exit_ends_the_program() {
        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        ClickAsUser(Button(menu, "Command3"));
        QWidget* about = run.program.Window(WindowKind::About);
        QVERIFY(about);

        // Action
        ClickAsUser(Button(menu, "Command4"));
        // Lets queued work run before the results are read, so a second quit still on its way
        // would be counted.
        ProcessPendingEvents();

        // Expected
        QCOMPARE(run.quits, 1);
        QVERIFY(!menu->isVisible());
        QVERIFY(!about->isVisible());
    }

    // Left through "2 PICKED" and reached again, the menu is where the user moved it.
    void reappears_where_the_user_moved_it() {
        // State
        ProgramUnderTest run;
        QWidget* menu = StartedMenu(run);
        QVERIFY(menu);
        // Different distances with opposite signs, 41 to the right and 17 up, so swapped axes or a
        // return to the first position cannot match by chance.
        const QPoint moved = menu->pos() + QPoint(41, -17);
        menu->move(moved);

        // Action
        ClickAsUser(Button(menu, "Command1(0)"));
        QVERIFY(!menu->isVisible());
        // The calculator is hidden through the program, and the menu shown by the same path, so
        // the menu goes through a real hide and show before its position is read.
        run.program.Hide(WindowKind::TwoUnknown);
        run.program.Show(WindowKind::Menu);
        QVERIFY(QTest::qWaitForWindowExposed(menu));

        // Expected
        QCOMPARE(menu->pos(), moved);
    }

    void states_each_choice_as_a_signal_and_leads_nowhere_itself_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("signal"); // 0 "2 PICKED", 1 "1 PICKED", 2 "About...", 3 "Exit"
        QTest::newRow("2 PICKED") << "Command1(0)" << 0;
        QTest::newRow("1 PICKED") << "Command2" << 1;
        QTest::newRow("About...") << "Command3" << 2;
        QTest::newRow("Exit") << "Command4" << 3;
    }

    // Built on its own, the menu only says what the user chose: it shows, hides and ends nothing.
    void states_each_choice_as_a_signal_and_leads_nowhere_itself() {
        QFETCH(QString, button);
        QFETCH(int, signal);

        // State
        MenuWindow menu;
        menu.show();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // The four spies are listed in the order of the signal column, 0 to 3. The list given to
        // SignalCounts below must keep that order, or the counts would be compared with the wrong
        // signal.
        QSignalSpy twoUnknown(&menu, &MenuWindow::TwoUnknownChosen);
        QSignalSpy oneKnown(&menu, &MenuWindow::OneKnownChosen);
        QSignalSpy about(&menu, &MenuWindow::AboutRequested);
        QSignalSpy exit(&menu, &MenuWindow::ExitRequested);

        // Action
        ClickAsUser(menu.findChild<QPushButton*>(button));
        ProcessPendingEvents();

        // Expected
        QList<int> expected = {0, 0, 0, 0};
        // For "About..." (signal 2) the expected counts are {0, 0, 1, 0}. A signal sent twice, or
        // a second kind sent along with it, fails the comparison.
        expected[signal] = 1;
        QCOMPARE(SignalCounts({&twoUnknown, &oneKnown, &about, &exit}), expected);
        QVERIFY(menu.isVisible());
        // The one window counted is the menu itself, so no click has opened another.
        QCOMPARE(ProgramWindowCount(), 1);
    }
};

} // namespace ohmpair

// Supplies the entry point for this test class. The moc output is included after it because
// Q_OBJECT stands in a source file, and the generated code needs the complete class definition
// above it.
OHMPAIR_WINDOW_TEST_MAIN(ohmpair::MenuWindowTest)
#include "menu_window_test.moc"
