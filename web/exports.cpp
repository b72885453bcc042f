// SPDX-License-Identifier: GPL-3.0-or-later
// The functions WebAssembly exports to the page's worker.  Each takes
// UTF-8 texts and returns a text allocated with malloc, which the caller
// frees.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "web/bridge.h"

namespace {

char* Copy(const std::string& text) {
  char* copy = static_cast<char*>(std::malloc(text.size() + 1));
  if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

// The worker's own function, given the bytes read and the input's size.
EM_JS(void, quillmar_batch_progress, (double done, double total), {
  if (Module.onBatchProgress) Module.onBatchProgress(done, total);
});

extern "C" {

EMSCRIPTEN_KEEPALIVE char* quillmar_describe() { return Copy(web::Describe_json()); }

EMSCRIPTEN_KEEPALIVE char* quillmar_assess(const char* request) { return Copy(web::Assess_json(request)); }

EMSCRIPTEN_KEEPALIVE char* quillmar_library(const char* library) { return Copy(web::Library_json(library)); }

EMSCRIPTEN_KEEPALIVE char* quillmar_battery(const char* library, const char* patient) {
  return Copy(web::Battery_json(library, patient));
}

EMSCRIPTEN_KEEPALIVE char* quillmar_batch(const char* csv, const char* name, const char* limits, const char* format, const char* notes) {
  return Copy(web::Batch_json(csv, name, limits, format, notes,
                              [](double done, double total) { quillmar_batch_progress(done, total); }));
}

}  // extern "C"
