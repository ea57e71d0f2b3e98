// What the finder's tests share: file dialogs answered with a path, a settings file in a
// temporary folder, a window shown and exposed, and a wait for the newest results.
#pragma once

#include "file_chooser.h"
#include "finder_window.h"
#include "network_tab.h"
#include "value_set_chooser.h"

#include <QComboBox>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace ohmpair::testing {

class FakeFileChooser final : public FileChooser {
public:
    QString OpenStockFile(QWidget*, const QString&) override {
        ++opened;
        return stockPath;
    }
    QString OpenDesignFile(QWidget*, const QString&) override {
        ++openedDesigns;
        return designPath;
    }
    QString SaveCsvFile(QWidget*, const QString&) override { return csvPath; }
    QString stockPath;
    QString designPath;
    int openedDesigns = 0;
    QString csvPath;
    int opened = 0;
};

// A finder window on a settings file of its own, shown and ready for keys.
struct FinderSession {
    QTemporaryDir dir;
    FakeFileChooser files;
    std::unique_ptr<FinderWindow> window;

    QString SettingsPath() const { return dir.filePath(QStringLiteral("finder.conf")); }
    QString Path(const QString& name) const { return dir.filePath(name); }

    bool Open() {
        window = std::make_unique<FinderWindow>(SettingsPath(), files);
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowExposed(window.get()) && QTest::qWaitForWindowActive(window.get());
    }
    NetworkTab& Network() const { return *window->Network(); }
};

inline bool WriteFile(const QString& path, const QByteArray& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

// Waits until the tab shows the results of its newest input.
template <typename Tab> bool WaitForResults(const Tab& tab) {
    QTest::qWait(1);
    return QTest::qWaitFor([&] { return !tab.Searching(); }, 10000);
}

// Key presses for the text; a character beyond ASCII ("Ω") comes as a key event carrying
// it, as a keyboard layout or an input method delivers it.
inline void TypeText(QWidget* box, const QString& text) {
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            QTest::keyClick(box, static_cast<char>(c.unicode()));
            continue;
        }
        QTest::sendKeyEvent(QTest::Press, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a box as the user does: focus, then keys.
inline void TypeInto(QWidget* box, const QString& text) {
    box->setFocus(Qt::TabFocusReason);
    TypeText(box, text);
}

// The chooser switched to "From a design…" by the keyboard; the file dialog answers `path`.
inline void ChooseDesign(FinderSession& session, ValueSetChooser* chooser, const QString& path) {
    session.files.designPath = path;
    chooser->SeriesBox()->setFocus(Qt::TabFocusReason);
    // The item above the last ("Stock file"), reached without passing it.
    const int design = chooser->SeriesBox()->findData(QStringLiteral("design"));
    QCOMPARE_GE(design, 0);
    while (chooser->SeriesBox()->currentIndex() < design)
        QTest::keyClick(chooser->SeriesBox(), Qt::Key_Down);
}

} // namespace ohmpair::testing
