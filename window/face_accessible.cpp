/*
 * Tells Qt's accessibility layer how to present the face's widgets. The factory gives a display
 * its own interface and a caption a plain static text. The display's interface keeps no text of
 * its own: each question is answered from the widget's current text, trimmed, and
 * announceDisplayChange trims in the same way so that events and answers agree.
 */
#include "window/face_accessible.h"

#include <QAccessibleWidget>
#include <QRect>

#include "window/caption_label.h"
#include "window/display_widget.h"

namespace {

class DisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
 public:
  explicit DisplayAccessible(DisplayWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    // The cast matters: with two base classes the text interface lies at another address than
    // this, and the caller gets only a void pointer.
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    // Other kinds, such as the name, come from the widget's own properties through the base class.
    if (t == QAccessible::Value) return shown();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    return s;
  }

  // QAccessibleTextInterface: the shown text, read only, without a caret or selection.
  void selection(int, int* start, int* end) const override { *start = *end = 0; }
  int selectionCount() const override { return 0; }
  void addSelection(int, int) override {}
  void removeSelection(int) override {}
  void setSelection(int, int, int) override {}
  int cursorPosition() const override { return 0; }
  void setCursorPosition(int) override {}
  // The end is exclusive: for "12.50", 1 to 3 gives "2.".
  QString text(int start, int end) const override { return shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return {};
  }

 private:
  // Without the blank that stands for the sign of a positive number.
  QString shown() const { return static_cast<DisplayWidget*>(widget())->text().trimmed(); }
};

// Qt asks with a class name, so these strings must match the names of the widget classes. Null
// lets Qt go on to other factories or a base class.
QAccessibleInterface* faceFactory(const QString& className, QObject* object) {
  if (className == QLatin1String("DisplayWidget"))
    if (auto* d = qobject_cast<DisplayWidget*>(object)) return new DisplayAccessible(d);
  // The f and g captions and the group titles are texts on the face, not panes.
  if (className == QLatin1String("CaptionLabel"))
    if (auto* l = qobject_cast<CaptionLabel*>(object)) return new QAccessibleWidget(l, QAccessible::StaticText);
  return nullptr;
}

}  // namespace

void installFaceAccessibility() {
  // A static local is initialised once, so however many displays are constructed, the factory is
  // installed a single time.
  static const bool installed = (QAccessible::installFactory(faceFactory), true);
  (void)installed;
}

void announceDisplayChange(QWidget* display, const QString& before, const QString& text) {
  if (!QAccessible::isActive()) return;
  // Reported as the whole old text replaced from position 0, not as the characters that differ.
  QAccessibleTextUpdateEvent update(display, 0, before.trimmed(), text.trimmed());
  QAccessible::updateAccessibility(&update);
  QAccessibleValueChangeEvent value(display, text.trimmed());
  QAccessible::updateAccessibility(&value);
}
