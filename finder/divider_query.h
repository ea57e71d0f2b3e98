// The Divider tab's typed texts read into one divider search request over one value set, or
// the problem of each field that cannot be read. The texts are read by the request layer, as
// ohmpair-cli and the web page read theirs. No Qt widgets: plain values in and out.
#pragma once

#include "divider_search.h"
#include "network_query.h"

#include <QString>

namespace ohmpair {

enum class DividerGiven { Ratio, VinVout, VrefVout };
enum class DividerLimit { Total, Current };

struct DividerForm {
    DividerGiven Given = DividerGiven::Ratio;
    QString Ratio; // "0.33" or "1/3"
    QString Vin, Vout, Vref;
    ValueSource Source;
    int PartsPerLeg = 1;
    DividerLimit Limit = DividerLimit::Total;
    QString TotalMin;   // empty: 1 kΩ
    QString TotalMax;   // empty: 1 MΩ
    QString MaxCurrent; // needs Vin
    QString Tolerance;  // empty: the series' own class, or 1 % for a stock list
    int Top = 10;
};

struct DividerQuery {
    DividerRequest Request;
    ValueSet Set;
    bool Given = false;    // false: the ratio's fields are not all filled in; nothing to search
    double TargetVout = 0; // volts, when Vout was typed
    QString RatioProblem, VinProblem, VoutProblem, VrefProblem, TotalMinProblem, TotalMaxProblem,
        CurrentProblem, ToleranceProblem, SetProblem;
    QString EmptyReason; // why nothing can be searched: no value left
    bool Ok() const {
        return RatioProblem.isEmpty() && VinProblem.isEmpty() && VoutProblem.isEmpty() &&
               VrefProblem.isEmpty() && TotalMinProblem.isEmpty() && TotalMaxProblem.isEmpty() &&
               CurrentProblem.isEmpty() && ToleranceProblem.isEmpty() && SetProblem.isEmpty();
    }
};

DividerQuery ReadDividerForm(const DividerForm& form);

// What the tab says when a search finds no divider.
QString NoDividerText();

} // namespace ohmpair
