// SPDX-License-Identifier: GPL-3.0-or-later
// Where the worksheet keeps its summary-data file, and what a failed save
// does.  Without a folder given, the file lies beside the executable when that
// folder takes files (a portable copy), else in the user's data folder (an
// installed copy), and is read back from there at the next start.  A save
// that fails (a folder that takes no files, a full disk) still shows the
// results, then one warning naming the file and the reason, and leaves the
// previous file whole.
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <optional>


#include "file_size_limit.h"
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

  void aFailedSaveStillShowsTheResults_data() {
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    // No file can be made in /proc, not even by root.
    QTest::newRow("folder that takes no files") << QStringLiteral("proc") << QStringLiteral("File not found");
    QTest::newRow("folder without write permission")
        << QStringLiteral("read-only") << QStringLiteral("File access denied");
    QTest::newRow("full disk") << QStringLiteral("full") << QStringLiteral("Disk full");
  }

  void aFailedSaveStillShowsTheResults() {
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    if (failure == "read-only" && geteuid() == 0) QSKIP("root may write into any folder");
    Worksheet_fixture f;
    const std::string previous = "100 15 50 10 .6 30 110 40 ";
    const std::string folder = failure == "proc" ? "/proc" : f.folder.path().toStdString();
    const std::string path = SummaryDataPath(folder);
    if (failure != "proc") f.Write_data_file(previous);
    TemplateFormOptions options;
    options.data_folder = folder;
    f.Start(options);
    if (failure == "read-only") ::chmod(folder.c_str(), 0555);

    TfrmTemplate& w = *f.worksheet;
    for (int press = 1; press <= 2; ++press) {
      w.show();
      f.Fill({"200", "25", "60", "20", ".7", "40", "120", "50"});
      {
        std::optional<File_size_limit> limit;
        if (failure == "full") limit.emplace(8);
        w.cmdCompute->click();
      }
      // The results first, in place of the worksheet.
      QVERIFY(f.results->isVisible());
      QVERIFY(!w.isVisible());
      QVERIFY(f.results->memoResults->toPlainText().contains(QStringLiteral("OUTPUTS:")));
      // Then one warning, at the first press only: the same failure at the
      // next Compute is not repeated.
      QCOMPARE(f.Take_dialogs(),
               press == 1 ? QStringList{Dialog(platform::Dialog_kind::Warning,
                                               Save_failure_warning(path, reason.toStdString(), failure != "proc"))}
                          : QStringList());
      f.results->cmdReturn->click();
    }
    if (failure == "read-only") ::chmod(folder.c_str(), 0755);
    // The previous file is whole, and nothing else was left behind.
    if (failure != "proc") {
      QCOMPARE(Read_file(path), previous);
      QCOMPARE(QDir(f.folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"quillmar_es.txt"});
    }
  }

  void aSaveThatWorksAgainWarnsAtTheNextFailure() {
    Worksheet_fixture f;
    f.Start();
    const std::string path = f.Data_path();
    const std::vector<QString> example = {"100", "15", "50", "10", ".6", "30", "110", "40"};
    const bool full_disk[] = {true, false, true};
    for (const bool full : full_disk) {
      // The first failure finds no file stored before; the last one keeps
      // the file the second Compute stored.
      const std::string warning = Save_failure_warning(path, "Disk full", f.Data_file_exists());
      f.worksheet->show();
      f.Fill(example);
      {
        std::optional<File_size_limit> limit;
        if (full) limit.emplace(8);
        f.worksheet->cmdCompute->click();
      }
      QCOMPARE(f.Take_dialogs(),
               full ? QStringList{Dialog(platform::Dialog_kind::Warning, warning)} : QStringList());
      f.results->cmdReturn->click();
    }
    QCOMPARE(f.Data_file(), std::string("100 15 50 10 .6 30 110 40 "));
  }
};

QTEST_MAIN(TestDataFolder)
#include "test_data_folder.moc"
