/*
 * Reads a typed formula, its constants, a target and a value set, and shows the resistor
 * assignments that come closest. Edits lead to Refresh, which first brings the constant fields in
 * line with the formula, then hands all texts to the request layer, marks problems at their fields
 * and, if there are none, submits a search to the runner. The finished search comes back through
 * Show, which fills the table, and the selected row drives the summary and the band. held_
 * remembers constant values by name, so that they outlive the fields, which are rebuilt as the
 * formula changes.
 */
#include "formula_tab.h"

#include "band_bar.h"
#include "formula_rows.h"
#include "latest_only_runner.h"
#include "network_rows.h"
#include "tab_parts.h"
#include "value_field.h"
#include "value_set_chooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QRegularExpression>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace ohmpair {

namespace {

// Where the formula first names the name as a whole word, or -1.
qsizetype FirstUse(const QString& formula, const QString& name) {
    // The lookarounds refuse a match inside a longer name: in "R10 + R1" the name R1 is found at
    // 6, not at 0. Escaping keeps the name literal within the pattern.
    const QRegularExpression word(
        QStringLiteral("(?<![A-Za-z0-9_])%1(?![A-Za-z0-9_])").arg(QRegularExpression::escape(name)));
    const QRegularExpressionMatch match = word.match(formula);
    return match.hasMatch() ? match.capturedStart() : -1;
}

// A message of the request layer as the line under a field, as the page and the other tabs
// show theirs: "unexpected ')' at 7".
QString FieldMessage(const requests::FieldProblem& problem) {
    return ToQString(requests::AtField(problem.Message));
}

} // namespace

FormulaTab::FormulaTab(FileChooser& files, QWidget* parent)
    : QWidget(parent), presets_(new QComboBox),
      formula_(new ValueField(QStringLiteral("Formula"), QStringLiteral("e.g. 1 + Rf/Rg or R1 ‖ R2"))),
      constants_(new QWidget), constantsForm_(new QFormLayout(constants_)),
      target_(new ValueField(QStringLiteral("Target"), QStringLiteral("e.g. 11, 5, 1m"))),
      values_(new ValueSetChooser(files)),
      min_(new ValueField(QStringLiteral("Minimum"), QStringLiteral("1 Ω"))),
      max_(new ValueField(QStringLiteral("Maximum"), QStringLiteral("10 MΩ"))),
      tolerance_(new ValueField(QStringLiteral("Tolerance"), QString())),
      excluded_(new ValueField(QStringLiteral("Exclude"), QStringLiteral("e.g. 4k7, 10k"))),
      count_(new QSpinBox), model_(new ResultTableModel(FormulaHeaders(), this)), table_(new QTableView),
      summary_(new QLabel), band_(new BandBar), runner_(new LatestOnlyRunner(this)) {
    // Entry 0 stands for no preset, so preset i of FormulaPresets sits at i + 1; ApplyPreset and
    // Restore both count on that shift.
    presets_->addItem(QStringLiteral("Your own formula"));
    for (const FormulaPreset& preset : FormulaPresets())
        presets_->addItem(QStringLiteral("%1: %2").arg(preset.Name, preset.Formula));
    presets_->setAccessibleName(QStringLiteral("Preset"));
    presets_->setToolTip(
        QStringLiteral("Fills in the formula of a real circuit, its constants and a target"));
    formula_->setToolTip(QStringLiteral("Names beginning with R are the resistors to choose; + − * / and ‖ "
                                        "(or ||) for parallel"));
    target_->setToolTip(QStringLiteral("The value the formula should take, in its own unit"));
    constantsForm_->setContentsMargins(0, 0, 0, 0);
    constants_->setAccessibleName(QStringLiteral("Constants"));
    SetUpCountBox(count_);
    tolerance_->SetHint(DefaultToleranceText(values_->Source()));
    summary_->setAccessibleName(QStringLiteral("Selected assignment"));
    summary_->setWordWrap(true);
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* inputs = new QWidget;
    auto* form = new QFormLayout(inputs);
    AddFormRow(form, QStringLiteral("&Preset:"), presets_, presets_);
    AddFormRow(form, QStringLiteral("Fo&rmula:"), formula_, formula_->Edit());
    form->addRow(QStringLiteral("Constants:"), constants_);
    AddFormRow(form, QStringLiteral("&Target:"), target_, target_->Edit());
    AddFormRow(form, QStringLiteral("&Value set:"), values_, values_->SeriesBox());
    AddFormRow(form, QStringLiteral("&Minimum:"), min_, min_->Edit());
    AddFormRow(form, QStringLiteral("Ma&ximum:"), max_, max_->Edit());
    AddFormRow(form, QStringLiteral("To&lerance:"), tolerance_, tolerance_->Edit());
    AddFormRow(form, QStringLiteral("Excl&ude:"), excluded_, excluded_->Edit());
    AddFormRow(form, QStringLiteral("&Show:"), count_, count_);
    form->setRowVisible(constants_, false);

    SetUpResultsTable(table_, model_, QStringLiteral("Assignments"));
    LayOutTab(this, inputs, table_, summary_, band_);

    // The activated signal comes from a choice by the user and not from setCurrentIndex, so code
    // can move the list without filling in the form.
    connect(presets_, &QComboBox::activated, this, &FormulaTab::ApplyPreset);
    connect(formula_, &ValueField::TextEdited, this, [this] {
        // A formula of one's own: the list no longer names a preset.
        const QSignalBlocker quiet(presets_);
        presets_->setCurrentIndex(0);
        Refresh();
    });
    for (ValueField* field : {formula_, target_, min_, max_, tolerance_, excluded_})
        connect(field, &ValueField::Entered, this, &FormulaTab::Refresh);
    // The formula is left out here because its own handler above already calls Refresh after
    // resetting the preset list.
    for (ValueField* field : {target_, min_, max_, tolerance_, excluded_})
        connect(field, &ValueField::TextEdited, this, &FormulaTab::Refresh);
    connect(values_, &ValueSetChooser::Changed, this, [this] {
        tolerance_->SetHint(DefaultToleranceText(values_->Source()));
        Refresh();
    });
    connect(count_, &QSpinBox::valueChanged, this, &FormulaTab::Refresh);
    // A view gets its selection model along with its model, so this connection has to come after
    // the table is set up.
    connect(table_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &FormulaTab::SelectionChanged);
    // Starts with the bare headings and an empty summary. The signal this emits reaches nobody
    // outside yet, as no one can connect before the constructor returns.
    Show(std::nullopt, {}, 0);
}

bool FormulaTab::Searching() const { return runner_->Busy(); }

// Null when the formula has no field for the name. The pointer holds only until the fields are
// next rebuilt, so look it up again rather than keep it.
ValueField* FormulaTab::Constant(const QString& name) const {
    for (const ConstantField& constant : constantFields_)
        if (constant.Name == name)
            return constant.Field;
    return nullptr;
}

QStringList FormulaTab::ConstantNames() const {
    QStringList names;
    for (const ConstantField& constant : constantFields_)
        names << constant.Name;
    return names;
}

// Replaces the formula, target and preset constants and leaves the value set, range and tolerance
// alone. Entry 0, the user's own formula, changes nothing.
void FormulaTab::ApplyPreset(int index) {
    const std::vector<FormulaPreset> presets = FormulaPresets();
    if (index < 1 || index > static_cast<int>(presets.size()))
        return;
    const FormulaPreset& preset = presets[static_cast<std::size_t>(index - 1)];
    {
        const QSignalBlocker quiet(presets_);
        presets_->setCurrentIndex(index);
    }
    formula_->SetText(preset.Formula);
    // Must come before the fields are updated: RL in the loaded divider is a resistor name and
    // gets a field only because held_ has an entry for it.
    for (const auto& [name, value] : preset.Lets)
        held_[name] = value;
    target_->SetText(preset.Target);
    UpdateConstantFields();
    // When the names are the same as before, the fields are not rebuilt and still show the old
    // texts. Choosing the regulator again after typing 2.5 for Vref needs this loop to bring back
    // 1.25.
    for (const auto& [name, value] : preset.Lets)
        if (ValueField* field = Constant(name))
            field->SetText(value);
    Refresh();
}

// Makes the constant fields match the names in the formula, in order of first appearance, and
// fills new ones from held_. Refresh calls it on each edit, so it has to do nothing when the names
// are unchanged.
void FormulaTab::UpdateConstantFields() {
    const QString formula = formula_->Text();
    // While the formula does not read, its fields stay as they were.
    if (!ParseFormula(formula.toStdString()).Root)
        return;
    // Position first, so that sorting gives the formula's order: "Vref*(1 + R2/R1) + Iadj*R2"
    // yields Vref at 0 and Iadj at 19.
    std::vector<std::pair<qsizetype, QString>> wanted;
    for (const std::string& name : requests::FormulaConstantNames(formula.toStdString()))
        wanted.emplace_back(FirstUse(formula, ToQString(name)), ToQString(name));
    // A resistor once given a value (a preset's load) keeps its field while the formula names
    // it; emptied, it is searched again.
    for (const auto& [name, text] : held_)
        if (IsResistorName(name.toStdString()))
            if (const qsizetype at = FirstUse(formula, name); at >= 0)
                wanted.emplace_back(at, name);
    std::sort(wanted.begin(), wanted.end());
    QStringList names;
    for (const auto& [at, name] : wanted)
        names << name;
    // Keeping the widgets while the names stay the same also keeps the focus and cursor of a
    // constant being typed.
    if (names == ConstantNames())
        return;

    // Taken out now, deleted once the event that led here is handled: it may come from one of them.
    while (constantsForm_->rowCount() > 0) {
        const QFormLayout::TakeRowResult row = constantsForm_->takeRow(0);
        for (QLayoutItem* item : {row.labelItem, row.fieldItem}) {
            if (item != nullptr && item->widget() != nullptr) {
                item->widget()->hide();
                item->widget()->deleteLater();
            }
            // takeRow passes ownership of the layout items to the caller. Deleting an item frees
            // only the wrapper, not the widget it held.
            delete item;
        }
    }
    // These pointers lead to widgets now waiting to be deleted, so they are dropped before
    // anything can look one up.
    constantFields_.clear();
    for (const QString& name : names) {
        const bool resistor = IsResistorName(name.toStdString());
        auto* field = new ValueField(resistor ? QStringLiteral("Fixed resistor %1").arg(name)
                                              : QStringLiteral("Constant %1").arg(name),
                                     resistor ? QStringLiteral("fixed, e.g. 10k; empty: searched")
                                              : QStringLiteral("e.g. 1.25, 50u"));
        // Filled before the handlers are connected, so the filling cannot call Refresh in the
        // middle of the rebuild. A name not held before starts empty, and one that left the
        // formula and came back gets its last value.
        field->SetText(held_[name]);
        connect(field, &ValueField::TextEdited, this, [this, field, name] {
            held_[name] = field->Text();
            Refresh();
        });
        connect(field, &ValueField::Entered, this, &FormulaTab::Refresh);
        auto* label = new QLabel(name + QStringLiteral(" ="));
        label->setBuddy(field->Edit());
        constantsForm_->addRow(label, field);
        constantFields_.push_back({name, field});
    }
    // Tab goes from the formula through its constants in the formula's order, then on.
    QWidget* previous = formula_->Edit();
    for (const ConstantField& constant : constantFields_) {
        QWidget::setTabOrder(previous, constant.Field->Edit());
        previous = constant.Field->Edit();
    }
    // This is the form made in the constructor, reached through the widget that holds the formula
    // field. The cast is unchecked, so the field must stay directly in a widget laid out by a
    // QFormLayout.
    auto* form = static_cast<QFormLayout*>(formula_->parentWidget()->layout());
    form->setRowVisible(constants_, !constantFields_.empty());
}

void FormulaTab::ClearProblems() {
    for (ValueField* field : {formula_, target_, min_, max_, tolerance_, excluded_})
        field->SetProblem({});
    for (const ConstantField& constant : constantFields_)
        constant.Field->SetProblem({});
    values_->SetSetProblem({});
}

// Runs the whole way from the typed texts to a submitted search. Any problem marked on the way
// ends it before the submit, so the table keeps the rows of the last search shown. It reads all
// widgets here, before the search starts, and the job gets only copies.
void FormulaTab::Refresh() {
    UpdateConstantFields();
    requests::NamedTexts texts;
    // Runs parallel to texts, which is why both are filled only through add: a problem's Index
    // into the texts then finds its field. Null marks a text without a field of its own, and its
    // problem goes to the value set chooser.
    std::vector<ValueField*> fieldOf; // per text: the field its problems are shown at
    const auto add = [&](const char* name, const QString& text, ValueField* field) {
        texts.push_back({name, text.toStdString()});
        fieldOf.push_back(field);
    };
    // A blank field is left out altogether, so the request layer sees it as not given rather than
    // as an empty value.
    const auto addTyped = [&](const char* name, ValueField* field) {
        if (!field->Text().trimmed().isEmpty())
            add(name, field->Text(), field);
    };
    addTyped("formula", formula_);
    addTyped("target", target_);
    bool constantMissing = false;
    for (const ConstantField& constant : constantFields_) {
        // An empty resistor field sends no value, which leaves the resistor to the search, while
        // an empty constant makes the form unfinished. With RL empty constantMissing stays false;
        // with Vref empty it becomes true.
        if (constant.Field->Text().trimmed().isEmpty())
            constantMissing = constantMissing || !IsResistorName(constant.Name.toStdString());
        else
            add("let", constant.Name + QLatin1Char('=') + constant.Field->Text(), constant.Field);
    }
    // Exactly one source is sent. The last branch may dereference FromSeries only because the
    // branch before it has caught the case where it is unset.
    if (values_->UsingDesign())
        add("design", values_->DesignInUsePath(), nullptr);
    else if (!values_->Source().FromSeries)
        add("stock", values_->StockInUsePath(), nullptr);
    else
        add("series", ToQString(SeriesName(*values_->Source().FromSeries)), nullptr);
    addTyped("min", min_);
    addTyped("max", max_);
    addTyped("tolerance", tolerance_);
    addTyped("exclude", excluded_);
    add("top", QString::number(count_->value()), nullptr);

    const requests::FormulaReading reading = requests::ReadFormulaTexts(texts);
    // Done after reading and before marking, so marks from the previous pass go and only current
    // problems remain.
    ClearProblems();
    bool marked = false;
    for (const requests::FieldProblem& problem : reading.Problems) {
        ValueField* field = problem.Index < fieldOf.size() ? fieldOf[problem.Index] : nullptr;
        // A problem found once every text is read names its field only.
        if (problem.Index >= fieldOf.size() && problem.Field == "formula")
            field = formula_;
        else if (problem.Index >= fieldOf.size() && problem.Field == "target")
            field = target_;
        // A max problem with no field did not come from the maximum's own text, so it concerns the
        // two ends together. A text that cannot be read has max_ as its field and keeps its own
        // message below.
        if (problem.Field == "max" && field == nullptr) {
            // The range's ends together, as the other tabs say it.
            max_->SetProblem(QStringLiteral("Must not be below the minimum"));
            marked = true;
            continue;
        }
        if (field == nullptr && problem.Field.empty())
            field = formula_;
        // A constant not yet typed makes its name unknown: that is an unfinished form, not an error.
        if (constantMissing && field == formula_)
            continue;
        marked = true;
        if (field != nullptr)
            field->SetProblem(FieldMessage(problem));
        else
            values_->SetSetProblem(FieldMessage(problem));
    }
    if (marked)
        return; // the last good results stay
    // Nothing to solve yet, so the table is emptied. This goes through the runner instead of
    // calling Show directly, so that it takes its turn with searches submitted earlier.
    if (!reading.Request || constantMissing) {
        runner_->Submit([this] { return LatestOnlyRunner::Show([this] { Show(std::nullopt, {}, 0); }); });
        return;
    }
    const requests::SolveRequest& request = *reading.Request;
    requests::PreparedValues values;
    if (values_->UsingDesign()) {
        values = requests::PrepareDesignValues(request, values_->Designs());
    } else {
        std::string error;
        // The stock text is passed only when the request names a stock file; for a series the
        // pointer is null. A failure here belongs to the value set and not to a typed field.
        std::optional<requests::PreparedValues> prepared = requests::PrepareValues(
            request, request.StockPath.empty() ? nullptr : &values_->StockText(), error);
        if (!prepared) {
            values_->SetSetProblem(ToQString(error));
            return;
        }
        values = std::move(*prepared);
    }
    if (values.Set.Values.empty()) {
        values_->SetSetProblem(ToQString(requests::NoValuesLeft("no assignment", values)));
        return;
    }
    // Needs both the request and the prepared values, so it can only be asked now, and it must be
    // asked before the search is submitted.
    if (const std::string problem = requests::AssignmentsProblem(request, values); !problem.empty()) {
        QString text = ToQString(requests::AtField(problem));
        // The fields here, not the command line's options, narrow the values.
        text.replace(QStringLiteral("--min, --max"), QStringLiteral("Minimum, Maximum"));
        values_->SetSetProblem(text);
        return;
    }
    FormulaRequest search;
    search.Target = request.Target;
    search.Top = request.Top;
    search.Tolerance = values.Tolerance;
    // Used only for drawing the band; the search itself gets the request's target unconverted.
    const double target = NearestDouble(request.Target);
    // The request is copied into the job, since `reading` ends with this call, and the set is
    // moved, so `values` must not be used afterwards. The search touches no widget; only the
    // returned step does, through Show.
    runner_->Submit([this, request, search, set = std::move(values.Set), target] {
        std::vector<FormulaResult> found = SearchFormula(request.Formula, search, set);
        return LatestOnlyRunner::Show([this, request, target, found = std::move(found)]() mutable {
            Show(request, std::move(found), target);
        });
    });
}

// Takes over a finished search, or empties the tab when there is no request. The members are set
// before the table, because selecting a row calls SelectionChanged, which reads them.
void FormulaTab::Show(std::optional<requests::SolveRequest> request, std::vector<FormulaResult> results,
                      double target) {
    results_ = std::move(results);
    shownRequest_ = std::move(request);
    shownTarget_ = target;
    ResultTable table;
    table.Headers = FormulaHeaders();
    model_->SetTable(shownRequest_ ? FormulaTable(*shownRequest_, results_) : std::move(table));
    // A request with no results differs from no request at all: the search ran and found no
    // assignment with a value.
    if (shownRequest_ && results_.empty())
        formula_->SetProblem(QStringLiteral("Every assignment divides by zero"));
    if (!results_.empty())
        table_->setCurrentIndex(model_->index(0, 0));
    // Called directly as well, since an empty table selects no row, and the summary and band would
    // otherwise keep the previous result.
    SelectionChanged();
    emit ResultsShown();
}

void FormulaTab::SelectionChanged() {
    const int row = table_->currentIndex().isValid() ? table_->currentIndex().row() : -1;
    // The view's row and results_ can be out of step while the table is being replaced, so the row
    // is checked against the results before it is used.
    if (!shownRequest_ || row < 0 || row >= static_cast<int>(results_.size())) {
        summary_->clear();
        band_->Clear();
        return;
    }
    const FormulaResult& result = results_[static_cast<std::size_t>(row)];
    summary_->setText(ToQString(shownRequest_->FormulaText) + QStringLiteral(" with ") +
                      FormulaLine(*shownRequest_, result));
    if (std::isinf(result.WorstLow) || std::isinf(result.WorstHigh))
        band_->Clear(); // a corner of the band divides by zero: no scale holds it
    else
        band_->SetFigures({shownTarget_, result.ValueApprox, result.WorstLow, result.WorstHigh, QString()});
}

// Stores the fields as typed, so unfinished input comes back too. Constants go into one text with
// a line for each, such as "Vref=1.25" and "Iadj=50u"; blank ones are skipped, as are held values
// whose names the formula no longer uses.
void FormulaTab::Save(QSettings& settings) const {
    settings.beginGroup(QStringLiteral("formula"));
    settings.setValue(QStringLiteral("formula"), formula_->Text());
    QStringList lets;
    for (const ConstantField& constant : constantFields_)
        if (!constant.Field->Text().trimmed().isEmpty())
            lets << constant.Name + QLatin1Char('=') + constant.Field->Text().trimmed();
    settings.setValue(QStringLiteral("let"), lets.join(QLatin1Char('\n')));
    settings.setValue(QStringLiteral("target"), target_->Text());
    settings.setValue(QStringLiteral("values"), values_->SeriesText());
    settings.setValue(QStringLiteral("stock"), values_->StockPath());
    settings.setValue(QStringLiteral("design"), values_->DesignPath());
    settings.setValue(QStringLiteral("min"), min_->Text());
    settings.setValue(QStringLiteral("max"), max_->Text());
    settings.setValue(QStringLiteral("tolerance"), tolerance_->Text());
    settings.setValue(QStringLiteral("exclude"), excluded_->Text());
    settings.setValue(QStringLiteral("count"), count_->value());
    settings.endGroup();
}

// Reads the keys that Save writes. The constants go only into held_ here; the closing Refresh
// builds their fields from it and starts the search.
void FormulaTab::Restore(const QSettings& settings) {
    const QString group = QStringLiteral("formula/");
    const auto text = [&](const char* key) { return StoredText(settings, group + QLatin1String(key)); };
    {
        // One search for the whole restored form, not one per box.
        const QSignalBlocker a(count_), b(values_), c(presets_);
        formula_->SetText(text("formula"));
        for (const QString& let : text("let").split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            // Splits at the first equals sign, so "Vref=1.25" gives Vref and 1.25. A line without
            // a sign, or with no name before it, is dropped.
            const qsizetype equals = let.indexOf(QLatin1Char('='));
            if (equals > 0)
                held_[let.left(equals)] = let.mid(equals + 1);
        }
        target_->SetText(text("target"));
        min_->SetText(text("min"));
        max_->SetText(text("max"));
        tolerance_->SetText(text("tolerance"));
        excluded_->SetText(text("exclude"));
        count_->setValue(StoredNumber(settings, group + QStringLiteral("count"), 1, 100, 10));
        values_->Restore(text("values"), text("stock"), text("design"));
        // The chooser's signals are blocked here, so the handler that normally updates this hint
        // does not run.
        tolerance_->SetHint(DefaultToleranceText(values_->Source()));
        const std::vector<FormulaPreset> presets = FormulaPresets();
        // The preset is not stored but found again by its exact formula, even if its constants
        // were changed: "Rf/Rin" is at offset 1 and so selects entry 2.
        const auto preset = std::find_if(presets.begin(), presets.end(), [this](const FormulaPreset& p) {
            return p.Formula == formula_->Text();
        });
        if (preset != presets.end())
            presets_->setCurrentIndex(static_cast<int>(preset - presets.begin()) + 1);
    }
    Refresh();
}

} // namespace ohmpair
