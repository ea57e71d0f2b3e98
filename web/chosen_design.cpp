#include "chosen_design.h"

#include "json_text.h"
#include "named_texts.h"
#include "quoted.h"
#include "table_text.h"
#include "value_options.h"

#include <optional>

namespace ohmpair::web {
namespace {

using requests::Cat;

std::string_view BaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

bool IsCsv(std::string_view name) {
    if (name.size() < 4)
        return false;
    std::string ending(name.substr(name.size() - 4));
    for (char& c : ending)
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return ending == ".csv";
}

// The picked file at a path: the one of that name, else the first whose name is the path's
// last part (the browser gives no folders).
std::optional<std::size_t> Find(std::span<const ChosenFile> files, std::string_view path) {
    for (std::size_t f = 0; f < files.size(); ++f)
        if (files[f].Name == path)
            return f;
    for (std::size_t f = 0; f < files.size(); ++f)
        if (BaseName(files[f].Name) == BaseName(path))
            return f;
    return std::nullopt;
}

// The quoted texts of a schematic that end in ".kicad_sch": the files of its sheets, and
// perhaps a few more.
std::vector<std::string_view> QuotedSchematicNames(std::string_view text) {
    constexpr std::string_view ending = ".kicad_sch\"";
    std::vector<std::string_view> names;
    for (std::size_t end = text.find(ending); end != std::string_view::npos;
         end = text.find(ending, end + 1)) {
        const std::size_t open = text.rfind('"', end);
        if (open != std::string_view::npos)
            names.push_back(text.substr(open + 1, end + ending.size() - 2 - open));
    }
    return names;
}

std::string MiB(std::size_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MiB"; }

} // namespace

std::vector<ChosenFile> ChosenFilesFromFrame(std::string_view frame) {
    std::vector<ChosenFile> files;
    while (!frame.empty()) {
        const std::size_t nameEnd = frame.find('\0');
        const std::size_t sizeEnd =
            nameEnd == std::string_view::npos ? nameEnd : frame.find('\0', nameEnd + 1);
        // Nine digits at most: no file the page takes is that large, and the size stays far
        // within a 32-bit size_t.
        const std::string_view digits = sizeEnd == std::string_view::npos
                                            ? std::string_view()
                                            : frame.substr(nameEnd + 1, sizeEnd - nameEnd - 1);
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string_view::npos)
            break;
        std::size_t size = 0;
        for (const char c : digits)
            size = size * 10 + static_cast<std::size_t>(c - '0');
        if (size > frame.size() - sizeEnd - 1)
            break;
        files.push_back(
            {std::string(frame.substr(0, nameEnd)), std::string(frame.substr(sizeEnd + 1, size))});
        frame.remove_prefix(sizeEnd + 1 + size);
    }
    return files;
}

ChosenDesign ReadChosenDesign(std::span<const ChosenFile> files) {
    ChosenDesign chosen;
    if (files.size() > MostSheets) {
        chosen.Problem = Cat({"more than ", std::to_string(MostSheets), " files; a design has at most ",
                              std::to_string(MostSheets), " sheet files"});
        return chosen;
    }
    std::size_t total = 0;
    for (const ChosenFile& file : files)
        total += file.Text.size();
    if (total > LargestDesign) {
        chosen.Problem = Cat({"the files hold more than ", MiB(LargestDesign), " together"});
        return chosen;
    }
    // A file that another picked file names is taken for a sheet, read with the file that
    // names it rather than alone. A quick look at the quoted names is enough to order the
    // reading: a root taken for a sheet is still read, in the second round.
    std::vector<bool> sheet(files.size(), false);
    for (std::size_t f = 0; f < files.size() && files.size() > 1; ++f) {
        if (IsCsv(files[f].Name))
            continue;
        for (const std::string_view named : QuotedSchematicNames(files[f].Text))
            if (const auto found = Find(files, named); found && *found != f)
                sheet[*found] = true;
    }
    const DesignFiles set = [files](const std::string& path, bool) {
        FileReading reading;
        if (const auto found = Find(files, path))
            reading.Text = files[*found].Text;
        else
            reading.Error = "it is not among the chosen files; choose it together with the design";
        return reading;
    };
    // The roots first. Sheets that name each other in a ring have no root: each is tried in
    // turn until one reads and takes the others with it.
    std::vector<bool> covered(files.size(), false);
    std::vector<std::string> problems(files.size());
    for (const bool sheets : {false, true}) {
        for (std::size_t f = 0; f < files.size(); ++f) {
            if (sheet[f] != sheets || covered[f])
                continue;
            DesignReading reading = ReadDesign(files[f].Name, set);
            if (!reading.Error.empty()) {
                problems[f] = requests::DesignErrorText(reading);
                if (!sheets) {
                    chosen.Problem = problems[f];
                    return chosen;
                }
                continue;
            }
            for (const std::string& path : reading.Files)
                if (const auto found = Find(files, path))
                    covered[*found] = true;
            chosen.Name += Cat({chosen.Designs.empty() ? "" : ", ", files[f].Name});
            chosen.Designs.push_back(std::move(reading));
        }
    }
    for (std::size_t f = 0; f < files.size(); ++f) {
        if (!covered[f]) {
            // Not read even with its own name: another picked file has that name.
            chosen.Problem = problems[f].empty() ? Cat({"design file ", requests::Quoted(files[f].Name),
                                                        " is chosen twice; choose one of them"})
                                                 : problems[f];
            return chosen;
        }
    }
    return chosen;
}

std::string ChosenDesignJson(std::span<const ChosenFile> files) {
    using requests::JsonString;
    ChosenDesign design = ReadChosenDesign(files);
    if (!design.Problem.empty())
        return Cat({"{\"name\":\"\",\"count\":0,\"values\":\"\",\"problem\":",
                    JsonString(requests::AtField(design.Problem)), "}"});
    const requests::PreparedValues values = requests::PrepareDesignValues({}, std::move(design.Designs));
    // The listing without its heading line, which speaks of the command line's options.
    std::string list = requests::DesignValuesText(values);
    list.erase(0, list.find('\n') + 1);
    return Cat({"{\"name\":", JsonString(design.Name),
                ",\"count\":", std::to_string(values.Set.Values.size()), ",\"values\":", JsonString(list),
                ",\"problem\":\"\"}"});
}

} // namespace ohmpair::web
