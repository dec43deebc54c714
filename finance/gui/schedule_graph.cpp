#include "finance/gui/schedule_graph.h"

#include <QAccessibleWidget>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <cmath>

#include "finance/schedule_text.h"
#include "resources/gui/ui_text.h"
#include "widgets/dialog_units.h"

namespace {

constexpr int graphTemplate = 7;
// The graph's own texts, in the user's language (the schedule's headings stay those of its copies).
constexpr int periodText = 37700, balanceText = 37701, interestText = 37702, principalText = 37703;
constexpr int unitsPerPanel = 1000;
const QColor balanceBlue(0, 0, 180), gridGrey(123, 123, 123);

// Logical (1..n, 0..1000) to the panel's pixels, y upwards.
QTransform panelMapping(int n, QSize size) {
  // Period k lands at (k - 1) * sx, and the negative sy turns the y axis upwards. With n = 5 on a
  // panel 200 wide and 100 high, sx is 50 and sy is -0.1, so (1, 1000) maps to (0, 0) and (5, 0)
  // to (200, 100). n must be at least 2, or the division is by zero.
  const qreal sx = qreal(size.width()) / (n - 1), sy = -qreal(size.height()) / unitsPerPanel;
  return QTransform(sx, 0, 0, sy, -sx, size.height());
}

// Three lines each way, dividing the panel into 4 x 4 cells.
void drawGrid(QPainter& p, QSize size) {
  QPen pen(gridGrey);
  pen.setCosmetic(true);
  p.setPen(pen);
  p.setBackgroundMode(Qt::TransparentMode);
  for (int i = 1; i <= 3; ++i) {
    // These are widget pixels, so the painter must not carry the panel mapping here. A width of
    // 400 puts the vertical lines at 100, 200 and 300.
    const int x = size.width() * i / 4, y = size.height() * i / 4;
    p.drawLine(x, 1, x, size.height());
    p.drawLine(size.width() - 1, y, 0, y);
  }
}

QLabel* label(const QString& text, Qt::Alignment align, QWidget* parent, const QString& name = {}) {
  auto* l = new QLabel(text, parent);
  l->setAlignment(align);
  if (!name.isEmpty()) l->setObjectName(name);
  return l;
}

// As the schedule's own texts write money: a value past twelve digits keeps its exponent.
QString money(Real v, Separators separators) { return QString::fromStdString(formatMoneyText(v, separators)); }

}  // namespace

// Row 1 sets the payment size for all periods, and absolute values make the cash-flow sign
// irrelevant. With principal 25 and interest 75 in row 1, v is 100 and the first point is (1,
// 250); a later principal of 60 gives a height of 600.
QPolygon paymentPolygon(const Schedule& table) {
  const int n = table.loan.n;
  QPolygon points;
  if (n < 2 || table.rows.size() < 2) return points;
  const Real v = std::fabs(table.rows[1].principal) + std::fabs(table.rows[1].interest);
  // A payment this close to zero cannot serve as a divisor, so it counts as nothing to draw.
  if (std::fabs(v) < 1E-30L) return points;
  points.reserve(n + 2);
  for (int k = 1; k <= n; ++k) {
    // Compared before the conversion: a share far past the top (negative interest) has no int.
    const Real share = std::fabs(table.rows[static_cast<std::size_t>(k)].principal) * unitsPerPanel / v;
    // A payment all principal reaches above the top, so no sliver of the interest colour shows.
    points << QPoint(k, share >= unitsPerPanel ? 1005 : static_cast<int>(share));
  }
  // Two corners on the base line close the area so that it can be filled; they are the two extra
  // points reserved above.
  points << QPoint(n, 0) << QPoint(1, 0);
  return points;
}

QPolygon balancePolyline(const Schedule& table) {
  const int n = table.loan.n;
  QPolygon points;
  if (n < 2 || table.rows.size() < 2) return points;
  const Real first = table.rows[1].balance;
  if (first == 0) return points;
  // The share of the first balance, multiplied before dividing, so the first point is the top itself.
  const Real top = std::fabs(first);
  // The line stops at the first balance of the other sign, because the absolute value below would
  // fold it back up into the panel.
  const bool positive = first >= 0;
  for (int k = 1; k <= n; ++k) {
    const Real b = table.rows[static_cast<std::size_t>(k)].balance;
    if ((b >= 0) != positive) break;  // a zero counts as positive
    // Held to the top before the conversion: a balance that grows (negative amortisation) may be
    // millions of times the first.
    points << QPoint(k, static_cast<int>(std::min<Real>(std::fabs(b) * unitsPerPanel / top, unitsPerPanel)));
  }
  return points;
}

static QAccessibleInterface* graphFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("ScheduleGraphPanel"))
    if (auto* w = qobject_cast<ScheduleGraphPanel*>(object)) return new QAccessibleWidget(w, QAccessible::Graphic);
  return nullptr;
}

ScheduleGraphPanel::ScheduleGraphPanel(Kind kind, const Schedule& table, const QBrush& interest,
                                       const QBrush& principal, QWidget* parent)
    : QWidget(parent), kind_(kind), table_(table), interest_(interest), principal_(principal) {
  static const bool accessible = (QAccessible::installFactory(graphFactory), true);
  (void)accessible;
  setObjectName(kind == payment ? QStringLiteral("paymentPanel") : QStringLiteral("balancePanel"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ScheduleGraphPanel::paintEvent(QPaintEvent*) {
  QPainter p(this);
  const QSize size = this->size();
  const QRect frame(0, 0, size.width() - 1, size.height() - 1);
  const int n = table_.loan.n;
  if (kind_ == payment) {
    const QPolygon shape = paymentPolygon(table_);
    // Besides leaving the panel blank, this return keeps an n below 2 away from panelMapping.
    if (shape.isEmpty()) return;
    p.setPen(Qt::black);
    p.setBrush(interest_);
    // The interest brush fills the whole frame first and the principal polygon then covers its
    // part, so what remains visible above the polygon is the interest share.
    p.drawRect(frame);
    p.save();
    p.setTransform(panelMapping(n, size));
    QPen outline(Qt::black);
    // A cosmetic pen keeps its width in pixels; otherwise the mapping would stretch the outline,
    // and by different factors across and down.
    outline.setCosmetic(true);
    p.setPen(outline);
    p.setBrush(principal_);
    p.drawPolygon(shape);
    // Drops the mapping again, since drawGrid works in pixels.
    p.restore();
    drawGrid(p, size);
  } else {
    p.setPen(Qt::black);
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(frame);
    // Here the grid comes before the curve, so the curve stays on top; frame and grid appear even
    // when there is no curve.
    drawGrid(p, size);
    const QPolygon line = balancePolyline(table_);
    if (line.isEmpty()) return;
    p.setTransform(panelMapping(n, size));
    QPen pen(balanceBlue);
    pen.setCosmetic(true);
    p.setPen(pen);
    p.drawPolyline(line);
  }
}

// The balance line's legend: a blue stroke across the middle.
class BalanceSwatch : public QWidget {
 public:
  using QWidget::QWidget;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setPen(balanceBlue);
    p.drawLine(0, height() / 2, width(), height() / 2);
  }
};

ScheduleGraph::ScheduleGraph(QWidget* owner, const Schedule& table, Separators separators, bool twoColour)
    : TiledDialog(owner) {
  setObjectName(QStringLiteral("scheduleGraph"));
  setWindowTitle(dialogText(graphTemplate, 0));
  // Hatched on a two-colour screen, where red and green would both come out black.
  interest_ = twoColour ? QBrush(Qt::red, Qt::DiagCrossPattern) : QBrush(QColor(255, 0, 0));
  principal_ = twoColour ? QBrush(Qt::green, Qt::BDiagPattern) : QBrush(QColor(0, 255, 0));

  const DialogUnits du(font());
  auto* balancePanel = new ScheduleGraphPanel(ScheduleGraphPanel::balance, table, interest_, principal_, this);
  auto* paymentPanel = new ScheduleGraphPanel(ScheduleGraphPanel::payment, table, interest_, principal_, this);
  // For a screen reader the graph is a picture described in words.
  const QString words = QString::fromStdString(scheduleGraphText(table, separators));
  for (ScheduleGraphPanel* panel : {balancePanel, paymentPanel}) {
    panel->setAccessibleName(words);
    panel->setSizeHint(du.size(122, 69));
    panel->setMinimumSize(du.size(40, 24));
  }
  const ScheduleRow first = table.rows.size() > 1 ? table.rows[1] : ScheduleRow{};
  const QString zero = dialogText(graphTemplate, 102);

  auto* grid = new QGridLayout(this);
  grid->addWidget(
      label(money(table.loan.pv, separators), Qt::AlignRight | Qt::AlignTop, this, QStringLiteral("label103")), 0, 0);
  grid->addWidget(label(zero, Qt::AlignRight | Qt::AlignBottom, this), 1, 0);
  grid->addWidget(balancePanel, 0, 1, 2, 3);
  grid->addWidget(label(money(first.principal + first.interest, separators), Qt::AlignRight | Qt::AlignTop, this,
                        QStringLiteral("label101")),
                  2, 0);
  grid->addWidget(label(zero, Qt::AlignRight | Qt::AlignBottom, this), 3, 0);
  grid->addWidget(paymentPanel, 2, 1, 2, 3);
  grid->addWidget(label(dialogText(graphTemplate, 3001), Qt::AlignLeft, this), 4, 1);
  grid->addWidget(label(uiText(periodText), Qt::AlignCenter, this), 4, 2);
  grid->addWidget(label(QString::number(table.loan.n), Qt::AlignRight, this, QStringLiteral("label3002")), 4, 3);
  grid->setRowStretch(0, 1);
  grid->setRowStretch(2, 1);
  grid->setColumnStretch(2, 1);

  // The legend and the close button, beside the panels.
  auto* legend = new QGridLayout;
  auto* balanceSwatch = new BalanceSwatch(this);
  balanceSwatch->setFixedSize(du.size(16, 8));
  legend->addWidget(balanceSwatch, 0, 0);
  legend->addWidget(label(uiText(balanceText), Qt::AlignLeft | Qt::AlignVCenter, this), 0, 1);
  int row = 1;
  for (const auto& [brush, text] : {std::pair{&interest_, interestText}, std::pair{&principal_, principalText}}) {
    auto* swatch = new QLabel(this);
    swatch->setFixedSize(du.size(16, 8));
    swatch->setAutoFillBackground(true);
    QPalette pal = swatch->palette();
    pal.setBrush(QPalette::Window, *brush);
    swatch->setPalette(pal);
    legend->addWidget(swatch, row, 0);
    legend->addWidget(label(uiText(text), Qt::AlignLeft | Qt::AlignVCenter, this), row, 1);
    ++row;
  }
  auto* close = new QPushButton(dialogText(graphTemplate, 1), this);
  close->setDefault(true);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  legend->setRowStretch(row, 1);
  legend->addWidget(close, row + 1, 0, 1, 2);
  grid->addLayout(legend, 0, 4, 5, 1);
}
