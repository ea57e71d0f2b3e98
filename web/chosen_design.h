// A design whose files the reader picked in the page: the browser hands over their names and
// bytes, never their folders, so the files are a set by name. The design reader follows a
// schematic's sheets into that set (a sheet is found by its path, else by its file's name),
// and each file that no other picked file names as a sheet is a design of its own: a root
// schematic, or a bill of materials.
//
//   worker's bytes -> ChosenFilesFromFrame -> ReadChosenDesign (ReadDesign over the set)
//     -> DesignReading per design -> PrepareDesignValues (page_answer.cpp) or ChosenDesignJson
#pragma once

#include "design_reader.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ohmpair::web {

struct ChosenFile {
    std::string Name;
    std::string Text;
};

// The files of the frame the page's worker builds: for each file its name, a NUL, its size
// in decimal digits, a NUL and its bytes. A frame that breaks off ends the list.
std::vector<ChosenFile> ChosenFilesFromFrame(std::string_view frame);

struct ChosenDesign {
    std::vector<DesignReading> Designs; // every picked file is in one of them
    std::string Name;                   // the designs' files, ", " between them
    std::string Problem;                // one line, as ohmpair-cli says it; empty when read
};

// Reads the picked files as designs, within the bounds the command line keeps for one design
// (design_reader.h): at most MostSheets files and LargestDesign bytes together. A sheet that
// is not among them is a problem naming it.
ChosenDesign ReadChosenDesign(std::span<const ChosenFile> files);

// What the page shows at its field, as JSON:
//   {"name":"amplifier.kicad_sch","count":7,"values":"1k\t# R3\tamplifier.kicad_sch\n...","problem":""}
// count: the distinct values found; values: one line a value, with the references that use
// it and the file, as ohmpair-cli best --design FILE --list-values lists them.
std::string ChosenDesignJson(std::span<const ChosenFile> files);

} // namespace ohmpair::web
