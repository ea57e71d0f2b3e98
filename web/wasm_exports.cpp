// The WebAssembly module's door: the page passes a query string and gets one JSON text back,
// a fresh C string it returns with ohmpair_release. Nothing is kept between calls.
#include "page_answer.h"

#include <emscripten/emscripten.h>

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

// The answer to the fields in the query, as ohmpair::web::PageAnswer writes it.
EMSCRIPTEN_KEEPALIVE char* ohmpair_answer(const char* query) {
    return Handed(ohmpair::web::PageAnswer(ohmpair::web::InputsFromQuery(query)));
}

// The fields of a bookmarked address, with notes on what was left out.
EMSCRIPTEN_KEEPALIVE char* ohmpair_read_address(const char* query) {
    return Handed(ohmpair::web::AddressJson(ohmpair::web::ReadAddress(query)));
}

EMSCRIPTEN_KEEPALIVE void ohmpair_release(char* text) { std::free(text); }
}
