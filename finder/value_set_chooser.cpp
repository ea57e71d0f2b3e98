#include "value_set_chooser.h"

#include "file_chooser.h"
#include "network_rows.h"
#include "problem_label.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace ohmpair {

namespace {

constexpr Series AllSeries[] = {Series::E3,  Series::E6,  Series::E12, Series::E24,
                                Series::E48, Series::E96, Series::E192};
const QString StockItem = QStringLiteral("stock");

// Opens the file for reading if it is a regular file. A FIFO or a device could block the
// window or never end, so they are refused before anything is read: false with no error set.
bool OpenRegularFile(QFile& file) {
#ifdef Q_OS_UNIX
    // Opened without waiting for a writer, then checked: no other file can take its place between.
    const int descriptor =
        ::open(QFile::encodeName(file.fileName()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return file.open(QIODevice::ReadOnly); // for the error text
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return false;
    }
    return file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
#else
    if (QFileInfo::exists(file.fileName()) && !QFileInfo(file.fileName()).isFile())
        return false;
    return file.open(QIODevice::ReadOnly);
#endif
}

} // namespace

// The stock file's path, read-only, cut in the middle to the box's width so the file's name
// stays in view; the whole path is the tooltip.
class PathBox final : public QLineEdit {
public:
    explicit PathBox(QWidget* parent) : QLineEdit(parent) {
        setReadOnly(true);
        setMinimumWidth(fontMetrics().averageCharWidth() * 32);
    }

    void SetPath(const QString& path) {
        path_ = path;
        setToolTip(path);
        Fit();
    }
    QString Path() const { return path_; }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLineEdit::resizeEvent(event);
        Fit();
    }

private:
    // The folders give way first: "/home/ann/…/parts/drawer.txt"; only a name too long for the
    // box is itself cut in the middle.
    void Fit() {
        const QFontMetrics metrics = fontMetrics();
        const int room = std::max(contentsRect().width() - 2 * metrics.averageCharWidth(), 0);
        const qsizetype slash = path_.lastIndexOf(QDir::separator());
        const QString name = path_.mid(slash + 1);
        const QString folders = path_.left(slash + 1);
        QString shown = path_;
        if (metrics.horizontalAdvance(path_) > room) {
            const int left = room - metrics.horizontalAdvance(name);
            shown = slash >= 0 && left > metrics.horizontalAdvance(QStringLiteral("…/"))
                        ? metrics.elidedText(folders, Qt::ElideMiddle, left) + name
                        : metrics.elidedText(path_, Qt::ElideMiddle, room);
        }
        setText(shown);
        setCursorPosition(0);
    }

    QString path_;
};

ValueSetChooser::ValueSetChooser(FileChooser& files, QWidget* parent)
    : QWidget(parent), files_(files), series_(new QComboBox(this)), stockRow_(new QWidget(this)),
      pathBox_(new PathBox(stockRow_)), choose_(new QPushButton(QStringLiteral("C&hoose…"), stockRow_)),
      reload_(new QPushButton(QStringLiteral("Rel&oad"), stockRow_)), message_(new ProblemLabel(this)) {
    for (Series series : AllSeries)
        series_->addItem(ToQString(SeriesName(series)), ToQString(SeriesName(series)));
    series_->addItem(QStringLiteral("Stock file"), StockItem);
    series_->setCurrentIndex(series_->findData(QStringLiteral("E24")));
    series_->setAccessibleName(QStringLiteral("Value set"));

    pathBox_->setAccessibleName(QStringLiteral("Stock file"));
    pathBox_->setPlaceholderText(QStringLiteral("no file chosen"));
    choose_->setAccessibleName(QStringLiteral("Choose stock file"));
    reload_->setAccessibleName(QStringLiteral("Reload stock file"));
    reload_->setEnabled(false);
    // The path has a line of its own, so a narrow form still shows the file's name.
    auto* rows = new QVBoxLayout(stockRow_);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    rows->addWidget(pathBox_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose_);
    buttons->addWidget(reload_);
    buttons->addStretch(1);
    rows->addLayout(buttons);

    message_->setAccessibleName(QStringLiteral("Value set problem"));
    message_->hide();

    // The series box is not in this layout: the form puts it beside its label.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(stockRow_);
    layout->addWidget(message_);
    stockRow_->hide();
    hide();
    setFocusProxy(series_);

    connect(series_, &QComboBox::currentIndexChanged, this, &ValueSetChooser::SeriesChosen);
    connect(choose_, &QPushButton::clicked, this, &ValueSetChooser::ChooseFile);
    connect(reload_, &QPushButton::clicked, this, [this] { LoadStock(path_); });
}

QString ValueSetChooser::Problem() const { return message_->isHidden() ? QString() : message_->text(); }

QString ValueSetChooser::SeriesText() const { return series_->currentData().toString(); }

void ValueSetChooser::Restore(const QString& series, const QString& stockPath) {
    const int index = series_->findData(series);
    if (index < 0)
        return;
    if (series == StockItem && !stockPath.isEmpty()) {
        // Read the file first so choosing "Stock file" does not open the dialog.
        const QSignalBlocker quiet(series_);
        series_->setCurrentIndex(index);
        ShowStockRow();
        LoadStock(stockPath);
        return;
    }
    if (series != StockItem)
        series_->setCurrentIndex(index);
}

void ValueSetChooser::ShowStockRow() {
    stockRow_->setVisible(series_->currentData().toString() == StockItem);
    ShowRow();
}

void ValueSetChooser::ShowRow() { setVisible(!stockRow_->isHidden() || !message_->isHidden()); }

void ValueSetChooser::SeriesChosen() {
    ShowStockRow();
    const QString chosen = series_->currentData().toString();
    if (chosen == StockItem) {
        if (!stockLoaded_)
            ChooseFile();
        if (!stockLoaded_) {
            // Cancelled, or the file was refused: the chooser goes back to the set in use.
            ShowSetInUse();
            if (Problem().isEmpty())
                SetProblem(QStringLiteral("No stock file chosen; still using %1").arg(SetInUseName()));
            return;
        }
        source_.FromSeries.reset();
        emit Changed();
        return;
    }
    source_.FromSeries = SeriesFromName(chosen.toStdString());
    SetProblem({});
    emit Changed();
}

void ValueSetChooser::ChooseFile() {
    const QString start = path_.isEmpty() ? QDir::homePath() : path_;
    const QString path = files_.OpenStockFile(window(), start);
    if (!path.isEmpty())
        LoadStock(path);
}

void ValueSetChooser::LoadStock(const QString& path) {
    QFile file(path);
    QString problem;
    StockReading reading;
    if (!OpenRegularFile(file))
        problem = file.error() == QFileDevice::NoError
                      ? QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path))
                      : QStringLiteral("Cannot read %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString());
    else if (const QByteArray text = file.read(static_cast<qint64>(LargestStockText) + 1);
             text.size() > static_cast<qsizetype>(LargestStockText))
        problem = QStringLiteral("%1 is too big for a stock list").arg(QDir::toNativeSeparators(path));
    else {
        reading = ReadStock(std::string_view(text.constData(), static_cast<std::size_t>(text.size())));
        if (reading.ErrorLine != 0)
            problem = QStringLiteral("Line %1: %2").arg(reading.ErrorLine).arg(ToQString(reading.Error));
        else if (reading.Entries.empty())
            problem = QStringLiteral("%1 lists no values").arg(QDir::toNativeSeparators(path));
    }
    path_ = path;
    pathBox_->SetPath(QDir::toNativeSeparators(path));
    reload_->setEnabled(true);
    if (!problem.isEmpty()) {
        // The last good set stays in use, and so do the results built on it: the chooser
        // names it and the message says so.
        ShowSetInUse();
        SetProblem(problem + QStringLiteral("; still using %1").arg(SetInUseName()));
        return;
    }
    SetProblem({});
    source_.FromSeries.reset();
    source_.Stock = std::move(reading.Entries);
    stockLoaded_ = true;
    if (series_->currentData().toString() != StockItem) {
        const QSignalBlocker quiet(series_);
        series_->setCurrentIndex(series_->findData(StockItem));
        ShowStockRow();
    }
    emit Changed();
}

bool ValueSetChooser::UsingStock() const { return !source_.FromSeries.has_value(); }

QString ValueSetChooser::SetInUseName() const {
    return UsingStock() ? QStringLiteral("the last stock list read")
                        : ToQString(SeriesName(*source_.FromSeries));
}

void ValueSetChooser::ShowSetInUse() {
    const QString item = UsingStock() ? StockItem : ToQString(SeriesName(*source_.FromSeries));
    const QSignalBlocker quiet(series_);
    series_->setCurrentIndex(series_->findData(item));
    ShowStockRow();
}

void ValueSetChooser::SetProblem(const QString& message) {
    fileProblem_ = message;
    ShowMessage();
}

void ValueSetChooser::SetSetProblem(const QString& message) {
    setProblem_ = message;
    ShowMessage();
}

void ValueSetChooser::ShowMessage() {
    const QString message = fileProblem_.isEmpty() ? setProblem_ : fileProblem_;
    // A message comes from a file chosen or a set too big, not from keys typed: each new one
    // is announced.
    const bool appears = !message.isEmpty() && (message_->isHidden() || message != message_->text());
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    message_->setAccessibleDescription(message);
    series_->setAccessibleDescription(message);
    pathBox_->setAccessibleDescription(message.isEmpty() ? pathBox_->Path() : message);
    message_->setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("QLabel { color: #d03030; }"));
    ShowRow();
    if (appears)
        message_->Announce();
}

} // namespace ohmpair
