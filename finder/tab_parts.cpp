#include "tab_parts.h"

#include "value_set_chooser.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

namespace ohmpair {
namespace {

// Column titles measured in the header's own font. QHeaderView measures them in bold, for the
// sections it highlights as a whole column is selected; this one highlights none, as whole
// rows are what the table selects, and a bold measure would load a second face of the font
// before the window is first shown.
class ResultsHeader final : public QHeaderView {
public:
    explicit ResultsHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override {
        ensurePolished();
        QStyleOptionHeader option;
        initStyleOption(&option);
        option.section = logicalIndex;
        option.fontMetrics = fontMetrics();
        if (model() != nullptr)
            option.text = model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
        return style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), this);
    }
};

} // namespace

void AddFormRow(QFormLayout* form, const QString& label, QWidget* field, QWidget* focus) {
    auto* text = new QLabel(label, form->parentWidget());
    text->setBuddy(focus);
    form->addRow(text, field);
}

void AddValueSetRows(QFormLayout* form, const QString& label, ValueSetChooser* values) {
    AddFormRow(form, label, values->SeriesBox(), values->SeriesBox());
    form->addRow(QString(), values);
}

void SetUpResultsTable(QTableView* table, QAbstractItemModel* model, const QString& name) {
    // The header first: the model's titles are measured as it is set.
    table->setHorizontalHeader(new ResultsHeader(table));
    table->setModel(model);
    table->setAccessibleName(name);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the table for the next control; the arrows move inside it.
    table->setTabKeyNavigation(false);
    table->setAlternatingRowColors(true);
    table->verticalHeader()->hide();
    // Every column as wide as its texts; the room left goes to the (first) network column.
    table->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    table->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
}

void SetUpCountBox(QSpinBox* count) {
    count->setRange(1, 100);
    count->setValue(10);
    count->setSuffix(QStringLiteral(" results"));
    count->setAccessibleName(QStringLiteral("Show"));
}

ResultsPane LayOutTab(QWidget* tab, QWidget* inputs, QTableView* table, QWidget* schematic, QWidget* band) {
    ResultsPane pane{new QWidget, table, new QLabel};
    auto* results = new QVBoxLayout(pane.Results);
    results->setContentsMargins(0, 0, 0, 0);
    results->addWidget(table, 1);
    results->addWidget(schematic);
    results->addWidget(band);

    // The caption wraps within the column, so no input can widen the window through it; it
    // keeps a line's room while empty, so the table does not move as it comes and goes.
    pane.Caption->setWordWrap(true);
    pane.Caption->setTextFormat(Qt::PlainText);
    pane.Caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    pane.Caption->setMinimumHeight(pane.Caption->fontMetrics().lineSpacing());
    auto* column = new QWidget;
    auto* right = new QVBoxLayout(column);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(pane.Caption);
    right->addWidget(pane.Results, 1);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(inputs);
    splitter->addWidget(column);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(splitter);
    return pane;
}

QString StaleCaption(const QString& answered) {
    return QStringLiteral("Results for %1, the last input that could be read").arg(answered);
}

bool ResultsMark::Update() {
    QString caption;
    if (!ShownFor.isEmpty())
        caption = Stale ? StaleCaption(ShownFor) : QStringLiteral("Results for %1").arg(ShownFor);
    Pane.Caption->setText(caption);
    Pane.Table->setAccessibleDescription(caption);
    if (StaleFor() == Marked)
        return false;
    Marked = StaleFor();
    if (Marked.isEmpty()) {
        // Back to the colours the window gives it.
        Pane.Results->setPalette(QPalette());
        return true;
    }
    // The look of disabled widgets, which every style makes read as set aside; the table can
    // still be scrolled, selected and copied.
    QPalette dimmed = Pane.Results->palette();
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto which = static_cast<QPalette::ColorRole>(role);
        const QColor colour = dimmed.color(QPalette::Disabled, which);
        dimmed.setColor(QPalette::Active, which, colour);
        dimmed.setColor(QPalette::Inactive, which, colour);
    }
    Pane.Results->setPalette(dimmed);
    return true;
}

QString InputName(const QString& typed) {
    constexpr qsizetype Longest = 40;
    const QString name = typed.simplified();
    return name.size() > Longest ? name.left(Longest - 1) + QStringLiteral("…") : name;
}

QString StoredText(const QSettings& settings, const QString& key) {
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        return {};
    const QString text = value.toString();
    return text.size() > 1000 ? QString() : text;
}

int StoredNumber(const QSettings& settings, const QString& key, int low, int high, int otherwise) {
    bool ok = false;
    const int value = settings.value(key).toInt(&ok);
    return ok && value >= low && value <= high ? value : otherwise;
}

} // namespace ohmpair
