#include "window/face_accessible.h"

#include <QAccessibleWidget>
#include <QRect>
#include <limits>

#include "window/caption_label.h"
#include "window/display_widget.h"

namespace {

class DisplayAccessible : public QAccessibleWidget, public QAccessibleTextInterface, public QAccessibleValueInterface {
 public:
  explicit DisplayAccessible(DisplayWidget* w) : QAccessibleWidget(w, QAccessible::StaticText) {}

  void* interface_cast(QAccessible::InterfaceType t) override {
    if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
    if (t == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(t);
  }

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name || t == QAccessible::Value) return shown();
    return QAccessibleWidget::text(t);
  }

  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.readOnly = true;
    // The main window hands its focus to the display.
    s.focusable = true;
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
  QString text(int start, int end) const override { return shown().mid(start, end - start); }
  int characterCount() const override { return static_cast<int>(shown().size()); }
  QRect characterRect(int) const override { return {}; }
  int offsetAtPoint(const QPoint&) const override { return -1; }
  void scrollToSubstring(int, int) override {}
  // QAccessibleValueInterface: the number of changes the display has shown, read only. Its change
  // is the event a reader speaks the focused display at.
  QVariant currentValue() const override { return static_cast<DisplayWidget*>(widget())->changeCount(); }
  void setCurrentValue(const QVariant&) override {}
  QVariant maximumValue() const override { return std::numeric_limits<int>::max(); }
  QVariant minimumValue() const override { return 0; }
  QVariant minimumStepSize() const override { return 1; }

  QString attributes(int, int* start, int* end) const override {
    *start = *end = 0;
    return {};
  }

 private:
  QString shown() const { return static_cast<DisplayWidget*>(widget())->spokenText(); }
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

static AccessibleEventSink eventSink = nullptr;

void setAccessibleEventSink(AccessibleEventSink sink) { eventSink = sink; }

void announceDisplayChange(DisplayWidget* display, const QString& before, const QString& spoken) {
  if (!eventSink && !QAccessible::isActive()) return;
  const auto send = [](QAccessibleEvent* e) { eventSink ? eventSink(e) : QAccessible::updateAccessibility(e); };
  // Orca speaks the focused object again when its value changes; it ignores a label's name and
  // text changes (and Qt forwards a name change without the name). The text change keeps a
  // reader's copy of the text right.
  QAccessibleEvent name(display, QAccessible::NameChanged);
  send(&name);
  QAccessibleTextUpdateEvent update(display, 0, before, spoken);
  send(&update);
  QAccessibleValueChangeEvent value(display, display->changeCount());
  send(&value);
}
