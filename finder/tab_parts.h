// What the two tabs build alike: a form row whose label's access key leads to its box, the
// results table, and the reading of stored settings that may come from a damaged file.
#pragma once

#include <QString>

class QAbstractItemModel;
class QFormLayout;
class QSettings;
class QSpinBox;
class QTableView;
class QWidget;

namespace ohmpair {

// Adds "label" with `field` to the form; the label's access key moves to `focus`.
void AddFormRow(QFormLayout* form, const QString& label, QWidget* field, QWidget* focus);

// A read-only table of whole rows of the model, one selected at a time, navigable by the
// arrow keys.
void SetUpResultsTable(QTableView* table, QAbstractItemModel* model, const QString& name);

// How many results to list: 1 to 100, 10 at first.
void SetUpCountBox(QSpinBox* count);

// The tab's layout: the inputs on the left, and on the right the table above the drawing of
// the selected result and its band.
void LayOutTab(QWidget* tab, QWidget* inputs, QTableView* table, QWidget* schematic, QWidget* band);

// A stored text, or an empty one when the entry is missing, not a text, or longer than anyone
// types (a foreign file).
QString StoredText(const QSettings& settings, const QString& key);

// A stored whole number inside [low, high], or `otherwise`.
int StoredNumber(const QSettings& settings, const QString& key, int low, int high, int otherwise);

} // namespace ohmpair
