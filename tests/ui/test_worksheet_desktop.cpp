// SPDX-License-Identifier: GPL-3.0-or-later
// The worksheet as a desktop window: Return presses Compute or the focused
// button, every button has its own Alt key, the close box asks before
// leaving, the editing shortcuts work in the inputs and whatever is pasted
// or dropped passes the inputs' rules, F1 shows the About box, and nothing
// is clipped at 100%, 150% and 200% scale.  Offscreen, with scripted dialogs.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>
#include <set>

#include "analysis/about_text.h"
#include "TemplateForm/widgets/numeric_input.h"
#include "worksheet_fixture.h"

using platform::Dialog_kind;

namespace {

const std::vector<QString> Example = {"100", "15", "50", "10", ".6", "30", "110", "40"};

// Pastes into `input` the way `how` names: the keyboard, the context menu,
// or a drop from another program.
void Paste_by(QLineEdit* input, const QString& how, const QString& text) {
  if (how == "drop") {
    QMimeData mime;
    mime.setText(text);
    // Dropped behind the text.
    QDropEvent drop(QPointF(input->width() - 4, 4), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // Delivered straight to the handler: the application routes a drop only
    // to the target of a drag in progress.
    struct Exposed : TNumericEdit {
      using TNumericEdit::dropEvent;
    };
    void (TNumericEdit::*handler)(QDropEvent*) = &Exposed::dropEvent;
    auto* numeric = qobject_cast<TNumericEdit*>(input);
    QVERIFY(numeric != nullptr);
    (numeric->*handler)(&drop);
    return;
  }
  QApplication::clipboard()->setText(text);
  if (how == "Ctrl+V") {
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    return;
  }
  // The context menu's Paste, chosen while the menu is open.
  QTimer::singleShot(0, [input] {
    auto* menu = input->findChild<QMenu*>();
    QVERIFY(menu != nullptr);
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    for (QAction* action : menu->actions())
      if (action->text().startsWith(paste)) action->trigger();
    menu->close();
  });
  QContextMenuEvent menu_event(QContextMenuEvent::Mouse, QPoint(2, 2), input->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(input, &menu_event);
}

}  // namespace

class TestWorksheetDesktop : public QObject {
  Q_OBJECT

 private slots:
  // Where Return is pressed, and what it does there.
  void returnKey_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("computes");
    QTest::addColumn<QString>("asked");
    QTest::newRow("in the first input") << "txtInput1" << true << "";
    QTest::newRow("in the last input") << "txtinput8" << true << "";
    QTest::newRow("on a limits item") << "limits" << true << "";
    QTest::newRow("on Compute") << "cmdCompute" << true << "";
    QTest::newRow("on Clear Data") << "btnclearData" << false
                                   << "Clear the data and delete the stored summary statistics?";
    QTest::newRow("on Exit") << "ExitBtn" << false << "Exit from program?";
    QTest::newRow("in the notes") << "memoComments" << false << "";
  }
  void returnKey() {
    QFETCH(QString, focus);
    QFETCH(bool, computes);
    QFETCH(QString, asked);
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Example);
    f.Activate();
    QWidget* target = focus == "limits" ? static_cast<QWidget*>(w.RadioGroup1->Item(1))
                                        : w.findChild<QWidget*>(focus);
    QVERIFY(target != nullptr);
    target->setFocus(Qt::TabFocusReason);
    QTest::keyClick(target, Qt::Key_Return);

    QCOMPARE(f.results->isVisible(), computes);
    QCOMPARE(w.isVisible(), !computes);
    QCOMPARE(f.Take_dialogs(),
             asked.isEmpty() ? QStringList() : QStringList{Dialog(Dialog_kind::Confirmation, asked.toStdString())});
    // Return on the keypad does the same.
    if (focus == "txtInput1") {
      f.results->cmdReturnClick();
      w.txtInput1->setFocus();
      QTest::keyClick(w.txtInput1, Qt::Key_Enter, Qt::KeypadModifier);
      QVERIFY(f.results->isVisible());
    }
    if (focus == "memoComments") QCOMPARE(w.memoComments->toPlainText(), QStringLiteral("\n"));
  }

  // A limits item chosen by its Alt key and Return pressed at once: the
  // report is of the kind just chosen.
  void anAltKeyChoosesTheLimitsAtOnce_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Alt+L") << int(Qt::Key_L) << "(plus 95% lower limit)";
    QTest::newRow("Alt+U") << int(Qt::Key_U) << "(plus 95% upper limit)";
    QTest::newRow("Alt+T") << int(Qt::Key_T) << "(plus 95% CI)";
  }
  void anAltKeyChoosesTheLimitsAtOnce() {
    QFETCH(int, key);
    QFETCH(QString, expected);
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Example);
    // Another kind first, so that a late choice would show.
    w.RadioGroup1->SetItemIndex(key == Qt::Key_T ? 1 : 0);
    f.Activate();
    w.txtInput1->setFocus();
    QTest::keyClick(&w, static_cast<Qt::Key>(key), Qt::AltModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(f.results->isVisible());
    QVERIFY2(f.results->memoResults->toPlainText().contains(expected), qPrintable(expected));
  }

  void everyButtonHasItsOwnAltKey() {
    Worksheet_fixture f;
    TemplateFormOptions options;
    options.switches.emplace();
    options.switches->MatrixMode = true;  // shows the help button too
    f.Start(options);
    TfrmTemplate& w = *f.worksheet;
    std::set<QKeySequence> keys;
    QList<QAbstractButton*> buttons;
    for (QPushButton* button : w.findChildren<QPushButton*>()) buttons << button;
    for (QRadioButton* button : w.findChildren<QRadioButton*>()) buttons << button;
    for (QAbstractButton* button : buttons) {
      // The switch between summary data and a published equation is there
      // only for a program on several predictors.
      if (w.rgEquationForm != nullptr && w.rgEquationForm->isAncestorOf(button)) continue;
      const QKeySequence key = QKeySequence::mnemonic(button->text());
      QVERIFY2(!key.isEmpty(), qPrintable(button->text()));
      QVERIFY2(keys.insert(key).second, qPrintable(button->text()));
    }
    QCOMPARE(keys.size(), std::size_t{10});  // seven buttons, three limits

    // In this program's worksheet Alt+U picks "one-sided upper" and Alt+C
    // computes.
    Worksheet_fixture g;
    g.Start();
    TfrmTemplate& v = *g.worksheet;
    g.Fill(Example);
    g.Activate();
    v.txtInput7->setFocus();
    QTest::keyClick(v.txtInput7, Qt::Key_U, Qt::AltModifier);
    QTRY_COMPARE(v.RadioGroup1->ItemIndex(), 2);
    QTest::keyClick(v.RadioGroup1->Item(2), Qt::Key_C, Qt::AltModifier);
    QTRY_VERIFY(g.results->isVisible());
    QVERIFY(g.results->memoResults->toPlainText().contains("one-sided"));
    QVERIFY(g.Take_shown().empty());
  }

  void closeBoxAsksAsExitDoes() {
    Worksheet_fixture f;
    f.Start();
    // The close box is refused at No and accepted at Yes.
    QList<bool> closed;
    Check_leaving_asks_first(f, [&] { closed << f.worksheet->close(); });
    QCOMPARE(closed, (QList<bool>{false, true}));
  }

  void clearDataAsksFirst() {
    Worksheet_fixture f;
    f.Write_data_file("100 15 50 10 .6 30 110 40 ");
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.ui.answers = {false};
    w.btnclearData->click();
    auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{1});
    QCOMPARE(shown[0].kind, Dialog_kind::Confirmation);
    QCOMPARE(shown[0].text, std::string("Clear the data and delete the stored summary statistics?"));
    QVERIFY(shown[0].no_is_default);
    QVERIFY(f.Data_file_exists());
    QCOMPARE(w.txtInput1->text(), QStringLiteral("100"));
  }

  // The editing shortcuts on "12.5" typed into an input: each letter is
  // Ctrl with it, E moves to the end and puts "12" on the clipboard.
  void editingShortcuts_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clipboard");
    QTest::newRow("Ctrl+A Ctrl+C") << "AC" << "12.5" << "12.5";
    QTest::newRow("Ctrl+A Ctrl+X") << "AX" << "" << "12.5";
    QTest::newRow("Ctrl+A Ctrl+X Ctrl+Z") << "AXZ" << "12.5" << "12.5";
    QTest::newRow("Ctrl+A Ctrl+C, Ctrl+V at the end") << "ACEV" << "12.512" << "12";
  }
  void editingShortcuts() {
    QFETCH(QString, keys);
    QFETCH(QString, text);
    QFETCH(QString, clipboard);
    Worksheet_fixture f;
    f.Start();
    QLineEdit* input = f.worksheet->txtInput3;
    input->setFocus();
    QTest::keyClicks(input, "12.5");
    QApplication::clipboard()->setText("12");
    for (const QChar key : keys) {
      if (key == 'E') {
        // Only "12" stays on the clipboard to paste.
        input->end(false);
        QApplication::clipboard()->setText("12");
        continue;
      }
      QTest::keyClick(input, key.toLower().toLatin1(), Qt::ControlModifier);
    }
    QCOMPARE(input->text(), text);
    QCOMPARE(QApplication::clipboard()->text(), clipboard);
    QVERIFY(f.Take_shown().empty());
    QCOMPARE(f.ui.beeps, 0);

    // Alt with a letter that no button uses is no typing either.
    QTest::keyClick(input, Qt::Key_Q, Qt::AltModifier);
    QCOMPARE(input->text(), text);
    QVERIFY(f.Take_shown().empty());
  }

  // Text that arrives whole is taken, without the spaces around it, when it
  // holds no control character and keeps to six characters; otherwise the
  // input keeps its text.
  void pastedAndDroppedText_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("warning");
    for (const char* how : {"Ctrl+V", "menu", "drop"}) {
      const auto row = [&](const char* name) -> QTestData& { return QTest::addRow("%s, %s", how, name) << QString(how); };
      row("a number") << "" << "-12.5" << "-12.5" << "";
      row("a copied line") << "" << "12.5\n" << "12.5" << "";
      // Taken as pasted, for Compute to judge and name the input.
      row("letters") << "1" << "0abc" << "10abc" << "";
      row("a decimal comma") << "" << "1,5" << "1,5" << "";
      row("a space inside") << "" << "1 2" << "1 2" << "";
      row("spaces around") << "" << " 100 " << "100" << "";
      row("letters beyond six") << "1" << "100abc" << "1" << QString::fromStdString(Too_long);
      row("a tab") << "" << "1\t2" << "" << QString::fromStdString(Numeric_only);
      row("beyond 8 bits") << "" << QString::fromUtf8("1\xe2\x82\xac") << "" << QString::fromStdString(Numeric_only);
      row("seven characters") << "" << "1234567" << "" << QString::fromStdString(Too_long);
      row("six in all") << "123" << "456" << "123456" << "";
      row("seven in all") << "123" << "4567" << "123" << QString::fromStdString(Too_long);
    }
  }
  void pastedAndDroppedText() {
    QFETCH(QString, how);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(QString, after);
    QFETCH(QString, warning);
    Worksheet_fixture f;
    f.Start();
    QLineEdit* input = f.worksheet->txtInput2;
    input->setFocus();
    input->setText(before);
    input->end(false);
    Paste_by(input, how, pasted);
    QCOMPARE(input->text(), after);
    QCOMPARE(f.Take_dialogs(),
             warning.isEmpty() ? QStringList() : QStringList{Dialog(Dialog_kind::Warning, warning.toStdString())});
    QCOMPARE(f.ui.beeps, warning.isEmpty() ? 0 : 1);
  }

  // A pasted text that is no number: Compute names its input, keeps the
  // text and puts the focus there.
  void aPastedTextThatIsNoNumberIsNamedByCompute() {
    Worksheet_fixture f;
    f.Start();
    TfrmTemplate& w = *f.worksheet;
    f.Fill(Example);
    w.txtInput5->setFocus();
    w.txtInput5->clear();
    Paste_by(w.txtInput5, "Ctrl+V", "0,6");
    QCOMPARE(w.txtInput5->text(), QStringLiteral("0,6"));
    QVERIFY(f.Take_dialogs().isEmpty());
    w.cmdCompute->click();
    QCOMPARE(f.Take_dialogs(),
             QStringList{Dialog(Dialog_kind::Warning,
                                "INPUT ERROR\r(  Correlation between predictor and criterion variable:  0,6  )\r\r"
                                "Enter numeric data only.")});
    QCOMPARE(w.txtInput5->text(), QStringLiteral("0,6"));
    QCOMPARE(w.focusWidget(), w.txtInput5);
    QVERIFY(!f.results->isVisible());
  }

  void f1ShowsTheAboutBoxFromEitherWindow() {
    Worksheet_fixture f;
    f.Start();
    f.Activate();
    QTest::keyClick(f.worksheet.get(), Qt::Key_F1);
    f.Fill(Example);
    f.worksheet->cmdCompute->click();
    f.results->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.results.get()));
    QTest::keyClick(f.results.get(), Qt::Key_F1);

    const auto shown = f.Take_shown();
    QCOMPARE(shown.size(), std::size_t{2});
    for (const auto& s : shown) {
      QCOMPARE(s.kind, Dialog_kind::About);
      QCOMPARE(s.caption, std::string("About Quillmar_ES"));
      QVERIFY2(s.text.find("Quillmar_ES version " + ProgramVersion() + ", compiled on " + BuildDate()) == 0,
               s.text.c_str());
      QVERIFY2(s.text.find("Licence") != std::string::npos, s.text.c_str());
      QVERIFY2(s.text.find(f.Data_path()) != std::string::npos, s.text.c_str());
      QVERIFY2(s.text.find("non-central t") != std::string::npos, s.text.c_str());
    }
  }

  void descriptionEndsWithThisBuild() {
    const std::string ending = "(This version of program, " + ProgramVersion() + ", compiled on " + BuildDate() + ")";
    for (const ProgramDescription* program : {&QuillmarEsProgram(), &QuillmarMrEsProgram()}) {
      const std::string& description = program->description;
      QVERIFY(description.size() > ending.size());
      QCOMPARE(description.substr(description.size() - ending.size()), ending);
      QCOMPARE(description.substr(description.size() - ending.size() - 2, 2), std::string("  "));
    }
    // dd/mm/yyyy of a plausible day.
    const QDate built = QDate::fromString(QString::fromStdString(BuildDate()), "dd/MM/yyyy");
    QVERIFY(built.isValid() && built.year() >= 2024);
  }

  // Each scale runs in a child process, since the scale is fixed when the
  // application starts.
  void nothingClippedAtScale_data() {
    QTest::addColumn<QString>("scale");
    QTest::addColumn<QString>("program");
    QTest::newRow("100%") << "1" << "";
    QTest::newRow("150%") << "1.5" << "";
    QTest::newRow("200%") << "2" << "";
    // Six buttons in the row of the program on several predictors.
    QTest::newRow("several predictors, 100%") << "1" << "several";
    QTest::newRow("several predictors, 200%") << "2" << "several";
  }
  void nothingClippedAtScale() {
    QFETCH(QString, scale);
    QFETCH(QString, program);
    // The worksheet's fixed widths are made for Arial's widths, which it asks
    // for by name (Liberation Sans, Arial); in a wider font put in their place
    // on a machine with neither, its captions and inputs cannot all fit.
    const QStringList families = QFontDatabase::families();
    if (!families.contains(QStringLiteral("Liberation Sans")) && !families.contains(QStringLiteral("Arial")))
      QSKIP("neither Liberation Sans (Debian: fonts-liberation) nor Arial is installed");
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", scale);
    environment.insert("QUILLMAR_CLIPPED_PROGRAM", program);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {"checkNothingClipped"});
    QVERIFY(child.waitForFinished(60000));
    QVERIFY2(child.exitCode() == 0, child.readAllStandardOutput().constData());
  }

  // Run by nothingClippedAtScale in a child at one scale: every visible
  // caption fits its control, and every control lies inside its parent.
  void checkNothingClipped() {
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) QSKIP("run by nothingClippedAtScale");
    Worksheet_fixture f;
    const bool several = qEnvironmentVariable("QUILLMAR_CLIPPED_PROGRAM") == QStringLiteral("several");
    f.Start({}, several ? QuillmarMrEsProgram() : QuillmarEsProgram());
    TfrmTemplate& w = *f.worksheet;
    f.Fill({"-0.888", "888888", "-88888", "88.888", "-0.999", "888888", "-88888", "888888"});
    for (QWidget* widget : w.findChildren<QWidget*>()) {
      if (!widget->isVisibleTo(&w) || widget->isWindow()) continue;
      const QRect inside = widget->parentWidget()->rect();
      if (widget->objectName() == QStringLiteral("worksheetSurface")) {
        // Larger than a small screen's window only with a scroll bar to
        // reach the rest.
        const auto* scroll = w.findChild<QScrollArea*>(QStringLiteral("worksheetScroll"));
        QTRY_VERIFY(widget->width() <= scroll->viewport()->width() || scroll->horizontalScrollBar()->maximum() > 0);
        QTRY_VERIFY(widget->height() <= scroll->viewport()->height() || scroll->verticalScrollBar()->maximum() > 0);
        continue;
      }
      QVERIFY2(inside.contains(widget->geometry()), qPrintable(widget->objectName() + " " + widget->metaObject()->className() + " in " + widget->parentWidget()->objectName() + " " + widget->parentWidget()->metaObject()->className()));
      const QFontMetricsF metrics(widget->font(), widget);
      QString text;
      qreal room = 0;
      if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
        room = label->contentsRect().width();
      } else if (auto* button = qobject_cast<QPushButton*>(widget)) {
        text = QString(button->text()).remove('&');
        room = button->width() - 8;
      } else if (auto* radio = qobject_cast<QRadioButton*>(widget)) {
        text = QString(radio->text()).remove('&');
        room = radio->width() - radio->iconSize().width() - 12;
      } else if (auto* input = qobject_cast<QLineEdit*>(widget)) {
        text = input->text();
        room = input->width() - 10;
      } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        text = group->title();
        room = group->width() - 16;
      }
      QVERIFY2(metrics.horizontalAdvance(text) <= room,
               qPrintable(QStringLiteral("%1: \"%2\" needs %3 of %4")
                              .arg(widget->objectName(), text)
                              .arg(metrics.horizontalAdvance(text))
                              .arg(room)));
    }
  }
};

QTEST_MAIN(TestWorksheetDesktop)
#include "test_worksheet_desktop.moc"
