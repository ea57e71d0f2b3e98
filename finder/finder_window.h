// The finder's main window: the Network and Divider tabs, the copy and export actions, a
// status line, and the settings file that brings back the inputs, the tab and the window's
// place between runs.
#pragma once

#include <QMainWindow>
#include <QString>

class QAction;
class QLabel;
class QTabWidget;
class QTableView;

namespace ohmpair {

class DividerTab;
class FileChooser;
class FormulaTab;
class NetworkTab;
class ResultTableModel;

class FinderWindow final : public QMainWindow {
    Q_OBJECT
public:
    // `settingsPath`: the settings file read now and written when the window closes; empty
    // keeps nothing.
    FinderWindow(const QString& settingsPath, FileChooser& files, QWidget* parent = nullptr);

    QTabWidget* Tabs() const { return tabs_; }
    NetworkTab* Network() const { return network_; }
    // The Divider tab, built here on first use (its first showing, or restored settings that
    // name it) so that a start on the Network tab does not pay for it.
    DividerTab* Divider();
    // The Formula tab, built on first use as the Divider tab is.
    FormulaTab* Formula();
    QAction* CopyAction() const { return copy_; }
    QAction* CopyTableAction() const { return copyTable_; }
    QAction* ExportAction() const { return export_; }

    // The status line's message, which is also the text assistive technology reads in the
    // status bar.
    QString Status() const;

    // The selected result as one line on the clipboard.
    void CopySelected();
    // Every row under a header, tab-separated, on the clipboard.
    void CopyTable();
    // Asks for a file name and writes the rows as CSV there.
    void ExportCsv();
    // Writes the rows as CSV to the path; a failure is reported in the status line and leaves
    // nothing under that name. True when written.
    bool WriteCsv(const QString& path);

    void SaveSettings() const;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void RestoreSettings();
    void FitToScreen();
    void TabChanged(int index);
    void ShowCount();
    void ShowStatus(const QString& message);
    const ResultTableModel& CurrentModel() const;
    QTableView* CurrentTable() const;

    QString settingsPath_;
    FileChooser& files_;
    QTabWidget* tabs_ = nullptr;
    NetworkTab* network_ = nullptr;
    DividerTab* divider_ = nullptr; // until first used
    FormulaTab* formula_ = nullptr; // until first used
    // Whether the settings file was read at start: a Divider or Formula tab built later takes its
    // inputs from it.
    bool restoreDivider_ = false;
    // Whether a restored size waits to be fitted to the screen the window first shows on.
    bool fitOnShow_ = false;
    QAction* copy_;
    QAction* copyTable_;
    QAction* export_;
    QLabel* status_;
    QString lastExport_;
};

// Where the settings live by default: the user's configuration folder.
QString DefaultSettingsPath();

} // namespace ohmpair
