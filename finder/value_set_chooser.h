// Where a tab's resistor values come from: one of the E series, a stock list read from a
// file chosen with a file dialog, or the values placed in a design (a KiCad schematic or a
// BOM), its path or name shown and a button to read it again. A file that cannot be read, or
// a bad line in it, is reported under the chooser, and the last good set stays in use. The
// series box belongs beside the form's label (see AddValueSetRows); this widget is the row
// under it, shown while it has a path or a message.
#pragma once

// moc cannot parse the standard headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "design_reader.h"
#include "network_query.h"
#endif

#include <QWidget>

#include <string>
#include <vector>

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
    // The set in use. A design's values come as stock entries without a count limit.
    const ValueSource& Source() const { return source_; }
    QString StockPath() const { return path_; }
    QString Problem() const;

    // Whether the set in use is a design's, and that design as read (empty otherwise).
    bool UsingDesign() const { return inUse_ == Kind::Design; }
    const std::vector<DesignReading>& Designs() const { return designs_; }
    // The design file last chosen (in use or not), and the one whose values are in use.
    QString DesignPath() const { return designPath_; }
    QString DesignInUsePath() const { return designInUsePath_; }
    // The text of the stock list in use, and its path (the list last read well).
    const std::string& StockText() const { return stockText_; }
    QString StockInUsePath() const { return stockInUsePath_; }

    // "E24", "stock" or "design" with the paths; for settings.
    QString SeriesText() const;
    void Restore(const QString& series, const QString& stockPath, const QString& designPath = QString());

    // A problem of the set found by the search's own checks (too many values); the stock
    // file's problem, if any, is shown first.
    void SetSetProblem(const QString& message);

    // Reads the stock file at the path (as the file dialog or Reload does).
    void LoadStock(const QString& path);
    // Reads the design at the path (as the file dialog or Reload does).
    void LoadDesign(const QString& path);

signals:
    void Changed();

private:
    enum class Kind { Series, Stock, Design };
    void SeriesChosen();
    void ChooseFile();
    void ChooseDesign();
    void ShowFileRow();
    void ShowRow();
    void ShowDesignSummary();
    Kind Chosen() const;
    void SetProblem(const QString& message);
    void ShowMessage();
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
    Kind inUse_ = Kind::Series;
    std::vector<StockEntry> stockEntries_; // the last stock list read well
    std::string stockText_;
    QString stockInUsePath_;
    std::vector<StockEntry> designEntries_; // the last design read well, each value unlimited
    std::vector<DesignReading> designs_;
    QString designPath_;
    QString designInUsePath_;
    QString designSummary_; // "amp.kicad_sch: 12 values"
    QString designValues_;  // the values with their references, for the tooltip
};

} // namespace ohmpair
