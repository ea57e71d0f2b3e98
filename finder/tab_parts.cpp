#include "tab_parts.h"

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

void LayOutTab(QWidget* tab, QWidget* inputs, QTableView* table, QWidget* schematic, QWidget* band) {
    auto* results = new QWidget;
    auto* right = new QVBoxLayout(results);
    right->setContentsMargins(0, 0, 0, 0);
    right->addWidget(table, 1);
    right->addWidget(schematic);
    right->addWidget(band);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(inputs);
    splitter->addWidget(results);
    splitter->setStretchFactor(1, 1);
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(splitter);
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
