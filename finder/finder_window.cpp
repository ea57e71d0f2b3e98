#include "finder_window.h"

#include "divider_tab.h"
#include "file_chooser.h"
#include "formula_tab.h"
#include "network_tab.h"
#include "result_table.h"
#include "tab_parts.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QIconEngine>
#include <QLabel>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QSignalBlocker>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

namespace ohmpair {

namespace {

// Marks a settings file as ours; a file without it, or with another, is not read.
const QString FormatKey = QStringLiteral("finder/format");
constexpr int Format = 1;

constexpr int DividerIndex = 1;
const QString DividerTitle = QStringLiteral("&Divider");
constexpr int FormulaIndex = 2;
const QString FormulaTitle = QStringLiteral("Formul&a");

// A style's standard icon, read from that style when it is first drawn or measured.
class LaterIconEngine final : public QIconEngine {
public:
    LaterIconEngine(const QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        Real().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override {
        return Real().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return Real().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return Real().availableSizes(mode, state);
    }
    bool isNull() override { return false; }
    QIconEngine* clone() const override { return new LaterIconEngine(*this); }

private:
    const QIcon& Real() {
        if (real_.isNull() && style_ != nullptr)
            real_ = style_->standardIcon(which_);
        return real_;
    }

    QPointer<const QStyle> style_;
    QStyle::StandardPixmap which_;
    QIcon real_;
};

// A menu bar asks for the icon of its overflow button when it is made, and reading that image
// loads every image-format plugin there is. The button is seldom shown, so its icon is read
// when it is.
class LaterMenuIconStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap which, const QStyleOption* option,
                       const QWidget* widget) const override {
        if (which == SP_ToolBarHorizontalExtensionButton)
            return QIcon(new LaterIconEngine(baseStyle(), which));
        return QProxyStyle::standardIcon(which, option, widget);
    }
};

// The status line's message: one line, cut with "…" at the window's width so that no message
// can widen the window. The whole message is the label's text, which a screen reader reads as
// the status bar's content.
class StatusLabel final : public QLabel {
public:
    StatusLabel() {
        setTextFormat(Qt::PlainText);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QRect room = contentsRect();
        painter.setPen(palette().color(foregroundRole()));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
    }
};

bool Readable(const QSettings& settings) {
    const QVariant format = settings.value(FormatKey);
    return settings.status() == QSettings::NoError && format.toString() == QString::number(Format);
}

} // namespace

QString DefaultSettingsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/ohmpair/finder.conf");
}

FinderWindow::FinderWindow(const QString& settingsPath, FileChooser& files, QWidget* parent)
    : QMainWindow(parent), settingsPath_(settingsPath), files_(files),
      copy_(new QAction(QStringLiteral("&Copy Result"), this)),
      copyTable_(new QAction(QStringLiteral("Copy &Table"), this)),
      export_(new QAction(QStringLiteral("&Export CSV…"), this)), status_(new StatusLabel) {
    // Wraps whatever style the application runs with, once, before any widget is polished
    // with it: a change of style later repolishes every widget there is.
    if (dynamic_cast<LaterMenuIconStyle*>(QApplication::style()) == nullptr)
        QApplication::setStyle(new LaterMenuIconStyle(QApplication::style()));
    tabs_ = new QTabWidget(this);
    network_ = new NetworkTab(files);
    setWindowTitle(QStringLiteral("Ohmpair Finder"));
    setObjectName(QStringLiteral("FinderWindow"));
    tabs_->addTab(network_, QStringLiteral("&Network"));
    // A blank page until the Divider tab is first needed.
    tabs_->addTab(new QWidget, DividerTitle);
    tabs_->addTab(new QWidget, FormulaTitle);
    setCentralWidget(tabs_);

    copy_->setShortcut(QKeySequence::Copy);
    copyTable_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    export_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    auto* quit = new QAction(QStringLiteral("&Quit"), this);
    quit->setShortcut(QKeySequence::Quit);
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(export_);
    file->addSeparator();
    file->addAction(quit);
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(copy_);
    edit->addAction(copyTable_);

    connect(copy_, &QAction::triggered, this, &FinderWindow::CopySelected);
    connect(copyTable_, &QAction::triggered, this, &FinderWindow::CopyTable);
    connect(export_, &QAction::triggered, this, &FinderWindow::ExportCsv);
    connect(quit, &QAction::triggered, this, &QWidget::close);
    statusBar()->setAccessibleName(QStringLiteral("Status"));
    statusBar()->addWidget(status_, 1);
    ShowStatus(QStringLiteral("Type a target to see the best networks"));

    // The status line counts the results of the tab on view, and names their input while the
    // input as typed cannot be read.
    connect(network_, &NetworkTab::ResultsShown, this, &FinderWindow::ShowCount);
    connect(network_, &NetworkTab::StaleChanged, this, &FinderWindow::ShowCount);
    connect(tabs_, &QTabWidget::currentChanged, this, &FinderWindow::TabChanged);
    resize(sizeHint().expandedTo(QSize(fontMetrics().height() * 72, fontMetrics().height() * 40)));
    RestoreSettings();
}

DividerTab* FinderWindow::Divider() {
    if (divider_ != nullptr)
        return divider_;
    divider_ = new DividerTab(files_);
    {
        // Swapping the page is no change of tab to anyone watching.
        const QSignalBlocker blocker(tabs_);
        const bool current = tabs_->currentIndex() == DividerIndex;
        QWidget* blank = tabs_->widget(DividerIndex);
        tabs_->removeTab(DividerIndex);
        delete blank;
        tabs_->insertTab(DividerIndex, divider_, DividerTitle);
        if (current)
            tabs_->setCurrentIndex(DividerIndex);
    }
    connect(divider_, &DividerTab::ResultsShown, this, &FinderWindow::ShowCount);
    connect(divider_, &DividerTab::StaleChanged, this, &FinderWindow::ShowCount);
    if (restoreDivider_) {
        const QSettings settings(settingsPath_, QSettings::IniFormat);
        if (Readable(settings))
            divider_->Restore(settings);
    }
    return divider_;
}

FormulaTab* FinderWindow::Formula() {
    if (formula_ != nullptr)
        return formula_;
    formula_ = new FormulaTab(files_);
    {
        const QSignalBlocker blocker(tabs_);
        const bool current = tabs_->currentIndex() == FormulaIndex;
        QWidget* blank = tabs_->widget(FormulaIndex);
        tabs_->removeTab(FormulaIndex);
        delete blank;
        tabs_->insertTab(FormulaIndex, formula_, FormulaTitle);
        if (current)
            tabs_->setCurrentIndex(FormulaIndex);
    }
    connect(formula_, &FormulaTab::ResultsShown, this, &FinderWindow::ShowCount);
    if (restoreDivider_) {
        const QSettings settings(settingsPath_, QSettings::IniFormat);
        if (Readable(settings))
            formula_->Restore(settings);
    }
    return formula_;
}

void FinderWindow::TabChanged(int index) {
    if (index == DividerIndex)
        Divider();
    if (index == FormulaIndex)
        Formula();
    ShowCount();
}

void FinderWindow::ShowCount() {
    const int rows = CurrentModel().rowCount();
    const bool dividers = divider_ && tabs_->currentWidget() == divider_;
    const bool formulas = formula_ && tabs_->currentWidget() == formula_;
    // The formula tab keeps its reasons and its last results at its own fields.
    const QString staleFor = formulas ? QString() : dividers ? divider_->StaleFor() : network_->StaleFor();
    const QString kind = dividers   ? QStringLiteral("dividers")
                         : formulas ? QStringLiteral("assignments")
                                    : QStringLiteral("networks");
    const QString reason = formulas   ? QString()
                           : dividers ? divider_->EmptyReason()
                                      : network_->EmptyReason();
    if (!staleFor.isEmpty())
        ShowStatus(rows == 0 ? StaleCaption(staleFor)
                             : QStringLiteral("%1 best %2 for %3, the last input that could be read")
                                   .arg(rows)
                                   .arg(kind, staleFor));
    else if (rows == 0)
        ShowStatus(reason);
    else
        ShowStatus(QStringLiteral("%1 best %2, best first").arg(rows).arg(kind));
}

void FinderWindow::ShowStatus(const QString& message) {
    // The lasting message; a menu entry's tip may stand over it for a moment.
    status_->setText(message);
}

QString FinderWindow::Status() const { return status_->text(); }

const ResultTableModel& FinderWindow::CurrentModel() const {
    if (formula_ != nullptr && tabs_->currentWidget() == formula_)
        return formula_->Model();
    return tabs_->currentWidget() == divider_ ? divider_->Model() : network_->Model();
}

QTableView* FinderWindow::CurrentTable() const {
    if (formula_ != nullptr && tabs_->currentWidget() == formula_)
        return formula_->Table();
    return tabs_->currentWidget() == divider_ ? divider_->Table() : network_->Table();
}

void FinderWindow::CopySelected() {
    const QModelIndex current = CurrentTable()->currentIndex();
    const ResultTable& table = CurrentModel().Table();
    if (!current.isValid() || current.row() >= static_cast<int>(table.Rows.size())) {
        ShowStatus(QStringLiteral("No result selected"));
        return;
    }
    const QString line = table.Rows[static_cast<std::size_t>(current.row())].Line;
    QApplication::clipboard()->setText(line);
    ShowStatus(QStringLiteral("Copied: ") + line);
}

void FinderWindow::CopyTable() {
    const ResultTable& table = CurrentModel().Table();
    if (table.Rows.empty()) {
        ShowStatus(QStringLiteral("No results to copy"));
        return;
    }
    QApplication::clipboard()->setText(TabSeparated(table));
    ShowStatus(QStringLiteral("Copied %1 rows").arg(table.Rows.size()));
}

void FinderWindow::ExportCsv() {
    if (CurrentModel().Table().Rows.empty()) {
        ShowStatus(QStringLiteral("No results to export"));
        return;
    }
    const QString start =
        lastExport_.isEmpty() ? QDir::homePath() + QStringLiteral("/results.csv") : lastExport_;
    const QString path = files_.SaveCsvFile(this, start);
    if (!path.isEmpty())
        WriteCsv(path);
}

bool FinderWindow::WriteCsv(const QString& path) {
    // QSaveFile writes beside the target and renames only a complete file over it.
    QSaveFile file(path);
    const QByteArray text = CommaSeparated(CurrentModel().Table()).toUtf8();
    const bool written = file.open(QIODevice::WriteOnly) && file.write(text) == text.size() && file.commit();
    if (!written) {
        const QString reason = file.errorString();
        file.cancelWriting();
        ShowStatus(QStringLiteral("Could not write %1: %2").arg(QDir::toNativeSeparators(path), reason));
        return false;
    }
    lastExport_ = path;
    ShowStatus(QStringLiteral("Wrote %1").arg(QDir::toNativeSeparators(path)));
    return true;
}

void FinderWindow::RestoreSettings() {
    if (settingsPath_.isEmpty() || !QFile::exists(settingsPath_))
        return;
    const QSettings settings(settingsPath_, QSettings::IniFormat);
    if (!Readable(settings))
        return; // damaged or not ours: start as on a first run
    fitOnShow_ = restoreGeometry(settings.value(QStringLiteral("window/geometry")).toByteArray());
    bool ok = false;
    const int tab = settings.value(QStringLiteral("window/tab")).toInt(&ok);
    network_->Restore(settings);
    // The Divider and Formula tabs read their inputs from this file when they are built.
    restoreDivider_ = true;
    if (ok && tab >= 0 && tab < tabs_->count())
        tabs_->setCurrentIndex(tab);
}

void FinderWindow::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (fitOnShow_) {
        fitOnShow_ = false;
        FitToScreen();
    }
}

// A size saved on a larger screen, or one a window grew to by a fault since mended, would put
// the title bar or the results out of reach: the window and its frame are brought within the
// screen it shows on.
void FinderWindow::FitToScreen() {
    const QScreen* shown = screen();
    if (shown == nullptr)
        return;
    const QRect room = shown->availableGeometry();
    const QSize frame = frameGeometry().size() - size();
    const QSize fitted(std::min(width(), room.width() - frame.width()),
                       std::min(height(), room.height() - frame.height()));
    if (fitted != size())
        resize(fitted);
    const QSize outer = fitted + frame;
    // A window that cannot shrink to the screen keeps its title bar and left edge in view.
    const int x = std::max(room.left(), std::min(pos().x(), room.right() + 1 - outer.width()));
    const int y = std::max(room.top(), std::min(pos().y(), room.bottom() + 1 - outer.height()));
    if (QPoint(x, y) != pos())
        move(x, y);
}

void FinderWindow::SaveSettings() const {
    if (settingsPath_.isEmpty())
        return;
    QDir().mkpath(QFileInfo(settingsPath_).absolutePath());
    {
        // A damaged or foreign file is replaced, not patched.
        const QSettings existing(settingsPath_, QSettings::IniFormat);
        if (QFile::exists(settingsPath_) && !Readable(existing))
            QFile::remove(settingsPath_);
    }
    QSettings settings(settingsPath_, QSettings::IniFormat);
    settings.setValue(FormatKey, Format);
    settings.setValue(QStringLiteral("window/geometry"), saveGeometry());
    settings.setValue(QStringLiteral("window/tab"), tabs_->currentIndex());
    network_->Save(settings);
    // A Divider tab never built leaves its stored inputs as they were.
    if (divider_ != nullptr)
        divider_->Save(settings);
    if (formula_ != nullptr)
        formula_->Save(settings);
    settings.sync();
}

void FinderWindow::closeEvent(QCloseEvent* event) {
    SaveSettings();
    event->accept();
}

} // namespace ohmpair
