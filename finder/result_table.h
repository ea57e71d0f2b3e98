// The finder's results as a table: the texts on view, one line per row for the clipboard and
// the plain numbers for CSV, all made once when a search's results arrive.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

namespace ohmpair {

struct ResultRow {
    QStringList Cells;   // as shown, one per column
    QString Line;        // "1k3 ‖ 24k = 1233.20 Ω (−0.065 %)"
    QStringList Numbers; // for CSV: the same columns, numbers without units
    bool Exact = false;
};

struct ResultTable {
    QStringList Headers;       // as shown
    QStringList CsvHeaders;    // with units in the names: "value_ohm"
    QList<int> TextColumns{1}; // left-aligned, the rest are figures
    std::vector<ResultRow> Rows;
};

class ResultTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ResultTableModel(QStringList headers, QObject* parent = nullptr);

    void SetTable(ResultTable table);
    const ResultTable& Table() const { return table_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    ResultTable table_;
};

// All rows as tab-separated text under a header line, each line ended by '\n'.
QString TabSeparated(const ResultTable& table);

// RFC 4180 CSV (CRLF line ends, fields quoted where needed) of the numbers under CsvHeaders.
QString CommaSeparated(const ResultTable& table);

} // namespace ohmpair
