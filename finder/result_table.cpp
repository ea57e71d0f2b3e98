/*
 * Holds one table of finished texts and serves it in two ways: to a view through the Qt model, and
 * as tab-separated or CSV text. The model formats no figures; data only picks the stored text,
 * tooltip, weight or alignment for a role. SetTable replaces everything at once, headers included,
 * so those given to the constructor last until its first call.
 */
#include "result_table.h"

#include <QFont>

namespace ohmpair {

ResultTableModel::ResultTableModel(QStringList headers, QObject* parent) : QAbstractTableModel(parent) {
    table_.Headers = std::move(headers);
}

void ResultTableModel::SetTable(ResultTable table) {
    // The swap has to stay inside the reset, which makes views drop their old indexes and read the
    // row and column counts again.
    beginResetModel();
    table_ = std::move(table);
    endResetModel();
}

int ResultTableModel::rowCount(const QModelIndex& parent) const {
    // The table is flat, so a valid parent, which is a cell, has no children.
    return parent.isValid() ? 0 : static_cast<int>(table_.Rows.size());
}

int ResultTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(table_.Headers.size());
}

QVariant ResultTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const ResultRow& row = table_.Rows[static_cast<std::size_t>(index.row())];
    // A row may have fewer cells than there are headers; the cells it lacks are blank.
    if (index.column() >= row.Cells.size())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return row.Cells[index.column()];
    case Qt::AccessibleTextRole:
        return table_.Headers[index.column()] + QStringLiteral(": ") + row.Cells[index.column()];
    case Qt::ToolTipRole:
        return row.Line;
    case Qt::FontRole:
        if (row.Exact) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole:
        return table_.TextColumns.contains(index.column()) ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                                           : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant ResultTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        section >= table_.Headers.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return table_.Headers[section];
}

QString TabSeparated(const ResultTable& table) {
    QString text = table.Headers.join(QLatin1Char('\t')) + QLatin1Char('\n');
    for (const ResultRow& row : table.Rows)
        text += row.Cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    return text;
}

namespace {

// Quotes a field only if it holds a comma, quote or line break, and doubles inner quotes: a"b
// becomes "a""b", while 4700 stays as it is.
QString CsvField(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    return QLatin1Char('"') + QString(field).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString CsvLine(const QStringList& fields) {
    QStringList quoted;
    for (const QString& field : fields)
        quoted << CsvField(field);
    return quoted.join(QLatin1Char(',')) + QStringLiteral("\r\n");
}

} // namespace

// Takes CsvHeaders and Numbers, not the texts on view. Without rows the result is the header line
// alone.
QString CommaSeparated(const ResultTable& table) {
    QString text = CsvLine(table.CsvHeaders);
    for (const ResultRow& row : table.Rows)
        text += CsvLine(row.Numbers);
    return text;
}

} // namespace ohmpair
