// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the norm library's reader and writer.
//
// The input's bytes are read as a library file.  The reader may only refuse
// them with ENormLibraryRefused, whose message names a field's path; any
// other exception, a crash or a hang is a fault.  A library it takes is
// written back, and the written text must be read back whole (a file the
// program writes is never one it refuses), to the same norms in the same
// order with the same names, sources, directions, kinds and predictors, and
// writing that again must give the same bytes: the writer's text is a fixed
// point, so a norm saved, filled and saved again does not drift.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

#include "analysis/norm_library.h"
#include "analysis/norm_library_writer.h"
#include "fuzz/fuzz_check.h"

namespace {

using fuzz::Quoted;

[[noreturn]] void Fail(const std::string& what, const std::string& input, const std::string& detail) {
  std::fprintf(stderr, "norm library: %s\n  input: %s\n  %s\n", what.c_str(), Quoted(input).c_str(),
               Quoted(detail).c_str());
  std::abort();
}

void Check_same(const NormLibrary& first, const NormLibrary& second, const std::string& input) {
  if (first.norms.size() != second.norms.size()) Fail("the written library has another count of norms", input, "");
  for (std::size_t i = 0; i < first.norms.size(); ++i) {
    const LibraryNorm& a = first.norms[i];
    const LibraryNorm& b = second.norms[i];
    if (a.name != b.name || a.source != b.source || a.abnormal != b.abnormal || a.norm.kind != b.norm.kind)
      Fail("a norm came back other than written", input, a.name + " / " + b.name);
    if (a.norm.predictors.size() != b.norm.predictors.size()) Fail("a norm's predictors changed", input, a.name);
    for (std::size_t j = 0; j < a.norm.predictors.size(); ++j)
      if (a.norm.predictors[j].name != b.norm.predictors[j].name)
        Fail("a predictor's name changed", input, a.norm.predictors[j].name + " / " + b.norm.predictors[j].name);
  }
  if (first.battery_correlations.has_value() != second.battery_correlations.has_value() ||
      (first.battery_correlations && *first.battery_correlations != *second.battery_correlations))
    Fail("the battery's correlations changed", input, "");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  NormLibrary library;
  try {
    library = ReadNormLibrary(input);
  } catch (const ENormLibraryRefused& refused) {
    if (refused.Reason().empty()) Fail("a refusal without its reason", input, refused.what());
    return 0;
  } catch (const std::exception& other) {
    Fail("the reader raised what it should have refused", input, other.what());
  }
  std::string written;
  try {
    written = NormLibraryJson(library);
  } catch (const std::exception& failure) {
    Fail("the writer failed on a library the reader took", input, failure.what());
  }
  NormLibrary again;
  try {
    again = ReadNormLibrary(written);
  } catch (const std::exception& refused) {
    Fail("the reader refused what the writer wrote", input, std::string(refused.what()) + "\n  written: " + written);
  }
  Check_same(library, again, input);
  if (NormLibraryJson(again) != written) Fail("writing the library again changed its text", input, written);
  return 0;
}
