// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet template's switches; see template_switches.h.
#include "TemplateForm/template_switches.h"

namespace {
// Stands above the globals because they copy from it, and variables of one file that need code to
// initialise them are set in order of definition.
const TemplateSwitches Program_switches;
}  // namespace

std::int32_t InputCount = Program_switches.InputCount;
std::int32_t StoredInputCount = Program_switches.StoredInputCount;
bool MatrixMode = Program_switches.MatrixMode;
bool GridMode = Program_switches.GridMode;
std::int32_t GridColumns = Program_switches.GridColumns;
std::int32_t GridRows = Program_switches.GridRows;
bool SelfSizedSections = Program_switches.SelfSizedSections;
bool PreviousDataLoaded = false;
StoredMatrixArray StoredMatrix = {};
std::int32_t StoredMatrixOrder = 0;

// Replaces all seven switches together but leaves PreviousDataLoaded and the stored matrix as they
// are.
void ApplyTemplateSwitches(const TemplateSwitches& switches) {
  InputCount = switches.InputCount;
  StoredInputCount = switches.StoredInputCount;
  MatrixMode = switches.MatrixMode;
  GridMode = switches.GridMode;
  GridColumns = switches.GridColumns;
  GridRows = switches.GridRows;
  SelfSizedSections = switches.SelfSizedSections;
}

void ClearStoredMatrix() {
  for (auto& row : StoredMatrix)
    for (double& entry : row) entry = 0;
  // Reset along with the entries, so that the order does not go on announcing a matrix whose
  // values are gone.
  StoredMatrixOrder = 0;
}
