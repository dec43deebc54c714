#include <QLabel>
#include <QTest>
#include <cmath>
#include <functional>
#include <map>

#include "dialogs/gui/about_box.h"
#include "dialogs/gui/cash_flow_editor.h"
#include "dialogs/gui/program_window.h"
#include "dialogs/gui/register_editor.h"
#include "dialogs/gui/register_viewer.h"
#include "dialogs/gui/tape_window.h"
#include "engine/headless_window.h"
#include "finance/gui/schedule_graph.h"
#include "finance/gui/schedule_window.h"
#include "finance/schedule.h"
#include "gui_fixture.h"
#include "platform/machine_facts.h"

namespace {

// The relative luminance of a colour, and the contrast ratio of two, as WCAG 2 defines them.
double luminance(QRgb c) {
  const auto channel = [](int v) {
    const double s = v / 255.0;
    return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
}

double contrast(QRgb a, QRgb b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The worst contrast of a label's text with the background under it, as painted: the colours
// that fill a good part of its rectangle are the background (the tile has two); the text is the
// colour that stands out most from the commonest of them.
double textContrast(const QImage& picture, const QRect& area) {
  std::map<QRgb, int> counts;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) ++counts[picture.pixel(x, y) | 0xFF000000u];
  QRgb commonest = 0;
  int most = 0;
  for (const auto& [colour, n] : counts)
    if (n > most) commonest = colour, most = n;
  QRgb text = commonest;
  for (const auto& [colour, n] : counts)
    if (contrast(colour, commonest) > contrast(text, commonest)) text = colour;
  double worst = contrast(text, commonest);
  const int pixels = area.width() * area.height();
  for (const auto& [colour, n] : counts)
    if (n * 6 >= pixels && colour != text) worst = std::min(worst, contrast(text, colour));
  return worst;
}

QPalette darkPalette() {
  QPalette p;
  const QColor window(45, 45, 48), base(30, 30, 30), text(230, 230, 230), button(60, 60, 64);
  p.setColor(QPalette::Window, window);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Base, base);
  p.setColor(QPalette::AlternateBase, window);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::Button, button);
  p.setColor(QPalette::ButtonText, text);
  p.setColor(QPalette::Light, QColor(90, 90, 94));
  p.setColor(QPalette::Midlight, QColor(75, 75, 78));
  p.setColor(QPalette::Mid, QColor(40, 40, 42));
  p.setColor(QPalette::Dark, QColor(20, 20, 22));
  p.setColor(QPalette::Shadow, Qt::black);
  p.setColor(QPalette::Highlight, QColor(42, 130, 218));
  p.setColor(QPalette::HighlightedText, Qt::black);
  p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 130, 130));
  p.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 130, 130));
  return p;
}

MachineState loan() {
  MachineState s;
  s.finN = 12;
  s.finI = 0.01;
  s.finPV = 1000;
  return s;
}

}  // namespace

class ContrastTest : public QObject {
  Q_OBJECT
  HeadlessWindow calc_;
  MachineState state_ = loan();

 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // Under the desktop's light colours and under dark ones, every label a dialog shows on its tiled
  // background is readable: a contrast of at least 4.5 to 1 with what lies under it.
  void everyLabelIsReadable_data() {
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("dialog");
    for (bool dark : {false, true})
      for (const char* name : {"register editor", "cash-flow editor", "stack viewer", "financial viewer",
                               "statistics viewer", "about box", "schedule", "schedule graph", "tape", "program"})
        QTest::addRow("%s, %s", dark ? "dark" : "light", name) << dark << QString::fromLatin1(name);
  }

  void everyLabelIsReadable() {
    QFETCH(bool, dark);
    QFETCH(QString, dialog);
    const QPalette desktop = QApplication::palette();
    // As a desktop theme gives it: the palette of the application and of each kind of widget.
    const QPalette colours = dark ? darkPalette() : QPalette(QColor(239, 239, 239));
    const auto useColours = [](const QPalette& p) {
      QApplication::setPalette(p);
      for (const char* kind : {"QLabel", "QGroupBox", "QAbstractButton", "QCheckBox", "QRadioButton", "QLineEdit"})
        QApplication::setPalette(p, kind);
    };
    useColours(colours);
    Schedule table;
    QVERIFY(!prepareSchedule(state_, table));
    const std::map<QString, std::function<QDialog*()>> make = {
        {"register editor", [&] { return new RegisterEditor(state_, nullptr); }},
        {"cash-flow editor", [&] { return new CashFlowEditor(state_, nullptr); }},
        {"stack viewer", [&] { return new RegisterViewer(ViewerKind::Stack, calc_.calculator(), nullptr); }},
        {"financial viewer", [&] { return new RegisterViewer(ViewerKind::Financial, calc_.calculator(), nullptr); }},
        {"statistics viewer", [&] { return new RegisterViewer(ViewerKind::Statistics, calc_.calculator(), nullptr); }},
        {"about box", [&] { return new AboutBox(readMachineFacts(), ',', nullptr); }},
        {"schedule", [&] { return new ScheduleWindow(nullptr, state_, table, false); }},
        {"schedule graph",
         [&] {
           return new ScheduleGraph(nullptr, table, {',', '.'}, false);
         }},
        {"tape", [&] { return new TapeWindow(calc_.calculator(), nullptr); }},
        {"program", [&] { return new ProgramWindow(calc_.calculator(), nullptr); }},
    };
    std::unique_ptr<QDialog> d(make.at(dialog)());
    d->setAttribute(Qt::WA_DeleteOnClose, false);
    // Looked at, not answered: the about box is shown as a modeless window.
    d->setModal(false);
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QCoreApplication::sendPostedEvents();
    const QImage picture = d->grab().toImage().scaled(d->size());
    int checked = 0;
    for (QLabel* label : d->findChildren<QLabel*>()) {
      if (!label->isVisible() || !label->isEnabled() || label->text().trimmed().isEmpty()) continue;
      const QRect area = QRect(label->mapTo(d.get(), QPoint(0, 0)), label->size()) & picture.rect();
      const double ratio = textContrast(picture, area);
      QVERIFY2(ratio >= 4.5,
               qPrintable(QStringLiteral("%1 \"%2\": %3").arg(label->objectName(), label->text()).arg(ratio)));
      ++checked;
    }
    useColours(desktop);
    // The tape and the program window show lists, not labels.
    QVERIFY(checked > 0 || dialog == QLatin1String("tape") || dialog == QLatin1String("program"));
  }
};

QTEST_MAIN(ContrastTest)
#include "contrast_test.moc"
