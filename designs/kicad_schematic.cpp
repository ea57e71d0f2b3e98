/*
 * Turns the text of one schematic into lists of resistors, sheets and excluded symbols. The text
 * is parsed into a tree of nodes, and one pass over the root's children sends each placed symbol,
 * sheet and instance list to its own branch. While walking, names and values are borrowed string
 * views; they are copied into strings when they enter the result, which therefore outlives the
 * tree. Instance entries are not matched against the excluded uuids here: both lists are handed to
 * the caller.
 */
#include "kicad_schematic.h"

#include "part_value.h"
#include "s_expression.h"

namespace ohmpair {
namespace {

// The children of a list after its head.
template <class Visit> void ForEachElement(const SDocument& doc, std::uint32_t list, Visit visit) {
    for (std::uint32_t child = doc.Element(list, 1); child != NoNode; child = doc.Nodes[child].Next)
        visit(child);
}

// The text of an atom or string; empty for a list or no node.
std::string_view ValueOf(const SDocument& doc, std::uint32_t node) {
    // The NoNode test comes first because it is no index into the tree; callers can thus pass on
    // the result of Element for a field that is absent.
    if (node == NoNode || doc.IsList(node))
        return {};
    return doc.Text(node);
}

// (property "NAME" "VALUE" ...): the name and value.
struct Property {
    std::string_view Name;
    std::string_view Value;
};

Property ReadProperty(const SDocument& doc, std::uint32_t list) {
    return {ValueOf(doc, doc.Element(list, 1)), ValueOf(doc, doc.Element(list, 2))};
}

// (path "/uuid/uuid" (reference "R1") (unit 1) (value "10k") ...) of an instance list.
struct InstancePath {
    std::string_view Path;
    std::string_view Reference;
    std::string_view Value;
    bool HasValue = false;
};

InstancePath ReadInstancePath(const SDocument& doc, std::uint32_t path) {
    InstancePath instance;
    instance.Path = ValueOf(doc, doc.Element(path, 1));
    ForEachElement(doc, path, [&](std::uint32_t field) {
        const std::string_view head = doc.Head(field);
        if (head == "reference") {
            instance.Reference = ValueOf(doc, doc.Element(field, 1));
        } else if (head == "value") {
            instance.Value = ValueOf(doc, doc.Element(field, 1));
            // Set even for (value ""), so an empty value stays distinct from a missing one, which
            // falls back to the symbol's own.
            instance.HasValue = true;
        }
    });
    return instance;
}

// The last uuid of an instance path, "/sheet/.../symbol": the symbol's own.
std::string_view LastUuid(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    // "/a/b" gives "b"; a path without a slash is returned whole, and one ending in a slash gives
    // an empty uuid.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Gathers all fields before deciding anything, so their order in the file does not matter: a dnp
// or uuid after the properties still counts.
void ReadPlacedSymbol(const SDocument& doc, std::uint32_t symbol, SchematicContent& content) {
    bool inBom = true;
    std::string_view uuid;
    std::string_view reference;
    std::string_view value;
    std::vector<InstancePath> instances;
    ForEachElement(doc, symbol, [&](std::uint32_t field) {
        const std::string_view head = doc.Head(field);
        if (head == "in_bom") {
            if (ValueOf(doc, doc.Element(field, 1)) == "no")
                inBom = false;
        } else if (head == "dnp") {
            // (dnp) alone means yes, as KiCad reads it.
            const std::string_view flag = ValueOf(doc, doc.Element(field, 1));
            if (flag.empty() || flag == "yes")
                inBom = false;
        } else if (head == "uuid") {
            uuid = ValueOf(doc, doc.Element(field, 1));
        } else if (head == "property") {
            const Property property = ReadProperty(doc, field);
            if (property.Name == "Reference")
                reference = property.Value;
            else if (property.Name == "Value")
                value = property.Value;
        } else if (head == "instances") {
            // (instances (project "NAME" (path ...) ...) ...)
            ForEachElement(doc, field, [&](std::uint32_t project) {
                if (doc.Head(project) != "project")
                    return;
                ForEachElement(doc, project, [&](std::uint32_t path) {
                    if (doc.Head(path) == "path")
                        instances.push_back(ReadInstancePath(doc, path));
                });
            });
        }
    });
    if (!inBom) {
        // Noted whatever the reference is, since the resistor test comes only later. A symbol
        // without a uuid cannot be tied to an instance entry, so nothing is noted for it.
        if (!uuid.empty())
            content.ExcludedSymbols.emplace_back(uuid);
        return;
    }
    // An unnumbered "R?" fails this test, as does "RV1": a digit must follow the R.
    if (IsResistorReference(reference))
        content.Resistors.push_back({std::string(reference), std::string(value), std::string(uuid)});
    // A symbol with Reference R1, Value 10k and instances R1 and R5 that carry no value adds R1,
    // R1 and R5, each with 10k. Repeats are not removed here.
    for (const InstancePath& instance : instances) {
        if (IsResistorReference(instance.Reference))
            content.Resistors.push_back({std::string(instance.Reference),
                                         std::string(instance.HasValue ? instance.Value : value),
                                         std::string(uuid)});
    }
}

} // namespace

SchematicContent ReadKicadSchematic(std::string_view text) {
    SchematicContent content;
    // The UTF-8 byte order mark has to go before the prefix test below, which looks at the very
    // first bytes.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);
    // Tested before parsing, so that an old file gets this advice and not a syntax error.
    if (text.starts_with("EESchema")) {
        content.Error =
            "a schematic of KiCad 5 or older; open it in KiCad 6 or later and save it as .kicad_sch";
        return content;
    }
    const SReading reading = ReadSExpression(text);
    if (!reading.Error.empty()) {
        content.Error = reading.Error;
        return content;
    }
    const SDocument& doc = reading.Document;
    if (doc.Head(0) != "kicad_sch") {
        content.Error = "not a KiCad schematic: it is no (kicad_sch ...)";
        return content;
    }
    // Only direct children of the root are visited, so symbols nested in lib_symbols are never
    // taken for placed ones.
    ForEachElement(doc, 0, [&](std::uint32_t item) {
        const std::string_view head = doc.Head(item);
        if (head == "symbol") {
            ReadPlacedSymbol(doc, item, content);
        } else if (head == "sheet") {
            // The file is the second field whatever its name; a field is (property NAME VALUE ...).
            std::size_t properties = 0;
            std::string_view file;
            bool found = false;
            ForEachElement(doc, item, [&](std::uint32_t field) {
                // The count rises only for property fields, because && skips the increment for
                // others: with (at ...), two properties and a third, the second property's value
                // is taken.
                if (doc.Head(field) == "property" && ++properties == 2) {
                    file = ReadProperty(doc, field).Value;
                    found = true;
                }
            });
            if (!found || file.empty()) {
                // The first bad sheet keeps its message; the return below leaves only this item,
                // and the walk goes on.
                if (content.Error.empty())
                    content.Error =
                        "line " + std::to_string(doc.Nodes[item].Line) + ": a sheet names no file";
                return;
            }
            content.Sheets.push_back({std::string(file), doc.Nodes[item].Line});
        } else if (head == "symbol_instances") {
            ForEachElement(doc, item, [&](std::uint32_t path) {
                if (doc.Head(path) != "path")
                    return;
                const InstancePath instance = ReadInstancePath(doc, path);
                // An entry without a value is skipped, as there is no symbol at hand to take one
                // from.
                if (IsResistorReference(instance.Reference) && instance.HasValue)
                    content.Instances.push_back({std::string(instance.Reference), std::string(instance.Value),
                                                 std::string(LastUuid(instance.Path))});
            });
        }
    });
    // One bad sheet refuses the whole file, so the parts and sheets gathered around it are dropped
    // and no partial list passes for a full one.
    if (!content.Error.empty()) {
        content.Resistors.clear();
        content.Instances.clear();
        content.Sheets.clear();
    }
    return content;
}

} // namespace ohmpair
