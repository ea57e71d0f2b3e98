// What the two tabs build alike: a form row whose label's access key leads to its box, the
// results table, and the reading of stored settings that may come from a damaged file.
#pragma once

#include <QString>

class QAbstractItemModel;
class QFormLayout;
class QLabel;
class QSettings;
class QSpinBox;
class QTableView;
class QWidget;

namespace ohmpair {

class ValueSetChooser;

// Adds "label" with `field` to the form; the label's access key moves to `focus`.
void AddFormRow(QFormLayout* form, const QString& label, QWidget* field, QWidget* focus);

// Adds the value set: its label beside the series box, which makes the label the box's name
// for assistive technology too (Qt looks for a box's label among its siblings), then the
// chooser's stock file and message in the row under it.
void AddValueSetRows(QFormLayout* form, const QString& label, ValueSetChooser* values);

// A read-only table of whole rows of the model, one selected at a time, navigable by the
// arrow keys.
void SetUpResultsTable(QTableView* table, QAbstractItemModel* model, const QString& name);

// How many results to list: 1 to 100, 10 at first.
void SetUpCountBox(QSpinBox* count);

// The results side of a tab: the table, the drawing and the band together, and a caption
// above them that names the input they are for.
struct ResultsPane {
    QWidget* Results = nullptr;
    QTableView* Table = nullptr;
    QLabel* Caption = nullptr;
};

// The tab's layout: the inputs on the left, and on the right the caption and the table above
// the drawing of the selected result and its band.
ResultsPane LayOutTab(QWidget* tab, QWidget* inputs, QTableView* table, QWidget* schematic, QWidget* band);

// "Results for 4k7, the last input that could be read".
QString StaleCaption(const QString& answered);

// What the results on view are for, and whether they are kept while the input as typed cannot
// be read: then they stay, dimmed, and the caption (which the table's description repeats for a
// screen reader) says which input they answer.
struct ResultsMark {
    ResultsPane Pane;
    QString ShownFor; // the input the results on view are for; empty for none
    bool Stale = false;
    QString Marked; // StaleFor() as the pane shows it now

    QString StaleFor() const { return Stale ? ShownFor : QString(); }
    // Brings the caption and the dimming up to date; true when StaleFor() changed.
    bool Update();
};

// A typed input as a caption names it: blanks collapsed, cut with "…" past a line's worth.
QString InputName(const QString& typed);

// A stored text, or an empty one when the entry is missing, not a text, or longer than anyone
// types (a foreign file).
QString StoredText(const QSettings& settings, const QString& key);

// A stored whole number inside [low, high], or `otherwise`.
int StoredNumber(const QSettings& settings, const QString& key, int low, int high, int otherwise);

} // namespace ohmpair
