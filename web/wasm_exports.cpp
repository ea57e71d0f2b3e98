// The WebAssembly module's door: the page passes a query string and gets one JSON text back,
// a fresh C string it returns with ohmpair_release. Nothing is kept between calls: the
// worker keeps the design's files and hands them over with each query that needs them.
#include "chosen_design.h"
#include "page_answer.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

char* Handed(const std::string& text) {
    char* copy = static_cast<char*>(std::malloc(text.size() + 1));
    if (copy) {
        std::memcpy(copy, text.c_str(), text.size() + 1);
    }
    return copy;
}

} // namespace

extern "C" {

// The answer to the fields in the query, as ohmpair::web::PageAnswer writes it; files is the
// design's frame (chosen_design.h), length bytes long, and is read only for "series=design".
EMSCRIPTEN_KEEPALIVE char* ohmpair_answer(const char* query, const char* files, std::size_t length) {
    ohmpair::web::PageInputs inputs = ohmpair::web::InputsFromQuery(query);
    if (inputs.Series == "design" && files) {
        inputs.DesignFiles = ohmpair::web::ChosenFilesFromFrame({files, length});
    }
    return Handed(ohmpair::web::PageAnswer(inputs));
}

// The fields of a bookmarked address, with notes on what was left out.
EMSCRIPTEN_KEEPALIVE char* ohmpair_read_address(const char* query) {
    return Handed(ohmpair::web::AddressJson(ohmpair::web::ReadAddress(query)));
}

// What the design field shows for the picked files (a frame, length bytes long).
EMSCRIPTEN_KEEPALIVE char* ohmpair_read_design(const char* files, std::size_t length) {
    return Handed(ohmpair::web::ChosenDesignJson(ohmpair::web::ChosenFilesFromFrame({files, length})));
}

EMSCRIPTEN_KEEPALIVE void ohmpair_release(char* text) { std::free(text); }
}
