// The Compute command of the worksheet: reads and checks the eight inputs,
// stores them in the summary-data file, computes the case's statistics and
// their limits, and appends the report to the results window, which then
// takes the worksheet's place on screen.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <array>
#include <stdexcept>

#include "Metrics_Papers/numeric_entry.h"
#include "TemplateForm/template_switches.h"
#include "TemplateForm/widgets/template_form.h"
#include "TemplateResults/widgets/template_results.h"
#include "analysis/case_analysis.h"
#include "analysis/case_fields.h"

namespace {

// The memo's lines: one per paragraph, without a final empty line.
std::vector<std::string> Memo_lines(const QPlainTextEdit& memo) {
  std::vector<std::string> lines;
  if (memo.document()->isEmpty()) return lines;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next())
    lines.push_back(block.text().toStdString());
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

// Adds `lines` from index `first` on to the end of the memo the way a memo's
// line list adds a line: into the empty last line of a text that ends with a
// line break, followed by a line break; otherwise after a line break behind
// the text's unfinished last line.
void Append_lines(QPlainTextEdit& memo, const std::vector<std::string>& lines, std::size_t first) {
  if (first >= lines.size()) return;
  const bool finished = memo.document()->isEmpty() || memo.document()->lastBlock().text().isEmpty();
  QString text;
  for (std::size_t i = first; i < lines.size(); ++i) {
    if (!finished) text += QLatin1Char('\n');
    text += QString::fromStdString(lines[i]);
    if (finished) text += QLatin1Char('\n');
  }
  QTextCursor cursor(memo.document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
  memo.setTextCursor(cursor);
}

}  // namespace

void TfrmTemplate::cmdComputeClick() {
  std::array<double, CaseFieldCount> values{};
  for (int i = 1; i <= CaseFieldCount; ++i) {
    if (i > InputCount) continue;
    const std::string caption = InputLabel(i)->text().toStdString();
    const double value = ReadNumericField(Input(i)->text().toLatin1().toStdString(), caption);
    if (InvalidEntryFlag || !CheckCaseField(i - 1, caption, value)) {
      Focus_input(i);
      return;
    }
    values[i - 1] = value;
  }
  const CaseInputs inputs = CaseInputsFromValues(values);

  SaveCurrentData();

  CaseResults results;
  ComputeCaseStatistics(inputs, results);
  const auto kind = static_cast<LimitsKind>(RadioGroup1->ItemIndex());
  ComputeCaseLimits(inputs, kind, results);

  if (results_ == nullptr) throw std::logic_error("The worksheet has no results window");
  const std::vector<std::string> notes = NotesLines();
  results_->show();
  hide();
  results_->setWindowTitle(QString::fromStdString("Results viewer: " + ProgramTitle));
  std::vector<std::string> lines = Memo_lines(*results_->memoResults);
  const std::size_t before = lines.size();
  AppendCaseReport(lines, inputs, results, kind, notes, lblComments->text().toStdString());
  Append_lines(*results_->memoResults, lines, before);
}
