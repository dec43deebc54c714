#pragma once

#include <QEvent>
#include <QMap>
#include <QObject>
#include <QPaintEvent>
#include <QRegion>
#include <QString>
#include <QWidget>

// Counts the paints of the widgets it watches, and the pixels they painted: each widget's paint
// regions are united, as one turn of the event loop may paint a widget more than once.
class PaintCounter : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() != QEvent::Paint) return false;
    ++paints;
    if (auto* w = qobject_cast<QWidget*>(o)) {
      // In device pixels, as the screen receives them.
      const QRegion r = static_cast<QPaintEvent*>(e)->region();
      const qreal ratio = w->devicePixelRatioF();
      QRegion& painted =
          regions[w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()];
      for (const QRect& rect : r)
        painted |= QRect((rect.topLeft() + w->mapTo(w->window(), QPoint(0, 0))) * ratio, rect.size() * ratio);
    }
    return false;
  }
  // The pixels painted since the last reset, over every widget.
  long pixels() const {
    QRegion all;
    for (const QRegion& r : regions) all |= r;
    return area(all);
  }
  static long area(const QRegion& region) {
    long n = 0;
    for (const QRect& rect : region) n += static_cast<long>(rect.width()) * rect.height();
    return n;
  }
  void reset() { regions.clear(); }

  long paints = 0;
  QMap<QString, QRegion> regions;  // by widget name (its class when it has none), in window coordinates
};
