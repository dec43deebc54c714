#pragma once

#include <QAbstractListModel>
#include <cstdint>

#include "dialogs/gui/dialog_background.h"
#include "dialogs/gui/register_viewer.h"

class Calculator;
class PaperTape;
class QListView;

// The paper tape's lines as rows, read from the tape itself (nothing is copied).
class TapeModel : public QAbstractListModel {
 public:
  TapeModel(const PaperTape& tape, QObject* parent);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  // Brings the rows up to the tape: the lines it gained at the end, those it dropped at the top.
  void sync();

 private:
  const PaperTape& tape_;
  std::uint64_t first_ = 0;  // the number of the line in row 0 (counted as appended() counts)
  int rows_ = 0;
};

// The sides of the calculator the tape's window tries: its left first, as the stack viewer takes
// the right.
SideOrder tapePlacementOrder();

// "&Fita...": the modeless window of the paper tape, beside the calculator as the viewers are,
// following every key (the main window posts it the viewers' refresh). Its tape can be copied as
// text, saved as a UTF-8 text file (one line per entry) and cleared.
class TapeWindow : public TiledDialog {
  Q_OBJECT
 public:
  TapeWindow(Calculator& calc, QWidget* mainWindow);

  QListView* list() const { return list_; }
  // Shows the new lines once the events waiting are handled (one refresh for many keys).
  void requestRefresh();
  // The buttons' commands.
  void copyTape();
  void saveTape();
  void clearTape();

 protected:
  bool event(QEvent* event) override;

 private:
  void refresh();

  Calculator& calc_;
  QWidget* mainWindow_;
  TapeModel* model_;
  QListView* list_;
  bool refreshPosted_ = false;
};
