// Parameterised tests are named after their table rows, so a failure names the case.
#pragma once

#include <string>

struct RowName {
    template <class Info> std::string operator()(const Info& row) const { return row.param.name; }
};
