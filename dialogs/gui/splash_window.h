#pragma once

#include <QFont>
#include <QKeyEvent>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

// The window in the middle of the screen while the program starts: icon, title picture and the
// notice. Once start-up is complete it stays until it has been on the screen 2.5 seconds; the
// calculator does not act on input until then but keeps painting, and nothing spins meanwhile.
// Keys typed and mouse clicks made meanwhile are kept and handed over in order when it goes.
class SplashWindow : public QWidget {
 public:
  // Milliseconds of a steady clock; a test gives its own.
  using Clock = std::function<qint64()>;
  static constexpr int minimumShownMs = 2500;

  explicit SplashWindow(Clock clock = {});
  ~SplashWindow() override;

  // Start-up is complete: goes at once when it has been shown long enough, else when it has. The
  // keys typed while it waits go to keysFor's focus widget then (without it, where they were
  // sent); the clicks go where they were made.
  void startUpComplete(QWidget* keysFor = nullptr);
  // Whether user input is being held off.
  bool holdingInput() const { return holding_; }
  // When the splash was first painted (-1 before).
  qint64 drawnAt() const { return drawnAt_; }
  const QFont& noticeFont() const { return noticeFont_; }
  const QRect& noticeBox() const { return noticeBox_; }
  // What the timer does when it fires: goes if the time is up, else waits the rest.
  void closeIfDue();
  // How long the splash is still waiting (0 when it is not).
  int waitLeftMs() const { return timer_.isActive() ? timer_.interval() : 0; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void chooseNoticeFont(int templateUnitHeight);
  void holdInput(bool on);
  void handOverHeldInput();

  struct HeldInput {
    QPointer<QObject> receiver;
    std::unique_ptr<QEvent> event;
    bool typed;  // a key, for keysFor's focus widget
  };

  Clock clock_;
  QTimer timer_;
  QRect iconBox_, titleBox_, noticeBox_;
  QFont noticeFont_;
  qint64 drawnAt_ = -1;
  bool complete_ = false;
  bool holding_ = false;
  QPointer<QWidget> keysFor_;
  std::vector<HeldInput> held_;
};
