// SPDX-License-Identifier: GPL-3.0-or-later
// Writing a norm library; see norm_library_writer.h.  The members of a norm
// come in the order of the README's example: name, source, abnormal, n,
// criterion, predictors, correlations, equation.
#include "analysis/norm_library_writer.h"

#include "analysis/json_tree.h"
#include "distrib/shortest_double.h"

namespace {

// `json` must already be valid JSON, as it goes in unescaped: callers pass names through
// JsonStringText and figures through Number first.
std::string Member(const char* name, const std::string& json) { return JsonStringText(name) + ": " + json; }
std::string Number(const std::string& text) { return JsonNumberText(text); }

std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out;
}
std::string Object(const std::vector<std::string>& members) { return "{" + Joined(members) + "}"; }
std::string Array(const std::vector<std::string>& items) { return "[" + Joined(items) + "]"; }

// The full k x k matrix from the correlations of each pair i < j by rows.
std::string Full_matrix(const std::vector<std::string>& pairs, std::size_t k) {
  // Every cell starts as "1"; the loops below write only where j > i and its mirror, so the
  // diagonal keeps that 1.
  std::vector<std::vector<std::string>> cells(k, std::vector<std::string>(k, "1"));
  std::size_t at = 0;
  for (std::size_t i = 0; i < k; ++i) {
    for (std::size_t j = i + 1; j < k; ++j) {
      // `at` walks the pairs in the same row order as the loops: for k = 3, texts 0, 1 and 2 fill
      // cells (0,1), (0,2) and (1,2).
      const std::string value = at < pairs.size() ? Number(pairs[at]) : "0";
      ++at;
      cells[i][j] = cells[j][i] = value;
    }
  }
  std::vector<std::string> rows;
  for (const auto& row : cells) rows.push_back(Array(row));
  return Array(rows);
}

// Each kind of norm appends its own members to the common ones. Every statistic passes through
// Number, so a text that is no decimal throws ENotADecimal from here and no partial norm is
// returned.
std::string Norm_json(const LibraryNorm& norm) {
  const NormTexts& t = norm.norm;
  // An index past the stored texts gives an empty string, which Number refuses, so a missing
  // statistic ends in ENotADecimal instead of a read out of range.
  const auto text = [&t](std::size_t i) { return i < t.texts.size() ? t.texts[i] : std::string(); };
  std::vector<std::string> members = {Member("name", JsonStringText(norm.name))};
  if (!norm.source.empty()) members.push_back(Member("source", JsonStringText(norm.source)));
  members.push_back(Member("abnormal", JsonStringText(norm.abnormal == AbnormalDirection::High ? "high" : "low")));
  const auto criterion = [](const std::string& mean, const std::string& sd) {
    return Member("criterion", Object({Member("mean", Number(mean)), Member("sd", Number(sd))}));
  };
  // With `one` set, the mean and SD come from the arguments, because a one-predictor norm keeps
  // them among its six texts; otherwise each predictor's own row supplies them. The name comes
  // from the row either way.
  const auto predictors = [&t](bool one, const std::string& mean, const std::string& sd) {
    std::vector<std::string> rows;
    for (std::size_t i = 0; i < t.predictors.size(); ++i) {
      const PredictorTexts& p = t.predictors[i];
      rows.push_back(Object({Member("name", JsonStringText(p.name)), Member("mean", Number(one ? mean : p.mean)),
                             Member("sd", Number(one ? sd : p.sd))}));
    }
    return Member("predictors", Array(rows));
  };
  const std::size_t k = t.predictors.size();
  switch (t.kind) {
    case NormKind::ControlSample:
      members.push_back(Member("n", Number(text(ControlNInput))));
      members.push_back(criterion(text(ControlMeanInput), text(ControlSdInput)));
      break;
    case NormKind::OnePredictor:
    case NormKind::PairedT: {
      // The six texts run from mean_x to n, so 0 and 1 are the predictor's mean and SD, and 2 and
      // 3 the criterion's.
      members.push_back(Member("n", Number(text(SampleSizeField))));
      members.push_back(criterion(text(2), text(3)));
      members.push_back(predictors(true, text(0), text(1)));
      // A paired t is written as a bare number under its own field, while a correlation with the
      // criterion is an array of one, the shape that several predictors use too.
      const char* field = t.kind == NormKind::PairedT ? "paired_t" : "criterion";
      const std::string value = Number(text(CorrelationField));
      members.push_back(
          Member("correlations", Object({Member(field, t.kind == NormKind::PairedT ? value : Array({value}))})));
      break;
    }
    case NormKind::SeveralPredictors: {
      members.push_back(Member("n", Number(text(NInput))));
      members.push_back(criterion(text(MeanYInput), text(SdYInput)));
      members.push_back(predictors(false, "", ""));
      std::vector<std::string> with_criterion;
      for (const std::string& r : t.criterion_correlation_texts) with_criterion.push_back(Number(r));
      std::vector<std::string> correlations = {Member("criterion", Array(with_criterion))};
      // One predictor has no pairs, so the matrix is left out rather than written as a lone 1.
      if (k > 1) correlations.push_back(Member("predictors", Full_matrix(t.pair_correlation_texts, k)));
      members.push_back(Member("correlations", Object(correlations)));
      break;
    }
    case NormKind::PublishedEquation: {
      members.push_back(Member("n", Number(text(NInput))));
      members.push_back(predictors(false, "", ""));
      // A published equation has no correlations with the criterion, so with one predictor the
      // whole member is left out, not just the matrix.
      if (k > 1) members.push_back(Member("correlations", Object({Member("predictors", Full_matrix(t.pair_correlation_texts, k))})));
      std::vector<std::string> weights;
      for (const PredictorTexts& p : t.predictors) weights.push_back(Number(p.weight));
      members.push_back(Member("equation", Object({Member("intercept", Number(text(InterceptInput))),
                                                   Member("weights", Array(weights)),
                                                   Member("see", Number(text(SeeInput)))})));
      break;
    }
  }
  return Object(members);
}

// A battery correlation with no text: the shortest decimal that gives the
// value back.
std::string Shortest(double value) {
  // The writer returns the end of what it wrote, and the string is built from that range.
  // JsonNumberText refuses an exponent, hence the pass through PlainDecimal before it.
  char buffer[Shortest_double_max_chars];
  const char* const end = Write_shortest_double(value, buffer);
  return JsonNumberText(PlainDecimal(std::string(static_cast<const char*>(buffer), end)));
}

}  // namespace

// One pass sorts the digits into an integer and a fraction part, which are then put back together
// without any conversion to binary, so no digit is rounded: "-007.50" splits into 007 and 50 and
// gives -7.50.
std::string JsonNumberText(std::string_view typed) {
  std::string digits;
  bool negative = false, point = false, any_digit = false;
  std::string integer, fraction;
  std::size_t at = 0;
  for (const char ch : typed) {
    if (ch == ' ') continue;
    // `at` counts the characters other than spaces, so a sign is taken only as the first of them:
    // " - 5" gives -5, while "5-" and "--5" are refused.
    if ((ch == '-' || ch == '+') && at == 0 && integer.empty() && !point) {
      negative = ch == '-';
    } else if (ch == '.' && !point) {
      point = true;
    } else if (ch >= '0' && ch <= '9') {
      (point ? fraction : integer) += ch;
      any_digit = true;
    } else {
      throw ENotADecimal("not a decimal number: \"" + std::string(typed) + "\"");
    }
    ++at;
  }
  // Catches what the loop lets through without a digit: an empty text, blanks, a lone sign or a
  // lone point.
  if (!any_digit) throw ENotADecimal("not a decimal number: \"" + std::string(typed) + "\"");
  // No nonzero digit is found both in an empty integer part and in one of zeros only, so ".5" and
  // "000.5" both come out as 0.5.
  const std::size_t first = integer.find_first_not_of('0');
  integer = first == std::string::npos ? "0" : integer.substr(first);
  return (negative ? "-" : "") + integer + (fraction.empty() ? "" : "." + fraction);
}

std::string NormLibraryJson(const NormLibrary& library) {
  std::string out = "{\n  \"norms\": [\n";
  for (std::size_t i = 0; i < library.norms.size(); ++i) {
    out += "    " + Norm_json(library.norms[i]) + (i + 1 < library.norms.size() ? ",\n" : "\n");
  }
  out += "  ]";
  if (library.battery_correlations) {
    const std::size_t m = library.norms.size();
    const auto& values = *library.battery_correlations;
    const auto& texts = library.battery_correlation_texts;
    // Texts are used only when there is one for each value; otherwise the whole matrix comes from
    // the values, never a mixture of the two.
    const bool from_texts = texts && texts->size() == values.size();
    out += ",\n  \"battery\": {\"correlations\": [\n";
    for (std::size_t i = 0; i < m; ++i) {
      std::vector<std::string> row;
      // The matrix is stored by rows, so with m = 3 the cell at row 1, column 2 is element 5. The
      // second bound keeps the index within the stored values.
      for (std::size_t j = 0; j < m && i * m + j < values.size(); ++j)
        row.push_back(from_texts ? JsonNumberText((*texts)[i * m + j]) : Shortest(values[i * m + j]));
      out += "    " + Array(row) + (i + 1 < m ? ",\n" : "\n");
    }
    out += "  ]}";
  }
  return out + "\n}\n";
}

// Both names are compared by their NormNameKey, so case and surrounding blanks don't matter; the
// first match wins.
std::optional<std::size_t> FindNorm(const NormLibrary& library, std::string_view name) {
  const std::string key = NormNameKey(name);
  for (std::size_t i = 0; i < library.norms.size(); ++i)
    if (NormNameKey(library.norms[i].name) == key) return i;
  return std::nullopt;
}

bool PutNorm(NormLibrary& library, LibraryNorm norm) {
  // The lookup reads norm.name, so it has to come before the move.
  if (const auto at = FindNorm(library, norm.name)) {
    library.norms[*at] = std::move(norm);
    return true;
  }
  library.norms.push_back(std::move(norm));
  return false;
}
