#pragma once

#include <QObject>
#include <QString>

class MainWindow;

// A state file handed over by a second copy of the calculator (opened from the file manager
// while this one runs): the calculator comes to the front and opens it as "&Abrir" opens the
// file the user chose. While a modal dialog is open (the menu could not be used either) the
// file waits until that dialog closes.
class FileHandoff : public QObject {
 public:
  explicit FileHandoff(MainWindow& window);

  void open(const QString& path);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void openPending();

  MainWindow& window_;
  // The last file handed over that is still to be opened.
  QString pending_;
};
