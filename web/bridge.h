// SPDX-License-Identifier: GPL-3.0-or-later
// The browser edition's way into the core: a case or a batch in as JSON
// text, the core's answer out as JSON text.  The page and its worker call
// these through WebAssembly; they keep nothing between calls but the
// battery's library (Battery_json).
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

// A norm library's text, checked whole as the command line reads it:
//   {"norms": [{"name", "source", "kind": "control sample" | "summary data"
//               | "published equation", "abnormal": "low" | "high",
//               "predictors": [names]}],
//    "predictors": [every predictor named, once],
//    "no_base_rate": why the battery has no base rate, or null}
// or {"library_refusal": {"path", "norm", "reason", "message"}}.
std::string Library_json(const std::string& library_text);

// One patient on a library: the request
//   {"id", "predictors": [a text per Library_json's predictor],
//    "obtained": [a text per norm, empty: not tested],
//    "cutoff": the percentage's text, "limits": 0 | 1 | 2,
//    "base_rate_if_known": true to leave out a base rate not known at once}
// and the answer
//   {"library_refusal": ...} | {"cutoff_refusal": why} |
//   {"predictors", "tests": [{"norm", "name", "refusal" ("" when computed),
//                             "refused_predictor": index or null, "refused_obtained"}],
//    "columns": the CSV's header, "rows": the CSV's rows as cells,
//    "abnormal_count", "tests_computed", "base_rate": percentage or null,
//    "base_rate_failure", "summary": the count and the base rate's sentence,
//    "file_stem": the saved files' name as the command line's pictures',
//    "plot": the profile's geometry, "svg": the command line's picture,
//    "base_rate_pending": whether base_rate_if_known left it out,
//    "text", "csv": the command line's report and CSV of the patient (null
//    while the base rate is pending)}
// The library read last and its base rates are kept for the next call on
// the same text and cut-off: typing a patient asks for the same library at
// every key.
std::string Battery_json(const std::string& library_text, const std::string& patient);

// What the page shows of each program, from the programs' descriptions:
//   {"notes_caption", "grid_columns": [the grid's column names],
//    "programs": {"one" | "paired" | "several":
//      {"title", "description", "captions": [...], "stored_inputs": how many
//       leading inputs the data file keeps, "grid_rows": 0 or the most
//       predictors, "used": {"summary": [...], "equation": [...]} (several
//       predictors: which inputs each form reads)}}}
std::string Describe_json();

}  // namespace web
