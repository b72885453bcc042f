// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says about itself: its version and build date (also the
// last sentence of the description), and the text of the About box.
#pragma once

#include <string>

struct ProgramDescription;

// The version of this build ("1.0").
std::string ProgramVersion();
// The day this build was compiled, as dd/mm/yyyy.
std::string BuildDate();
// The description's closing sentence: "(This version of program, 1.0,
// compiled on dd/mm/yyyy)".
std::string BuildSentence();

// The About box of `program`: its name, version and build date, licence,
// the full path of its summary-data file, and what its methods do (the
// description's About text).
std::string AboutText(const ProgramDescription& program, const std::string& data_path);
// The About box's title: "About " and the program's name.
std::string AboutCaption(const ProgramDescription& program);

// What the programs on the worksheet say of their methods in the About box.
std::string RegressionMethodsText();
