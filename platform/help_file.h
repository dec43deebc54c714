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
  // False when the file cannot be read.
  bool load(const QString& path);
  bool loaded() const { return !topics_.isEmpty(); }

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
  QList<HelpTopic> topics_;
  QHash<QString, int> anchors_;
};

QString contextAnchor(int context);
// Lower case without accents, so that "amortizacao" finds "Amortização".
QString foldForSearch(const QString& text);
