/*
 * Ties a form of input fields to a search for resistor networks and shows what it finds. An edit
 * runs Refresh, which reads the fields into a NetworkForm, reports the ones it cannot read and
 * submits a search to the runner. What comes back is a lambda that calls Show, which fills the
 * table and has SelectionChanged draw the current row. results_, shownTarget_ and mark_.ShownFor
 * belong to the results on view, not to what the fields hold now, so they change when results
 * arrive. Restore only fills the fields and sets a flag; the next paint starts the search.
 */
#include "network_tab.h"

#include "band_bar.h"
#include "latest_only_runner.h"
#include "network_rows.h"
#include "schematic.h"
#include "tab_parts.h"
#include "value_field.h"
#include "value_set_chooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

namespace ohmpair {

NetworkTab::NetworkTab(FileChooser& files, QWidget* parent)
    : QWidget(parent),
      target_(new ValueField(QStringLiteral("Target"), QStringLiteral("e.g. 1234, 4k7, 4.7 kΩ"))),
      values_(new ValueSetChooser(files)), parts_(new QComboBox), topology_(new QComboBox),
      min_(new ValueField(QStringLiteral("Minimum"), QStringLiteral("1 Ω"))),
      max_(new ValueField(QStringLiteral("Maximum"), QStringLiteral("10 MΩ"))),
      tolerance_(new ValueField(QStringLiteral("Tolerance"), QString())),
      excluded_(new ValueField(QStringLiteral("Exclude"), QStringLiteral("e.g. 4k7, 10k"))),
      count_(new QSpinBox), model_(new ResultTableModel(NetworkHeaders(), this)), table_(new QTableView),
      schematic_(new SchematicWidget), band_(new BandBar), runner_(new LatestOnlyRunner(this)) {
    parts_->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    // Index 1 is the entry "2", the same count that Restore passes as its fallback.
    parts_->setCurrentIndex(1);
    parts_->setAccessibleName(QStringLiteral("Resistors"));
    // Form reads the filter from the item data, so it does not depend on the order of the entries.
    // Save and Restore keep the index, so a new order here would change what stored settings mean.
    topology_->addItem(QStringLiteral("Any"), static_cast<int>(TopologyFilter::Any));
    topology_->addItem(QStringLiteral("Series"), static_cast<int>(TopologyFilter::Series));
    topology_->addItem(QStringLiteral("Parallel"), static_cast<int>(TopologyFilter::Parallel));
    topology_->setAccessibleName(QStringLiteral("Topology"));
    SetUpCountBox(count_);
    tolerance_->SetHint(DefaultToleranceText(values_->Source()));

    auto* inputs = new QWidget;
    auto* form = new QFormLayout(inputs);
    AddFormRow(form, QStringLiteral("&Target:"), target_, target_->Edit());
    AddValueSetRows(form, QStringLiteral("&Value set:"), values_);
    AddFormRow(form, QStringLiteral("&Resistors:"), parts_, parts_);
    AddFormRow(form, QStringLiteral("To&pology:"), topology_, topology_);
    AddFormRow(form, QStringLiteral("&Minimum:"), min_, min_->Edit());
    AddFormRow(form, QStringLiteral("Ma&ximum:"), max_, max_->Edit());
    AddFormRow(form, QStringLiteral("To&lerance:"), tolerance_, tolerance_->Edit());
    AddFormRow(form, QStringLiteral("Excl&ude:"), excluded_, excluded_->Edit());
    AddFormRow(form, QStringLiteral("&Show:"), count_, count_);

    SetUpResultsTable(table_, model_, QStringLiteral("Networks"));

    mark_.Pane = LayOutTab(this, inputs, table_, schematic_, band_);

    for (ValueField* field : {target_, min_, max_, tolerance_, excluded_}) {
        connect(field, &ValueField::TextEdited, this, &NetworkTab::Refresh);
        connect(field, &ValueField::Entered, this, &NetworkTab::Refresh);
    }
    // The default tolerance depends on the value source, so the hint is renewed before the search.
    connect(values_, &ValueSetChooser::Changed, this, [this] {
        tolerance_->SetHint(DefaultToleranceText(values_->Source()));
        Refresh();
    });
    connect(parts_, &QComboBox::currentIndexChanged, this, &NetworkTab::Refresh);
    connect(topology_, &QComboBox::currentIndexChanged, this, &NetworkTab::Refresh);
    connect(count_, &QSpinBox::valueChanged, this, &NetworkTab::Refresh);
    // The selection model belongs to the model set on the view, so this has to follow
    // SetUpResultsTable; setting a model later would replace it and leave this connection on the
    // old one.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &NetworkTab::SelectionChanged);
    // Starts in the empty state, with schematic and band cleared the same way as after a search
    // without results.
    Show({});
}

// A restored form counts as searching before anything is submitted for it, otherwise the tab would
// look finished while its first search is still to come.
bool NetworkTab::Searching() const { return restoredSearchWaits_ || runner_->Busy(); }

NetworkForm NetworkTab::Form() const {
    NetworkForm form;
    form.Target = target_->Text();
    form.Source = values_->Source();
    // The entries run from 1 to 4, so index 0 means one resistor and index 3 means four.
    form.MaxParts = parts_->currentIndex() + 1;
    form.Topologies = static_cast<TopologyFilter>(topology_->currentData().toInt());
    form.Min = min_->Text();
    form.Max = max_->Text();
    form.Tolerance = tolerance_->Text();
    form.Excluded = excluded_->Text();
    form.Top = count_->value();
    return form;
}

void NetworkTab::Refresh() {
    // Cleared first: this call reads the whole form, so a restored search still waiting would only
    // repeat it.
    restoredSearchWaits_ = false;
    const NetworkQuery query = ReadNetworkForm(Form());
    target_->SetProblem(query.TargetProblem);
    min_->SetProblem(query.MinProblem);
    max_->SetProblem(query.MaxProblem);
    tolerance_->SetProblem(query.ToleranceProblem);
    excluded_->SetProblem(query.ExcludedProblem);
    values_->SetSetProblem(query.SetProblem);
    // The last good results stay, marked as what they are.
    mark_.Stale = !query.Ok();
    if (mark_.Update())
        emit StaleChanged();
    // Nothing is submitted for input that cannot be read, and a search submitted earlier may still
    // deliver its results.
    if (!query.Ok())
        return;
    if (!query.TargetGiven) {
        // Clearing takes the same way through the runner as a search. With a direct call to Show,
        // a search still running for earlier input could put its results back afterwards.
        runner_->Submit([this, reason = query.EmptyReason] {
            return LatestOnlyRunner::Show([this, reason] {
                mark_.ShownFor.clear();
                Show({}, reason);
            });
        });
        return;
    }
    const double target = NearestDouble(query.Request.Target);
    // The job works on copies taken now and touches no widget; only the lambda it returns changes
    // the tab. The input's name is taken now too, because the field may hold other text by the
    // time the results arrive.
    runner_->Submit(
        [this, request = query.Request, set = query.Set, target, input = InputName(target_->Text())] {
            std::vector<NetworkResult> found = SearchBestNetworks(request, set);
            return LatestOnlyRunner::Show([this, target, input, found = std::move(found)]() mutable {
                // Both are set before Show, whose mark_.Update() and SelectionChanged use them.
                shownTarget_ = target;
                mark_.ShownFor = input;
                Show(std::move(found));
            });
        });
}

void NetworkTab::Show(std::vector<NetworkResult> results, QString emptyReason) {
    // The caption names the input these results answer, also when their search began before
    // the input went wrong and they stay marked.
    if (mark_.Update())
        emit StaleChanged();
    // results_ is replaced before the table, because making a row current runs SelectionChanged,
    // which looks the row up in results_.
    results_ = std::move(results);
    emptyReason_ = std::move(emptyReason);
    model_->SetTable(NetworkTable(results_));
    if (!results_.empty())
        table_->setCurrentIndex(model_->index(0, 0));
    // Called directly as well, since a model reset clears the current row without a signal. With
    // no results no row becomes current, and the old drawing would stay.
    SelectionChanged();
    emit ResultsShown();
}

// Uses the table's row number as the index into results_, so the table has to keep the order of
// the results; sorting in the view would draw the wrong network.
void NetworkTab::SelectionChanged() {
    const int row = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
    if (row < 0 || row >= static_cast<int>(results_.size())) {
        schematic_->Clear();
        band_->Clear();
        return;
    }
    const NetworkResult& result = results_[static_cast<std::size_t>(row)];
    schematic_->SetSchematic(NetworkSchematic(result.Net));
    // The target is the one these results were searched for, even if the field has been edited
    // since.
    band_->SetFigures({shownTarget_, result.Figures.Value, result.Figures.WorstLow, result.Figures.WorstHigh,
                       QStringLiteral("Ω")});
}

// Stores the texts as typed, readable or not. The keys have to match those in Restore.
void NetworkTab::Save(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("network"));
    settings.setValue(QStringLiteral("target"), target_->Text());
    settings.setValue(QStringLiteral("values"), values_->SeriesText());
    settings.setValue(QStringLiteral("stock"), values_->StockPath());
    settings.setValue(QStringLiteral("design"), values_->DesignPath());
    // Stored as the count 1 to 4, not as the index; Restore subtracts the 1 again.
    settings.setValue(QStringLiteral("parts"), parts_->currentIndex() + 1);
    settings.setValue(QStringLiteral("topology"), topology_->currentIndex());
    settings.setValue(QStringLiteral("min"), min_->Text());
    settings.setValue(QStringLiteral("max"), max_->Text());
    settings.setValue(QStringLiteral("tolerance"), tolerance_->Text());
    settings.setValue(QStringLiteral("exclude"), excluded_->Text());
    settings.setValue(QStringLiteral("count"), count_->value());
    settings.endGroup();
}

// Spells out the group in each key because QSettings::beginGroup is not const and the settings
// are.
void NetworkTab::Restore(const QSettings& settings) {
    const QString group = QStringLiteral("network/");
    {
        // One search for the whole restored form, not one per box.
        const QSignalBlocker a(parts_), b(topology_), c(count_);
        target_->SetText(StoredText(settings, group + QStringLiteral("target")));
        parts_->setCurrentIndex(StoredNumber(settings, group + QStringLiteral("parts"), 1, 4, 2) - 1);
        topology_->setCurrentIndex(StoredNumber(settings, group + QStringLiteral("topology"), 0, 2, 0));
        min_->SetText(StoredText(settings, group + QStringLiteral("min")));
        max_->SetText(StoredText(settings, group + QStringLiteral("max")));
        tolerance_->SetText(StoredText(settings, group + QStringLiteral("tolerance")));
        excluded_->SetText(StoredText(settings, group + QStringLiteral("exclude")));
        count_->setValue(StoredNumber(settings, group + QStringLiteral("count"), 1, 100, 10));
        const QSignalBlocker d(values_);
        values_->Restore(StoredText(settings, group + QStringLiteral("values")),
                         StoredText(settings, group + QStringLiteral("stock")),
                         StoredText(settings, group + QStringLiteral("design")));
        // Changed is blocked here, so its handler does not renew the hint.
        tolerance_->SetHint(DefaultToleranceText(values_->Source()));
    }
    // The window comes up first; the search for what it shows follows its first frame.
    restoredSearchWaits_ = true;
    // Asks for a paint, which starts the search. A hidden tab is not painted, so its search waits
    // until the tab is shown.
    update();
}

// A timer of 0 ms fires only once control is back in the event loop, after this paint is done.
void NetworkTab::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (restoredSearchWaits_)
        QTimer::singleShot(0, this, &NetworkTab::StartRestoredSearch);
}

// Several paints may each have queued a call; the first one clears the flag through Refresh and
// the rest do nothing.
void NetworkTab::StartRestoredSearch() {
    if (restoredSearchWaits_)
        Refresh();
}

} // namespace ohmpair
