/*
 * Turns a help file into topics that can be looked up, searched and shown one at a time. The load
 * reads the bytes under a size limit, and a plain scan of the tags measures how deep they nest
 * before any rich text is built. The body is then cut at its rules, and each piece gets a title, a
 * folded text and its anchors. Lookup and search answer with topic numbers, which are positions in
 * that list and hold until the next load. A page is put together from a topic's own html and the
 * head kept from the file.
 */
#include "platform/help_file.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>

#include <algorithm>
#include <cerrno>

#include "resources/gui/ui_text.h"
#include "storage/safe_file.h"

namespace {

// Elements that never hold others.
bool isVoidElement(const QString& name) {
  // These stay off the stack of open elements, as no end tag would take them off again: fifty line
  // breaks in a row would count as depth fifty.
  static const QStringList names{"area",  "base", "br",   "col",   "embed",  "hr",    "img",
                                 "input", "link", "meta", "param", "source", "track", "wbr"};
  return names.contains(name);
}

// Opening name closes the element on top of the stack first, as a browser does for the
// elements whose end tag may be left out.
bool closesTop(const QString& top, const QString& name) {
  if (top == name)
    return name == QLatin1String("p") || name == QLatin1String("li") || name == QLatin1String("tr") ||
           name == QLatin1String("option");
  const bool cell = name == QLatin1String("td") || name == QLatin1String("th");
  const bool topCell = top == QLatin1String("td") || top == QLatin1String("th");
  const bool definition = name == QLatin1String("dt") || name == QLatin1String("dd");
  if (definition) return top == QLatin1String("dt") || top == QLatin1String("dd");
  if (cell) return topCell;
  // A new row after an unclosed cell takes two rounds of the caller's loop: this line closes the
  // td, then the equal names above close the tr.
  if (name == QLatin1String("tr")) return topCell;
  // A block closes a paragraph.
  static const QStringList blocks{"p",          "div", "table", "ul", "ol", "dl", "pre",
                                  "blockquote", "h1",  "h2",    "h3", "h4", "h5", "h6"};
  // Just the top of the stack is looked at: in "<p><b><div>" the b is on top, so nothing closes
  // and the depth is three.
  return top == QLatin1String("p") && blocks.contains(name);
}

}  // namespace

// One pass from tag to tag with a stack of the open names, so the cost does not depend on Qt's
// parser. For "<table><tr><td><table>" it gives four elements, two nested tables and two tables in
// all.
HtmlNesting htmlNesting(const QString& html) {
  HtmlNesting deepest;
  QStringList open;
  int tables = 0;
  // Elements leave the stack through here alone, so that tables stays the number of tables still
  // on it.
  const auto pop = [&] {
    if (open.takeLast() == QLatin1String("table")) --tables;
  };
  for (qsizetype at = html.indexOf(QLatin1Char('<')); at >= 0 && at + 1 < html.size();
       at = html.indexOf(QLatin1Char('<'), at + 1)) {
    if (html.mid(at, 4) == QLatin1String("<!--")) {
      // Tags inside a comment do not count. One without an end takes the rest of the text with it,
      // and what was found so far stands.
      const qsizetype end = html.indexOf(QLatin1String("-->"), at + 4);
      if (end < 0) break;
      at = end;
      continue;
    }
    const bool closing = html[at + 1] == QLatin1Char('/');
    qsizetype k = at + (closing ? 2 : 1);
    const qsizetype start = k;
    while (k < html.size() && html[k].isLetterOrNumber()) ++k;
    if (k == start) continue;  // "<!DOCTYPE", "< 5", ...
    const QString name = html.mid(start, k - start).toLower();
    const qsizetype end = html.indexOf(QLatin1Char('>'), k);
    if (end < 0) break;
    // The name has at least one character, so end - 1 lies inside the tag.
    const bool selfClosing = html[end - 1] == QLatin1Char('/');
    if (closing) {
      // An end tag closes the nearest open element of its name and all that was opened since: with
      // div, b, i open, "</b>" leaves div. One that matches nothing is ignored.
      const qsizetype match = open.lastIndexOf(name);
      if (match >= 0)
        while (open.size() > match) pop();
    } else if (!isVoidElement(name) && !selfClosing) {
      while (!open.isEmpty() && closesTop(open.last(), name)) pop();
      open << name;
      if (name == QLatin1String("table")) {
        ++tables;
        ++deepest.tableCount;
      }
      deepest.elements = std::max(deepest.elements, int(open.size()));
      deepest.tables = std::max(deepest.tables, tables);
    }
    // Style sheets and scripts hold no elements.
    if (!closing && (name == QLatin1String("style") || name == QLatin1String("script"))) {
      // Go on just before the end tag, so that the loop finds it next and takes the element off
      // the stack. Without one, at becomes the text's size and the search ends.
      const qsizetype close = html.indexOf(QLatin1String("</") + name, end, Qt::CaseInsensitive);
      at = close < 0 ? html.size() : close - 1;
      continue;
    }
    at = end;
  }
  return deepest;
}

QString contextAnchor(int context) { return QStringLiteral("ctx-%1").arg(context); }

// Decomposition splits an accented letter into the letter and its marks, and the marks are
// dropped: "Ação" becomes "acao". Topics and queries must both pass through here, or they would
// not match.
QString foldForSearch(const QString& text) {
  const QString decomposed = text.toLower().normalized(QString::NormalizationForm_D);
  QString folded;
  folded.reserve(decomposed.size());
  for (QChar c : decomposed)
    if (c.category() != QChar::Mark_NonSpacing) folded += c;
  return folded;
}

// All that the previous file left is cleared first, so after a failure loaded() is false and no
// old topic remains.
bool HelpFile::load(const QString& path) {
  head_.clear();
  topics_.clear();
  anchors_.clear();
  whyNot_.clear();
  // Without waiting on a pipe or a device, and never more than the limit in memory.
  std::string bytes;
  if (const int error = readRegularFile(QFile::encodeName(path).toStdString(), maxFileSize, bytes)) {
    const QFileInfo file(path);
    // The message is given the limit in MiB: 2 << 20 shifted back by 20 is 2.
    if (error == EFBIG)
      whyNot_ = uiText(textId(35011), {int(maxFileSize >> 20)});
    else if (file.exists() && !file.isFile())
      whyNot_ = uiText(textId(35010));
    return false;
  }
  const QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
  // This has to come before the fromHtml calls below, which already run Qt's rich text. The limits
  // themselves still pass: depth 100 loads, 101 is refused.
  const HtmlNesting nesting = htmlNesting(text);
  if (nesting.elements > maxNesting || nesting.tables > maxTableNesting || nesting.tableCount > maxTables) {
    whyNot_ = uiText(textId(35012));
    return false;
  }

  static const QRegularExpression bodyStart(QStringLiteral("<body[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression bodyEnd(QStringLiteral("</body\\s*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression rule(QStringLiteral("<hr[^>]*>"), QRegularExpression::CaseInsensitiveOption);
  static const QRegularExpression anchor(QStringLiteral("\\b(?:id|name)\\s*=\\s*\"([^\"]+)\""),
                                         QRegularExpression::CaseInsensitiveOption);
  // The shortest match across line breaks, so a heading may span lines and ends at the first
  // closing heading tag.
  static const QRegularExpression title(
      QStringLiteral("<h[1-3][^>]*>(.*?)</h[1-3]\\s*>"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);

  const auto start = bodyStart.match(text);
  // Without a body tag the head is empty and the topics start at the beginning of the text;
  // without its end tag they run to the end.
  const qsizetype from = start.hasMatch() ? start.capturedEnd() : 0;
  const auto end = bodyEnd.match(text, from);
  head_ = text.left(from);
  const QString body = text.mid(from, (end.hasMatch() ? end.capturedStart() : text.size()) - from);

  for (const QString& part : body.split(rule)) {
    // Blank pieces get no number: "A<hr> <hr>B" gives topics 0 and 1.
    if (part.trimmed().isEmpty()) continue;
    HelpTopic t;
    t.html = part;
    const auto m = title.match(part);
    if (m.hasMatch()) t.title = QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText().simplified();
    t.searchText = foldForSearch(QTextDocumentFragment::fromHtml(part).toPlainText());
    for (auto it = anchor.globalMatch(part); it.hasNext();) {
      const QString name = it.next().captured(1);
      t.anchors << name;
      // The topic is appended after this loop, so the present size is the number it will have. An
      // anchor name met again in a later topic then points to the later one.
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
  // Without this a blank query would match every topic, as no word could fail.
  if (words.isEmpty()) return found;
  for (int i = 0; i < topics_.size(); ++i) {
    bool all = true;
    // A word also matches inside a longer one: "juro" finds "juros".
    for (const QString& w : words)
      if (!topics_[i].searchText.contains(w)) {
        all = false;
        break;
      }
    if (all) found << i;
  }
  return found;
}

// The head kept from the file ends with its opening body tag, where it has one, so just the
// closing tags are added.
QString HelpFile::pageWithBody(const QString& body) const { return head_ + body + QStringLiteral("</body></html>"); }

QString HelpFile::page(int topic) const {
  if (topic < 0 || topic >= topics_.size()) return {};
  return pageWithBody(topics_[topic].html);
}
