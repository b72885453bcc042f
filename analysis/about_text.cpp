// SPDX-License-Identifier: GPL-3.0-or-later
#include "analysis/about_text.h"


#include "analysis/program_description.h"

#if !defined(QUILLMAR_VERSION) || !defined(QUILLMAR_BUILD_DATE)
#error "QUILLMAR_VERSION and QUILLMAR_BUILD_DATE are set by the build"
#endif

namespace {

// The terms the program is distributed under; the package's copyright file
// gives them in full.
const char* const Licence_sentence = "Licence: see the copyright file distributed with the program.";

// The program's name: its title up to the first '.' ("Quillmar_ES.EXE: ..."
// gives "Quillmar_ES").
std::string Program_name(const ProgramDescription& program) {
  return program.title.substr(0, program.title.find_first_of(".:"));
}

}  // namespace

std::string ProgramVersion() { return QUILLMAR_VERSION; }

// The build system stamps the date (dd/mm/yyyy) when the build is configured;
// it follows SOURCE_DATE_EPOCH when that is set, so reproducible builds agree.
std::string BuildDate() { return QUILLMAR_BUILD_DATE; }

std::string BuildSentence() {
  return "(This version of program, " + ProgramVersion() + ", compiled on " + BuildDate() + ")";
}

std::string AboutCaption(const ProgramDescription& program) { return "About " + Program_name(program); }

std::string AboutText(const ProgramDescription& program, const std::string& data_path) {
  return Program_name(program) + " version " + ProgramVersion() + ", compiled on " + BuildDate() + "\r\r" +
         Licence_sentence + "\r\r" + "The sample's summary statistics are kept in " + data_path +
         " between runs.\r\r" + program.about;
}

std::string RegressionMethodsText() {
  return "The program builds a regression equation from a normative sample's summary statistics and "
         "applies it to one case.  A t test tells whether the case's obtained score differs from the "
         "predicted score more than chance would allow.  The effect size Z-OP and the percentage of the "
         "population expected to show a larger discrepancy come with 95% limits, found by searching for "
         "the non-centrality parameters of the non-central t distributions that place the case's t "
         "statistic at the required quantiles.  All probabilities come from the program's own library.";
}
