// The best assignments of a formula as table rows: rank, a value per variable, the formula's
// value, its error, the error in percent and the worst-case band, in the texts ohmpair-cli
// solve prints; and the example circuits the Formula tab offers.
#pragma once

#include "formula_request.h"
#include "formula_search.h"
#include "result_table.h"

#include <QString>

#include <utility>
#include <vector>

namespace ohmpair {

// The columns before any formula is read: no variables yet.
QStringList FormulaHeaders();

ResultTable FormulaTable(const requests::SolveRequest& request, const std::vector<FormulaResult>& results);

// "Rf 10k, Rg 1k: 11 (exact)", "R1 10k: 0.001 (+0 %)".
QString FormulaLine(const requests::SolveRequest& request, const FormulaResult& result);

// A real circuit to start from: its formula, the values of its constants and a target.
struct FormulaPreset {
    QString Name;
    QString Formula;
    std::vector<std::pair<QString, QString>> Lets; // name and value as typed
    QString Target;
};
std::vector<FormulaPreset> FormulaPresets();

} // namespace ohmpair
