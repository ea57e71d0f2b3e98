/*
 * Connects the divider form to a search and shows what it finds. An edit leads to Refresh, which
 * reads the form, hands each field its problem and submits a search to the runner. The runner's
 * answer is a second function that calls Show, which fills the table and selects the first row;
 * SelectionChanged then draws that row's divider and band. results_, shown_ and the table describe
 * the same search and are replaced together in Show. When the input cannot be read the old results
 * stay, and mark_ records which input they belong to.
 */
#include "divider_tab.h"

#include "band_bar.h"
#include "divider_rows.h"
#include "latest_only_runner.h"
#include "schematic.h"
#include "tab_parts.h"
#include "value_field.h"
#include "value_set_chooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>

namespace ohmpair {

DividerTab::DividerTab(FileChooser& files, QWidget* parent)
    : QWidget(parent), given_(new QComboBox),
      ratio_(new ValueField(QStringLiteral("Ratio"), QStringLiteral("Vout / Vin, e.g. 0.33 or 1/3"))),
      vin_(new ValueField(QStringLiteral("Vin"), QStringLiteral("e.g. 12 V"))),
      vout_(new ValueField(QStringLiteral("Vout"), QStringLiteral("e.g. 3.3 V"))),
      vref_(new ValueField(QStringLiteral("Vref"), QStringLiteral("e.g. 0.8 V"))),
      values_(new ValueSetChooser(files)), parts_(new QComboBox), limit_(new QComboBox),
      totalMin_(new ValueField(QStringLiteral("Minimum total"), QStringLiteral("1 kΩ"))),
      totalMax_(new ValueField(QStringLiteral("Maximum total"), QStringLiteral("1 MΩ"))),
      current_(new ValueField(QStringLiteral("Maximum current"), QStringLiteral("e.g. 100 µA"))),
      tolerance_(new ValueField(QStringLiteral("Tolerance"), QString())), count_(new QSpinBox),
      model_(new ResultTableModel(DividerHeaders(), this)), table_(new QTableView),
      schematic_(new SchematicWidget), band_(new BandBar), runner_(new LatestOnlyRunner(this)) {
    // The enum value travels as item data, and the form is read through that data and not through
    // the item's position. Save and Restore do use the position.
    given_->addItem(QStringLiteral("Ratio"), static_cast<int>(DividerGiven::Ratio));
    given_->addItem(QStringLiteral("Vin and Vout"), static_cast<int>(DividerGiven::VinVout));
    given_->addItem(QStringLiteral("Vref and Vout"), static_cast<int>(DividerGiven::VrefVout));
    given_->setItemData(2, QStringLiteral("A regulator's feedback divider: Vout = Vref (1 + Rtop / Rbottom)"),
                        Qt::ToolTipRole);
    given_->setAccessibleName(QStringLiteral("Given"));
    parts_->addItems({QStringLiteral("1"), QStringLiteral("2")});
    parts_->setAccessibleName(QStringLiteral("Resistors per leg"));
    limit_->addItem(QStringLiteral("Total resistance"), static_cast<int>(DividerLimit::Total));
    limit_->addItem(QStringLiteral("Maximum current"), static_cast<int>(DividerLimit::Current));
    limit_->setAccessibleName(QStringLiteral("Limit"));
    SetUpCountBox(count_);
    // The field was created without a hint because its default tolerance depends on the value set
    // chosen.
    tolerance_->SetHint(DefaultToleranceText(values_->Source()));

    auto* inputs = new QWidget;
    auto* form = new QFormLayout(inputs);
    AddFormRow(form, QStringLiteral("&Given:"), given_, given_);
    AddFormRow(form, QStringLiteral("R&atio:"), ratio_, ratio_->Edit());
    AddFormRow(form, QStringLiteral("V&in:"), vin_, vin_->Edit());
    AddFormRow(form, QStringLiteral("V&ref:"), vref_, vref_->Edit());
    AddFormRow(form, QStringLiteral("Vou&t:"), vout_, vout_->Edit());
    AddValueSetRows(form, QStringLiteral("&Value set:"), values_);
    AddFormRow(form, QStringLiteral("Resistors &per leg:"), parts_, parts_);
    AddFormRow(form, QStringLiteral("Li&mit:"), limit_, limit_);
    AddFormRow(form, QStringLiteral("Minim&um total:"), totalMin_, totalMin_->Edit());
    AddFormRow(form, QStringLiteral("Ma&ximum total:"), totalMax_, totalMax_->Edit());
    AddFormRow(form, QStringLiteral("Maximum &current:"), current_, current_->Edit());
    AddFormRow(form, QStringLiteral("To&lerance:"), tolerance_, tolerance_->Edit());
    AddFormRow(form, QStringLiteral("&Show:"), count_, count_);

    SetUpResultsTable(table_, model_, QStringLiteral("Dividers"));
    mark_.Pane = LayOutTab(this, inputs, table_, schematic_, band_);
    // Has to follow the AddFormRow calls: it finds the form through the parent of ratio_ and hides
    // rows that must already be in it.
    ShowFieldsFor();

    for (ValueField* field : {ratio_, vin_, vout_, vref_, totalMin_, totalMax_, current_, tolerance_}) {
        connect(field, &ValueField::TextEdited, this, &DividerTab::Refresh);
        connect(field, &ValueField::Entered, this, &DividerTab::Refresh);
    }
    // The default tolerance follows the value set, so the hint is renewed before the new search.
    connect(values_, &ValueSetChooser::Changed, this, [this] {
        tolerance_->SetHint(DefaultToleranceText(values_->Source()));
        Refresh();
    });
    // These two boxes decide which rows are visible as well as what is searched, so the rows are
    // switched first.
    for (QComboBox* box : {given_, limit_})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            ShowFieldsFor();
            Refresh();
        });
    connect(parts_, &QComboBox::currentIndexChanged, this, &DividerTab::Refresh);
    connect(count_, &QSpinBox::valueChanged, this, &DividerTab::Refresh);
    // A table view gets a new selection model when its model is set, so this connection has to
    // come after SetUpResultsTable.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &DividerTab::SelectionChanged);
    // Starts with an empty table and no drawing. No search is submitted until an input changes or
    // Refresh or Restore is called.
    Show({}, {});
}

bool DividerTab::Searching() const { return runner_->Busy(); }

// Shows just the rows that the two boxes call for. With Vref and Vout given and a current limit,
// for example, the Vref, Vout and current rows are visible, while ratio, Vin and both totals are
// hidden. A hidden field keeps its text, which is there again when its row returns.
void DividerTab::ShowFieldsFor() {
    // The cast is unchecked: ratio_ must stay a direct child of the widget whose layout is the
    // form.
    auto* form = static_cast<QFormLayout*>(ratio_->parentWidget()->layout());
    const auto given = static_cast<DividerGiven>(given_->currentData().toInt());
    const bool total = static_cast<DividerLimit>(limit_->currentData().toInt()) == DividerLimit::Total;
    form->setRowVisible(ratio_, given == DividerGiven::Ratio);
    form->setRowVisible(vin_, given == DividerGiven::VinVout);
    form->setRowVisible(vref_, given == DividerGiven::VrefVout);
    form->setRowVisible(vout_, given != DividerGiven::Ratio);
    form->setRowVisible(totalMin_, total);
    form->setRowVisible(totalMax_, total);
    form->setRowVisible(current_, !total);
}

// Copies the hidden fields too; ReadDividerForm picks the ones that count by Given and Limit.
DividerForm DividerTab::Form() const {
    DividerForm form;
    form.Given = static_cast<DividerGiven>(given_->currentData().toInt());
    form.Ratio = ratio_->Text();
    form.Vin = vin_->Text();
    form.Vout = vout_->Text();
    form.Vref = vref_->Text();
    form.Source = values_->Source();
    // Index 0 is one resistor per leg, index 1 is two.
    form.PartsPerLeg = parts_->currentIndex() + 1;
    form.Limit = static_cast<DividerLimit>(limit_->currentData().toInt());
    form.TotalMin = totalMin_->Text();
    form.TotalMax = totalMax_->Text();
    form.MaxCurrent = current_->Text();
    form.Tolerance = tolerance_->Text();
    form.Top = count_->value();
    return form;
}

// Takes the form from typed texts to a submitted search. It may run at each keystroke, so
// unreadable and half-filled input are ordinary cases here.
void DividerTab::Refresh() {
    const DividerForm form = Form();
    const DividerQuery query = ReadDividerForm(form);
    // Each problem is passed on even when it is empty, so that a message from an earlier edit does
    // not outlive its cause.
    ratio_->SetProblem(query.RatioProblem);
    vin_->SetProblem(query.VinProblem);
    vout_->SetProblem(query.VoutProblem);
    vref_->SetProblem(query.VrefProblem);
    totalMin_->SetProblem(query.TotalMinProblem);
    totalMax_->SetProblem(query.TotalMaxProblem);
    current_->SetProblem(query.CurrentProblem);
    tolerance_->SetProblem(query.ToleranceProblem);
    values_->SetSetProblem(query.SetProblem);
    // The last good results stay, marked as what they are.
    mark_.Stale = !query.Ok();
    if (mark_.Update())
        emit StaleChanged();
    // Nothing is submitted for unreadable input, though a search submitted earlier may still
    // deliver its results.
    if (!query.Ok())
        return;
    if (!query.Given) {
        // The empty view goes through the runner as a search would. If Show were called directly,
        // a search still under way could put its results on view afterwards.
        runner_->Submit([this, reason = query.EmptyReason] {
            return LatestOnlyRunner::Show([this, reason] {
                // No input has results on view any more, so there is none to name.
                mark_.ShownFor.clear();
                Show({}, {}, reason);
            });
        });
        return;
    }
    // TargetVout is 0 when no Vout was typed; SelectionChanged then uses the ratio, as such
    // results carry no output voltage.
    const Target target{NearestDouble(query.Request.Ratio), query.TargetVout};
    // The request, the set and the name are copied into the function, so it needs nothing local to
    // Refresh. The name is taken now because the fields may read differently by the time the
    // results arrive.
    runner_->Submit([this, request = query.Request, set = query.Set, target, input = InputName()] {
        std::vector<DividerResult> found = SearchBestDividers(request, set);
        return LatestOnlyRunner::Show([this, target, input, found = std::move(found)]() mutable {
            // Set before Show, whose first step is to update the mark from it.
            mark_.ShownFor = input;
            // Read before the call: the order in which arguments are evaluated is unspecified, so
            // found might already be moved from when the third one is worked out.
            const bool none = found.empty();
            Show(std::move(found), target, none ? NoDividerText() : QString());
        });
    });
}

QString DividerTab::InputName() const {
    // A voltage typed as a bare number is named with its unit.
    const auto volts = [](const ValueField* field) {
        // The qualifier is needed, because the plain name would find this member function and not
        // the free one.
        const QString name = ohmpair::InputName(field->Text());
        // A name of "12" becomes "12 V", while "12 V" or "500m" ends in a letter and stays as it
        // is. An empty name gets no unit.
        return !name.isEmpty() && name.back().isDigit() ? name + QStringLiteral(" V") : name;
    };
    switch (static_cast<DividerGiven>(given_->currentData().toInt())) {
    case DividerGiven::VinVout:
        return volts(vin_) + QStringLiteral(" → ") + volts(vout_);
    case DividerGiven::VrefVout:
        return QStringLiteral("Vref %1, Vout %2").arg(volts(vref_), volts(vout_));
    case DividerGiven::Ratio:
        break;
    }
    return QStringLiteral("ratio ") + ohmpair::InputName(ratio_->Text());
}

// Replaces everything on view with one search's outcome, which may be an empty list with a reason.
void DividerTab::Show(std::vector<DividerResult> results, Target target, QString emptyReason) {
    // The caption names the input these results answer, also when their search began before
    // the input went wrong and they stay marked.
    if (mark_.Update())
        emit StaleChanged();
    // The results and the target go in before the table is touched, because making a row current
    // calls SelectionChanged, which reads both.
    results_ = std::move(results);
    emptyReason_ = std::move(emptyReason);
    shown_ = target;
    model_->SetTable(DividerTable(results_));
    // The first row is selected at once, so its drawing appears without a click.
    if (!results_.empty())
        table_->setCurrentIndex(model_->index(0, 0));
    // Called directly as well, since with no results no row is made current and the previous
    // drawing would otherwise remain.
    SelectionChanged();
    emit ResultsShown();
}

// Draws the divider in the current row, or clears both drawings when no row is current or the row
// lies beyond the results.
void DividerTab::SelectionChanged() {
    const int row = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
    if (row < 0 || row >= static_cast<int>(results_.size())) {
        schematic_->Clear();
        band_->Clear();
        return;
    }
    // The row number serves as the index into results_, which holds because DividerTable adds one
    // row per result in the same order. Sorting the rows alone would break it.
    const DividerResult& result = results_[static_cast<std::size_t>(row)];
    const DividerFigures& f = result.Figures;
    schematic_->SetSchematic(DividerSchematic(result.Top, result.Bottom));
    // The same test as for the Band column, so the scale and the table cell show the same band:
    // volts when the voltages are known, the bare ratio otherwise.
    if (f.Vout && f.VoutLow && f.VoutHigh)
        band_->SetFigures({shown_.Vout, *f.Vout, *f.VoutLow, *f.VoutHigh, QStringLiteral("V")});
    else
        band_->SetFigures({shown_.Ratio, f.Ratio, f.WorstLow, f.WorstHigh, QString()});
}

// Stores the texts as typed, including those in hidden rows and those that cannot be read. The
// group and key names have to match the ones Restore builds.
void DividerTab::Save(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("divider"));
    // The position is stored, so reordering the items of given_ would change what saved settings
    // mean; the same goes for the limit.
    settings.setValue(QStringLiteral("given"), given_->currentIndex());
    settings.setValue(QStringLiteral("ratio"), ratio_->Text());
    settings.setValue(QStringLiteral("vin"), vin_->Text());
    settings.setValue(QStringLiteral("vout"), vout_->Text());
    settings.setValue(QStringLiteral("vref"), vref_->Text());
    settings.setValue(QStringLiteral("values"), values_->SeriesText());
    settings.setValue(QStringLiteral("stock"), values_->StockPath());
    settings.setValue(QStringLiteral("design"), values_->DesignPath());
    // Stored as the number of resistors, 1 or 2, and not as the index; Restore takes the 1 off
    // again.
    settings.setValue(QStringLiteral("parts"), parts_->currentIndex() + 1);
    settings.setValue(QStringLiteral("limit"), limit_->currentIndex());
    settings.setValue(QStringLiteral("totalmin"), totalMin_->Text());
    settings.setValue(QStringLiteral("totalmax"), totalMax_->Text());
    settings.setValue(QStringLiteral("current"), current_->Text());
    settings.setValue(QStringLiteral("tolerance"), tolerance_->Text());
    settings.setValue(QStringLiteral("count"), count_->value());
    settings.endGroup();
}

void DividerTab::Restore(const QSettings& settings) {
    // The settings are const here and beginGroup is not, so each key is spelled out with its group
    // in front, as in "divider/ratio".
    const QString group = QStringLiteral("divider/");
    const auto text = [&](const char* key) { return StoredText(settings, group + QLatin1String(key)); };
    {
        // One search for the whole restored form, not one per box.
        const QSignalBlocker a(given_), b(parts_), c(limit_), d(count_), e(values_);
        // 0 and 2 are the first and last positions in given_; a fourth item would need the upper
        // figure raised.
        given_->setCurrentIndex(StoredNumber(settings, group + QStringLiteral("given"), 0, 2, 0));
        ratio_->SetText(text("ratio"));
        vin_->SetText(text("vin"));
        vout_->SetText(text("vout"));
        vref_->SetText(text("vref"));
        parts_->setCurrentIndex(StoredNumber(settings, group + QStringLiteral("parts"), 1, 2, 1) - 1);
        limit_->setCurrentIndex(StoredNumber(settings, group + QStringLiteral("limit"), 0, 1, 0));
        totalMin_->SetText(text("totalmin"));
        totalMax_->SetText(text("totalmax"));
        current_->SetText(text("current"));
        tolerance_->SetText(text("tolerance"));
        count_->setValue(StoredNumber(settings, group + QStringLiteral("count"), 1, 100, 10));
        values_->Restore(text("values"), text("stock"), text("design"));
        // values_ is blocked from signalling here, so its Changed handler does not renew the hint
        // and it is done by hand.
        tolerance_->SetHint(DefaultToleranceText(values_->Source()));
    }
    // The boxes were blocked as well, so the rows are still those of the old choice until this
    // call. Refresh then submits the one search for the restored form.
    ShowFieldsFor();
    Refresh();
}

} // namespace ohmpair
