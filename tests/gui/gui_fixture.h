#pragma once

// What every widget test shares: settings in a folder of their own that starts empty, a test
// that fails at once when a modal dialog appears unasked, and a calculator window of a given size.
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMap>
#include <QMenuBar>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <clocale>
#include <deque>
#include <functional>
#include <memory>

#include "resources/commands.h"
#include "window/display_widget.h"
#include "window/face_widget.h"
#include "window/key_button.h"
#include "window/main_window.h"
#include "window/viewer_windows.h"

namespace gui_test {

// What a test does with the modal dialogs it expects, in the order they show.
using DialogAnswer = std::function<void(QDialog*)>;
inline std::deque<DialogAnswer>& expectedDialogs() {
  static std::deque<DialogAnswer> answers;
  return answers;
}
// The next modal dialog is answered by answer (called once it shows) instead of failing the test.
inline void expectDialog(DialogAnswer answer) { expectedDialogs().push_back(std::move(answer)); }

// Closes any modal dialog that no test expects as soon as it shows and fails the running test.
class ModalDialogGuard : public QObject {
 public:
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Show) {
      auto* d = qobject_cast<QDialog*>(o);
      if (d && d->isModal() && !expectedDialogs().empty()) {
        DialogAnswer answer = std::move(expectedDialogs().front());
        expectedDialogs().pop_front();
        QPointer<QDialog> dialog(d);
        QMetaObject::invokeMethod(
            d,
            [dialog, answer] {
              if (dialog) answer(dialog);
              // An answer that failed part-way must not leave the test waiting on the dialog.
              if (dialog && dialog->isVisible() && QTest::currentTestFailed()) dialog->reject();
            },
            Qt::QueuedConnection);
      } else if (d && d->isModal()) {
        const QByteArray what = "unexpected modal dialog: " + d->windowTitle().toUtf8();
        QMetaObject::invokeMethod(d, &QDialog::reject, Qt::QueuedConnection);
        QTest::qFail(what.constData(), __FILE__, __LINE__);
      }
    }
    return false;
  }
};

// Counts the paints of every widget it watches, by name.
struct PaintCounter : QObject {
  QMap<QString, int> paints;
  bool eventFilter(QObject* o, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++paints[o->objectName()];
    return false;
  }
};

// Call from initTestCase().
inline void setUpSuite() {
  // As the program does: the engine reads and writes numbers with a point.
  std::setlocale(LC_NUMERIC, "C");
  // The user's conventions come from the locale; the tests expect "," and ".".
  QLocale::setDefault(QLocale::c());
  // A home and a runtime folder of this run's own: ctest runs the programs side by side, and other
  // checkouts on the machine run the same programs, so no folder named after the program is ours
  // alone (one run's cleanup deleted another's TARVIK.INI in mid-test).
  static QTemporaryDir home;
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_RUNTIME_DIR", QFile::encodeName(home.path()));
  QStandardPaths::setTestModeEnabled(true);
  QApplication::setApplicationName(QStringLiteral("tarvik-test-") +
                                   QFileInfo(QApplication::applicationFilePath()).baseName());
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
  static ModalDialogGuard guard;
  qApp->installEventFilter(&guard);
}

inline QString settingsFolder() { return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation); }

// A shown calculator whose face is width x height.
inline std::unique_ptr<MainWindow> makeWindow(int width = 640, int height = 480) {
  auto w = std::make_unique<MainWindow>();
  if (!w->create()) return nullptr;
  w->setMinimumSize(0, 0);
  // The menu bar takes its height from the window, not from the face.
  const QSize face(width, height);
  w->resize(width, height + w->menuBar()->sizeHint().height());
  w->show();
  if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
  if (w->face()->size() != face) {
    w->resize(w->size() + face - w->face()->size());
    if (!QTest::qWaitFor([&] { return w->face()->size() == face; })) return nullptr;
  }
  return w;
}

// The display text without the blanks around it (the sign position is a blank for positive numbers).
// The display as it shows at the next turn of the event loop, which draws what the calculator owes it.
inline QString displayText(MainWindow& w) {
  w.calculator().flushDisplay();
  return w.face()->displayWindow()->text().trimmed();
}

// Types a PC key into the calculator as the keyboard would.
inline void type(MainWindow& w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, mods, text);
  QApplication::sendEvent(w.face(), &press);
}

inline void typeText(MainWindow& w, const QString& chars) {
  for (QChar c : chars) {
    const int k = c.toUpper().unicode();
    type(w, static_cast<Qt::Key>(k), Qt::NoModifier, QString(c));
  }
}

inline void click(MainWindow& w, int code) { QTest::mouseClick(w.face()->keyOf(code), Qt::LeftButton); }

}  // namespace gui_test
