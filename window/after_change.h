#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

// What changed the machine. Every change goes through the window's one after-change path
// (MainWindow::changed), which tells each observer the kind.
enum class ChangeKind {
  key,             // a calculator key: a click, a PC key or a program's step
  backspace,       // the entry's last character taken back
  paste,           // a number pasted into X
  opened,          // a state file opened ("&Abrir", or a file handed over by another copy)
  edited,          // an editor's OK
  undone,          // "&Desfazer" or "&Refazer"
  programRan,      // a running program went on (it may have stopped since)
  programStopped,  // a running program stopped from outside (a menu, a key)
  programWindow,   // the program window chose the program line or opened a listing
};

// The windows that show the machine and follow every change: the viewers and the tape, the Edit
// menu's undo items, and any window added later (a program's listing) that registers here.
class ChangeObservers {
 public:
  using Observer = std::function<void(ChangeKind)>;

  // observer is called after every change until owner goes.
  void add(QObject* owner, Observer observer) { entries_.push_back({owner, std::move(observer)}); }

  void notify(ChangeKind kind) {
    // An observer may add another meanwhile: the new one hears the next change.
    // The call works on a copy: an addition may move the entries.
    for (std::size_t i = 0, n = entries_.size(); i < n; ++i)
      if (entries_[i].owner) Observer(entries_[i].observer)(kind);
    std::erase_if(entries_, [](const Entry& e) { return e.owner.isNull(); });
  }

 private:
  struct Entry {
    QPointer<QObject> owner;
    Observer observer;
  };
  std::vector<Entry> entries_;
};
