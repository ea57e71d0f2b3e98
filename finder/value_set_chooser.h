// Where a tab's resistor values come from: one of the E series, or a stock list read from a
// file chosen with a file dialog, its path shown and a button to read it again. A file that
// cannot be read, or a bad line in it, is reported under the chooser with its line number,
// and the last good stock stays in use. The series box belongs beside the form's label (see
// AddValueSetRows); this widget is the row under it, shown while it has a path or a message.
#pragma once

// moc cannot parse the standard headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "network_query.h"
#endif

#include <QWidget>

class QComboBox;
class QPushButton;

namespace ohmpair {

class FileChooser;
class PathBox;
class ProblemLabel;

class ValueSetChooser final : public QWidget {
    Q_OBJECT
public:
    ValueSetChooser(FileChooser& files, QWidget* parent = nullptr);

    QComboBox* SeriesBox() const { return series_; }
    const ValueSource& Source() const { return source_; }
    QString StockPath() const { return path_; }
    QString Problem() const;

    // "E24", or "stock" with the path; for settings.
    QString SeriesText() const;
    void Restore(const QString& series, const QString& stockPath);

    // A problem of the set found by the search's own checks (too many values); the stock
    // file's problem, if any, is shown first.
    void SetSetProblem(const QString& message);

    // Reads the stock file at the path (as the file dialog or Reload does).
    void LoadStock(const QString& path);

signals:
    void Changed();

private:
    void SeriesChosen();
    void ChooseFile();
    void SetProblem(const QString& message);
    void ShowMessage();
    void ShowStockRow();
    void ShowRow();
    bool UsingStock() const;
    QString SetInUseName() const;
    // Puts the chooser back on the set the results come from.
    void ShowSetInUse();

    FileChooser& files_;
    QComboBox* series_;
    QWidget* stockRow_;
    PathBox* pathBox_;
    QPushButton* choose_;
    QPushButton* reload_;
    ProblemLabel* message_;
    ValueSource source_;
    QString path_;
    QString fileProblem_;
    QString setProblem_;
    bool stockLoaded_ = false;
};

} // namespace ohmpair
