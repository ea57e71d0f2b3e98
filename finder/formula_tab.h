// The Formula tab: any formula of one to three resistor variables (a gain, a regulator's
// output, a loaded divider, a time constant), a field for each constant it names, a target
// and the value set on the left; the best assignments on the right, the selected one's value
// and band on a scale. A preset fills a real circuit in. Results follow the typing.
#pragma once

#include "result_table.h"

// moc cannot parse the standard headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "formula_request.h"
#include "formula_search.h"
#endif

#include <QWidget>

#include <map>
#include <optional>
#include <vector>

class QComboBox;
class QFormLayout;
class QLabel;
class QSettings;
class QSpinBox;
class QTableView;

namespace ohmpair {

class BandBar;
class FileChooser;
class LatestOnlyRunner;
class ValueField;
class ValueSetChooser;

class FormulaTab final : public QWidget {
    Q_OBJECT
public:
    FormulaTab(FileChooser& files, QWidget* parent = nullptr);

    QComboBox* Presets() const { return presets_; }
    ValueField* Formula() const { return formula_; }
    ValueField* Target() const { return target_; }
    // The field of a constant the formula names (or of a fixed resistor a preset gave), or null.
    ValueField* Constant(const QString& name) const;
    // The names of the constant fields on view, in the order the formula names them.
    QStringList ConstantNames() const;
    ValueSetChooser* ValueSet() const { return values_; }
    ValueField* Min() const { return min_; }
    ValueField* Max() const { return max_; }
    ValueField* Tolerance() const { return tolerance_; }
    ValueField* Excluded() const { return excluded_; }
    QSpinBox* Count() const { return count_; }
    QTableView* Table() const { return table_; }
    const ResultTableModel& Model() const { return *model_; }
    QLabel* Summary() const { return summary_; }
    BandBar* Band() const { return band_; }
    const std::vector<FormulaResult>& Results() const { return results_; }
    bool Searching() const;

    // Fills the formula, its constants and a target from the preset at the index.
    void ApplyPreset(int index);

    void Save(QSettings& settings) const;
    void Restore(const QSettings& settings);

public slots:
    void Refresh();

signals:
    void ResultsShown();

private:
    struct ConstantField {
        QString Name;
        ValueField* Field;
    };
    // Rebuilds the constant fields when the names the formula needs have changed.
    void UpdateConstantFields();
    void Show(std::optional<requests::SolveRequest> request, std::vector<FormulaResult> results,
              double target);
    void SelectionChanged();
    void ClearProblems();

    QComboBox* presets_;
    ValueField* formula_;
    QWidget* constants_;
    QFormLayout* constantsForm_;
    ValueField* target_;
    ValueSetChooser* values_;
    ValueField* min_;
    ValueField* max_;
    ValueField* tolerance_;
    ValueField* excluded_;
    QSpinBox* count_;
    ResultTableModel* model_;
    QTableView* table_;
    QLabel* summary_;
    BandBar* band_;
    LatestOnlyRunner* runner_;
    std::vector<ConstantField> constantFields_;
    // Every constant's text as last typed, kept while the formula does not name it, so that
    // editing the formula loses nothing.
    std::map<QString, QString> held_;
    std::optional<requests::SolveRequest> shownRequest_;
    std::vector<FormulaResult> results_;
    double shownTarget_ = 0;
};

} // namespace ohmpair
