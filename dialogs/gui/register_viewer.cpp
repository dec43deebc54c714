/*
 * Builds and fills the small modeless windows that show calculator registers beside the keypad.
 * The constructor lays out one row per register from a template chosen by kind, places the window,
 * then posts two commands to itself. event() picks such commands out and passes them to
 * handleViewerCommand(), which refreshes, hands the focus back or closes. A refresh reads the
 * calculator's state afresh, so the window keeps no register values beyond the texts of its
 * labels. handleViewerCommand() and addBesideButton() also serve the tape window.
 */
#include "dialogs/gui/register_viewer.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>

#include "dialogs/viewer_texts.h"
#include "engine/calculator.h"
#include "widgets/dialog_units.h"

QEvent::Type ViewerCommandEvent::type() {
  // registerEventType() gives a new number on every call, so the first is kept: the events made
  // and the test in event() must use the same number.
  static const auto t = static_cast<QEvent::Type>(QEvent::registerEventType());
  return t;
}

namespace {

// The order in which each viewer tries the sides of the calculator (the financial viewer keeps
// 12 pixels off it).
constexpr SidePlacement stackOrder[] = {{Side::Right, 0}, {Side::Left, 0}, {Side::Above, 0}, {Side::Below, 0}};
constexpr SidePlacement statisticsOrder[] = {{Side::Below, 0}, {Side::Above, 0}, {Side::Left, 0}, {Side::Right, 0}};
constexpr SidePlacement financialOrder[] = {{Side::Below, 12}, {Side::Above, 12}, {Side::Left, 12}, {Side::Right, 12}};

SideOrder orderOf(ViewerKind kind) {
  return kind == ViewerKind::Stack        ? SideOrder(stackOrder)
         : kind == ViewerKind::Statistics ? SideOrder(statisticsOrder)
                                          : SideOrder(financialOrder);
}

// What each viewer's template holds.
struct Template {
  int number;
  int width, height;  // dialog units
  int rows;
  int labelWidth;  // dialog units; the value field takes the rest
  bool fixedValues, fixedLabels;
};

const Template& templateOf(ViewerKind k) {
  static const Template stack{9, 112, 68, 5, 40, true, true};
  static const Template financial{6, 142, 68, 6, 24, true, false};
  static const Template statistics{10, 135, 68, 6, 28, false, true};
  return k == ViewerKind::Stack ? stack : k == ViewerKind::Financial ? financial : statistics;
}

}  // namespace

std::optional<QPoint> viewerPlacement(ViewerKind kind, const QRect& main, const QRect& desk, const QSize& size) {
  return placementBeside(orderOf(kind), main, desk, size);
}

RegisterViewer::RegisterViewer(ViewerKind kind, const Calculator& calc, QWidget* mainWindow)
    : TiledDialog(mainWindow, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowCloseButtonHint),
      kind_(kind),
      calc_(calc),
      mainWindow_(mainWindow) {
  setAttribute(Qt::WA_DeleteOnClose);
  setModal(false);
  // Closing by Encerra, Enter, Esc or the window's own close button destroys the viewer.
  connect(this, &QDialog::finished, this, &QObject::deleteLater);
  build();
  place();
  // Filled and the focus handed back once the opening is done.
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::focus));
  QCoreApplication::postEvent(this, new ViewerCommandEvent(ViewerCommandEvent::refresh));
}

void RegisterViewer::build() {
  const Template& t = templateOf(kind_);
  // Indexed by the enum value, so the order must stay that of ViewerKind: Stack, Financial,
  // Statistics.
  static const char* const names[] = {"stackViewer", "financialViewer", "statisticsViewer"};
  setObjectName(QLatin1String(names[static_cast<int>(kind_)]));
  setWindowTitle(dialogText(t.number, 0));
  const DialogUnits du = applyTemplate(*this, t.width, t.height);
  const QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);

  fieldCount_ = t.rows;
  const int rowHeight = 8, firstRow = 4, valueLeft = 2 + t.labelWidth, valueWidth = t.width - valueLeft - 4;
  for (int row = 0; row < t.rows; ++row) {
    // The stack viewer lists LAST X on top and X at the bottom; the others n or i first.
    const int control = kind_ == ViewerKind::Stack ? 105 - row : 101 + row;
    // Label texts are numbered from the top row down, unlike the stack viewer's controls: there
    // row 0 takes text 201 but control 105, and row 4 takes text 205 but control 101.
    auto* label = new QLabel(dialogText(t.number, 201 + row), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(du.rect(2, firstRow + row * rowHeight, t.labelWidth, rowHeight));
    if (t.fixedLabels) label->setFont(fixed);
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("field%1").arg(control));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setGeometry(du.rect(valueLeft, firstRow + row * rowHeight, valueWidth, rowHeight));
    if (t.fixedValues) value->setFont(fixed);
    // A screen reader reads the value as the field's text, labelled by its row ("X =") and
    // described by the row's name ("X", "Último X").
    label->setBuddy(value);
    value->setAccessibleDescription(label->text().remove(QLatin1Char('=')).trimmed());
    // Stored by control number, not by row: index 0 of the stack viewer is its bottom row, X.
    // refresh() fills the fields by this index.
    fields_[control - 101] = value;
  }
  // Must follow the loop, since the stack viewer's fields_[0] is made in the last row. The
  // division drops a part character: 130 pixels at 8 a character give 16.
  if (kind_ == ViewerKind::Stack)
    stackFieldChars_ = fields_[0]->width() / QFontMetrics(fixed).horizontalAdvance(QLatin1Char(' '));

  auto* close = new QPushButton(dialogText(t.number, 1), this);
  close->setObjectName(QStringLiteral("close"));
  close->setDefault(true);
  const int buttonWidth = 40, buttonTop = firstRow + t.rows * rowHeight + 2;
  close->setGeometry(du.rect((t.width - buttonWidth) / 2, buttonTop, buttonWidth, 12));
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
}

void RegisterViewer::place() {
  if (mainWindow_) placeBesideCalculator(*this, *mainWindow_, orderOf(kind_));
}

// Null for a number this kind does not have: the stack viewer has 5 rows, so 101 to 105 are found
// and 106 is not.
QLabel* RegisterViewer::field(int control) const {
  return control >= 101 && control < 101 + fieldCount_ ? fields_[control - 101] : nullptr;
}

void RegisterViewer::refresh() {
  const MachineState& s = calc_.state();
  // The texts come in the order of the control numbers from 101, and there may be no more of them
  // than rows, as the entries of fields_ beyond those are null.
  auto set = [this](const auto& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const QString t = QString::fromStdString(texts[i]);
      if (t == fields_[i]->text()) continue;
      fields_[i]->setText(t);
    }
  };
  switch (kind_) {
    case ViewerKind::Stack: set(stackViewerTexts(s, stackFieldChars_)); break;
    case ViewerKind::Financial: set(financialViewerTexts(s)); break;
    case ViewerKind::Statistics: set(statisticsViewerTexts(s)); break;
  }
}

void handleViewerCommand(const ViewerCommandEvent& command, QDialog& window, QWidget* mainWindow,
                         const std::function<void()>& refresh) {
  switch (command.id) {
    case ViewerCommandEvent::refresh: refresh(); break;
    case ViewerCommandEvent::focus:
      if (mainWindow) {
        // setFocus() gives a widget the keyboard only while its window is active, so the
        // activation comes first.
        mainWindow->activateWindow();
        mainWindow->setFocus();
      }
      break;
    // accept() emits finished(), which the viewers and the tape window connect to deleteLater().
    case ViewerCommandEvent::close: window.accept(); break;
  }
}

QPushButton* addBesideButton(QBoxLayout& row, QDialog& window, const QString& text, const char* name,
                             std::function<void()> command) {
  auto* b = new QPushButton(text, &window);
  b->setObjectName(QLatin1String(name));
  // Buttons in a dialog are auto-default, and one with the focus would take Enter from the
  // dialog's default button.
  b->setAutoDefault(false);
  row.addWidget(b);
  if (command)
    QObject::connect(b, &QPushButton::clicked, &window, [&window, command = std::move(command)] {
      command();
      // Posted only after the command returns, so a file dialog the command opens has ended before
      // the calculator gets the keyboard back.
      QCoreApplication::postEvent(&window, new ViewerCommandEvent(ViewerCommandEvent::focus));
    });
  return b;
}

bool RegisterViewer::event(QEvent* event) {
  if (event->type() != ViewerCommandEvent::type()) return TiledDialog::event(event);
  handleViewerCommand(static_cast<ViewerCommandEvent&>(*event), *this, mainWindow_, [this] { refresh(); });
  return true;
}
