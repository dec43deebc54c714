#include "platform/help_file.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextDocumentFragment>

QString contextAnchor(int context) { return QStringLiteral("ctx-%1").arg(context); }

QString foldForSearch(const QString& text) {
  const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
  QString folded;
  folded.reserve(decomposed.size());
  for (QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) folded += c;
  return folded;
}

bool HelpFile::load(const QString& path) {
  head_.clear();
  topics_.clear();
  anchors_.clear();
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QString text = QString::fromUtf8(file.readAll());

  static const QRegularExpression bodyStart(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression bodyEnd(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rule(QStringLiteral("<hr[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression anchor(QStringLiteral("\\b(?:id|name)\\s*=\\s*\"([^\"]+)\""),
                                         QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression title(
      QStringLiteral("<h[1-3][^>]*>(.*?)</h[1-3]\\s*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

  const auto start = bodyStart.match(text);
  const qsizetype from = start.hasMatch() ? start.capturedEnd() : 0;
  const auto end = bodyEnd.match(text, from);
  head_ = text.left(from);
  const QString body = text.mid(from, (end.hasMatch() ? end.capturedStart() : text.size()) - from);

  for (const QString& part : body.split(rule)) {
    if (part.trimmed().isEmpty()) continue;
    HelpTopic t;
    t.html = part;
    const auto m = title.match(part);
    if (m.hasMatch()) t.title = QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
    t.searchText = foldForSearch(QTextDocumentFragment::fromHtml(part).toPlainText());
    for (auto it = anchor.globalMatch(part); it.hasNext();) {
      const QString name = it.next().captured(1);
      t.anchors << name;
      anchors_.insert(name, static_cast<int>(topics_.size()));
    }
    topics_ << t;
  }
  return !topics_.isEmpty();
}

int HelpFile::topicOf(const QString& anchor) const { return anchors_.value(anchor, -1); }

QList<int> HelpFile::search(const QString& query) const {
  const QStringList words = foldForSearch(query).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  QList<int> found;
  if (words.isEmpty()) return found;
  for (int i = 0; i < topics_.size(); ++i) {
    bool all = true;
    for (const QString& w : words)
      if (!topics_[i].searchText.contains(w)) {
        all = false;
        break;
      }
    if (all) found << i;
  }
  return found;
}

QString HelpFile::pageWithBody(const QString& body) const { return head_ + body + QStringLiteral("</body></html>"); }

QString HelpFile::page(int topic) const {
  if (topic < 0 || topic >= topics_.size()) return {};
  return pageWithBody(topics_[topic].html);
}
