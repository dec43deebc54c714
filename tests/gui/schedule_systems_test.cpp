/*
 * Checks the schedule window, its saved sheet and its printout against figures worked out to the
 * cent, with one and the same loan throughout. The tests start from mortgage() and either open a
 * window through openWindow() or, for the printout, prepare the table alone. What leaves the
 * program is read back by outside tools run through output(): python3 for the sheet, pdftotext for
 * the PDF. A test skips when its tool is not installed. Where a dialog needs a user, a handler
 * given to expectDialog() beforehand answers it.
 */
#include <QClipboard>
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTemporaryDir>
#include <QTest>

#include "engine/machine_state.h"
#include "finance/gui/schedule_print.h"
#include "finance/gui/schedule_window.h"
#include "gui_fixture.h"
#include "schedule_test_helpers.h"

// The schedule window's amortisation systems, its "Gravar..." and the heads of its printout, for
// a 30-year mortgage of R$ 350.000 at 10,5 % a year in Brazilian conventions; and the list's
// columns, which fit the list at every width.

namespace {

// The payment is not set here: the schedule works it out. The yearly rate is nominal, so a month
// has 10,5 / 12 = 0,875 %, kept as the fraction 0.00875. Expected texts such as -3.201,59 rest on
// the separators set here.
MachineState mortgage() {
  MachineState s;
  s.finN = 360;
  s.finI = 0.875L / 100;
  s.finPV = 350000;
  s.finFV = 0;
  s.thousandsSep = '.';
  s.decimalSep = ',';
  return s;
}

using schedule_test::openWindow;

QString labelText(QWidget& w, const char* name) {
  auto* l = w.findChild<QLabel*>(QString::fromLatin1(name));
  return l && l->isVisible() ? l->text().trimmed() : QStringLiteral("<none>");
}

// Output and errors come back joined, so a failing script shows its message in the comparison. A
// program that cannot start, or runs past 60 seconds, gives the marker text, which matches no
// expected result.
QString output(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  if (!p.waitForFinished(60000)) return QStringLiteral("<did not finish>");
  return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

}  // namespace

class ScheduleSystemsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }
  // QtTest calls this after each test function and data row, so one row's copy cannot satisfy the
  // next row's clipboard check.
  void cleanup() { QGuiApplication::clipboard()->clear(); }

  // The summary, the list and the copy follow the system chosen.
  void choosingASystemRemakesTheSchedule_data() {
    QTest::addColumn<int>("system");
    QTest::addColumn<QString>("label104");
    QTest::addColumn<QString>("value104");
    QTest::addColumn<QString>("value204");
    QTest::addColumn<QString>("value105");
    QTest::addColumn<QString>("value302");
    QTest::addColumn<QString>("lastLine");
    // The payment stays exact and is only shown rounded: twelve times 3.201,5875 is 38.419,05, not
    // twelve times the 3.201,59 on display.
    QTest::newRow("price") << 0 << "Pagamento"
                           << "-3.201,59"
                           << "-38.419,05"
                           << "<none>"
                           << "-802.571,51"
                           << "0,00";
    // Here the payment itself is rounded to cents, so a year is 12 x 3.201,59 = 38.419,08, three
    // cents more than above.
    QTest::newRow("rounded") << 1 << "Pagamento"
                             << "-3.201,59"
                             << "-38.419,08"
                             << "<none>"
                             << "-802.566,73"
                             << "0,00";
    // The amortisation is constant, 350.000 / 360 = 972,22, while the interest falls with the
    // balance. The first installment is 972,22 + 3.062,50 = 4.034,72; value105 holds the last. The
    // installment changes monthly, so value204 is shown but empty.
    QTest::newRow("sac") << 2 << "Primeira prestação"
                         << "-4.034,72"
                         << ""
                         << "-981,53"
                         << "-552.782,51"
                         << "0,00";
  }
  void choosingASystemRemakesTheSchedule() {
    QFETCH(int, system);
    auto w = openWindow(mortgage(), AmortisationSystem::price);
    QVERIFY(w);
    QCOMPARE(w->systemChoice()->count(), 3);
    QCOMPARE(w->systemChoice()->itemText(2), QStringLiteral("SAC, amortização constante"));
    // QComboBox sends activated() for a user's choice, so the test sends it itself. That does not
    // move the box: the window must set the index, as checked below.
    emit w->systemChoice()->activated(system);
    QCOMPARE(static_cast<int>(w->table().system), system);
    QCOMPARE(w->systemChoice()->currentIndex(), system);
    const auto* label = w->findChild<QLabel*>(QStringLiteral("value104"));
    QVERIFY(label);
    QTEST(labelText(*w, "value104"), "value104");
    QTEST(labelText(*w, "value204"), "value204");
    QTEST(labelText(*w, "value105"), "value105");
    QTEST(labelText(*w, "value302"), "value302");
    QCOMPARE(w->model()->rowCount(), 360);
    QFETCH(QString, lastLine);
    QVERIFY(w->model()->index(359).data().toString().endsWith(lastLine));
    QFETCH(QString, label104);
    bool shown = false;
    for (QLabel* l : w->findChildren<QLabel*>()) shown |= l->isVisible() && l->text() == label104;
    QVERIFY2(shown, qPrintable(label104));

    w->copy();
    const QString copied = QGuiApplication::clipboard()->mimeData()->text();
    QVERIFY2(copied.contains(label104), qPrintable(copied.left(400)));
    QFETCH(QString, value104);
    // In the copy the value follows a tab and is filled up to 15 characters: -4.034,72 has nine,
    // so six blanks precede it.
    QVERIFY2(copied.contains(QLatin1Char('\t') + value104.rightJustified(15)), qPrintable(copied.left(400)));
  }

  // The window opens with the system given and gives back the one chosen, for the settings.
  void theChoiceGoesBackToTheSettings() {
    gui_test::expectDialog([](QDialog* d) {
      auto* w = qobject_cast<ScheduleWindow*>(d);
      QVERIFY(w);
      QCOMPARE(w->table().system, AmortisationSystem::rounded);
      QVERIFY(w->chooseSystem(AmortisationSystem::sac));
      d->accept();
    });
    // Neither the first system of the list nor the one chosen in the dialog, so a window that
    // ignored the argument, or a call that left it unchanged, would fail a check.
    AmortisationSystem system = AmortisationSystem::rounded;
    openScheduleWindow(nullptr, mortgage(), false, {}, system);
    QCOMPARE(system, AmortisationSystem::sac);
  }

  // "Gravar...": every installment in exact cents, in columns for a spreadsheet in Brazil.
  void savedSheetOpensInColumns() {
    if (QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty()) QSKIP("python3 is not installed");
    auto w = openWindow(mortgage(), AmortisationSystem::sac);
    QVERIFY(w);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sac"));
    gui_test::expectDialog([path](QDialog* d) {
      auto* dialog = qobject_cast<QFileDialog*>(d);
      QVERIFY(dialog);
      QVERIFY(dialog->nameFilters().first().endsWith(QStringLiteral("(*.csv)")));
      dialog->selectFile(path);
      // accept() is protected in QFileDialog, so it is called through the meta-object.
      QMetaObject::invokeMethod(dialog, "accept");
    });
    w->save();
    QVERIFY(QFileInfo::exists(path + QStringLiteral(".csv")));
    // As a spreadsheet reads it: rows of six fields parted by ';', the head first.
    const QString read = output(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import csv, sys\n"
                        "rows = list(csv.reader(open(sys.argv[1], encoding='utf-8-sig', newline=''), delimiter=';'))\n"
                        "print(len(rows), sorted(set(map(len, rows))))\n"
                        "for r in rows[:2] + rows[-1:]: print('|'.join(r))\n"),
         path + QStringLiteral(".csv")});
    // 361 rows are the head and 360 installments; [6] says that no row has another number of
    // fields. The last amortisation takes up what rounding left, 350000,00 - 359 x 972,22 =
    // 973,02, so the balance ends at 0,00.
    QCOMPARE(read, QStringLiteral("361 [6]\n"
                                  "Período|Saldo inicial|Prestação|Juros|Amortização|Saldo final\n"
                                  "1|350000,00|-4034,72|-3062,50|-972,22|349027,78\n"
                                  "360|973,02|-981,53|-8,51|-973,02|0,00\n"));
  }

  // Every page is headed by the system, the date and the loan, and the columns' headings.
  void printoutHeadsEveryPage() {
    Schedule table;
    QVERIFY(!prepareSchedule(mortgage(), table, AmortisationSystem::sac));
    const PrintPages pages = schedulePrintPages(scheduleSummary(table, {'.', ','}), table, {'.', ','}, "03/01/2027");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("sac.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    const PrintLayout layout = printLayout(printer, pages);
    QVERIFY(layout.pages >= 3);
    // The callback returns true to go on to the next page. Printing comes before the skip, so it
    // is tested even without pdftotext.
    QVERIFY(printText(printer, pages, layout, [](int, int) { return true; }));
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) QSKIP("pdftotext is not installed");
    const QStringList printed =
        output(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")})
            .split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QCOMPARE(printed.size(), layout.pages);
    int rows = 0;
    for (int j = 1; j <= layout.pages; ++j) {
      const QString& page = printed[j - 1];
      for (const QString& part :
           {QStringLiteral("SAC - impresso em 03/01/2027"),
            QStringLiteral("n = 360   i = 0,8750 %   PV = 350.000,00   PMT = -4.034,72 a -981,53   FV = 0,00"),
            QStringLiteral("Efetivo"), QStringLiteral("Período"), QStringLiteral("Pagamento"),
            QStringLiteral("Página %1 de %2").arg(j).arg(layout.pages)})
        // The text's layout spaces the columns nearly as printed: blanks are compared as one.
        QVERIFY2(page.simplified().contains(part.simplified()),
                 qPrintable(QStringLiteral("page %1 lacks %2").arg(j).arg(part)));
      // Counts payment lines: a period number, then an amount with two decimals, as in "360 973,02
      // ". Headings and footers begin with letters and do not match. A line lost or repeated at a
      // page break would change the sum.
      rows += static_cast<int>(page.count(QRegularExpression(QStringLiteral("(?m)^ *\\d+ +[\\d.]+,\\d\\d "))));
    }
    QCOMPARE(rows, 360);
  }

  // At every width the list's lines fit its text area: the last column never runs under the
  // scroll bar (a Brazilian balance of 349.860,91 is no 349.860,9).
  void columnsFitTheListAtEveryWidth() {
    auto w = openWindow(mortgage(), AmortisationSystem::price);
    QVERIFY(w);
    QListView* list = w->list();
    const QFontMetricsF fm(list->font());
    for (int width = 420; width <= 1400; width += 1) {
      w->resize(width, w->height());
      // Delivers the pending layout events, so the list has its new width before it is measured.
      QCoreApplication::sendPostedEvents();
      // Asks the style where an item's text goes within the viewport, which leaves out the scroll
      // bar. HasDisplay tells the style that the item has text to make room for.
      QStyleOptionViewItem option;
      option.initFrom(list->viewport());
      option.rect = QRect(0, 0, list->viewport()->width(), fm.height());
      option.features = QStyleOptionViewItem::HasDisplay;
      option.font = list->font();
      option.fontMetrics = QFontMetrics(list->font());
      for (int row : {0, 1, 359}) {
        const QString line = w->model()->index(row).data().toString();
        option.text = line;
        const QRect text = list->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, list);
        QVERIFY2(fm.horizontalAdvance(line) <= text.width() + 0.01, qPrintable(QStringLiteral("width %1: '%2' %3 > %4")
                                                                                   .arg(width)
                                                                                   .arg(line)
                                                                                   .arg(fm.horizontalAdvance(line))
                                                                                   .arg(text.width())));
      }
    }
  }
};

QTEST_MAIN(ScheduleSystemsTest)
#include "schedule_systems_test.moc"
