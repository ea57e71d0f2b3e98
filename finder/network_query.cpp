/*
 * Turns the form into named texts, has the request layer read them, and builds the value set and
 * search request from what it read. ReadNetworkForm drives the rest: AddValueTexts names the
 * source and its options, FieldMessage brings each problem back to its box, and SourceValues makes
 * the set. Stock entries bypass the texts and go straight from the form to SourceValues.
 */
#include "network_query.h"

#include "network_request.h"

namespace ohmpair {

QString DefaultToleranceText(const ValueSource& source) {
    if (!source.FromSeries)
        return QStringLiteral("1 %");
    const ExactDecimal fraction = SeriesTolerance(*source.FromSeries);
    ExactDecimal percent = fraction;
    // Raising the decimal exponent by two multiplies by 100 without rounding, so 0.05 becomes 5
    // and is shown as "5 %".
    percent.Exponent += 2;
    return QString::number(NearestDouble(percent)) + QStringLiteral(" %");
}

std::string LayerText(const QString& text) { return text.toStdString(); }

QString FieldMessage(const requests::TextsReading& reading, std::string_view field) {
    return QString::fromStdString(requests::AtField(reading.ProblemOf(field)));
}

void AddValueTexts(requests::NamedTexts& texts, const ValueSource& source, const QString& tolerance,
                   const QString& min, const QString& max, const QString& excluded) {
    // For a stock the text is only a marker; the entries themselves are taken from the source in
    // SourceValues.
    if (source.FromSeries)
        texts.push_back({"series", std::string(SeriesName(*source.FromSeries))});
    else
        texts.push_back({"stock", "stock file"});
    const std::pair<const char*, const QString*> boxes[] = {
        {"min", &min}, {"max", &max}, {"tolerance", &tolerance}, {"exclude", &excluded}};
    // A box holding only spaces counts as empty, but text that is passed on goes untrimmed.
    for (const auto& [name, text] : boxes)
        if (!text->trimmed().isEmpty())
            texts.push_back({name, LayerText(*text)});
}

requests::PreparedValues SourceValues(const ValueSource& source, const requests::ValueOptions& options) {
    if (source.FromSeries) {
        std::string error; // a series has no text that could be wrong
        return *requests::PrepareValues(options, nullptr, error);
    }
    requests::PreparedValues values = requests::PrepareStockValues(options, source.Stock);
    // A design's values are used as a stock without counts, and named as the design's.
    if (source.FromDesign)
        values.SeriesLabel = "design";
    return values;
}

NetworkQuery ReadNetworkForm(const NetworkForm& form) {
    requests::NamedTexts texts;
    if (!form.Target.trimmed().isEmpty())
        texts.push_back({"target", LayerText(form.Target)});
    texts.push_back({"parts", std::to_string(form.MaxParts)});
    texts.push_back({"topology", form.Topologies == TopologyFilter::Series     ? "series"
                                 : form.Topologies == TopologyFilter::Parallel ? "parallel"
                                                                               : "any"});
    // A Top of 0 or below is sent as "1".
    texts.push_back({"top", std::to_string(std::max(1, form.Top))});
    AddValueTexts(texts, form.Source, form.Tolerance, form.Min, form.Max, form.Excluded);

    NetworkQuery query;
    const requests::NetworkReading reading = requests::ReadNetworkTexts(texts);
    query.TargetProblem = FieldMessage(reading, "target");
    query.MinProblem = FieldMessage(reading, "min");
    query.MaxProblem = FieldMessage(reading, "max");
    query.ToleranceProblem = FieldMessage(reading, "tolerance");
    query.ExcludedProblem = FieldMessage(reading, "exclude");
    // Judged from the text alone, so a target that cannot be read still counts as given and
    // TargetProblem tells the two apart.
    query.TargetGiven = !form.Target.trimmed().isEmpty();
    if (!reading.Request)
        return query;
    const requests::BestRequest& request = *reading.Request;
    requests::PreparedValues values = SourceValues(form.Source, request);
    // Ok() does not look at EmptyReason, so clearing TargetGiven is what marks the query as having
    // nothing to search.
    if (values.Set.Values.empty()) {
        query.EmptyReason = QString::fromStdString(requests::NoValuesLeft("no network", values));
        query.TargetGiven = false;
        return query;
    }
    // This must come before MakeBestSetup, which is handed the values by move.
    query.SetProblem = QString::fromStdString(requests::FourPartsProblem(request, values));
    const requests::BestSetup setup = requests::MakeBestSetup(request, std::move(values));
    query.Request = setup.Search;
    // Set after the whole Search is assigned, since that assignment would overwrite it.
    query.Request.Target = request.Target;
    query.Set = setup.Set;
    return query;
}

} // namespace ohmpair
