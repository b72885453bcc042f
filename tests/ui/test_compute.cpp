// SPDX-License-Identifier: GPL-3.0-or-later
// Wiring of the Compute command: the inputs read and checked in order, the
// summary-data file written, the report appended to the results window which
// replaces the worksheet, and Return to Worksheet.  The report itself is the
// core's (compared here with what the core gives for the same inputs); the
// arithmetic is tested there.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "analysis/assessment.h"
#include "worksheet_fixture.h"

using platform::Dialog_kind;

namespace {

// The data file's example: mean 100 (SD 15) on X, 50 (SD 10) on Y, r .6,
// N 30; the case scores 110 on X and 40 on Y.
const std::vector<QString> Example = {"100", "15", "50", "10", ".6", "30", "110", "40"};

CaseTexts Texts_of(const std::vector<QString>& texts) {
  CaseTexts case_texts;
  for (int i = 0; i < CaseFieldCount; ++i) case_texts[i] = texts.at(static_cast<std::size_t>(i)).toStdString();
  return case_texts;
}

// Appends the core's report for the typed `texts` to `lines`.
void Append_expected(std::vector<std::string>& lines, const std::vector<QString>& texts, LimitsKind kind,
                     const std::vector<std::string>& notes = {}) {
  AssessmentRequest request = OnePredictorRequest(NormKind::OnePredictor, Texts_of(texts));
  request.settings.limits = kind;
  request.settings.heading.notes = notes;
  request.settings.memo_has_lines = !lines.empty();
  const auto outcome = Assess(request);
  QVERIFY(std::holds_alternative<Assessment>(outcome));
  const std::vector<std::string>& report = std::get<Assessment>(outcome).report_lines;
  lines.insert(lines.end(), report.begin(), report.end());
}

// The text of a memo to which `lines` were added one by one: every line
// ends with a line break.
QString Memo_text(const std::vector<std::string>& lines) {
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + QLatin1Char('\n');
  return text;
}

std::string Input_error(const std::string& caption, const std::string& shown, const std::string& sentence) {
  return "INPUT ERROR\r(  " + caption + "  " + shown + "  )\r" + sentence;
}

}  // namespace

class TestCompute : public QObject {
  Q_OBJECT

 private slots:
  void computeShowsTheReportAndStoresTheInputs() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Example);
    w.RadioGroup1->SetItemIndex(1);

    w.cmdCompute->click();
    QVERIFY(f.ui.shown.empty());
    QCOMPARE(f.Data_file(), std::string("100 15 50 10 .6 30 110 40 "));
    QVERIFY(f.results->isVisible());
    QVERIFY(!w.isVisible());
    QCOMPARE(f.results->windowTitle().toStdString(), "Results viewer: " + ProgramTitle);
    std::vector<std::string> expected;
    Append_expected(expected, Example, LimitsKind::OneSidedLower);
    QCOMPARE(f.results->memoResults->toPlainText(), Memo_text(expected));

    // Back to the worksheet: focus on the case's score on X.
    f.results->cmdReturn->click();
    QVERIFY(!f.results->isVisible());
    QVERIFY(w.isVisible());
    QCOMPARE(w.focusWidget(), w.txtInput7);

    // A second case under the same equation: its report follows the first
    // after the separator.
    w.txtInput7->setText("95");
    w.RadioGroup1->SetItemIndex(0);
    w.cmdCompute->click();
    QCOMPARE(f.Data_file(), std::string("100 15 50 10 .6 30 95 40 "));
    std::vector<QString> second = Example;
    second[6] = "95";
    Append_expected(expected, second, LimitsKind::TwoSided);
    QCOMPARE(f.results->memoResults->toPlainText(), Memo_text(expected));
    QVERIFY(f.results->memoResults->toPlainText().contains(QStringLiteral("\n------------------------------------\n")));
  }

  void reportFollowsTextTypedIntoTheResults() {
    // A line the user typed without a line break still counts as a line: the
    // separator follows it on a line of its own.
    Worksheet_fixture f;
    f.Start();
    f.Fill(Example);
    f.results->memoResults->setPlainText(QStringLiteral("typed"));
    f.worksheet->cmdCompute->click();
    std::vector<std::string> expected = {"typed"};
    Append_expected(expected, Example, LimitsKind::TwoSided);
    // Each new line went in behind a line break, so no break ends the text.
    QCOMPARE(f.results->memoResults->toPlainText(), Memo_text(expected).chopped(1));
  }

  void notesGoToTheReportAsTheBoxShowsThem() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Example);
    // One paragraph too long for the box's width, a second one, and a final
    // line break that adds no line.
    const QString long_line = QStringLiteral("word ").repeated(30).trimmed();
    w.memoComments->setPlainText(long_line + QStringLiteral("\nsecond\n"));
    const std::vector<std::string> notes = w.NotesLines();
    QVERIFY(notes.size() >= 3);
    QCOMPARE(notes.back(), std::string("second"));
    QString rejoined;
    for (std::size_t i = 0; i + 1 < notes.size(); ++i) rejoined += QString::fromStdString(notes[i]);
    QCOMPARE(rejoined.simplified(), long_line);

    w.cmdCompute->click();
    std::vector<std::string> expected;
    Append_expected(expected, Example, LimitsKind::TwoSided, notes);
    QCOMPARE(f.results->memoResults->toPlainText(), Memo_text(expected));
  }

  void refusedInputStopsWithTheFocusOnIt_data() {
    QTest::addColumn<int>("input");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const std::string caption_sd = "Standard deviation for predictor variable (X) in sample:";
    QTest::newRow("empty score on Y")
        << 8 << QString()
        << QString::fromStdString("INPUT ERROR\r\r(  Case's OBTAINED score on Y :  )\r\r"
                                  "Data has not been entered in this field.");
    QTest::newRow("not a number")
        << 1 << QStringLiteral("1e3")
        << QString::fromStdString(Input_error("Mean for predictor variable (X) in sample used to build the equation:",
                                              "1e3", "\rEnter numeric data only."));
    QTest::newRow("SD of X zero") << 2 << QStringLiteral("0")
                                  << QString::fromStdString(Input_error(
                                         caption_sd, "0.000", "Standard deviations must have a positive value."));
    QTest::newRow("SD of Y negative")
        << 4 << QStringLiteral("-3")
        << QString::fromStdString(Input_error("Standard deviation for the criterion variable (Y) in sample:",
                                              "-3.000", "Standard deviations must have a positive value."));
    QTest::newRow("correlation 1")
        << 5 << QStringLiteral("1")
        << QString::fromStdString(Input_error("Correlation between predictor and criterion variable:", "1.000",
                                              "The correlation must lie between  -1.0 and 1.0. "));
    QTest::newRow("sample size 20.5")
        << 6 << QStringLiteral("20.5")
        << QString::fromStdString(
               Input_error("Sample size:", "20.500", "The value for sample size must be an integer greater than 3."));
  }

  void refusedInputStopsWithTheFocusOnIt() {
    QFETCH(int, input);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Example);
    w.Input(input)->setText(text);
    w.txtInput1->setFocus();

    w.cmdCompute->click();
    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(Dialog_kind::Warning, message.toStdString())});
    QCOMPARE(w.focusWidget(), w.Input(input));
    QCOMPARE(w.Input(input)->selectedText(), text);
    // Nothing saved, nothing shown.
    QVERIFY(!f.Data_file_exists());
    QVERIFY(w.isVisible());
    QVERIFY(!f.results->isVisible());
    QVERIFY(f.results->memoResults->toPlainText().isEmpty());
  }

  void onlyTheFirstRefusalIsShown() {
    // SD of X 0 and N 2: input 2 is checked first; the stored file stays.
    Worksheet_fixture f;
    f.Write_data_file("100 15 50 10 .6 30 110 40 ");
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill({"100", "0", "50", "10", ".6", "2", "110", "40"});
    w.cmdCompute->click();
    const auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QVERIFY(shown[0].text.find("Standard deviations must have a positive value.") != std::string::npos);
    QCOMPARE(w.focusWidget(), w.txtInput2);
    QCOMPARE(f.Data_file(), std::string("100 15 50 10 .6 30 110 40 "));
  }

  void aFileThatCannotBeWrittenStillShowsTheResults() {
    // The data folder is a plain file, which no one can write into.
    Worksheet_fixture f;
    const std::string not_a_folder = f.folder.filePath("plain_file").toStdString();
    { std::ofstream(not_a_folder) << "x"; }
    TemplateFormOptions options;
    options.data_folder = not_a_folder;
    f.Start(options);
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Example);

    w.cmdCompute->click();
    QVERIFY(!w.isVisible());
    QVERIFY(f.results->isVisible());
    std::vector<std::string> expected;
    Append_expected(expected, Example, LimitsKind::TwoSided);
    QCOMPARE(f.results->memoResults->toPlainText(), Memo_text(expected));
    // A folder that is a file: "not a directory", read as an invalid file name.
    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(Dialog_kind::Warning,
                                                  Save_failure_warning(not_a_folder + "/quillmar_es.txt",
                                                                       "Invalid filename"))});
  }

  void computeWithoutAResultsWindowStopsBeforeSaving() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    w.Set_results_window(nullptr);
    f.Fill(Example);
    QVERIFY_THROWS_EXCEPTION(EWorksheetSetupError, w.cmdComputeClick());

    w.cmdCompute->click();
    QCOMPARE(f.Take_dialogs(), QStringList{Dialog(Dialog_kind::Error, "The worksheet has no results window.")});
    QVERIFY(!f.Data_file_exists());
    QVERIFY(w.isVisible());
  }

  void limitsThatCannotBeFoundShowTheCoresMessage() {
    // An SD of Y of .001 typed for 10: the limits would need a
    // non-centrality beyond what the library represents.
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill({"100", "15", "50", ".001", ".6", "100", "110", "41"});

    w.cmdCompute->click();
    const auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].kind, Dialog_kind::Error);
    QVERIFY(shown[0].text.rfind("The 95% limits cannot be found: ", 0) == 0);
    QVERIFY(shown[0].text.find("Check the standard deviations") != std::string::npos);
    QVERIFY(w.isVisible());
    QVERIFY(f.results->memoResults->toPlainText().isEmpty());
  }
};

QTEST_MAIN(TestCompute)
#include "test_compute.moc"
