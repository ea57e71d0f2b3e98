#include "value_set_chooser.h"

#include "file_chooser.h"
#include "network_rows.h"
#include "problem_label.h"
#include "value_options.h"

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
const QString DesignItem = QStringLiteral("design");
// A tooltip longer than this many values ends with how many more there are.
constexpr int MostListedValues = 40;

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

// Reads a design through the same refusal as a stock file: its own file must be a regular
// file, opened without waiting, so a FIFO cannot hold the window; its sheets are read as
// ReadDesign reads them from disk (regular files inside the design's folder).
DesignReading ReadDesignFile(const QString& path) {
    const std::string name = QFile::encodeName(path).toStdString();
    const DesignFiles disk = DiskFiles(name);
    const DesignFiles files = [&path, &disk](const std::string& file, bool sheet) -> FileReading {
        if (sheet)
            return disk(file, sheet);
        QFile design(path);
        FileReading reading;
        if (!OpenRegularFile(design)) {
            reading.Error = design.error() == QFileDevice::NoError ? std::string("not a regular file")
                                                                   : design.errorString().toStdString();
            return reading;
        }
        const QByteArray text = design.read(static_cast<qint64>(LargestDesignFile) + 1);
        reading.Text = std::string(text.constData(), static_cast<std::size_t>(text.size()));
        return reading;
    };
    return ReadDesign(name, files);
}

// The lines of DesignValuesText as a tooltip: "10k  R1 R4  (amp.kicad_sch)", without its
// heading, the longest lists cut short.
QString ValuesTooltip(const std::string& listing) {
    QStringList lines;
    int more = 0;
    for (const QString& line : QString::fromStdString(listing).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        if (lines.size() >= MostListedValues) {
            ++more;
            continue;
        }
        const QStringList fields = line.split(QLatin1Char('\t'));
        QString shown = fields.value(0);
        if (fields.size() > 1)
            shown += QStringLiteral("   ") +
                     fields[1].mid(fields[1].startsWith(QLatin1Char('#')) ? 1 : 0).trimmed();
        if (fields.size() > 2)
            shown += QStringLiteral("   (") + QFileInfo(fields[2]).fileName() + QLatin1Char(')');
        lines << shown;
    }
    if (more > 0)
        lines << QStringLiteral("… and %1 more").arg(more);
    return lines.join(QLatin1Char('\n'));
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
    series_->addItem(QStringLiteral("From a design…"), DesignItem);
    series_->setItemData(series_->count() - 1,
                         QStringLiteral("The resistor values placed in a KiCad schematic or listed in a BOM"),
                         Qt::ToolTipRole);
    series_->addItem(QStringLiteral("Stock file"), StockItem);
    series_->setCurrentIndex(series_->findData(QStringLiteral("E24")));
    series_->setAccessibleName(QStringLiteral("Value set"));

    pathBox_->setPlaceholderText(QStringLiteral("no file chosen"));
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
    ShowFileRow();
    setFocusProxy(series_);

    connect(series_, &QComboBox::currentIndexChanged, this, &ValueSetChooser::SeriesChosen);
    connect(choose_, &QPushButton::clicked, this, [this] {
        if (Chosen() == Kind::Design)
            ChooseDesign();
        else
            ChooseFile();
    });
    connect(reload_, &QPushButton::clicked, this, [this] {
        if (Chosen() == Kind::Design)
            LoadDesign(designPath_);
        else
            LoadStock(path_);
    });
}

QString ValueSetChooser::Problem() const { return message_->isHidden() ? QString() : message_->text(); }

QString ValueSetChooser::SeriesText() const { return series_->currentData().toString(); }

ValueSetChooser::Kind ValueSetChooser::Chosen() const {
    const QString chosen = series_->currentData().toString();
    return chosen == StockItem ? Kind::Stock : chosen == DesignItem ? Kind::Design : Kind::Series;
}

void ValueSetChooser::Restore(const QString& series, const QString& stockPath, const QString& designPath) {
    const int index = series_->findData(series);
    if (index < 0)
        return;
    const QString path = series == StockItem ? stockPath : series == DesignItem ? designPath : QString();
    if ((series == StockItem || series == DesignItem) && !path.isEmpty()) {
        // Read the file first so choosing the item does not open the dialog.
        const QSignalBlocker quiet(series_);
        series_->setCurrentIndex(index);
        ShowFileRow();
        if (series == StockItem)
            LoadStock(path);
        else
            LoadDesign(path);
        return;
    }
    if (series != StockItem && series != DesignItem)
        series_->setCurrentIndex(index);
}

// The file row under the list: the stock file's path, or the design's name and how many values
// it has, with the buttons to choose and read it again.
void ValueSetChooser::ShowFileRow() {
    const Kind chosen = Chosen();
    stockRow_->setVisible(chosen != Kind::Series);
    if (chosen == Kind::Design) {
        pathBox_->setAccessibleName(QStringLiteral("Design"));
        choose_->setAccessibleName(QStringLiteral("Choose design file"));
        reload_->setAccessibleName(QStringLiteral("Reload design file"));
        reload_->setEnabled(!designPath_.isEmpty());
        ShowDesignSummary();
    } else {
        pathBox_->setAccessibleName(QStringLiteral("Stock file"));
        choose_->setAccessibleName(QStringLiteral("Choose stock file"));
        reload_->setAccessibleName(QStringLiteral("Reload stock file"));
        reload_->setEnabled(!path_.isEmpty());
        pathBox_->SetPath(QDir::toNativeSeparators(path_));
    }
    ShowMessage();
}

void ValueSetChooser::ShowRow() { setVisible(!stockRow_->isHidden() || !message_->isHidden()); }

void ValueSetChooser::ShowDesignSummary() {
    // The design whose values are in use; the one that could not be read is named in the message.
    pathBox_->SetPath(designSummary_);
    pathBox_->setToolTip(designValues_.isEmpty() ? QString()
                                                 : QDir::toNativeSeparators(designInUsePath_) +
                                                       QStringLiteral("\n\n") + designValues_);
}

void ValueSetChooser::SeriesChosen() {
    ShowFileRow();
    const Kind chosen = Chosen();
    if (chosen == Kind::Series) {
        source_.FromSeries = SeriesFromName(series_->currentData().toString().toStdString());
        source_.FromDesign = false;
        inUse_ = Kind::Series;
        SetProblem({});
        emit Changed();
        return;
    }
    const bool design = chosen == Kind::Design;
    if (design ? designs_.empty() : !stockLoaded_) {
        if (design)
            ChooseDesign();
        else
            ChooseFile();
        if (design ? designs_.empty() : !stockLoaded_) {
            // Cancelled, or the file was refused: the chooser goes back to the set in use.
            ShowSetInUse();
            if (Problem().isEmpty())
                SetProblem(QStringLiteral("No %1 chosen; still using %2")
                               .arg(design ? QStringLiteral("design") : QStringLiteral("stock file"),
                                    SetInUseName()));
        }
        // A file read well has switched the set itself.
        return;
    }
    source_.FromSeries.reset();
    source_.Stock = design ? designEntries_ : stockEntries_;
    source_.FromDesign = design;
    inUse_ = chosen;
    SetProblem({});
    emit Changed();
}

void ValueSetChooser::ChooseFile() {
    const QString start = path_.isEmpty() ? QDir::homePath() : path_;
    const QString path = files_.OpenStockFile(window(), start);
    if (!path.isEmpty())
        LoadStock(path);
}

void ValueSetChooser::ChooseDesign() {
    const QString start = designPath_.isEmpty() ? QDir::homePath() : designPath_;
    const QString path = files_.OpenDesignFile(window(), start);
    if (!path.isEmpty())
        LoadDesign(path);
}

void ValueSetChooser::LoadStock(const QString& path) {
    QFile file(path);
    QString problem;
    StockReading reading;
    QByteArray text;
    if (!OpenRegularFile(file))
        problem = file.error() == QFileDevice::NoError
                      ? QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path))
                      : QStringLiteral("Cannot read %1: %2")
                            .arg(QDir::toNativeSeparators(path), file.errorString());
    else if (text = file.read(static_cast<qint64>(LargestStockText) + 1);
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
    if (Chosen() == Kind::Stock)
        ShowFileRow();
    if (!problem.isEmpty()) {
        // The last good set stays in use, and so do the results built on it: the chooser
        // names it and the message says so.
        ShowSetInUse();
        SetProblem(problem + QStringLiteral("; still using %1").arg(SetInUseName()));
        return;
    }
    stockEntries_ = std::move(reading.Entries);
    stockText_ = text.toStdString();
    stockInUsePath_ = path;
    source_.FromSeries.reset();
    source_.Stock = stockEntries_;
    source_.FromDesign = false;
    stockLoaded_ = true;
    inUse_ = Kind::Stock;
    SetProblem({});
    if (Chosen() != Kind::Stock) {
        const QSignalBlocker quiet(series_);
        series_->setCurrentIndex(series_->findData(StockItem));
    }
    ShowFileRow();
    emit Changed();
}

void ValueSetChooser::LoadDesign(const QString& path) {
    DesignReading design = ReadDesignFile(path);
    designPath_ = path;
    if (!design.Error.empty()) {
        ShowSetInUse();
        SetProblem(ToQString(requests::DesignErrorText(design)) +
                   QStringLiteral("; still using %1").arg(SetInUseName()));
        return;
    }
    std::vector<DesignReading> designs;
    designs.push_back(std::move(design));
    const requests::PreparedValues values = requests::PrepareDesignValues({}, std::move(designs));
    designEntries_.clear();
    for (const MicroOhms value : values.Set.Values)
        designEntries_.push_back({value, Unlimited});
    designs_ = values.Designs;
    designInUsePath_ = path;
    const int count = static_cast<int>(values.Set.Values.size());
    designSummary_ = QStringLiteral("%1: %2 %3")
                         .arg(QFileInfo(path).fileName())
                         .arg(count)
                         .arg(count == 1 ? QStringLiteral("value") : QStringLiteral("values"));
    designValues_ = ValuesTooltip(requests::DesignValuesText(values));
    source_.FromSeries.reset();
    source_.Stock = designEntries_;
    source_.FromDesign = true;
    inUse_ = Kind::Design;
    SetProblem({});
    if (Chosen() != Kind::Design) {
        const QSignalBlocker quiet(series_);
        series_->setCurrentIndex(series_->findData(DesignItem));
    }
    ShowFileRow();
    emit Changed();
}

QString ValueSetChooser::SetInUseName() const {
    switch (inUse_) {
    case Kind::Stock:
        return QStringLiteral("the last stock list read");
    case Kind::Design:
        return QFileInfo(designInUsePath_).fileName();
    case Kind::Series:
        break;
    }
    return ToQString(SeriesName(*source_.FromSeries));
}

void ValueSetChooser::ShowSetInUse() {
    const QString item = inUse_ == Kind::Stock    ? StockItem
                         : inUse_ == Kind::Design ? DesignItem
                                                  : ToQString(SeriesName(*source_.FromSeries));
    {
        const QSignalBlocker quiet(series_);
        series_->setCurrentIndex(series_->findData(item));
    }
    ShowFileRow();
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
