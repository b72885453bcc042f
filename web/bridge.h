// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's way into the core: a case or a batch in as JSON
// text, the core's answer out as JSON text.  The page and its worker call
// these through WebAssembly; they keep nothing between calls.
#pragma once

#include <functional>
#include <string>

namespace web {

// One case.  The request:
//   {"program": "one" | "paired" | "several",
//    "form": "summary" | "equation"           (several predictors),
//    "texts": [8 input texts, the worksheet's order],
//    "rows": [[name, mean, sd, score, weight], ...]   (several predictors),
//    "pairs": [r texts of the predictors' pairs i < j by rows],
//    "criterion": [r texts of each predictor with the criterion] (summary data),
//    "limits": 0 two-sided | 1 lower | 2 upper,
//    "notes": "the notes' text, lines split at \n",
//    "results_have_lines": whether the results pane already holds a report}
// The answer is one of
//   {"refusal": {"input", "row", "column", "matrix_row", "matrix_column",
//                "caption", "rule", "warning": [its lines]}}
//   {"report": [lines], "plot": {...}}
//   {"error": "the library's failure"}
// A request the page could not have made (no JSON, a program unknown) gives
// {"error": ...} too.
std::string Assess_json(const std::string& request);

// A batch: the CSV's bytes, its name (as the messages name it), the default limits ("two-sided", "lower",
// "upper"), the format ("csv", "json", "report") and the notes.  The answer:
//   {"status": the command line's exit status, "output": the bytes the
//    command line writes, "messages": its standard error's lines}
// `progress` is told the bytes read so far and the input's size.
std::string Batch_json(const std::string& csv, const std::string& name, const std::string& limits, const std::string& format,
                       const std::string& notes, const std::function<void(double, double)>& progress);

// What the page shows of each program, from the programs' descriptions:
//   {"notes_caption", "grid_columns": [the grid's column names],
//    "programs": {"one" | "paired" | "several":
//      {"title", "description", "captions": [...], "stored_inputs": how many
//       leading inputs the data file keeps, "grid_rows": 0 or the most
//       predictors, "used": {"summary": [...], "equation": [...]} (several
//       predictors: which inputs each form reads)}}}
std::string Describe_json();

}  // namespace web
