// SPDX-License-Identifier: GPL-3.0-or-later
// The companion program on the worksheet template: its own title,
// description, fifth input and data file; its reports for the worked check
// and for the first worked example built backwards (golden files shared with
// the command-line tests); a paired t that gives no correlation refused at
// the fifth input; and a restart that restores its statistics.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "worksheet_fixture.h"

using platform::Dialog_kind;

namespace {

std::string Golden(const std::string& name) {
  std::ifstream in(std::string(QUILLMAR_GOLDEN_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// X 100 (15), Y 95 (14), N 40, paired t 3.2; the case scores 110 and 90.
const std::vector<QString> Worked_check = {"100", "15", "95", "14", "3.2", "40", "110", "90"};

}  // namespace

class TestCompanion : public QObject {
  Q_OBJECT

 private slots:
  void windowIsTheTemplateWithThePairedT() {
    Worksheet_fixture f;
    f.Start({}, QuillmarTEsProgram());
    TfrmTemplate& w = *f.worksheet;
    QCOMPARE(w.windowTitle().toStdString(), QuillmarTEsProgram().title);
    QCOMPARE(w.DescripFld->toPlainText().toStdString(), QuillmarTEsProgram().description);
    QCOMPARE(w.InputLabel(5)->text(), QStringLiteral("t value from a paired samples t-test on X and Y:"));
    for (int k : {1, 2, 3, 4, 6, 7, 8})
      QCOMPARE(w.InputLabel(k)->text(), QString::fromStdString(QuillmarEsProgram().captions.at(static_cast<std::size_t>(k - 1))));
    QCOMPARE(w.focusWidget(), w.txtInput1);
  }

  void reportsMatchTheGoldenFiles_data() {
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("golden");
    QTest::newRow("worked check") << QStringList(Worked_check.begin(), Worked_check.end())
                                  << QStringLiteral("paired_t_worked_check.txt");
    // The first worked example (r .6, N 100) with the t its sample gives,
    // 500 / sqrt(145); pasted text is not held to six characters.
    QTest::newRow("first worked example backwards")
        << QStringList({"100", "15", "50", "10", "41.52274", "100", "110", "41"})
        << QStringLiteral("paired_t_first_example.txt");
  }

  void reportsMatchTheGoldenFiles() {
    QFETCH(QStringList, texts);
    QFETCH(QString, golden);
    Worksheet_fixture f;
    f.Start({}, QuillmarTEsProgram());
    TfrmTemplate& w = *f.worksheet;
    f.Fill(std::vector<QString>(texts.begin(), texts.end()));

    w.cmdCompute->click();
    QVERIFY(f.ui.shown.empty());
    QVERIFY(f.results->isVisible());
    QCOMPARE(f.results->windowTitle().toStdString(), "Results viewer: " + QuillmarTEsProgram().title);
    QCOMPARE(f.results->memoResults->toPlainText().toStdString(), Golden(golden.toStdString()));
    QCOMPARE(f.Data_path(), f.folder.filePath(QStringLiteral("quillmar_t_es.txt")).toStdString());
    QCOMPARE(f.Data_file(), (texts.join(QLatin1Char(' ')) + QLatin1Char(' ')).toStdString());
    // The main program's file is not the companion's.
    QVERIFY(!QFile::exists(f.folder.filePath(QStringLiteral("quillmar_es.txt"))));
  }

  void pairedTWithoutACorrelationIsRefusedAtTheFifthInput() {
    Worksheet_fixture f;
    f.Start({}, QuillmarTEsProgram());
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Worked_check);
    w.txtInput5->setText(QStringLiteral("-3.2"));
    w.txtInput1->setFocus();

    w.cmdCompute->click();
    QCOMPARE(f.Take_dialogs(),
             QStringList{Dialog(Dialog_kind::Warning,
                                "INPUT ERROR\r(  t value from a paired samples t-test on X and Y:  -3.200  )\r"
                                "The paired t (-3.200) and the difference between the means of X and Y "
                                "(100.000 - 95.000 = 5.000) have opposite signs; the t of X paired with Y has the "
                                "sign of mean X minus mean Y.")});
    QCOMPARE(w.focusWidget(), w.txtInput5);
    QCOMPARE(w.txtInput5->selectedText(), QStringLiteral("-3.2"));
    QVERIFY(!f.Data_file_exists());
    QVERIFY(w.isVisible());
    QVERIFY(!f.results->isVisible());
  }

  void restartRestoresTheStatistics() {
    Worksheet_fixture f;
    f.Start({}, QuillmarTEsProgram());
    f.Fill(Worked_check);
    f.worksheet->cmdCompute->click();
    QVERIFY(f.results->isVisible());

    f.worksheet.reset();
    f.results.reset();
    f.Start({}, QuillmarTEsProgram());
    TfrmTemplate& w = *f.worksheet;
    QStringList texts;
    for (int k = 1; k <= 8; ++k) texts << w.Input(k)->text();
    QCOMPARE(texts, QStringList({"100", "15", "95", "14", "3.2", "40", "", ""}));
    QCOMPARE(w.focusWidget(), w.txtInput7);
  }
};

QTEST_MAIN(TestCompanion)
#include "test_companion.moc"
