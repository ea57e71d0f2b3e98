#include "value_set_chooser.h"

#include "file_chooser.h"
#include "network_rows.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ohmpair {

namespace {

constexpr Series AllSeries[] = {Series::E3,  Series::E6,  Series::E12, Series::E24,
                                Series::E48, Series::E96, Series::E192};
const QString StockItem = QStringLiteral("stock");

} // namespace

ValueSetChooser::ValueSetChooser(FileChooser& files, QWidget* parent)
    : QWidget(parent), files_(files), series_(new QComboBox(this)), stockRow_(new QWidget(this)),
      pathBox_(new QLineEdit(stockRow_)), choose_(new QPushButton(QStringLiteral("C&hoose…"), stockRow_)),
      reload_(new QPushButton(QStringLiteral("Rel&oad"), stockRow_)), message_(new QLabel(this)) {
    for (Series series : AllSeries)
        series_->addItem(ToQString(SeriesName(series)), ToQString(SeriesName(series)));
    series_->addItem(QStringLiteral("Stock file"), StockItem);
    series_->setCurrentIndex(series_->findData(QStringLiteral("E24")));
    series_->setAccessibleName(QStringLiteral("Value set"));

    pathBox_->setReadOnly(true);
    pathBox_->setAccessibleName(QStringLiteral("Stock file"));
    pathBox_->setPlaceholderText(QStringLiteral("no file chosen"));
    choose_->setAccessibleName(QStringLiteral("Choose stock file"));
    reload_->setAccessibleName(QStringLiteral("Reload stock file"));
    reload_->setEnabled(false);
    auto* row = new QHBoxLayout(stockRow_);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(pathBox_, 1);
    row->addWidget(choose_);
    row->addWidget(reload_);

    message_->setWordWrap(true);
    message_->setAccessibleName(QStringLiteral("Value set problem"));
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    message_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(series_);
    layout->addWidget(stockRow_);
    layout->addWidget(message_);
    stockRow_->hide();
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
}

void ValueSetChooser::SeriesChosen() {
    ShowStockRow();
    const QString chosen = series_->currentData().toString();
    if (chosen == StockItem) {
        if (!stockLoaded_)
            ChooseFile();
        if (!stockLoaded_) {
            if (Problem().isEmpty())
                SetProblem(QStringLiteral("Choose a stock file"));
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
    if (!file.open(QIODevice::ReadOnly))
        problem =
            QStringLiteral("Cannot read %1: %2").arg(QDir::toNativeSeparators(path), file.errorString());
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
    pathBox_->setText(QDir::toNativeSeparators(path));
    pathBox_->setToolTip(pathBox_->text());
    reload_->setEnabled(true);
    if (!problem.isEmpty()) {
        // The last good stock stays in use, and so do the results built on it.
        SetProblem(problem);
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
    message_->setText(message);
    message_->setVisible(!message.isEmpty());
    series_->setAccessibleDescription(message);
    pathBox_->setAccessibleDescription(message);
    message_->setStyleSheet(message.isEmpty() ? QString() : QStringLiteral("QLabel { color: #d03030; }"));
}

} // namespace ohmpair
