// The Divider tab: a ratio, Vin and Vout, or a regulator's Vref and Vout on the left with the
// value set, resistors per leg and a total-resistance range or a current limit; the best
// dividers on the right with the selected one drawn and its Vout (or ratio) band on a scale.
#pragma once

#include "result_table.h"
#include "tab_parts.h"

// moc cannot parse the standard headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "divider_query.h"
#include "divider_search.h"
#endif

#include <QWidget>

#include <vector>

class QComboBox;
class QSettings;
class QSpinBox;
class QTableView;

namespace ohmpair {

class BandBar;
class FileChooser;
class LatestOnlyRunner;
class SchematicWidget;
class ValueField;
class ValueSetChooser;

class DividerTab final : public QWidget {
    Q_OBJECT
public:
    DividerTab(FileChooser& files, QWidget* parent = nullptr);

    QComboBox* GivenBox() const { return given_; }
    ValueField* Ratio() const { return ratio_; }
    ValueField* Vin() const { return vin_; }
    ValueField* Vout() const { return vout_; }
    ValueField* Vref() const { return vref_; }
    ValueSetChooser* ValueSet() const { return values_; }
    QComboBox* Parts() const { return parts_; }
    QComboBox* LimitBox() const { return limit_; }
    ValueField* TotalMin() const { return totalMin_; }
    ValueField* TotalMax() const { return totalMax_; }
    ValueField* MaxCurrent() const { return current_; }
    ValueField* Tolerance() const { return tolerance_; }
    QSpinBox* Count() const { return count_; }
    QTableView* Table() const { return table_; }
    const ResultTableModel& Model() const { return *model_; }
    SchematicWidget* Schematic() const { return schematic_; }
    BandBar* Band() const { return band_; }
    const std::vector<DividerResult>& Results() const { return results_; }
    bool Searching() const;
    // Why no result is on view, when there is a reason beyond a field left empty.
    const QString& EmptyReason() const { return emptyReason_; }
    // While an input cannot be read: the input the results on view are for, as their caption
    // names it ("12 V → 3.3 V"); empty otherwise.
    QString StaleFor() const { return mark_.StaleFor(); }

    void Save(QSettings& settings) const;
    void Restore(const QSettings& settings);

public slots:
    void Refresh();

signals:
    void ResultsShown();
    // The results on view were marked as those of an earlier input, or the mark went away.
    void StaleChanged();

private:
    // What the results on view were searched for.
    struct Target {
        double Ratio = 0;
        double Vout = 0;
    };
    DividerForm Form() const;
    // The ratio or the voltages asked for, as the caption of their results names them.
    QString InputName() const;
    void ShowFieldsFor();
    void Show(std::vector<DividerResult> results, Target target, QString emptyReason = {});
    void SelectionChanged();

    QString emptyReason_;
    QComboBox* given_;
    ValueField* ratio_;
    ValueField* vin_;
    ValueField* vout_;
    ValueField* vref_;
    ValueSetChooser* values_;
    QComboBox* parts_;
    QComboBox* limit_;
    ValueField* totalMin_;
    ValueField* totalMax_;
    ValueField* current_;
    ValueField* tolerance_;
    QSpinBox* count_;
    ResultTableModel* model_;
    QTableView* table_;
    SchematicWidget* schematic_;
    BandBar* band_;
    LatestOnlyRunner* runner_;
    ResultsMark mark_;
    std::vector<DividerResult> results_;
    Target shown_;
};

} // namespace ohmpair
