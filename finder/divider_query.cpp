/*
 * Passes the form's texts under field names to the request layer and turns its answer into a
 * DividerQuery. The work goes in stages: reading the texts, gathering the values, then building
 * the request. A stage that cannot go on returns the query as it stands, and Given becomes true
 * only after the last one. A set problem does not stop the build, so Ok has to be checked as well
 * as Given.
 */
#include "divider_query.h"

#include "divider_request.h"

namespace ohmpair {

QString NoDividerText() {
    return QString::fromUtf8(requests::NoDividerFits.data(),
                             static_cast<qsizetype>(requests::NoDividerFits.size()));
}

DividerQuery ReadDividerForm(const DividerForm& form) {
    requests::NamedTexts texts;
    const auto add = [&texts](const char* name, const QString& text) {
        // A blank field is left out altogether and not passed as an empty text.
        if (!text.trimmed().isEmpty())
            texts.push_back({name, LayerText(text)});
    };
    // Only the fields of the chosen kind are passed on, so text left over in one of the others
    // cannot raise a problem.
    switch (form.Given) {
    case DividerGiven::Ratio:
        add("ratio", form.Ratio);
        break;
    case DividerGiven::VinVout:
        add("vin", form.Vin);
        add("vout", form.Vout);
        break;
    case DividerGiven::VrefVout:
        add("vref", form.Vref);
        add("vout", form.Vout);
        break;
    }
    texts.push_back({"parts-per-leg", std::to_string(form.PartsPerLeg)});
    if (form.Limit == DividerLimit::Total) {
        add("total-min", form.TotalMin);
        add("total-max", form.TotalMax);
    } else if (form.MaxCurrent.trimmed().isEmpty()) {
        // A current limit not yet typed limits nothing.
        texts.push_back({"total-min", "0"});
        texts.push_back({"total-max", "inf"});
    } else {
        add("max-current", form.MaxCurrent);
    }
    // At least one result is asked for, even if the form holds 0 or less.
    texts.push_back({"top", std::to_string(std::max(1, form.Top))});
    AddValueTexts(texts, form.Source, form.Tolerance);

    DividerQuery query;
    const requests::DividerReading reading = requests::ReadDividerTexts(texts);
    // The messages are copied before the first return, so several fields can show their problems
    // at once.
    query.RatioProblem = FieldMessage(reading, "ratio");
    query.VinProblem = FieldMessage(reading, "vin");
    query.VoutProblem = FieldMessage(reading, "vout");
    query.VrefProblem = FieldMessage(reading, "vref");
    query.TotalMinProblem = FieldMessage(reading, "total-min");
    query.TotalMaxProblem = FieldMessage(reading, "total-max");
    query.CurrentProblem = FieldMessage(reading, "max-current");
    query.ToleranceProblem = FieldMessage(reading, "tolerance");
    if (!reading.Command)
        return query;
    const requests::DividerCommand& command = *reading.Command;
    requests::PreparedValues values = SourceValues(form.Source, command);
    // Given stays false here, and EmptyReason tells the caller why there is nothing to search.
    if (values.Set.Values.empty()) {
        query.EmptyReason = QString::fromStdString(requests::NoValuesLeft("no divider", values));
        return query;
    }
    query.SetProblem = QString::fromStdString(requests::PairsLimitProblem(command, values));
    std::string error;
    const std::optional<DividerRequest> request =
        requests::MakeDividerRequest(command, *command.Target, values, error);
    if (!request) {
        // A request that cannot be built is reported at the current field, whichever limit was
        // chosen.
        query.CurrentProblem = QString::fromStdString(requests::AtField(error));
        return query;
    }
    query.Request = *request;
    // Moved only now, because the pair limit check and MakeDividerRequest above still read the
    // values.
    query.Set = std::move(values.Set);
    query.Given = true;
    if (command.Target->Vout)
        query.TargetVout = NearestDouble(*command.Target->Vout);
    return query;
}

} // namespace ohmpair
