// The About window as the user reaches it from the menu: the guide from its first line, the
// keyboard (Tab to "Return", Enter from anywhere, Escape ignored), and the viewer's place kept
// across "Return" and "About..." until a title-bar close starts it afresh.
#include "window_test_support.h"

#include "about_window.h"
#include "menu_window.h"
#include "twips.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextEdit>

namespace ohmpair {
namespace {

using namespace testing;

const QString FirstLine = QStringLiteral("              OHMPAIR, Version 1.0, June 1997");

// The program started and "About..." clicked in the menu; null if a window failed to come up.
QWidget* OpenAbout(ProgramUnderTest& run) {
    run.program.Start();
    QWidget* menu = run.program.Window(WindowKind::Menu);
    if (!menu || !QTest::qWaitForWindowActive(menu))
        return nullptr;
    ClickAsUser(menu->findChild<QPushButton*>(QStringLiteral("Command3")));
    QWidget* about = run.program.Window(WindowKind::About);
    if (!about || !QTest::qWaitForWindowActive(about))
        return nullptr;
    return about;
}

void ClickAboutInMenu(ProgramUnderTest& run) {
    ClickAsUser(run.program.Window(WindowKind::Menu)->findChild<QPushButton*>(QStringLiteral("Command3")));
}

QTextEdit* Viewer(QWidget* about) { return about->findChild<QTextEdit*>(QStringLiteral("RichTextBox1")); }

QPushButton* ReturnButton(QWidget* about) {
    return about->findChild<QPushButton*>(QStringLiteral("Command2"));
}

// The paragraph drawn at the top of the viewer.
QString TopLine(QTextEdit* viewer) { return viewer->cursorForPosition(QPoint(4, 4)).block().text(); }

// Pages down with the keyboard until the line that starts with `text` is on view.
bool ScrollTo(QTextEdit* viewer, const QString& text) {
    viewer->setFocus();
    for (int page = 0; page < 40; ++page) {
        const QTextBlock bottom =
            viewer->cursorForPosition(QPoint(4, viewer->viewport()->height() - 4)).block();
        for (QTextBlock block = viewer->cursorForPosition(QPoint(4, 4)).block(); block.isValid();
             block = block.next()) {
            if (block.text().startsWith(text))
                return true;
            if (block == bottom)
                break;
        }
        QTest::keyClick(viewer, Qt::Key_PageDown);
    }
    return false;
}

} // namespace

class AboutWindowTest : public QObject {
    Q_OBJECT

private slots:
    void shows_the_guide_from_its_first_line() {
        // Action
        ProgramUnderTest run;
        QWidget* about = OpenAbout(run);
        QVERIFY(about);

        // Expected
        QCOMPARE(about->windowTitle(), QStringLiteral("Form4"));
        QTextEdit* viewer = Viewer(about);
        QVERIFY(viewer);
        QCOMPARE(viewer->geometry(), twips(240, 240, 5460, 5010));
        QCOMPARE(ReturnButton(about)->geometry(), twips(4125, 5460, 1455, 495));
        QCOMPARE(ReturnButton(about)->text(), QStringLiteral("Return"));
        QCOMPARE(viewer->document()->firstBlock().text(), FirstLine);
        QCOMPARE(viewer->verticalScrollBar()->value(), 0);
        QCOMPARE(TopLine(viewer), FirstLine);
        // The guide is much longer than the viewer is high: the rest is reached by scrolling.
        QVERIFY(viewer->verticalScrollBar()->maximum() > 0);
        QVERIFY(viewer->document()->toPlainText().contains(QStringLiteral("\nRESULTS\n")));
    }

    void puts_the_focus_in_the_viewer_and_tab_moves_it_to_return_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab);
    }

    // Tab leaves the viewer; it is never typed into the guide.
    void puts_the_focus_in_the_viewer_and_tab_moves_it_to_return() {
        QFETCH(int, key);

        // State
        ProgramUnderTest run;
        QWidget* about = OpenAbout(run);
        QVERIFY(about);
        QTextEdit* viewer = Viewer(about);
        const QString guide = viewer->document()->toPlainText();
        QCOMPARE(about->focusWidget(), viewer);

        // Action / Expected
        QTest::keyClick(about->focusWidget(), Qt::Key(key));
        QCOMPARE(about->focusWidget(), ReturnButton(about));
        QTest::keyClick(about->focusWidget(), Qt::Key(key));
        QCOMPARE(about->focusWidget(), viewer);
        QCOMPARE(viewer->document()->toPlainText(), guide);
    }

    void leaves_the_guide_unchanged_by_typing() {
        // State
        ProgramUnderTest run;
        QWidget* about = OpenAbout(run);
        QVERIFY(about);
        QTextEdit* viewer = Viewer(about);
        const QString guide = viewer->document()->toPlainText();

        // Action
        QTest::keyClicks(viewer, QStringLiteral("typed over"));
        QTest::keyClick(viewer, Qt::Key_Delete);
        QTest::keyClick(viewer, Qt::Key_Backspace);

        // Expected
        QCOMPARE(viewer->document()->toPlainText(), guide);
        QVERIFY(about->isVisible());
    }

    void hides_by_return_from_anywhere_in_the_window_data() {
        QTest::addColumn<bool>("focusOnReturn");
        QTest::addColumn<int>("key"); // 0: a mouse click on "Return"
        QTest::newRow("click") << false << 0;
        QTest::newRow("Enter in the viewer") << false << int(Qt::Key_Return);
        QTest::newRow("keypad Enter in the viewer") << false << int(Qt::Key_Enter);
        QTest::newRow("Enter on Return") << true << int(Qt::Key_Return);
        QTest::newRow("Space on Return") << true << int(Qt::Key_Space);
    }

    // "Return" hides the About window and nothing else: the menu stays as it was.
    void hides_by_return_from_anywhere_in_the_window() {
        QFETCH(bool, focusOnReturn);
        QFETCH(int, key);

        // State
        ProgramUnderTest run;
        QPointer<QWidget> about = OpenAbout(run);
        QVERIFY(about);
        if (focusOnReturn)
            QTest::keyClick(Viewer(about), Qt::Key_Tab);
        QCOMPARE(about->focusWidget() == ReturnButton(about), focusOnReturn);
        QSignalSpy clicked(ReturnButton(about), &QPushButton::clicked);

        // Action
        if (key == 0)
            ClickAsUser(ReturnButton(about));
        else
            QTest::keyClick(about->focusWidget(), Qt::Key(key));
        ProcessPendingEvents();

        // Expected
        QCOMPARE(clicked.count(), 1);
        QVERIFY(about);
        QVERIFY(!about->isVisible());
        QCOMPARE(run.program.Window(WindowKind::About), about.data());
        QVERIFY(run.program.Window(WindowKind::Menu)->isVisible());
        QCOMPARE(run.quits, 0);
    }

    void ignores_escape() {
        // State
        ProgramUnderTest run;
        QWidget* about = OpenAbout(run);
        QVERIFY(about);

        // Action
        QTest::keyClick(Viewer(about), Qt::Key_Escape);
        QTest::keyClick(Viewer(about), Qt::Key_Tab);
        QTest::keyClick(ReturnButton(about), Qt::Key_Escape);

        // Expected
        QVERIFY(about->isVisible());
    }

    // The place in the guide is part of the window's state: hidden and shown again, the
    // viewer still shows "RESULTS".
    void keeps_its_place_in_the_guide_across_return_and_about() {
        // State: scrolled down by the keyboard to "RESULTS"
        ProgramUnderTest run;
        QWidget* about = OpenAbout(run);
        QVERIFY(about);
        QTextEdit* viewer = Viewer(about);
        QVERIFY(ScrollTo(viewer, QStringLiteral("RESULTS")));
        const int place = viewer->verticalScrollBar()->value();
        QVERIFY(place > 0);
        const QString top = TopLine(viewer);

        // Action
        ClickAsUser(ReturnButton(about));
        QVERIFY(!about->isVisible());
        ClickAboutInMenu(run);

        // Expected
        QCOMPARE(run.program.Window(WindowKind::About), about);
        QVERIFY(QTest::qWaitForWindowActive(about));
        QCOMPARE(viewer->verticalScrollBar()->value(), place);
        QCOMPARE(TopLine(viewer), top);
    }

    void starts_the_guide_afresh_after_a_title_bar_close() {
        // State: scrolled away from the start
        ProgramUnderTest run;
        QPointer<QWidget> about = OpenAbout(run);
        QVERIFY(about);
        QVERIFY(ScrollTo(Viewer(about), QStringLiteral("RESULTS")));
        QVERIFY(Viewer(about)->verticalScrollBar()->value() > 0);

        // Action
        CloseFromTitleBar(about);
        QVERIFY(about.isNull());
        ClickAboutInMenu(run);

        // Expected
        QWidget* fresh = run.program.Window(WindowKind::About);
        QVERIFY(fresh);
        QVERIFY(QTest::qWaitForWindowActive(fresh));
        QCOMPARE(Viewer(fresh)->verticalScrollBar()->value(), 0);
        QCOMPARE(TopLine(Viewer(fresh)), FirstLine);
        QCOMPARE(fresh->focusWidget(), Viewer(fresh));
        QCOMPARE(run.quits, 0);
    }
};

} // namespace ohmpair

OHMPAIR_WINDOW_TEST_MAIN(ohmpair::AboutWindowTest)
#include "about_window_test.moc"
