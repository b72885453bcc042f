// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheets' norm library commands with scripted dialogs: a norm saved
// from each program fills a worksheet of another session with the very
// texts typed (on several predictors the names, means, SDs, the kept
// matrix and the equation's source), the case's scores left empty; a save
// whose statistics Compute would refuse shows Compute's warning and writes
// nothing; a damaged library file is left byte for byte; a norm of a name
// already kept is replaced only when the user says so, the others kept.
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>
#include <optional>

#include "analysis/norm_library.h"
#include "platform/norm_dialogs.h"
#include "worksheet_fixture.h"

using platform::Dialog_kind;

namespace {

// A worksheet of `program` over the shared library `library`, with its own
// data folder (a session of its own).
struct Session {
  // No data folder is given, so Start uses the fixture's own temporary one, and the library path
  // is what two sessions share. The fixture puts back the application it found when it is
  // destroyed, so sessions that live together must end in the reverse of the order they were made,
  // as locals of one function do.
  Session(const ProgramDescription& program, const std::string& library) : scoped(dialogs) {
    TemplateFormOptions options;
    options.norm_library_path = library;
    f.Start(options, program);
  }
  TfrmTemplate& w() { return *f.worksheet; }
  // click() runs the button's handler before it returns, so the answer to the label dialog has to
  // be queued first. A save refused before that dialog leaves label_requests empty, which is how
  // the tests tell that it was not asked.
  void Save_as(const std::string& name, const std::string& source = "", bool high = false,
               const std::string& predictor = "age") {
    dialogs.label_answers.push_back(platform::Norm_label{name, source, high, predictor});
    w().cmdSaveNorm->click();
  }

  Worksheet_fixture f;
  platform::Scripted_norm_dialogs dialogs;
  platform::Scoped_norm_dialogs scoped;
};

// A file that cannot be opened reads as an empty string.
std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

QStringList Inputs(TfrmTemplate& w) {
  QStringList texts;
  for (int k = 1; k <= 8; ++k) texts << w.Input(k)->text();
  return texts;
}

// Flattens the table row by row without its column 0, so a cell is at row * RegressionGridColumns
// plus its typed column counted from 0. A cell without an item counts as empty text, equal to one
// whose text was cleared.
QStringList Grid(TfrmTemplate& w) {
  QStringList texts;
  for (int row = 0; row < w.grdData->rowCount(); ++row)
    for (int column = 1; column <= RegressionGridColumns; ++column) {
      const QTableWidgetItem* cell = w.grdData->item(row, column);
      texts << (cell != nullptr ? cell->text() : QString());
    }
  return texts;
}

// The cells below the diagonal, row by row: index 0 is (2,1), 1 is (3,1), 2 is (3,2), 3 is (4,1).
// It runs to the matrix's full size, so a text left in a row beyond the predictors in use shows up
// in a comparison too.
QStringList Matrix(const StoredMatrix& matrix) {
  QStringList texts;
  for (int i = 2; i <= StoredMatrixSize; ++i)
    for (int j = 1; j < i; ++j) texts << QString::fromStdString(matrix.Text(i, j));
  return texts;
}

// The five texts go to table columns 1 to 5, after the column 0 that Grid skips. setItem hands the
// item to the table, which deletes the one it replaces. Rows past the given ones are not touched.
void Type_rows(TfrmTemplate& w, const std::vector<std::array<const char*, 5>>& rows) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int c = 0; c < 5; ++c) w.grdData->setItem(static_cast<int>(r), c + 1, new QTableWidgetItem(QString::fromUtf8(rows[r][static_cast<std::size_t>(c)])));
}

}  // namespace

// QtTest runs the private slots as tests, once for each row of a _data slot of the same name. Each
// test has a temporary folder of its own for the library, so their order does not matter.
class TestWorksheetNorms : public QObject {
  Q_OBJECT

 private slots:
  // The last two of the eight texts are the case's scores, which a norm does not keep. The
  // companion's row has a negative fifth text, whose sign has to survive the file.
  void onePredictorProgramsSaveAndFill_data() {
    QTest::addColumn<int>("program");
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QString>("kind");
    QTest::newRow("main") << 0 << QStringList{"100", "15", "50", "10", "0.6", "30", "110", "45"} << "1 predictor";
    QTest::newRow("companion") << 1 << QStringList{"50", "10", "52", "9", "-1.5", "40", "55", "40"} << "paired t";
  }
  void onePredictorProgramsSaveAndFill() {
    QFETCH(int, program);
    QFETCH(QStringList, typed);
    QFETCH(QString, kind);
    const ProgramDescription& description = program == 0 ? QuillmarEsProgram() : QuillmarTEsProgram();
    QTemporaryDir shared;
    // The folder Quillmar_ES does not exist yet in the new temporary one, so the save has to
    // create it.
    const std::string library = shared.path().toStdString() + "/Quillmar_ES/norms.json";
    {
      Session saving(description, library);
      saving.f.Fill(std::vector<QString>(typed.begin(), typed.end()));
      saving.Save_as("Recall", "Study \"B\", table 3", true, "years of age");
      QCOMPARE(saving.dialogs.label_requests.size(), std::size_t{1});
      QVERIFY(saving.dialogs.label_requests[0].asks_predictor);
      QCOMPARE(saving.dialogs.label_requests[0].proposed.predictor_name, std::string("age"));
      QCOMPARE(saving.f.Take_dialogs(),
               QStringList{Dialog(Dialog_kind::Information,
                                  "The worksheet's statistics are kept as the norm \"Recall\" in\r" + library + ".")});
      QVERIFY(!saving.f.Data_file_exists());
    }
    Session filling(description, library);
    // Other texts in all eight inputs, so that one the fill forgot would show, the two scores
    // among them.
    filling.f.Fill({"1", "2", "3", "4", "0.5", "9", "7", "8"});
    filling.dialogs.choice_answers.push_back(0);
    filling.w().cmdFillNorm->click();
    QCOMPARE(filling.dialogs.lists_shown.size(), std::size_t{1});
    QCOMPARE(filling.dialogs.lists_shown[0].size(), std::size_t{1});
    QCOMPARE(filling.dialogs.lists_shown[0][0].source, std::string("Study \"B\", table 3"));
    QCOMPARE(QString::fromStdString(filling.dialogs.lists_shown[0][0].kind), kind);
    QStringList expected = typed.mid(0, 6);
    expected << "" << "";
    QCOMPARE(Inputs(filling.w()), expected);
    QVERIFY(filling.f.Take_shown().empty());
    // The library as the command line reads it: the direction and the
    // predictor's name kept.
    const NormLibrary read = ReadNormLibrary(Read(library));
    QCOMPARE(read.norms[0].abnormal, AbnormalDirection::High);
    QCOMPARE(read.norms[0].PredictorNames(), std::vector<std::string>{"years of age"});
    // The next save proposes what the filled norm was called.
    filling.w().cmdSaveNorm->click();
    QCOMPARE(filling.dialogs.label_requests.back().proposed.name, std::string("Recall"));
    QCOMPARE(filling.dialogs.label_requests.back().proposed.predictor_name, std::string("years of age"));
  }

  void severalPredictorsSaveAndFill_data() {
    QTest::addColumn<int>("form");
    QTest::newRow("summary data") << 0;
    QTest::newRow("published equation") << 1;
  }
  // Saves under one form and fills a worksheet set to the other, comparing whole snapshots of
  // inputs, grid and matrix. The snapshots are taken before the save and then blanked where a norm
  // of that form keeps nothing.
  void severalPredictorsSaveAndFill() {
    QFETCH(int, form);
    QTemporaryDir shared;
    const std::string library = shared.path().toStdString() + "/norms.json";
    QStringList inputs, grid, matrix;
    {
      Session saving(QuillmarMrEsProgram(), library);
      TfrmTemplate& w = saving.w();
      w.rgEquationForm->SetItemIndex(form);
      const char* const typed[] = {"50", "10", "200", "12.25", "4.5", "40"};
      for (int k = 1; k <= 6; ++k) w.Input(k)->setText(typed[k - 1]);
      Type_rows(w, {{"Âge", "50", "15", "60", "-0.15"}, {"Education", "12", "3", "14", "1.2"},
                    {"Reasoning", "100", "15", "110", "0.05"}});
      StoredMatrix& kept = w.Kept_matrix();
      // Variable 1 is the criterion and variables 2 to 4 are the predictors in row order, so (2,1)
      // is the first predictor with the criterion and (4,3) the third predictor with the second.
      const std::pair<std::pair<int, int>, const char*> cells[] = {
          {{2, 1}, "0.3"}, {{3, 1}, "0.25"}, {{4, 1}, "0.4"}, {{3, 2}, "-0.1"}, {{4, 2}, "0.2"}, {{4, 3}, "0.35"}};
      for (const auto& [at, text] : cells) kept.Set(at.first, at.second, text, QString(text).toDouble());
      inputs = Inputs(w);
      grid = Grid(w);
      matrix = Matrix(kept);
      saving.Save_as("Trails");
      QVERIFY(!saving.dialogs.label_requests[0].asks_predictor);
      QCOMPARE(saving.f.Take_shown().size(), std::size_t{1});
    }
    // The case's scores are left empty; a published equation reads no
    // criterion's correlations nor its mean and SD, a summary no intercept,
    // SEE or weight.
    const auto blank = [](QStringList& texts, std::initializer_list<int> at) {
      for (int i : at) texts[i] = QString();
    };
    // Positions count from 0. Summary data keeps 50, 10 and 200 and loses 12.25, 4.5 and 40; an
    // equation keeps 200, 12.25 and 4.5. Position 5, the case's score, goes in both.
    blank(inputs, form == 0 ? std::initializer_list<int>{3, 4, 5} : std::initializer_list<int>{0, 1, 5});
    for (int row = 0; row < 3; ++row) {
      grid[row * RegressionGridColumns + ScoreColumn] = QString();
      if (form == 0) grid[row * RegressionGridColumns + WeightColumn] = QString();
    }
    if (form == 1) blank(matrix, {0, 1, 3});  // (2,1), (3,1), (4,1)

    Session filling(QuillmarMrEsProgram(), library);
    TfrmTemplate& v = filling.w();
    // The opposite form and a fourth row, one more than the norm has: the fill must switch the
    // form and clear that row, or the comparisons below fail.
    v.rgEquationForm->SetItemIndex(1 - form);
    Type_rows(v, {{"x", "1", "2", "3", "4"}, {"y", "1", "2", "3", "4"}, {"z", "1", "2", "3", "4"},
                  {"w", "1", "2", "3", "4"}});
    filling.dialogs.choice_answers.push_back(0);
    v.cmdFillNorm->click();
    QCOMPARE(QString::fromStdString(filling.dialogs.lists_shown.at(0).at(0).kind),
             form == 0 ? QStringLiteral("3 predictors") : QStringLiteral("published equation, 3 predictors"));
    QCOMPARE(v.rgEquationForm->ItemIndex(), form);
    QCOMPARE(Inputs(v), inputs);
    QCOMPARE(Grid(v), grid);
    QCOMPARE(Matrix(v.Kept_matrix()), matrix);
    QVERIFY(filling.f.Take_shown().empty());

    // The other programs do not list it.
    Session other(QuillmarEsProgram(), library);
    // The library holds the norm on several predictors alone, so a message takes the place of an
    // empty list.
    other.w().cmdFillNorm->click();
    QVERIFY(other.dialogs.lists_shown.empty());
    QCOMPARE(other.f.Take_dialogs(),
             QStringList{Dialog(Dialog_kind::Information,
                                "None of the norms kept in " + library + " is of a kind this program takes.")});
  }

  void aSaveComputeWouldRefuseWritesNothing() {
    QTemporaryDir shared;
    const std::string library = shared.path().toStdString() + "/norms.json";
    // The fourth text, 0, is what gets the save refused: the same inputs with 10 there are saved
    // in a later test, empty scores and all.
    const std::vector<QString> refused = {"100", "15", "50", "0", "0.6", "30", "", ""};
    Session s(QuillmarEsProgram(), library);
    s.f.Fill(refused);
    s.w().cmdCompute->click();
    // Compute's own dialog is the expected text below, so the two commands cannot word the refusal
    // differently unnoticed.
    const QStringList computed = s.f.Take_dialogs();
    QCOMPARE(computed.size(), 1);
    s.Save_as("Recall");
    QCOMPARE(s.f.Take_dialogs(), computed);
    QVERIFY(s.dialogs.label_requests.empty());
    QVERIFY(!QFile::exists(QString::fromStdString(library)));

    // On several predictors a correlation never typed is refused by its
    // variables, as the matrix window refuses it.
    Session several(QuillmarMrEsProgram(), library);
    const char* const typed[] = {"50", "10", "200", "", "", ""};
    for (int k = 1; k <= 6; ++k) several.w().Input(k)->setText(typed[k - 1]);
    Type_rows(several.w(), {{"Age", "50", "15", "", ""}, {"Education", "12", "3", "", ""}});
    several.Save_as("Trails");
    const auto shown = several.f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].kind, Dialog_kind::Warning);
    QVERIFY2(QString::fromStdString(shown[0].text).contains("Correlation of Predictor 1 (Age) and Predictor 2 (Education)"), shown[0].text.c_str());
    QVERIFY(several.dialogs.label_requests.empty());
    QVERIFY(!QFile::exists(QString::fromStdString(library)));
  }

  void aDamagedLibraryIsLeftByteForByte() {
    QTemporaryDir shared;
    const std::string library = shared.path().toStdString() + "/norms.json";
    // The text breaks off in the middle of an object, so it is not JSON at all, and the refusal
    // names (file) rather than the norm with the odd direction.
    const std::string damaged = "{\"norms\": [{\"name\": \"Recall\", \"abnormal\": \"sideways\"";
    {
      std::ofstream out(library, std::ios::binary);
      out << damaged;
    }
    Session s(QuillmarEsProgram(), library);
    s.f.Fill({"100", "15", "50", "10", "0.6", "30", "", ""});
    s.Save_as("Recall");
    s.w().cmdFillNorm->click();
    const auto shown = s.f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{2});
    for (const auto& dialog : shown) {
      QCOMPARE(dialog.kind, Dialog_kind::Error);
      QVERIFY2(dialog.text.rfind("The norm library " + library + " cannot be used: (file): ", 0) == 0, dialog.text.c_str());
    }
    QVERIFY(QString::fromStdString(shown[0].text).endsWith("nothing was saved."));
    QVERIFY(QString::fromStdString(shown[1].text).endsWith("The worksheet is left as it is."));
    QVERIFY(s.dialogs.label_requests.empty());
    QVERIFY(s.dialogs.lists_shown.empty());
    QCOMPARE(Read(library), damaged);
    QCOMPARE(s.w().txtInput1->text(), QStringLiteral("100"));
  }

  // Names match whatever their case: "recall" meets the kept "Recall", and the question quotes the
  // kept spelling. The two saves as "recall" are answered No and then Yes.
  void aNameKeptAlreadyIsReplacedOnlyWhenAsked() {
    QTemporaryDir shared;
    const std::string library = shared.path().toStdString() + "/norms.json";
    Session s(QuillmarEsProgram(), library);
    s.f.Fill({"100", "15", "50", "10", "0.6", "30", "", ""});
    s.Save_as("Recall", "first");
    s.Save_as("Naming", "second");
    s.f.Take_shown();
    const std::string before = Read(library);
    // A changed correlation shows that the statistics are replaced too, not just the name and
    // source.
    s.w().txtInput5->setText("0.4");
    s.f.ui.answers = {false, true};
    s.Save_as("recall", "third");
    const QString question = Dialog(Dialog_kind::Confirmation,
                                    "The norm library holds a norm named \"Recall\" already.\r\rReplace it with this "
                                    "worksheet's statistics?");
    QCOMPARE(s.f.Take_dialogs(), QStringList{question});
    QVERIFY(s.f.ui.shown.empty());
    QCOMPARE(Read(library), before);
    s.Save_as("recall", "third");
    const auto shown = s.f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{2});
    // No is the default answer, so Enter pressed without reading keeps the old norm.
    QVERIFY(shown[0].no_is_default);
    const NormLibrary read = ReadNormLibrary(Read(library));
    QCOMPARE(read.norms.size(), std::size_t{2});
    // The replacement takes the old norm's place in the order, with the spelling typed last;
    // Naming stays second.
    QCOMPARE(read.norms[0].name, std::string("recall"));
    QCOMPARE(read.norms[0].source, std::string("third"));
    QCOMPARE(read.norms[0].norm.texts[CorrelationField], std::string("0.4"));
    QCOMPARE(read.norms[1].name, std::string("Naming"));
    QCOMPARE(read.norms[1].source, std::string("second"));
  }
};

QTEST_MAIN(TestWorksheetNorms)
#include "test_worksheet_norms.moc"
