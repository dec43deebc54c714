#include "dialogs/gui/register_viewer.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <vector>

#include "dialogs/viewer_texts.h"
#include "engine/calculator.h"
#include "widgets/dialog_units.h"

QEvent::Type ViewerCommandEvent::type() {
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

namespace {

// The first free place from at, stepping along the side (down beside it, rightwards above or
// below it) past the taken windows it meets; none once the window would leave the area.
std::optional<QPoint> freePlace(QPoint at, bool down, const QRect& desk, const QSize& size,
                                std::span<const QRect> taken) {
  for (bool moved = true; moved;) {
    moved = false;
    const QRect r(at, size);
    if (!desk.contains(r)) return std::nullopt;
    for (const QRect& t : taken)
      if (r.intersects(t)) {
        if (down)
          at.setY(t.y() + t.height());
        else
          at.setX(t.x() + t.width());
        moved = true;
        break;
      }
  }
  return at;
}

}  // namespace

std::optional<QPoint> placementBeside(SideOrder order, const QRect& main, const QRect& desk, const QSize& size,
                                      std::span<const QRect> taken) {
  // Edges as the window system counts them: right and bottom lie just outside.
  const int left = main.x(), top = main.y(), right = main.x() + main.width(), bottom = main.y() + main.height();
  const int deskLeft = desk.x(), deskTop = desk.y(), deskRight = desk.x() + desk.width(),
            deskBottom = desk.y() + desk.height();
  const int w = size.width(), h = size.height();
  std::optional<QPoint> first;
  for (const SidePlacement& p : order) {
    const int d = p.offset;
    std::optional<QPoint> at;
    switch (p.side) {
      case Side::Right:
        if (deskRight - right > w) at = QPoint(right + d, top);
        break;
      case Side::Left:
        if (left - deskLeft > w) at = QPoint(left - w - d, top);
        break;
      case Side::Above:
        if (deskTop + h < top) at = QPoint(left + d, top - h);
        break;
      case Side::Below:
        if (deskBottom - bottom > h) at = QPoint(left + d, bottom);
        break;
    }
    if (!at) continue;
    if (taken.empty()) return at;
    if (!first) first = at;
    const bool beside = p.side == Side::Right || p.side == Side::Left;
    if (const auto free = freePlace(*at, beside, desk, size, taken)) return free;
  }
  return first;
}

std::optional<QPoint> viewerPlacement(ViewerKind kind, const QRect& main, const QRect& desk, const QSize& size) {
  return placementBeside(orderOf(kind), main, desk, size);
}

void placeBeside(QWidget& window, const QWidget& main, SideOrder order, bool avoidViewers) {
  // The frame is the window system's: the window is framed as the calculator is.
  const QRect mainFrame = main.frameGeometry(), mainClient = main.geometry();
  const QSize outer =
      window.size() + QSize(mainFrame.width() - mainClient.width(), mainFrame.height() - mainClient.height());
  QScreen* screen = main.screen();
  if (!screen) return;
  std::vector<QRect> taken;
  if (avoidViewers)
    for (const RegisterViewer* v : main.findChildren<RegisterViewer*>(Qt::FindDirectChildrenOnly))
      if (v->isVisible()) taken.push_back(v->frameGeometry());
  if (const auto at = placementBeside(order, mainFrame, screen->availableGeometry(), outer, taken)) window.move(*at);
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
    auto* label = new QLabel(dialogText(t.number, 201 + row), this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setGeometry(du.rect(2, firstRow + row * rowHeight, t.labelWidth, rowHeight));
    if (t.fixedLabels) label->setFont(fixed);
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("field%1").arg(control));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setGeometry(du.rect(valueLeft, firstRow + row * rowHeight, valueWidth, rowHeight));
    if (t.fixedValues) value->setFont(fixed);
    // Named as its row ("X", "Último X"); the value is also its description, for screen readers.
    value->setAccessibleName(label->text().remove(QLatin1Char('=')).trimmed());
    fields_[control - 101] = value;
  }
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
  if (mainWindow_) placeBeside(*this, *mainWindow_, orderOf(kind_));
}

QLabel* RegisterViewer::field(int control) const {
  return control >= 101 && control < 101 + fieldCount_ ? fields_[control - 101] : nullptr;
}

void RegisterViewer::refresh() {
  const MachineState& s = calc_.state();
  auto set = [this](const auto& texts) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
      const QString t = QString::fromStdString(texts[i]);
      if (t == fields_[i]->text()) continue;
      fields_[i]->setText(t);
      fields_[i]->setAccessibleDescription(t);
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
        mainWindow->activateWindow();
        mainWindow->setFocus();
      }
      break;
    case ViewerCommandEvent::close: window.accept(); break;
  }
}

bool RegisterViewer::event(QEvent* event) {
  if (event->type() != ViewerCommandEvent::type()) return TiledDialog::event(event);
  handleViewerCommand(static_cast<ViewerCommandEvent&>(*event), *this, mainWindow_, [this] { refresh(); });
  return true;
}
