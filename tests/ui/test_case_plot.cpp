// SPDX-License-Identifier: GPL-3.0-or-later
// The plot of the latest case: "Plot" (Ctrl+L) in the results window after a
// Compute, the picture on screen and in its PNG at the pixels its numbers map
// to, the SVG and PDF files, and printing.  The plot's numbers are tested in
// the core; here, where they land and how they travel.  Offscreen, with
// scripted dialogs and a printer that prints into PDF files.
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QMenuBar>
#include <QPrintDialog>
#include <QTimer>
#include <QXmlStreamReader>
#include <QtTest>
#include <memory>
#include <optional>

#include "TemplateResults/widgets/case_plot_export.h"
#include "TemplateResults/widgets/case_plot_painter.h"
#include "TemplateResults/widgets/case_plot_window.h"
#include "platform/qt/picture_printer.h"
#include "worksheet_fixture.h"

using platform::Dialog_kind;

namespace {

// The first worked example: its case lies inside the band, below the line.
const std::vector<QString> Example_texts = {"100", "15", "50", "10", ".6", "100", "110", "41"};
const CaseInputs Example{100, 15, 50, 10, 0.6, 100, 110, 41};

CasePlot Plot_of(const CaseInputs& inputs) {
  CaseResults results;
  ComputeCaseStatistics(inputs, results);
  return ComputeCasePlot(inputs, results);
}

// Where (x, y) lands in the scatter panel, worked out here from the axes'
// box and ranges rather than by the painter's own mapping.
QPoint Pixel_of(const CasePlotLayout& layout, const CasePlot& plot, double x, double y, qreal scale = 1) {
  const QRectF box = layout.Scatter.Box;
  const double u = (x - static_cast<double>(plot.XAxis.Lower)) /
                   static_cast<double>(plot.XAxis.Upper - plot.XAxis.Lower);
  const double v = (y - static_cast<double>(plot.YAxis.Lower)) /
                   static_cast<double>(plot.YAxis.Upper - plot.YAxis.Lower);
  return QPointF((box.left() + u * box.width()) * scale, (box.bottom() - v * box.height()) * scale).toPoint();
}

QRgb Rgb_at(const QImage& image, QPoint p) { return image.pixel(p) & 0xFFFFFF; }

QString Rgb_text(QRgb rgb) { return QStringLiteral("#%1").arg(rgb & 0xFFFFFF, 6, 16, QLatin1Char('0')); }

// The case's marker at its mapped pixel, and the band above and below the
// predicted point on either side of the discrepancy's segment.
// `scale` is the image's pixels per pixel of the layout.
void Verify_case_and_band(const QImage& image, const CasePlot& plot, const CasePlotLayout& layout, qreal scale) {
  const QPoint obtained = Pixel_of(layout, plot, Example.CaseX, Example.CaseY, scale);
  QCOMPARE(Rgb_text(Rgb_at(image, obtained)), Rgb_text(CasePlotColours::Case & 0xFFFFFF));
  const double predicted = static_cast<double>(plot.PredictedY);
  const double above = (predicted + static_cast<double>(plot.CaseBand.Upper)) / 2;
  const double below = (predicted + static_cast<double>(plot.CaseBand.Lower)) / 2;
  for (const double y : {above, below}) {
    for (const int side : {-8, 8}) {
      const QPoint p = Pixel_of(layout, plot, Example.CaseX, y, scale) + QPointF(side * scale, 0).toPoint();
      QCOMPARE(Rgb_text(Rgb_at(image, p)), Rgb_text(CasePlotColours::Band & 0xFFFFFF));
    }
  }
  // Outside the band, at the case's X, the paper shows.
  const QPoint over = Pixel_of(layout, plot, Example.CaseX, static_cast<double>(plot.CaseBand.Upper) + 5, scale) +
                      QPointF(8 * scale, 0).toPoint();
  QCOMPARE(Rgb_text(Rgb_at(image, over)), Rgb_text(CasePlotColours::Paper & 0xFFFFFF));
}

// The text of a PDF file as poppler's pdftotext extracts it; nothing when the
// tool (poppler-utils) is not installed.
std::optional<QString> Pdf_text(const QString& path) {
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return std::nullopt;
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
  process.waitForFinished(30000);
  return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray File_start(const QString& path, int count) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.read(count);
}

}  // namespace

class TestCasePlot : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<QTemporaryDir> folder_;
  platform::ScriptedUi ui_;
  std::unique_ptr<platform::Scoped_ui> installed_ui_;
  platform::qt::ScriptedFileDialogs dialogs_;
  std::unique_ptr<platform::qt::PdfPicturePrinter> printer_;
  // A plot window showing the worked example.
  std::unique_ptr<TfrmCasePlot> window_;

  QString Path(const char* name) const { return folder_->filePath(QString::fromLatin1(name)); }

 private slots:
  void init() {
    folder_ = std::make_unique<QTemporaryDir>();
    QVERIFY(folder_->isValid());
    ui_ = platform::ScriptedUi();
    installed_ui_ = std::make_unique<platform::Scoped_ui>(ui_);
    dialogs_ = platform::qt::ScriptedFileDialogs();
    printer_ = std::make_unique<platform::qt::PdfPicturePrinter>(folder_->path().toStdString());
    platform::Install_file_dialogs(&dialogs_);
    platform::qt::Install_picture_printer(printer_.get());
    window_ = std::make_unique<TfrmCasePlot>();
    window_->Set_plot(Plot_of(Example));
  }

  void cleanup() {
    window_.reset();
    platform::qt::Install_picture_printer(nullptr);
    platform::Install_file_dialogs(nullptr);
    printer_.reset();
    installed_ui_.reset();
    folder_.reset();
  }

  void plotShowsTheLatestComputedCase() {
    Worksheet_fixture f;
    f.Start();
    QVERIFY(!f.results->mnuPlot->isEnabled());  // nothing to draw yet

    f.Fill(Example_texts);
    f.worksheet->cmdCompute->click();
    QVERIFY(f.results->isVisible());
    QVERIFY(f.results->mnuPlot->isEnabled());
    QCOMPARE(f.results->mnuPlot->shortcut(), QKeySequence(QStringLiteral("Ctrl+L")));
    QVERIFY(QTest::qWaitForWindowActive(f.results.get()));
    QTest::keyClick(f.results.get(), Qt::Key_L, Qt::ControlModifier);
    TfrmCasePlot* plot_window = f.results->Plot_window();
    QVERIFY(plot_window != nullptr);
    QVERIFY(plot_window->isVisible());
    QCOMPARE(plot_window->Plot().Caption, Plot_of(Example).Caption);
    QCOMPARE(plot_window->Plot().t, Plot_of(Example).t);

    // The next case under the same equation: the open plot moves on to it.
    f.results->cmdReturn->click();
    f.worksheet->Input(7)->setText(QStringLiteral("95"));
    f.worksheet->cmdCompute->click();
    CaseInputs second = Example;
    second.CaseX = 95;
    QCOMPARE(plot_window->Plot().Caption, Plot_of(second).Caption);
    QCOMPARE(plot_window->Plot().CaseX, 95.0L);
    QVERIFY(f.ui.shown.empty());
  }

  // A picture saved as SVG has the title of the program that drew it.
  void savedPictureNamesItsProgram_data() {
    QTest::addColumn<bool>("paired");
    QTest::newRow("Quillmar_ES") << false;
    QTest::newRow("Quillmar_t_ES") << true;
  }

  void savedPictureNamesItsProgram() {
    QFETCH(bool, paired);
    const ProgramDescription& program = paired ? QuillmarTEsProgram() : QuillmarEsProgram();
    Worksheet_fixture f;
    f.Start({}, program);
    f.Fill(paired ? std::vector<QString>{"100", "15", "95", "14", "3.2", "40", "110", "90"} : Example_texts);
    f.worksheet->cmdCompute->click();
    f.results->mnuPlot->trigger();
    QVERIFY(f.results->Plot_window() != nullptr);
    dialogs_.answers.push_back(Path("named.svg").toStdString());
    f.results->Plot_window()->mnuSavePlot->trigger();
    QFile svg(Path("named.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QString title;
    while (!xml.atEnd() && title.isEmpty())
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("title"))
        title = xml.readElementText();
    QCOMPARE(title.toStdString(), program.title);
    QVERIFY(f.ui.shown.empty());
  }

  void screenAndPngShowTheCaseWhereItsNumbersMap() {
    TfrmCasePlot& window = *window_;
    const CasePlot& plot = window.Plot();
    // At the figure's own size or larger the figure fills the view; the test
    // screen is narrower than that.
    window.resize(CasePlotFigureSize.toSize() + QSize(40, window.menuBar()->sizeHint().height() + 20));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // On screen, at whatever size the view has, in device pixels: more than
    // one per pixel of the layout on a scaled screen.
    const QImage screen = window.pnlPlot->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = screen.devicePixelRatio();
    QCOMPARE(screen.size(), (QSizeF(window.pnlPlot->size()) * ratio).toSize());
    Verify_case_and_band(screen, plot, LayOutCasePlot(QRectF(window.pnlPlot->rect()), plot), ratio);

    // The PNG: the figure's own size at twice the pixels.
    dialogs_.answers.push_back(Path("case.png").toStdString());
    window.mnuSavePlot->trigger();
    QImage png;
    QVERIFY(png.load(Path("case.png"), "PNG"));
    QCOMPARE(png.size(), (CasePlotFigureSize * 2).toSize());
    png = png.convertToFormat(QImage::Format_RGB32);
    Verify_case_and_band(png, plot, LayOutCasePlot(QRectF(QPointF(0, 0), CasePlotFigureSize), plot), 2);
    QVERIFY(ui_.shown.empty());
  }

  void savesSvgAndPdfThroughTheDialog() {
    TfrmCasePlot& window = *window_;

    // Cancelled: nothing written, the same name proposed again.
    window.mnuSavePlot->trigger();
    dialogs_.answers.push_back(Path("case.svg").toStdString());
    window.mnuSavePlot->trigger();
    dialogs_.answers.push_back(Path("case.PDF").toStdString());
    window.mnuSavePlot->trigger();
    QCOMPARE(dialogs_.requests.size(), std::size_t{3});
    QVERIFY(dialogs_.requests[0].save);
    QCOMPARE(dialogs_.requests[0].proposed_name, std::string("plot.png"));
    QCOMPARE(dialogs_.requests[0].filter, std::string("Pictures (*.png *.svg *.pdf)"));
    QCOMPARE(dialogs_.requests[1].proposed_name, std::string("plot.png"));
    QCOMPARE(dialogs_.requests[2].proposed_name, Path("case.svg").toStdString());
    QCOMPARE(window.SaveDialogFileName(), Path("case.PDF").toStdString());

    // The SVG is well-formed XML whose text elements hold the axis titles.
    QFile svg(Path("case.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&svg);
    QStringList texts;
    while (!xml.atEnd()) {
      if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text"))
        texts << xml.readElementText(QXmlStreamReader::IncludeChildElements).trimmed();
    }
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
    for (const char* title : {"X (predictor)", "Y (criterion)", "Density"})
      QVERIFY2(texts.contains(QString::fromLatin1(title)), title);

    QCOMPARE(File_start(Path("case.PDF"), 5), QByteArray("%PDF-"));
    if (const std::optional<QString> text = Pdf_text(Path("case.PDF"))) {
      QVERIFY(text->contains(QStringLiteral("X (predictor)")));
      // The figure is laid out for DejaVu Sans, which it asks for by name; in
      // a wider font put in its place the label is cut short to its room.
      if (QFontDatabase::families().contains(QStringLiteral("DejaVu Sans")))
        QVERIFY(text->contains(QStringLiteral("Estimated percentage of population more extreme = 5.583547%")));
    }
    QVERIFY(ui_.shown.empty());
  }

  void refusesOtherNamesAndReportsWhatCannotBeWritten() {
    TfrmCasePlot& window = *window_;

    dialogs_.answers.push_back(Path("case.jpg").toStdString());
    window.mnuSavePlot->trigger();
    QVERIFY(!QFile::exists(Path("case.jpg")));
    QCOMPARE(window.SaveDialogFileName(), std::string("plot.png"));

    const std::string missing_folder = Path("no such folder/case.svg").toStdString();
    dialogs_.answers.push_back(missing_folder);
    window.mnuSavePlot->trigger();

    QCOMPARE(ui_.shown.size(), std::size_t{2});
    QCOMPARE(ui_.shown[0].kind, Dialog_kind::Warning);
    QCOMPARE(ui_.shown[0].text, std::string("Please choose a file name ending in .png, .svg or .pdf."));
    QCOMPARE(ui_.shown[1].kind, Dialog_kind::Error);
    QCOMPARE(ui_.shown[1].text, "The plot could not be written to " + missing_folder + ".");
    QVERIFY_THROWS_EXCEPTION(platform::File_error,
                             SaveCasePlot(missing_folder, PlotFileFormat::Svg, Plot_of(Example)));
  }

  void printsOneLandscapePage() {
    TfrmCasePlot& window = *window_;
    QCOMPARE(window.mnuPrintPlot->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    QCOMPARE(window.mnuSavePlot->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));

    window.mnuPrintPlot->trigger();
    QCOMPARE(printer_->jobs.size(), std::size_t{1});
    const QString pdf = QString::fromStdString(printer_->jobs[0].pdf_path);
    QCOMPARE(File_start(pdf, 5), QByteArray("%PDF-"));
    if (const std::optional<QString> text = Pdf_text(pdf)) {
      QVERIFY(text->contains(QStringLiteral("Y (criterion)")));
      QCOMPARE(text->count(QChar('\f')), 1);  // one page
    }

    // The job and its PDF are titled with the window's caption.
    QCOMPARE(QString::fromStdString(printer_->jobs[0].document_name), window.windowTitle());

    // No printer: the print dialog, proposing a PDF file in the documents
    // folder; cancelled, nothing is printed.
    const QByteArray home = qgetenv("HOME");
    qputenv("HOME", Path("home").toLocal8Bit());
    QVERIFY(QDir(folder_->path()).mkpath("home/Documents"));
    platform::qt::QtPicturePrinter no_printer([] { return QPrinterInfo(); });
    platform::qt::Install_picture_printer(&no_printer);
    const QString pdf_file = Path("home/Documents/plot.pdf");
    for (const bool accept : {false, true}) {
      QString seen;
      QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr) return;
        seen = dialog->objectName();
        if (accept)
          dialog->accept();
        else
          dialog->reject();
      });
      window.mnuPrintPlot->trigger();
      QCOMPARE(seen, QString("printDialog"));
      QCOMPARE(QFileInfo::exists(pdf_file), accept);
    }
    qputenv("HOME", home);
    QVERIFY(ui_.shown.empty());
    QCOMPARE(printer_->jobs.size(), std::size_t{1});
    if (const std::optional<QString> text = Pdf_text(pdf_file))
      QVERIFY(text->contains(QStringLiteral("Y (criterion)")));
  }
};

QTEST_MAIN(TestCasePlot)
#include "test_case_plot.moc"
