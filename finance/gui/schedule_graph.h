#pragma once

#include <QBrush>
#include <QPolygon>
#include <QWidget>

#include "engine/separators.h"
#include "finance/schedule.h"
#include "widgets/dialog_background.h"

// The graph's shapes in its logical space (x from 1 to n, y from 0 to 1000): the principal share
// of each payment, closed along the bottom, and the balance falling over the periods. Both are
// empty when there is nothing to draw.
QPolygon paymentPolygon(const Schedule& table);
QPolygon balancePolyline(const Schedule& table);

// One of the two panels, drawn from the table on every paint.
class ScheduleGraphPanel : public QWidget {
  Q_OBJECT
 public:
  enum Kind { payment, balance };
  ScheduleGraphPanel(Kind kind, const Schedule& table, const QBrush& interest, const QBrush& principal,
                     QWidget* parent);
  QSize sizeHint() const override { return hint_; }
  void setSizeHint(QSize s) { hint_ = s; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Kind kind_;
  const Schedule& table_;
  const QBrush &interest_, &principal_;
  QSize hint_;
};

// "Gráfico de Amortização": the balance over the periods above, the split of each payment below.
class ScheduleGraph : public TiledDialog {
  Q_OBJECT
 public:
  ScheduleGraph(QWidget* owner, const Schedule& table, Separators separators, bool twoColour);
  const QBrush& interestBrush() const { return interest_; }
  const QBrush& principalBrush() const { return principal_; }

 private:
  QBrush interest_, principal_;
};
