// The best dividers as table rows: rank, Rtop, Rbottom, ratio, error, Vout, band and total.
#pragma once

#include "divider_search.h"
#include "result_table.h"

#include <vector>

namespace ohmpair {

QStringList DividerHeaders();
ResultTable DividerTable(const std::vector<DividerResult>& results);

// "Rtop 10k, Rbottom 4k7: ratio 0.319728 (−0.082 %), Vout 1.05510 V".
QString DividerLine(const DividerResult& result);

} // namespace ohmpair
