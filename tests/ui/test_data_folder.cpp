// The worksheet without a folder given: its summary-data file lies beside the
// executable when that folder takes files (a portable copy), else in the
// user's data folder (an installed copy), and is read back from there at the
// next start.
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "worksheet_fixture.h"

namespace {

const std::vector<QString> Example = {"100", "15", "50", "10", ".6", "30", "110", "40"};

std::string Read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

class TestDataFolder : public QObject {
  Q_OBJECT

 private slots:
  void dataFileFollowsTheFolderRule_data() {
    QTest::addColumn<QString>("exe_folder");
    QTest::addColumn<bool>("portable");
    // The fixture's temporary folder stands for the user's home.
    QTest::newRow("portable copy") << QStringLiteral("portable") << true;
    // No file can be made in /proc, not even by root.
    QTest::newRow("installed copy") << QStringLiteral("/proc") << false;
  }

  void dataFileFollowsTheFolderRule() {
    QFETCH(QString, exe_folder);
    QFETCH(bool, portable);
    Worksheet_fixture f;
    const QDir home(f.folder.path());
    if (portable) QVERIFY(home.mkdir(exe_folder));
    const std::string exe = (portable ? home.filePath(exe_folder) : exe_folder).toStdString();
    const std::string user = home.filePath(QStringLiteral(".local/share/Quillmar_ES")).toStdString();
    f.app.executable_path = exe + "/Quillmar_ES";
    f.app.user_data_folder = user;
    const std::string expected = SummaryDataPath(portable ? exe : user);
    const std::string other = SummaryDataPath(portable ? user : exe);

    for (int run = 1; run <= 2; ++run) {
      f.worksheet = std::make_unique<TfrmTemplate>(QuillmarEsProgram());
      f.results = std::make_unique<TfrmTemplateResults>();
      f.worksheet->Set_results_window(f.results.get());
      f.results->Set_worksheet(f.worksheet.get());
      if (run == 2) {
        // The second start reads back what the first stored.
        QCOMPARE(f.worksheet->Input(5)->text(), QStringLiteral("0.6"));
        QCOMPARE(f.worksheet->Input(6)->text(), QStringLiteral("30"));
        QVERIFY(f.worksheet->Input(7)->text().isEmpty());
        f.worksheet->Input(7)->setText(QStringLiteral("95"));
        f.worksheet->Input(8)->setText(QStringLiteral("40"));
      } else {
        f.Fill(Example);
      }
      f.worksheet->show();
      f.worksheet->cmdCompute->click();
      QVERIFY(f.ui.shown.empty());
      QVERIFY(f.results->isVisible());
    }
    QCOMPARE(Read_file(expected), std::string("100 15 50 10 0.6 30 95 40 "));
    QVERIFY(!QFile::exists(QString::fromStdString(other)));
  }
};

QTEST_MAIN(TestDataFolder)
#include "test_data_folder.moc"
