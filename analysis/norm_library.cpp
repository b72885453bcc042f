// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a norm library; see norm_library.h.  Three passes over each norm:
// the file's shape (the members its kind needs, arrays of the right sizes,
// numbers where numbers belong, matrices with ones on the diagonal and the
// same value on both sides), then the entry's own reading of its texts
// (the input rules), then the analysis of its correlations; the first fault
// refuses the file with the field's path.
#include "analysis/norm_library.h"

#include <cmath>
#include <initializer_list>

#include "analysis/input_rules.h"
#include "analysis/json_tree.h"
#include "analysis/multiple_regression.h"

namespace {

using Type = JsonNode::Type;

// Below this pivot the battery's correlations leave a test almost no
// variance of its own: the matrix is refused as not positive definite.
constexpr Extended Min_battery_pivot = 1e-8L;

// Because this throws and never returns, the code after a failed check can rely on the condition,
// as when Need dereferences its member.
[[noreturn]] void Fault(const std::string& path, const std::string& norm, const std::string& reason) {
  throw ENormLibraryRefused(path, norm, reason);
}

std::string Key(std::string_view name) { return NormNameKey(name); }

std::string Index(const std::string& path, std::size_t i) { return path + "[" + std::to_string(i) + "]"; }

// One object's members, read with their paths and the norm's name.
class Reader {
 public:
  // The node is held by reference, so the JSON tree must outlive the Reader. The check uses path_
  // and norm_ because the parameters have already been moved from.
  Reader(const JsonNode& node, std::string path, std::string norm) : node_(node), path_(std::move(path)), norm_(std::move(norm)) {
    if (node.type != Type::Object) Fault(path_, norm_, "must be an object");
  }
  // An unknown member is refused instead of ignored, so a misspelt optional field is reported and
  // not silently dropped.
  void Only(std::initializer_list<const char*> names) const {
    for (const auto& [key, value] : node_.members) {
      bool known = false;
      for (const char* name : names) known = known || key == name;
      if (!known) Fault(At(key), norm_, "is not a field of this object");
    }
  }
  bool Has(const char* name) const { return node_.Member(name) != nullptr; }
  const JsonNode& Need(const char* name) const {
    const JsonNode* member = node_.Member(name);
    if (!member) Fault(At(name), norm_, "is missing");
    return *member;
  }
  std::string At(const std::string& name) const { return path_ + "." + name; }
  const std::string& Path() const { return path_; }
  const std::string& Norm() const { return norm_; }
  // Read_norm has to build its Reader before it knows the norm's name; faults raised through the
  // Reader after this call carry that name.
  void Set_norm(std::string norm) { norm_ = std::move(norm); }

  std::string Text(const char* name) const {
    const JsonNode& value = Need(name);
    if (value.type != Type::String) Fault(At(name), norm_, "must be a string");
    return value.text;
  }
  std::string Number(const char* name) const { return Number_text(Need(name), At(name), norm_); }
  Reader Object(const char* name) const { return Reader(Need(name), At(name), norm_); }
  const std::vector<JsonNode>& Array(const char* name, std::size_t size) const {
    return Array_of(Need(name), At(name), norm_, size);
  }

  // The number stays decimal text, so that the entry's rules can later read it just as they read a
  // typed value. An empty result from PlainDecimal is taken to mean a number out of range.
  static std::string Number_text(const JsonNode& value, const std::string& path, const std::string& norm) {
    if (value.type != Type::Number) Fault(path, norm, "must be a number");
    std::string plain = PlainDecimal(value.text);
    if (plain.empty()) Fault(path, norm, "the number " + value.text + " is beyond the range a score can take");
    return plain;
  }
  // The size must match exactly, which lets callers index the returned items up to size - 1
  // without further checks. The reference points into the JSON tree.
  static const std::vector<JsonNode>& Array_of(const JsonNode& value, const std::string& path, const std::string& norm,
                                               std::size_t size) {
    if (value.type != Type::Array) Fault(path, norm, "must be an array");
    if (value.items.size() != size) {
      Fault(path, norm, "must hold " + std::to_string(size) + " entries, not " + std::to_string(value.items.size()));
    }
    return value.items;
  }

 private:
  const JsonNode& node_;
  std::string path_;
  std::string norm_;
};

// A value's text read as the program reads typed numbers.
double Scanned(const std::string& text, const std::string& path, const std::string& norm) {
  // The read gives either a breached rule or a value; a breach becomes a fault at this path,
  // quoting the rule.
  auto read = ReadNumericField(text, path);
  if (const auto* breach = std::get_if<RuleBreach>(&read)) Fault(path, norm, breach->rule);
  return std::get<double>(read);
}

// A full k x k correlation matrix: its texts (by rows) after the checks of
// its shape, its unit diagonal and its symmetry.
std::vector<std::string> Matrix_texts(const JsonNode& value, const std::string& path, const std::string& norm,
                                      std::size_t k) {
  const auto& rows = Reader::Array_of(value, path, norm, k);
  std::vector<std::string> texts;
  // The rows are flattened so that entry (i, j) sits at i * k + j; for k = 3, entry (1, 2) is at
  // 5. This pass must finish first, because the symmetry check below reads entries from later
  // rows.
  for (std::size_t i = 0; i < k; ++i) {
    const auto& row = Reader::Array_of(rows[i], Index(path, i), norm, k);
    for (std::size_t j = 0; j < k; ++j) texts.push_back(Reader::Number_text(row[j], Index(Index(path, i), j), norm));
  }
  for (std::size_t i = 0; i < k; ++i) {
    const std::string diagonal = Index(Index(path, i), i);
    // Scanned numbers are compared, not texts, so a different spelling of the same value is
    // accepted.
    if (Scanned(texts[i * k + i], diagonal, norm) != 1) Fault(diagonal, norm, "a variable's correlation with itself must be 1");
    // With j < i each pair is compared once, and a mismatch is reported at the entry below the
    // diagonal. The comparison is exact: 0.3 against 0.301 is refused.
    for (std::size_t j = 0; j < i; ++j) {
      const std::string here = Index(Index(path, i), j);
      if (Scanned(texts[i * k + j], here, norm) != Scanned(texts[j * k + i], Index(Index(path, j), i), norm)) {
        Fault(here, norm, "differs from " + Index(Index(path, j), i) + ": the matrix must be symmetric");
      }
    }
  }
  return texts;
}

// The paths of what the entry reads, for a refusal's place.
struct Norm_paths {
  // An empty string marks an input that the library file does not carry; Path_of then passes over
  // it.
  std::vector<std::string> inputs;          // by the entry's input index
  // Columns without a member in the file hold an empty string, so that a RegressionGridColumn can
  // still index the row.
  std::vector<std::vector<std::string>> cells;  // predictors' rows: by RegressionGridColumn
  std::string matrix;                       // the predictors' correlations
  std::string criterion;                    // the criterion's correlations
};

// Turns the place a refusal names into a path in the file. An input is tried first, then a grid
// cell, then a correlation; a place that fits none of them gets the fallback, which is the norm's
// own path.
std::string Path_of(const Norm_paths& paths, const InputPlace& place, const std::string& fallback) {
  if (place.input >= 0 && static_cast<std::size_t>(place.input) < paths.inputs.size() &&
      !paths.inputs[static_cast<std::size_t>(place.input)].empty()) {
    return paths.inputs[static_cast<std::size_t>(place.input)];
  }
  if (place.row >= 0 && static_cast<std::size_t>(place.row) < paths.cells.size()) {
    return paths.cells[static_cast<std::size_t>(place.row)][static_cast<std::size_t>(place.column)];
  }
  // Matrix places count the criterion as variable 1 and the predictors from 2, hence the
  // subtraction. Row 3, column 1 is criterion[1]; row 4, column 2 is predictors[2][0].
  if (place.matrix_row >= 2 && place.matrix_column == 1) return Index(paths.criterion, static_cast<std::size_t>(place.matrix_row - 2));
  if (place.matrix_row >= 2 && place.matrix_column >= 2) {
    return Index(Index(paths.matrix, static_cast<std::size_t>(place.matrix_row - 2)),
                 static_cast<std::size_t>(place.matrix_column - 2));
  }
  return fallback;
}

// The members present decide the kind: no predictors make a control sample, an equation makes a
// published equation, a paired t makes PairedT, and otherwise one predictor makes OnePredictor and
// more make SeveralPredictors. The texts and their paths are filled side by side in the same
// order, so that a refusal from NormStatisticsRefusal can be traced back to its field.
LibraryNorm Read_norm(const JsonNode& node, const std::string& path) {
  Reader norm(node, path, "");
  LibraryNorm out;
  out.name = norm.Text("name");
  if (Key(out.name).empty()) Fault(norm.At("name"), "", "must not be blank");
  norm.Set_norm(out.name);
  norm.Only({"name", "source", "abnormal", "n", "criterion", "predictors", "correlations", "equation"});
  if (norm.Has("source")) out.source = norm.Text("source");
  const std::string abnormal = norm.Text("abnormal");
  if (abnormal == "low") {
    out.abnormal = AbnormalDirection::Low;
  } else if (abnormal == "high") {
    out.abnormal = AbnormalDirection::High;
  } else {
    Fault(norm.At("abnormal"), out.name, "must be \"low\" or \"high\"");
  }
  const std::string n = norm.Number("n");

  // An absent list and an empty one both leave k at 0 and are read as a control sample.
  std::size_t k = 0;
  const std::vector<JsonNode>* predictors = nullptr;
  if (norm.Has("predictors")) {
    const JsonNode& list = norm.Need("predictors");
    if (list.type != Type::Array) Fault(norm.At("predictors"), out.name, "must be an array");
    k = list.items.size();
    if (k > static_cast<std::size_t>(Max_predictors)) {
      Fault(norm.At("predictors"), out.name, "a norm takes at most " + std::to_string(Max_predictors) + " predictors");
    }
    predictors = &list.items;
  }
  const bool equation = norm.Has("equation");
  Norm_paths paths;
  NormTexts& texts = out.norm;

  if (k == 0) {
    for (const char* absent : {"correlations", "equation"}) {
      if (norm.Has(absent)) Fault(norm.At(absent), out.name, "a norm without predictors (a control sample) has none");
    }
    const Reader criterion = norm.Object("criterion");
    criterion.Only({"mean", "sd"});
    texts.kind = NormKind::ControlSample;
    // These follow the ControlSampleInput order and stop before the case's score, which belongs to
    // a request and not to the library.
    texts.texts = {criterion.Number("mean"), criterion.Number("sd"), n};
    paths.inputs = {criterion.At("mean"), criterion.At("sd"), norm.At("n")};
  } else {
    for (std::size_t i = 0; i < k; ++i) {
      const Reader row((*predictors)[i], Index(norm.At("predictors"), i), out.name);
      row.Only({"name", "mean", "sd"});
      // The weight starts empty and is filled in below only for a published equation.
      PredictorTexts predictor{row.Text("name"), row.Number("mean"), row.Number("sd"), ""};
      if (Key(predictor.name).empty()) Fault(row.At("name"), out.name, "must not be blank");
      // Names are compared by key, so "Age" and " age " count as the same predictor.
      for (const PredictorTexts& before : texts.predictors) {
        if (Key(before.name) == Key(predictor.name)) Fault(row.At("name"), out.name, "names a predictor given before");
      }
      texts.predictors.push_back(std::move(predictor));
      paths.cells.push_back({row.At("name"), row.At("mean"), row.At("sd"), "", ""});
    }
    const bool needs_matrix = k > 1;
    std::vector<std::string> matrix;
    // An empty object stands in when "correlations" is absent, so the code below can query it as
    // usual: a one-predictor equation may omit it, while other norms get a fault for what they
    // lack. It is static because the Reader keeps only a reference to it.
    static const JsonNode No_members{Type::Object, false, "", {}, {}};
    const Reader correlations = norm.Has("correlations") ? norm.Object("correlations")
                                                         : Reader(No_members, norm.At("correlations"), out.name);
    paths.matrix = correlations.At("predictors");
    paths.criterion = correlations.At("criterion");
    if (needs_matrix && !norm.Has("correlations")) Fault(norm.At("correlations"), out.name, "is missing");
    // A single predictor may still give a matrix; it is then checked as a 1 x 1 matrix holding 1.
    if (correlations.Has("predictors")) {
      matrix = Matrix_texts(correlations.Need("predictors"), paths.matrix, out.name, k);
    } else if (needs_matrix) {
      // Called only for its fault: the member is known to be absent here, so Need throws.
      correlations.Need("predictors");
    }
    // Takes the entries above the diagonal row by row: for k = 3, indexes 1, 2 and 5. With k = 1
    // the inner loop never runs, so the matrix may be empty.
    for (std::size_t i = 0; i < k; ++i)
      for (std::size_t j = i + 1; j < k; ++j) texts.pair_correlation_texts.push_back(matrix[i * k + j]);
    if (equation) {
      // An equation already carries its weights, so correlations with the criterion or a paired t
      // are refused beside it.
      correlations.Only({"predictors"});
      const Reader published = norm.Object("equation");
      published.Only({"intercept", "weights", "see"});
      const auto& weights = published.Array("weights", k);
      for (std::size_t i = 0; i < k; ++i) {
        texts.predictors[i].weight = Reader::Number_text(weights[i], Index(published.At("weights"), i), out.name);
        paths.cells[i].push_back("");
        paths.cells[i][WeightColumn] = Index(published.At("weights"), i);
      }
      texts.kind = NormKind::PublishedEquation;
      // One slot fewer than the inputs, since the last is the case's obtained score. The slots for
      // the criterion's mean and SD stay empty, as an equation has neither.
      texts.texts.assign(RegressionInputCount - 1, "");
      texts.texts[NInput] = n;
      texts.texts[InterceptInput] = published.Number("intercept");
      texts.texts[SeeInput] = published.Number("see");
      paths.inputs.assign(RegressionInputCount, "");
      paths.inputs[NInput] = norm.At("n");
      paths.inputs[InterceptInput] = published.At("intercept");
      paths.inputs[SeeInput] = published.At("see");
      if (norm.Has("criterion")) Fault(norm.At("criterion"), out.name, "a published equation takes no criterion's mean and SD");
    } else {
      correlations.Only({"predictors", "criterion", "paired_t"});
      const Reader criterion = norm.Object("criterion");
      criterion.Only({"mean", "sd"});
      if (correlations.Has("paired_t")) {
        // One predictor whose correlation with the criterion comes from the
        // t of a paired-samples t test on the two: the companion program's
        // norm.
        const std::string paired_t_path = correlations.At("paired_t");
        if (k != 1) Fault(paired_t_path, out.name, "a paired t takes exactly one predictor");
        if (correlations.Has("criterion")) {
          Fault(paired_t_path, out.name, "a norm gives either the paired t or the correlation with the criterion, not both");
        }
        texts.kind = NormKind::PairedT;
        // The order must be that of OnePredictorCaptions up to the sample size, with the t at
        // CorrelationField. The two case scores that end that list are left out.
        texts.texts = {texts.predictors[0].mean, texts.predictors[0].sd, criterion.Number("mean"),
                       criterion.Number("sd"), correlations.Number("paired_t"), n};
        paths.inputs = {paths.cells[0][MeanColumn], paths.cells[0][SdColumn], criterion.At("mean"),
                        criterion.At("sd"), paired_t_path, norm.At("n")};
        // This branch returns early, so it has to run the check that the other kinds reach at the
        // end of the function.
        if (const auto refusal = NormStatisticsRefusal(texts)) Fault(Path_of(paths, refusal->place, path), out.name, refusal->rule);
        return out;
      }
      const auto& with_criterion = correlations.Array("criterion", k);
      for (std::size_t i = 0; i < k; ++i)
        texts.criterion_correlation_texts.push_back(Reader::Number_text(with_criterion[i], Index(paths.criterion, i), out.name));
      if (k == 1) {
        // One predictor: the eight inputs of the single-case program.
        texts.kind = NormKind::OnePredictor;
        texts.texts = {texts.predictors[0].mean, texts.predictors[0].sd, criterion.Number("mean"),
                       criterion.Number("sd"), texts.criterion_correlation_texts[0], n};
        paths.inputs = {paths.cells[0][MeanColumn], paths.cells[0][SdColumn], criterion.At("mean"),
                        criterion.At("sd"), Index(paths.criterion, 0), norm.At("n")};
        // The single correlation now sits among the texts at CorrelationField, so the separate
        // list is emptied and the value is held in one place.
        texts.criterion_correlation_texts.clear();
      } else {
        texts.kind = NormKind::SeveralPredictors;
        texts.texts.assign(RegressionInputCount - 1, "");
        texts.texts[MeanYInput] = criterion.Number("mean");
        texts.texts[SdYInput] = criterion.Number("sd");
        texts.texts[NInput] = n;
        paths.inputs.assign(RegressionInputCount, "");
        paths.inputs[MeanYInput] = criterion.At("mean");
        paths.inputs[SdYInput] = criterion.At("sd");
        paths.inputs[NInput] = norm.At("n");
      }
    }
  }

  if (const auto refusal = NormStatisticsRefusal(texts)) Fault(Path_of(paths, refusal->place, path), out.name, refusal->rule);
  return out;
}

// m is the number of norms, so row and column i of the matrix stand for the norm at position i.
// The faults carry no norm name because they concern the battery as a whole.
void Read_battery(const JsonNode& node, std::size_t m, NormLibrary& out) {
  const Reader battery(node, "battery", "");
  battery.Only({"correlations"});
  const std::string path = battery.At("correlations");
  const std::vector<std::string> texts = Matrix_texts(battery.Need("correlations"), path, "", m);
  std::vector<double> r(m * m);
  for (std::size_t i = 0; i < m; ++i) {
    for (std::size_t j = 0; j < m; ++j) {
      const std::string here = Index(Index(path, i), j);
      r[i * m + j] = Scanned(texts[i * m + j], here, "");
      // The diagonal is left out because Matrix_texts has already required it to be 1, and the
      // rule here is meant for correlations between two tests.
      if (i != j) {
        if (const auto breach = CheckCorrelation(here, r[i * m + j])) Fault(here, "", breach->rule);
      }
    }
  }
  // Cholesky's pivots: each is the share of a test's variance that the tests
  // before it leave unexplained.
  std::vector<Extended> l(m * m, 0);
  // Builds the lower factor column by column, each column using those before it. For two tests
  // correlating 0.6, l[1, 0] is 0.6 and the second pivot is 1 - 0.36 = 0.64.
  for (std::size_t j = 0; j < m; ++j) {
    Extended pivot = r[j * m + j];
    for (std::size_t c = 0; c < j; ++c) pivot -= l[j * m + c] * l[j * m + c];
    // The negated comparison also refuses a NaN, and it comes before the square root and the
    // division by it. Correlations of 0.9, 0.9 and 0 among three tests give a third pivot of about
    // -3.26, so they are refused although each is possible alone.
    if (!(pivot >= Min_battery_pivot)) {
      Fault(Index(path, j), "", "the correlations are not a valid correlation matrix: those of test " + std::to_string(j + 1) +
                                    " with the tests before it cannot all hold together");
    }
    l[j * m + j] = Sqrt(pivot);
    for (std::size_t i = j + 1; i < m; ++i) {
      Extended sum = r[i * m + j];
      for (std::size_t c = 0; c < j; ++c) sum -= l[i * m + c] * l[j * m + c];
      l[i * m + j] = sum / l[j * m + j];
    }
  }
  // Stored only once the whole matrix has passed; the factor served the check and is dropped.
  out.battery_correlations = std::move(r);
  out.battery_correlation_texts = texts;
}

}  // namespace

// The base class is initialised before the members, so the message is built from path, norm and
// reason before they are moved from. A fault reads like: norms[0].n (norm "Recall"): is missing.
ENormLibraryRefused::ENormLibraryRefused(std::string path, std::string norm, std::string reason)
    : std::runtime_error(path + (norm.empty() ? "" : " (norm \"" + norm + "\")") + ": " + reason),
      path_(std::move(path)),
      norm_(std::move(norm)),
      reason_(std::move(reason)) {}

// Gives the form in which names are compared. Only outer spaces and tabs are trimmed and only A to
// Z are lowered, so inner spacing and accented letters still tell names apart. A blank name gives
// an empty key, which Read_norm uses to refuse it.
std::string NormNameKey(std::string_view name) {
  const std::size_t first = name.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  const std::size_t last = name.find_last_not_of(" \t");
  std::string key(name.substr(first, last - first + 1));
  for (char& ch : key)
    if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
  return key;
}

// Returns the names as the file spells them, in the predictors' order, not their comparison keys.
std::vector<std::string> LibraryNorm::PredictorNames() const {
  std::vector<std::string> names;
  for (const PredictorTexts& predictor : norm.predictors) names.push_back(predictor.name);
  return names;
}

// Reads the norms one by one, then compares names across them, then reads the battery; the first
// fault ends the reading, so no partly read library is returned. The tree in root must live until
// the end, because the Readers refer into it.
NormLibrary ReadNormLibrary(std::string_view json_text) {
  JsonNode root;
  try {
    root = ParseJsonTree(json_text);
  } catch (const EJsonSyntax& failure) {
    // A syntax error is turned into the same refusal as a fault of content, so a caller has one
    // exception type to handle for both.
    Fault("(file)", "", failure.what());
  }
  const Reader library(root, "(file)", "");
  library.Only({"norms", "battery"});
  const JsonNode& list = library.Need("norms");
  if (list.type != Type::Array) Fault("norms", "", "must be an array");
  if (list.items.empty()) Fault("norms", "", "must hold at least one norm");
  if (list.items.size() > Max_library_norms) {
    Fault("norms", "", "a library holds at most " + std::to_string(Max_library_norms) + " norms");
  }
  NormLibrary out;
  for (std::size_t i = 0; i < list.items.size(); ++i) {
    LibraryNorm norm = Read_norm(list.items[i], Index("norms", i));
    // Only earlier norms are compared, so a repeated name is reported at its second appearance.
    for (const LibraryNorm& before : out.norms) {
      if (Key(before.name) == Key(norm.name)) Fault(Index("norms", i) + ".name", norm.name, "names a norm given before");
    }
    out.norms.push_back(std::move(norm));
  }
  // A predictor and a norm are columns of one patients' file.
  for (std::size_t i = 0; i < out.norms.size(); ++i) {
    // This needs its own pass, since a predictor may share its name with a norm that comes later
    // in the file. Two norms may use the same predictor name; only a clash with a norm's name is
    // refused.
    for (std::size_t j = 0; j < out.norms[i].norm.predictors.size(); ++j) {
      for (const LibraryNorm& other : out.norms) {
        if (Key(other.name) == Key(out.norms[i].norm.predictors[j].name)) {
          Fault(Index(Index("norms", i) + ".predictors", j) + ".name", out.norms[i].name,
                "is also the name of a norm; a patients' file could not tell their columns apart");
        }
      }
    }
  }
  // Read last because the matrix must have one row for each norm. Without this member the battery
  // fields keep their initial state.
  if (const JsonNode* battery = root.Member("battery")) Read_battery(*battery, out.norms.size(), out);
  return out;
}

// Returns the first refusal of the norm's own statistics, or nothing if there is none. It fills a
// whole request with a made-up case, so that a library norm meets the same ReadRequest and Compute
// as an ordinary entry.
std::optional<Refusal> NormStatisticsRefusal(const NormTexts& norm) {
  // The entry's rules, on a case at the predictors' means with 0 as its
  // obtained score; then the analysis of the correlations, whose refusal
  // does not depend on the case.
  AssessmentRequest request;
  request.norm = norm;
  if (norm.kind == NormKind::OnePredictor || norm.kind == NormKind::PairedT) {
    // For these two kinds the first text is the mean of X. An empty list gives an empty score
    // instead of reading past its end.
    request.case_scores.scores = {norm.texts.empty() ? std::string() : norm.texts[0]};
  } else {
    // A control sample has no predictors, so its list of scores stays empty.
    for (const PredictorTexts& predictor : norm.predictors) request.case_scores.scores.push_back(predictor.mean);
  }
  request.case_scores.obtained = "0";
  request.settings.report = false;
  request.settings.plot = false;
  auto read = ReadRequest(request);
  if (auto* refusal = std::get_if<Refusal>(&read)) return std::move(*refusal);
  // The other kinds have no correlations among predictors to analyse, so ReadRequest alone decides
  // for them.
  if (norm.kind == NormKind::SeveralPredictors || norm.kind == NormKind::PublishedEquation) {
    std::variant<Refusal, Assessment> computed;
    try {
      computed = Compute(std::get<ReadAssessment>(std::move(read)), request.settings);
    } catch (const std::exception&) {
      // The limits of this stand-in case are no concern of the norm.
      return std::nullopt;
    }
    if (auto* refusal = std::get_if<Refusal>(&computed)) return std::move(*refusal);
  }
  return std::nullopt;
}

// Only joins the stored norm to a case: the number and content of the scores are not checked here,
// and they must follow the predictors' order. The settings keep their defaults.
AssessmentRequest LibraryRequest(const LibraryNorm& norm, std::vector<std::string> predictor_scores,
                                 const std::string& obtained) {
  AssessmentRequest request;
  request.norm = norm.norm;
  request.case_scores.scores = std::move(predictor_scores);
  request.case_scores.obtained = obtained;
  return request;
}
