#pragma once

#include <QDateTime>
#include <QList>
#include <QWidget>

#include "platform/help_browser.h"
#include "platform/help_file.h"

class QLineEdit;
class QPushButton;
class QTextBrowser;

// Where the help window of that outer size opens first, all of it within the available area:
// beside the calculator's frame (right, else left) at its top, else as near to that as it fits;
// a window larger than the area takes the area's size.
QRect helpPlacement(const QRect& calculator, const QSize& size, const QRect& available);

// The help window: one topic of the help file at a time, with Back, Forward, Index and a search
// over the topics. The program keeps one and sends it every request.
class HelpViewer : public QWidget {
  Q_OBJECT
 public:
  explicit HelpViewer(QWidget* parent = nullptr);

  // Shows the topic of an anchor ("ctx-index", "ctx-helponhelp", "ctx-N") of the file at path,
  // read again when it changed; an anchor that no topic carries shows the index. Shown the first
  // time beside the calculator (helpPlacement); after that it stays where the user put it.
  void open(const QString& path, const QString& anchor, const QWidget* calculator = nullptr);
  // Lists the topics that hold every word of the query.
  void search(const QString& query);
  void back();
  void forward();
  void showIndex();

  // What is shown: a topic's number, or -1 for a list of search results or a message.
  int currentTopic() const;
  const HelpFile& helpFile() const { return file_; }
  QTextBrowser* browser() const { return browser_; }

 private:
  struct Page {
    int topic = -1;
    QString query;  // a search's words when topic is -1
  };
  void go(const Page& page);
  void render();
  void followLink(const QUrl& url);
  void placeBeside(const QWidget* calculator);

  HelpFile file_;
  QString path_;
  QDateTime readAt_;
  QList<Page> history_;
  int at_ = -1;
  bool placed_ = false;
  HelpBrowser* browser_;
  QPushButton* backButton_;
  QPushButton* forwardButton_;
  QPushButton* indexButton_;
  QLineEdit* searchField_;
};
