// The best networks as table rows: rank, network, value, error, worst-case band and spread.
#pragma once

#include "network_search.h"
#include "result_table.h"

#include <vector>

namespace ohmpair {

QStringList NetworkHeaders();
ResultTable NetworkTable(const std::vector<NetworkResult>& results);

// "1k3 ‖ 24k = 1233.20 Ω (−0.065 %)", "4k7 = 4700.00 Ω (exact)".
QString NetworkLine(const NetworkResult& result);

QString ToQString(std::string_view text);

} // namespace ohmpair
