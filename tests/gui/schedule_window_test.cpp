/*
 * Follows small loans through the schedule window and what comes out of it: the summary and list,
 * the clipboard copy, the printed pages and the graph. loanState() fills the registers; from there
 * a test opens a window with openWindow() or prepares a table and hands it straight to the
 * printing or graph code. The clipboard is shared by the whole program, so cleanup() empties it
 * between tests. Printing goes to a PDF in a temporary folder, whose text pdfText() reads back;
 * the checks on that text are skipped when it comes back null.
 */
#include <QAccessible>
#include <QClipboard>
#include <QLabel>
#include <QLayout>
#include <QListView>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "dialogs/gui/x_clipboard.h"
#include "engine/machine_state.h"
#include "finance/gui/schedule_copy.h"
#include "finance/gui/schedule_graph.h"
#include "finance/gui/schedule_print.h"
#include "finance/gui/schedule_window.h"
#include "gui_fixture.h"
#include "resources/language.h"
#include "schedule_test_helpers.h"

namespace {

// The rate is given in percent per payment period and stored as a fraction: 0.75 becomes 0.0075.
// The separators keep their defaults, on which expected texts such as 1,000.00 rest.
MachineState loanState(Real n, Real ratePercent, Real pv, bool begin = false) {
  MachineState s;
  s.finN = n;
  s.finI = ratePercent / 100;
  s.finPV = pv;
  s.finFV = 0;
  s.beginMode = begin ? 1 : 0;
  return s;
}

using schedule_test::openWindow;

// The text comes back untrimmed and also from a hidden label, so the leading blank of " 1.0000 %"
// is part of what the tests expect.
QString labelText(QWidget& w, const char* name) {
  auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
  return l ? l->text() : QStringLiteral("<none>");
}

QString firstLine(ScheduleWindow& w) { return w.model()->index(0).data().toString(); }

// The text of a PDF file, pages separated by form feeds (pdftotext), or a null text without it.
QString pdfText(const QString& file) {
  // A run past 20 seconds also gives the null text. Callers test isNull(), not isEmpty(), so a PDF
  // that was read but holds no text is still compared.
  if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return {};
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
  if (!p.waitForFinished(20000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

// The print text of the 360-payment loan (371 lines).
std::string printTextOf360() {
  // The table is computed directly, without a window. Besides the 360 payments the text has 11
  // further lines, which the page counts below include.
  Schedule table;
  computeSchedule(loanFromRegisters(loanState(360, 0.75L, 100000)), table);
  return renderSchedule(scheduleSummary(table, {',', '.'}), table, ScheduleFormat::print, {',', '.'});
}

// Call this before printLayout(), so that the lines are measured for the PDF and not for whatever
// printer is the default.
void printToPdf(QPrinter& printer, const QString& file) {
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(file);
}

}  // namespace

class ScheduleWindowTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }
  void cleanup() { QGuiApplication::clipboard()->clear(); }

  void summaryOfTheTwelvePaymentLoan() {
    auto w = openWindow(loanState(12, 1, 1000));
    QVERIFY(w);
    // Twelve monthly payments are one year. The nominal yearly rate is 12 x 1 %, the effective one
    // 1.01^12 - 1 = 12.6825 %. The yearly total comes from the exact payment, 12 x 88.8488 =
    // 1,066.19; twelve times the 88.85 shown would give 1,066.20.
    const std::pair<const char*, const char*> values[] = {
        {"value101", "12"},        {"value201", "1"},          {"value102", " 1.0000 %"}, {"value202", " 12.0000 %"},
        {"value103", " 1.0000 %"}, {"value203", " 12.6825 %"}, {"value104", "-88.85"},    {"value204", "-1,066.19"},
        {"value301", "-1,000.00"}, {"value302", "-66.19"}};
    for (const auto& [name, text] : values) QCOMPARE(labelText(*w, name), QString::fromUtf8(text));
    QCOMPARE(w->windowTitle(), QStringLiteral("Esquema de Amortização"));
    QCOMPARE(w->model()->rowCount(), 12);
    QVERIFY(firstLine(*w).endsWith(QStringLiteral("921.15")));
    QVERIFY(w->findChild<QPushButton*>(QStringLiteral("graphButton"))->isEnabled());
    QCOMPARE(labelText(*openWindow(loanState(30, 1, 1000)), "value201"), QStringLiteral("2 ano(s) 6 mes(es)"));
    // A single payment gives the graph nothing to draw a line between, so its button is off.
    QVERIFY(!openWindow(loanState(1, 1, 1000))->findChild<QPushButton*>(QStringLiteral("graphButton"))->isEnabled());
  }

  // The layout follows the list's width in characters, also when the user resizes the window.
  void wideAndNarrowLayouts() {
    auto w = openWindow(loanState(12, 1, 1000));
    QVERIFY(w);
    QVERIFY(w->model()->columns().wide);
    QVERIFY(firstLine(*w).contains(QStringLiteral("1,000.00")));
    QVERIFY(w->columnHeader()->text().contains(QStringLiteral("Efetivo")));
    // The list's columns are made with blanks, so the width of one blank turns pixels into
    // characters. Adding extra, which is what the window needs around the list's text area, makes
    // resize(extra + blank * 40) leave room for about 40 characters.
    const int blank = QFontMetrics(w->list()->font()).horizontalAdvance(QLatin1Char(' '));
    const int extra = w->width() - w->list()->viewport()->width();

    w->resize(extra + blank * 40, w->height());
    // The columns change when the resize reaches the list through the event loop, so the check is
    // retried until then.
    QTRY_VERIFY(!w->model()->columns().wide);
    QVERIFY(!firstLine(*w).contains(QStringLiteral("1,000.00")));
    QVERIFY(firstLine(*w).endsWith(QStringLiteral("921.15")));
    QVERIFY(!w->columnHeader()->text().contains(QStringLiteral("Efetivo")));
    QCOMPARE(w->columnHeader()->text().split(QLatin1Char('\n')).size(), 2);
    // "Principal" has 9 letters and ends flush right in a column of part characters: a part of 12
    // would put three blanks before it, after the six of the period column.
    QVERIFY(w->columnHeader()->text().startsWith(QStringLiteral("      ") +
                                                 QString(w->model()->columns().part - 9, QLatin1Char(' ')) +
                                                 QStringLiteral("Principal")));

    // Narrowed, no summary value is cut: a cut -1,066.19 would read ,066.19.
    for (auto* value : w->findChildren<QLabel*>(QRegularExpression(QStringLiteral("^value"))))
      QVERIFY2(value->width() >= value->fontMetrics().horizontalAdvance(value->text()),
               qPrintable(value->objectName() + QLatin1Char(' ') + value->text()));

    w->resize(extra + blank * 90, w->height());
    QTRY_VERIFY(w->model()->columns().wide);
    QVERIFY(firstLine(*w).contains(QStringLiteral("1,000.00")));
    QVERIFY(w->columnHeader()->text().contains(QStringLiteral("Efetivo")));

    // A screen reader hears the list named by its columns and each value after its column's head.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(w->list());
    QVERIFY(list);
    QCOMPARE(list->text(QAccessible::Name),
             QStringLiteral("Per\u00EDodo, Efetivo Saldo, Principal Pagamento, Juros Pagamento, Saldo"));
    QAccessibleInterface* first = list->tableInterface() ? list->tableInterface()->cellAt(0, 0) : nullptr;
    QVERIFY(first);
    // A whole line is one cell, so its name carries the five values. They agree with each other: 1
    // % of 1,000.00 is 10.00 of interest, and 1,000.00 - 78.85 leaves 921.15.
    QCOMPARE(first->text(QAccessible::Name),
             QStringLiteral("Per\u00EDodo 1, Efetivo Saldo 1,000.00, Principal Pagamento "
                            "-78.85, Juros Pagamento -10.00, Saldo 921.15"));
  }

  void tooWideValueInScientificForm() {
    // Written out, 1,500,000,000,000.00 takes 20 characters, too many for its column.
    auto w = openWindow(loanState(12, 1, 1.5E12L));
    QVERIFY(w);
    QVERIFY2(firstLine(*w).contains(QStringLiteral(" 1.5000e12")), qPrintable(firstLine(*w)));
  }

  void failuresTellTheUser_data() {
    QTest::addColumn<double>("n");
    QTest::addColumn<double>("rate");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    // One payment more than the longest schedule accepted; the end of failuresTellTheUser() shows
    // that 2044 still works.
    QTest::newRow("2045 payments") << 2045.0 << 0.5 << "Not enough memory!"
                                   << "";
    QTest::newRow("negative n") << -3.0 << 0.5 << "Not enough memory!"
                                << "";
    QTest::newRow("no payments at a rate") << 0.0 << 1.0 << "ERROR: Bad Annuity Data"
                                           << "TARVIK";
  }

  void failuresTellTheUser() {
    QFETCH(double, n);
    QFETCH(double, rate);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    Schedule table;
    // prepareSchedule() returns the message to show on failure and nothing on success, so a true
    // result here means that no schedule was made.
    const auto failure = prepareSchedule(loanState(n, rate, 1000), table);
    QVERIFY(failure);
    QCOMPARE(failure->text, text);
    QCOMPARE(failure->caption, caption);
    Schedule longest;
    QVERIFY(!prepareSchedule(loanState(2044, rate, 1000), longest));
  }

  // The copy renders on request, also after the window has gone; opening again or copying X drops it.
  void copyRendersOnRequest() {
    const MachineState s = loanState(12, 1, 1000);
    QString text;
    {
      auto w = openWindow(s);
      QVERIFY(w);
      auto* copyButton = w->findChild<QPushButton*>(QStringLiteral("copyButton"));
      // With the focus on this button first, the checks below show that the click moves both focus
      // and default to the close button, so that Enter then closes the window.
      copyButton->setFocus();
      const QRect buttonsBefore = copyButton->geometry().united(w->closeButton()->geometry());
      QTest::mouseClick(copyButton, Qt::LeftButton);
      QCOMPARE(copyButton->text(), QStringLiteral("Copiado"));
      // The shorter text leaves the button column where it was.
      QCoreApplication::sendPostedEvents();
      // Forces the new layout now; otherwise the geometry compared next could still be the old
      // one.
      w->layout()->activate();
      QCOMPARE(copyButton->geometry().united(w->closeButton()->geometry()), buttonsBefore);
      QVERIFY(w->closeButton()->isDefault());
      QVERIFY(!copyButton->isDefault());
      QVERIFY(w->closeButton()->hasFocus());
      // Rendered while the window lives, since the summary and table are its own. The clipboard is
      // read after the block has destroyed it.
      text = QString::fromStdString(renderSchedule(w->summary(), w->table(), ScheduleFormat::text, {',', '.'}));
    }
    QVERIFY(scheduleOwnsClipboard());
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    QCOMPARE(data->formats(), QStringList({QStringLiteral("text/plain"), QStringLiteral("text/csv")}));
    QCOMPARE(data->text(), text);
    QVERIFY(data->text().startsWith(QStringLiteral("                          \t         Mensal\t")));
    // The CSV has bare numbers of up to six digits, -78.8488 and 921.151, without thousands
    // separators and not cut to cents as the plain text is.
    const QByteArray csv = data->data(QStringLiteral("text/csv"));
    QVERIFY(csv.startsWith("\"\",\"Mensal\",\"Anual\"\n"));
    QVERIFY(csv.contains("\n\"1\",\"1000\",\"-78.8488\",\"-10\",\"921.151\",\n"));

    // At the end of the program the data is handed over whole.
    handOverScheduleCopy();
    // The clipboard no longer depends on the schedule's own object, yet both formats read the same
    // as before.
    QVERIFY(!scheduleOwnsClipboard());
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), text);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/csv")), csv);

    // Who owns the clipboard is all that matters here, so an empty summary will do.
    copySchedule(loanFromRegisters(s), ScheduleSummary{}, {',', '.'});
    QVERIFY(scheduleOwnsClipboard());
    releaseScheduleCopy();  // the schedule opened again
    QVERIFY(QGuiApplication::clipboard()->text().isEmpty());

    copySchedule(loanFromRegisters(s), ScheduleSummary{}, {',', '.'});
    copyXToClipboard(s);
    QVERIFY(!scheduleOwnsClipboard());
    // The state was never given a number in X, so its copy reads 0.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0"));
  }

  // In English the window reads English; its copy, which other programs read, stays the same.
  void copyKeepsTheCalculatorsTextsInEveryLanguage() {
    const MachineState s = loanState(12, 1, 1000);
    QString own;
    {
      auto w = openWindow(s);
      QVERIFY(w);
      // Taken in the calculator's own language, before the English scope starts, as the text that
      // the copy made under English must equal.
      own = QString::fromStdString(renderSchedule(w->summary(), w->table(), ScheduleFormat::text, {',', '.'}));
    }
    // Has to come before the window opens, because the summary's texts are made then.
    const TextLanguageScope english("en");
    auto w = openWindow(s);
    QVERIFY(w);
    QCOMPARE(w->summary().rows[0][1], std::string("Monthly"));
    QVERIFY(w->findChild<QLabel*>(QStringLiteral("columnHeader"))->text().contains(QStringLiteral("Period")));
    QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("copyButton")), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->mimeData()->text(), own);
    QVERIFY(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("text/csv")).startsWith("\"\",\"Mensal\""));
  }

  // 360 payments make 371 lines: at 60 lines a page, 7 pages with their footers.
  void printsPagesWithFooters() {
    const std::string text = printTextOf360();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("schedule.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printToPdf(printer, file);
    PrintLayout layout = printLayout(printer, text);
    QVERIFY(layout.linesPerPage > 10);
    QVERIFY(layout.leftMargin >= 0 && layout.leftMargin <= printer.resolution());
    // The measured layout depends on the fonts installed, so it is only checked for sense above.
    // Fixing 60 lines a page makes the page count the same everywhere.
    layout.linesPerPage = 60;
    // Rounds up: 430 / 60 = 7, six full pages and one with the last 11 lines.
    layout.pages = (371 + 59) / 60;
    QCOMPARE(layout.pages, 7);
    QList<int> asked;
    QVERIFY(printText(printer, text, layout, [&asked](int page, int pages) {
      // Packs both numbers into one, page 3 of 7 as 37, so a single list shows the order of the
      // calls and the total passed.
      asked << page * 10 + pages;
      return true;
    }));
    QCOMPARE(asked, QList<int>({17, 27, 37, 47, 57, 67, 77}));
    const QString pdf = pdfText(file);
    if (pdf.isNull()) QSKIP("pdftotext is not installed");
    const QStringList pages = pdf.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(pages.size(), 7);
    for (int j = 1; j <= 7; ++j)
      QVERIFY2(pages[j - 1].contains(QStringLiteral("Página %1 de 7").arg(j)), qPrintable(pages[j - 1].left(200)));
    QVERIFY(pages[0].contains(QStringLiteral("Pagamento")));
    // The last payment stands on the last page. What it still has to pay off is one payment
    // without a month's interest: 804.62 / 1.0075 = 798.63.
    QVERIFY2(pages[6].contains(QStringLiteral("360     798.63")), qPrintable(pages[6]));
  }

  // A cancel between pages ends the printing there; the pages done are kept.
  void cancelBetweenPages() {
    const std::string text = printTextOf360();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("cancelled.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printToPdf(printer, file);
    PrintLayout layout = printLayout(printer, text);
    layout.linesPerPage = 60;
    layout.pages = 7;
    PrintCancelBox box(nullptr, QStringLiteral("PDF"));
    box.show();
    int last = 0;
    QStringList shown;
    // printText() asks before it prints a page, and a false answer ends the job. It still returns
    // true then: a cancel is not a failure.
    QVERIFY(printText(printer, text, layout, [&](int page, int pages) -> bool {
      box.showPage(page, pages);
      shown << box.findChild<QLabel*>(QStringLiteral("page"))->text();
      if (page == 3) QTest::mouseClick(box.findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
      last = page;
      return !box.cancelled();
    }));
    QCOMPARE(shown.last(), QStringLiteral("Imprimindo página 3 de 7"));
    QCOMPARE(last, 3);
    QVERIFY(box.cancelled());
    QVERIFY(!box.isVisible());
    const QString pdf = pdfText(file);
    if (pdf.isNull()) QSKIP("pdftotext is not installed");
    // The answer for page 3 was no, so the file ends with page 2.
    QCOMPARE(pdf.split(QLatin1Char('\f'), Qt::SkipEmptyParts).size(), 2);
  }

  void graphPoints_data() {
    QTest::addColumn<bool>("begin");
    QTest::addColumn<QPolygon>("polygon");
    QTest::addColumn<QPolygon>("polyline");
    // From the rows computed exactly: the principal share of each payment in thousandths, the
    // balance in thousandths of the first one.
    const QPolygon line({{1, 1000},
                         {2, 913},
                         {3, 826},
                         {4, 738},
                         {5, 648},
                         {6, 558},
                         {7, 468},
                         {8, 376},
                         {9, 283},
                         {10, 190},
                         {11, 95},
                         {12, 0}});
    // The first payment is 78.85 of 88.85 principal, 887 thousandths. Fractions are cut, not
    // rounded: the sixth share, 932.7, gives 932. The two points at height 0 close the shape along
    // the bottom.
    QPolygon shares({{1, 887},
                     {2, 896},
                     {3, 905},
                     {4, 914},
                     {5, 923},
                     {6, 932},
                     {7, 942},
                     {8, 951},
                     {9, 960},
                     {10, 970},
                     {11, 980},
                     {12, 990},
                     {12, 0},
                     {1, 0}});
    QTest::newRow("END") << false << shares << line;
    // The first payment is all principal: raised above the top.
    shares[0] = QPoint(1, 1005);
    // Paid at once, the first payment bears no interest; its full 1000 would lie on the panel's
    // edge, so it becomes 1005. The balance line stays the same, since the balances all shrink by
    // one factor, 1.01, which cancels out.
    QTest::newRow("BEGIN") << true << shares << line;
  }

  void graphPoints() {
    QFETCH(bool, begin);
    QFETCH(QPolygon, polygon);
    QFETCH(QPolygon, polyline);
    Schedule table;
    QVERIFY(!prepareSchedule(loanState(12, 1, 1000, begin), table));
    QCOMPARE(paymentPolygon(table), polygon);
    QCOMPARE(balancePolyline(table), polyline);
  }

  void graphPointsStayInTheirPanels() {
    // A balance that grows past the int range of its share (the interest outruns the payment).
    Schedule table;
    table.loan.n = 3;
    // Row 0 is a filler, as payments count from 1. In row 1 principal and interest are equal,
    // giving 500. In the next two the principal outweighs the interest so far that the share is
    // raised to 1005. Balances of 1E15 and 1E30 against a first one of 1 would overflow an int and
    // are held at 1000.
    table.rows = {{}, {1, 1, 1}, {-1E15L, 1, 1E15L}, {1E30L, 1, 1E30L}};
    QCOMPARE(paymentPolygon(table), QPolygon({{1, 500}, {2, 1005}, {3, 1005}, {3, 0}, {1, 0}}));
    QCOMPARE(balancePolyline(table), QPolygon({{1, 1000}, {2, 1000}, {3, 1000}}));
  }

  void graphDialogShowsTheLoan() {
    Schedule table;
    QVERIFY(!prepareSchedule(loanState(12, 1, 1000), table));
    ScheduleGraph graph(nullptr, table, {',', '.'}, false);
    graph.show();
    QVERIFY(QTest::qWaitForWindowExposed(&graph));
    QCOMPARE(graph.windowTitle(), QStringLiteral("Gráfico de Amortização"));
    // For a screen reader each panel is a picture described in words.
    for (const char* panel : {"balancePanel", "paymentPanel"}) {
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(graph.findChild<QWidget*>(QLatin1String(panel)));
      // Both panels must give the same sentence, made from the first and last balance and the two
      // totals.
      QVERIFY(a);
      QCOMPARE(a->role(), QAccessible::Graphic);
      QCOMPARE(a->text(QAccessible::Name),
               QStringLiteral("Saldo de 1,000.00 a 0.00, Total do Principal -1,000.00, Total de Juros -66.19"));
    }
    QCOMPARE(labelText(graph, "label103"), QStringLiteral(" 1,000.00"));
    QCOMPARE(labelText(graph, "label101"), QStringLiteral("-88.85"));
    QCOMPARE(labelText(graph, "label3002"), QStringLiteral("12"));
    auto* panel = graph.findChild<QWidget*>(QStringLiteral("paymentPanel"));
    for (const QSize size : {QSize(300, 400), QSize(700, 600)}) {
      graph.resize(size);
      QTRY_COMPARE(graph.size(), size);
      const QImage image = panel->grab().toImage();
      // Positions come from the image, whose pixels can be finer than the widget's. At period 1
      // the principal takes 887 of 1000, so a point three pixels below the top edge is interest,
      // red; near the bottom it is principal, green.
      const int w = image.width(), h = image.height();
      // Interest above the principal share at the first period, principal along the bottom.
      QCOMPARE(QColor(image.pixel(w / 40 + 2, 3)), QColor(255, 0, 0));
      QCOMPARE(QColor(image.pixel(w / 3, h - 4)), QColor(0, 255, 0));
    }
    // The last argument replaces the colours by patterns, which must differ for the two areas to
    // be told apart.
    ScheduleGraph hatched(nullptr, table, {',', '.'}, true);
    QCOMPARE(hatched.interestBrush().style(), Qt::DiagCrossPattern);
    QCOMPARE(hatched.principalBrush().style(), Qt::BDiagPattern);
  }
};

// The class is defined in this .cpp, so the moc file has to be included after it; without that its
// meta-object is missing at link time.
QTEST_MAIN(ScheduleWindowTest)
#include "schedule_window_test.moc"
