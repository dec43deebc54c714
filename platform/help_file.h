#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// The help file tarvik.hlp: one HTML document (UTF-8) whose body is cut into topics by <hr>
// rules; each topic opens with its heading. The anchors in a topic (<a name="..."> or id="..."):
// "ctx-N" for context number N, "ctx-index", "ctx-helponhelp" and any others, name the topic
// they lie in, and topics link to each other with href="#...". The head (its styles) is kept
// for every topic.
struct HelpTopic {
  QString title;
  QString html;
  QString searchText;  // the plain text, folded for search
  QStringList anchors;
};

class HelpFile {
 public:
  // The largest help file read, how deep its elements and its tables may nest, and how many
  // tables it may hold: Qt's rich text takes time that grows with the square of the depth, with
  // the number of tables, and doubles with each table inside a table.
  static constexpr qint64 maxFileSize = 2 << 20;
  static constexpr int maxNesting = 100;
  static constexpr int maxTableNesting = 6;
  static constexpr int maxTables = 1000;

  // False when the file cannot be read or is refused: not a regular file, over maxFileSize, or
  // beyond the limits of nesting and tables. A refused file is never handed to Qt's rich text.
  bool load(const QString& path);
  bool loaded() const { return !topics_.isEmpty(); }
  // Why the last load failed, for the user; empty when there is nothing to add to "cannot be read".
  const QString& whyNotLoaded() const { return whyNot_; }

  const QList<HelpTopic>& topics() const { return topics_; }
  // The topic an anchor lies in, or -1.
  int topicOf(const QString& anchor) const;
  // The topics whose text holds every word of the query (case and accents ignored), in file order.
  QList<int> search(const QString& query) const;
  // A topic as a page of its own.
  QString page(int topic) const;
  // A page with the head of the file around a body.
  QString pageWithBody(const QString& body) const;

 private:
  QString head_;
  QString whyNot_;
  QList<HelpTopic> topics_;
  QHash<QString, int> anchors_;
};

// How deep the elements of html nest (those whose end tag may be left out are closed where a
// browser closes them), how many tables lie one inside another at the deepest, and how many
// tables there are.
struct HtmlNesting {
  int elements = 0, tables = 0, tableCount = 0;
};
HtmlNesting htmlNesting(const QString& html);

QString contextAnchor(int context);
// Lower case without accents, so that "amortizacao" finds "Amortização".
QString foldForSearch(const QString& text);
