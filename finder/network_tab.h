// The Network tab: a target and the search's limits on the left, the best networks on the
// right with the selected one drawn and its band on a scale. Results follow the typing.
#pragma once

// moc cannot parse the standard headers these bring in, and needs none of them.
#ifndef Q_MOC_RUN
#include "network_query.h"
#include "network_search.h"
#endif
#include "result_table.h"
#include "tab_parts.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QPaintEvent;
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

class NetworkTab final : public QWidget {
    Q_OBJECT
public:
    NetworkTab(FileChooser& files, QWidget* parent = nullptr);

    ValueField* Target() const { return target_; }
    ValueSetChooser* ValueSet() const { return values_; }
    QComboBox* Parts() const { return parts_; }
    QComboBox* Topologies() const { return topology_; }
    ValueField* Min() const { return min_; }
    ValueField* Max() const { return max_; }
    ValueField* Tolerance() const { return tolerance_; }
    ValueField* Excluded() const { return excluded_; }
    QSpinBox* Count() const { return count_; }
    QTableView* Table() const { return table_; }
    const ResultTableModel& Model() const { return *model_; }
    SchematicWidget* Schematic() const { return schematic_; }
    BandBar* Band() const { return band_; }

    // The results on view, best first, as the search gave them.
    const std::vector<NetworkResult>& Results() const { return results_; }
    // Why no result is on view, when there is a reason beyond a field left empty.
    const QString& EmptyReason() const { return emptyReason_; }
    // True while a search for the latest input has not yet shown its results.
    bool Searching() const;
    // While an input cannot be read: the input the results on view are for, as their caption
    // names it ("4k7"); empty otherwise.
    QString StaleFor() const { return mark_.StaleFor(); }

    void Save(QSettings& settings) const;
    void Restore(const QSettings& settings);

public slots:
    // Reads the inputs and starts a search for them.
    void Refresh();

signals:
    // New results are on view (possibly none).
    void ResultsShown();
    // The results on view were marked as those of an earlier input, or the mark went away.
    void StaleChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void StartRestoredSearch();
    NetworkForm Form() const;
    void Show(std::vector<NetworkResult> results, QString emptyReason = {});
    void SelectionChanged();

    QString emptyReason_;
    ValueField* target_;
    ValueSetChooser* values_;
    QComboBox* parts_;
    QComboBox* topology_;
    ValueField* min_;
    ValueField* max_;
    ValueField* tolerance_;
    ValueField* excluded_;
    QSpinBox* count_;
    ResultTableModel* model_;
    QTableView* table_;
    SchematicWidget* schematic_;
    BandBar* band_;
    LatestOnlyRunner* runner_;
    ResultsMark mark_;
    std::vector<NetworkResult> results_;
    double shownTarget_ = 0;
    // Restored inputs whose search starts once the tab has first been drawn.
    bool restoredSearchWaits_ = false;
};

} // namespace ohmpair
