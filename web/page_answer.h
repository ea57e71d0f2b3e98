// What the web page asks of the searches, and what it shows. The page sends its inputs as
// an address query ("mode=network&target=4k7&series=E96&parts=3"); everything after that is
// here, in the C++ that ohmpair-cli runs: each field is read by the command line's own
// option reader, the searches and their JSON are the best and divider commands', and the
// texts the page copies or downloads are made from the same results. The page's script only moves texts
// between the module and the document.
//
//   query -> DecodeQuery -> PageInputs -> the command's arguments -> ParseBestArguments or
//         ParseDividerArguments -> PrepareValues -> SearchBestNetworks or SearchBestDividers
//         -> BestJson or DividerJson + table cells + copy texts -> JSON
//
// A formula goes the same way through ReadFormulaTexts, SearchFormula and SolveJson. A design's
// files come beside the query, never in it (chosen_design.h).
#pragma once

#include "chosen_design.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ohmpair::web {

// The page's fields as typed. An empty option means "not given": the command's default.
struct PageInputs {
    std::string Mode = "network"; // "network", "divider" or "formula"
    // Network and formula modes: a resistance, or the formula's value.
    std::string Target;
    std::string Parts = "2";
    std::string Topology = "any";
    // Divider mode: a ratio, Vin and Vout, or Vref and Vout (a feedback divider).
    std::string Given = "ratio"; // "ratio", "vin" or "vref"
    std::string Ratio;
    std::string Vin;
    std::string Vout;
    std::string Vref;
    std::string LegParts = "1"; // resistors a leg
    std::string TotalMin;
    std::string TotalMax;
    std::string Current; // the highest current through the divider, with Vin
    // Formula mode: the formula, and its constants as NAME:VALUE separated by commas
    // ("Vref:1.25,Iadj:50u"); a value given to a name the formula does not use is left out.
    std::string Formula;
    std::string Let;
    // Every mode.
    std::string Series = "E24"; // E3 ... E192, "stock" for the pasted list or "design"
    std::string Stock;          // the pasted stock list, one value per line
    std::string Exclude;        // values separated by commas
    std::string Min;
    std::string Max;
    std::string Tolerance;               // percent
    std::vector<ChosenFile> DesignFiles; // with "design": the design's files as picked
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
//    "heading":[...],"rows":[{"cells":[...],"line":"...",...}],"tsv":"...","csv":"..."}
// problems: the fields in use that do not read, with their lines; problem: what is wrong with
// the fields together; empty: why there is nothing to search; report: exactly the object
// that ohmpair-cli best (or divider) ... --top 10 --json prints, null when there is none;
// heading and cells: the columns of the command's plain table; line: the row as one line
// for the clipboard; tsv and csv: the table for a spreadsheet, with every digit of the
// JSON's figures. A network row also has "parts" (the resistors as its text writes them) and
// "shape" (the drawing's tree: a resistor's text, or ["s", ...] in series and ["p", ...] in
// parallel: ["s","1k",["p","2k2","4k7"]]), a divider row "top" and "bottom"
// ({"topology":"series","parts":["1k","2k2"],"shape":["s","1k","2k2"]}).
// A formula's answer tells the fields it needs after its mode: "names", the formula's names
// in the order they first appear, and "constants", those that take a value (null both when
// the formula does not parse); its problems name the field "f", "target" or "let-NAME", its
// report is what ohmpair-cli solve ... --top 10 --json prints.
std::string PageAnswer(const PageInputs& inputs);

// AddressReading as JSON: {"inputs":{"mode":"network",...},"notes":["..."]}.
std::string AddressJson(const AddressReading& reading);

} // namespace ohmpair::web
