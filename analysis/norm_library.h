// SPDX-License-Identifier: GPL-3.0-or-later
// A library of norms kept by name, read from a JSON file: each norm's name,
// source, abnormal direction and its statistics, of one of three kinds (a
// control sample alone; summary data on 1-10 named predictors; a published
// equation), and optionally the correlations among the norms' discrepancies
// in a healthy population, for the base rate of abnormal results on a
// battery.  The format is doc/norm_library.schema.json; a file is taken
// whole or refused with the path of its first fault, never half-loaded.
#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/assessment.h"

// Which scores are abnormal.
enum class AbnormalDirection { Low, High };

struct LibraryNorm {
  std::string name;
  std::string source;
  AbnormalDirection abnormal = AbnormalDirection::Low;
  // The statistics as the entry takes them (one predictor: the six texts of
  // mean_x .. n; a control sample: mean_y, sd_y, n), with the predictors'
  // names as the file gives them.
  NormTexts norm;
  std::vector<std::string> PredictorNames() const;
};

struct NormLibrary {
  std::vector<LibraryNorm> norms;
  // m x m by rows (m norms, in their order), when the file gives them, and
  // the same as written (a plain decimal each), which a library written
  // back keeps.
  std::optional<std::vector<double>> battery_correlations;
  std::optional<std::vector<std::string>> battery_correlation_texts;
};

// A fault of the file: the field's path ("norms[2].correlations.predictors[1][0]"),
// the norm's name when the fault lies in one, and what is wrong.  what() is
// "path (norm "name"): reason".
class ENormLibraryRefused : public std::runtime_error {
 public:
  ENormLibraryRefused(std::string path, std::string norm, std::string reason);
  const std::string& Path() const { return path_; }
  const std::string& Norm() const { return norm_; }
  const std::string& Reason() const { return reason_; }

 private:
  std::string path_, norm_, reason_;
};

// A name as the library compares names: the blanks around it dropped and
// ASCII letters in lower case ("Age " and "age" name one predictor).
std::string NormNameKey(std::string_view name);

// Most norms a library holds; the base rate's cost grows with the square of
// a battery's size.
inline constexpr std::size_t Max_library_norms = 64;

// Reads a whole library file's text and checks every norm through the
// entry's input rules and the analysis of its correlations.  Throws
// ENormLibraryRefused.
NormLibrary ReadNormLibrary(std::string_view json_text);

// The rules a norm's statistics must pass wherever they come from (a file,
// a worksheet): the entry's reading of every text and, for summary data on
// several predictors or a published equation, the analysis of the
// correlations, on a stand-in case at the predictors' means with 0 as its
// obtained score.  The refusal names the input as the norm's entry does.
std::optional<Refusal> NormStatisticsRefusal(const NormTexts& norm);

// The entry's request for `norm` with the case's texts: its score on each
// predictor (in the norm's order; none for a control sample) and its
// obtained score.
AssessmentRequest LibraryRequest(const LibraryNorm& norm, std::vector<std::string> predictor_scores,
                                 const std::string& obtained);
