// What the web page asks of the searches, and what it shows. The page sends its inputs as
// an address query ("mode=network&target=4k7&series=E96&parts=3"); everything after that is
// here, in the C++ that ohmpair-cli runs: each field is read by the command line's own
// option reader, the search and its JSON are the best command's, and the texts the page
// copies or downloads are made from the same results. The page's script only moves texts
// between the module and the document.
//
//   query -> DecodeQuery -> PageInputs -> the best command's arguments -> ParseBestArguments
//         -> PrepareBest -> SearchBestNetworks -> BestJson + row cells + copy texts -> JSON
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ohmpair::web {

// The page's fields as typed. An empty option means "not given": the command's default.
struct PageInputs {
    std::string Mode = "network"; // "network" or "divider"
    std::string Target;
    std::string Series = "E24"; // E3 ... E192, or "stock" for the pasted list
    std::string Stock;          // the pasted stock list, one value per line
    std::string Exclude;        // values separated by commas
    std::string Parts = "2";
    std::string Topology = "any";
    std::string Min;
    std::string Max;
    std::string Tolerance; // percent
};

// The parameters of a query in order, "+" and %XX decoded; a leading '?' is skipped.
std::vector<std::pair<std::string, std::string>> DecodeQuery(std::string_view query);

// The page's fields from a query taken as it is, bad values included (the live request).
PageInputs InputsFromQuery(std::string_view query);

// The reading of a bookmarked or shared address: unknown parameters, repeated ones and bad
// values are left out, each with a short note; the field then keeps its default.
struct AddressReading {
    PageInputs Inputs;
    std::vector<std::string> Notes;
};
AddressReading ReadAddress(std::string_view query);

// What is wrong with one field's text, in one short line; empty when it reads well (an empty
// option reads well: it is not given).
std::string FieldProblem(std::string_view field, std::string_view text);

// The page's answer as one JSON object:
//   {"mode":"network","problems":{"min":"..."},"problem":"","empty":"","report":{...},
//    "rows":[{"cells":[6 texts],"parts":["20","4k3"],"line":"..."}],"tsv":"...","csv":"..."}
// problems: the fields that do not read, with their lines; problem: what is wrong with the
// fields together; empty: why there is nothing to search; report: exactly the object that
// ohmpair-cli best ... --top 10 --json prints (null when there is none); cells: the columns
// of the command's plain table; parts: the resistors as the network text writes them; line:
// the row as one line for the clipboard; tsv and csv: the table for a spreadsheet, with
// every digit of the JSON's figures.
std::string PageAnswer(const PageInputs& inputs);

// AddressReading as JSON: {"inputs":{"mode":"network",...},"notes":["..."]}.
std::string AddressJson(const AddressReading& reading);

} // namespace ohmpair::web
