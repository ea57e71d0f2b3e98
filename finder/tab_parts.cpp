#include "tab_parts.h"

#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace ohmpair {

void AddFormRow(QFormLayout* form, const QString& label, QWidget* field, QWidget* focus) {
    auto* text = new QLabel(label, form->parentWidget());
    text->setBuddy(focus);
    form->addRow(text, field);
}

void SetUpResultsTable(QTableView* table, const QString& name) {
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
