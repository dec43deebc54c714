/*
 * Shows the help in a window of its own, with a history of pages, an index button and a search
 * field. A page is either a topic number or, with a negative number, a search query. Opening,
 * searching and following a link all go through one step that records the page and renders it,
 * while Back and Forward just move along the history and render. The topic numbers in the history
 * belong to the loaded file, so reading another file empties it.
 */
#include "platform/help_viewer.h"

#include <QAccessibleWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/beside_calculator.h"
#include "resources/gui/ui_text.h"

namespace {

const QString indexAnchor = QStringLiteral("ctx-index");

// For a screen reader the help is a window (a frame), not a filler.
QAccessibleInterface* helpWindowFactory(const QString& className, QObject* object) {
  // Null leaves objects of other classes to the remaining factories.
  if (className == QLatin1String("HelpViewer"))
    if (auto* w = qobject_cast<HelpViewer*>(object)) return new QAccessibleWidget(w, QAccessible::Window);
  return nullptr;
}

}  // namespace

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window) {
  // A static, so that the factory is installed once however many viewers are made.
  static const bool accessible = (QAccessible::installFactory(helpWindowFactory), true);
  (void)accessible;
  setObjectName(QStringLiteral("helpViewer"));
  // Esc closes the help, as it closes a dialog.
  new QShortcut(QKeySequence(Qt::Key_Escape), this, this, &QWidget::close);
  setWindowTitle(uiText(6014));
  backButton_ = new QPushButton(uiText(6015), this);
  forwardButton_ = new QPushButton(uiText(6016), this);
  indexButton_ = new QPushButton(uiText(6017), this);
  auto* searchLabel = new QLabel(uiText(6018), this);
  searchField_ = new QLineEdit(this);
  searchLabel->setBuddy(searchField_);
  browser_ = new HelpBrowser(this);
  // The browser reports a click but does not navigate by itself: followLink decides where it
  // leads, and the history stays this class's own.
  browser_->setOpenLinks(false);
  browser_->setAccessibleName(uiText(6014));

  auto* bar = new QHBoxLayout;
  bar->addWidget(backButton_);
  bar->addWidget(forwardButton_);
  bar->addWidget(indexButton_);
  bar->addSpacing(12);
  bar->addWidget(searchLabel);
  bar->addWidget(searchField_, 1);
  auto* column = new QVBoxLayout(this);
  column->addLayout(bar);
  column->addWidget(browser_, 1);

  connect(backButton_, &QPushButton::clicked, this, &HelpViewer::back);
  connect(forwardButton_, &QPushButton::clicked, this, &HelpViewer::forward);
  connect(indexButton_, &QPushButton::clicked, this, &HelpViewer::showIndex);
  connect(searchField_, &QLineEdit::returnPressed, this, [this] { search(searchField_->text()); });
  connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
  resize(560, 480);
  // Must come last, since it uses the browser and the three buttons.
  render();
}

// With an area from 0 to 1000 and a window 560 wide: a calculator from 100 to 400 gets it at 400,
// one from 600 to 900 at 40, on the left. One from 300 to 600 has room on neither side, so the
// window goes to 440, against the right edge, and covers part of it.
QRect helpPlacement(const QRect& calculator, const QSize& size, const QRect& available) {
  // Cut to the area first: the clamps below need a lower bound that is not above the upper one.
  const int w = std::min(size.width(), available.width()), h = std::min(size.height(), available.height());
  const int right = calculator.x() + calculator.width(), areaRight = available.x() + available.width();
  int x = right;
  if (right + w > areaRight) x = calculator.x() - w >= available.x() ? calculator.x() - w : areaRight - w;
  const int y = std::clamp(calculator.y(), available.y(), available.y() + available.height() - h);
  return {std::clamp(x, available.x(), areaRight - w), y, w, h};
}

void HelpViewer::placeBeside(const QWidget* calculator) {
  // Beside the calculator as every window there is, right first; where no side has room, as near
  // to its right as fits.
  static constexpr SidePlacement order[] = {{Side::Right, 0}, {Side::Left, 0}, {Side::Below, 0}, {Side::Above, 0}};
  if (calculator && placeBesideCalculator(*this, *calculator, order)) return;
  const QScreen* screen = calculator ? calculator->screen() : QGuiApplication::primaryScreen();
  if (!screen) return;
  // Framed as the calculator is, by the same window system.
  const QRect frame = calculator ? calculator->frameGeometry() : QRect();
  const QSize margins = calculator ? frame.size() - calculator->size() : QSize();
  // The placement works with the outer size, frame included. resize() takes the size without the
  // frame, so the margins come off again, while move() takes the frame's corner.
  const QRect at = helpPlacement(frame, size() + margins, screen->availableGeometry());
  resize(at.size() - margins);
  move(at.topLeft());
}

void HelpViewer::open(const QString& path, const QString& anchor, const QWidget* calculator) {
  const QDateTime modified = QFileInfo(path).lastModified();
  // The file is read again when its path or its time of change differs, so a help file replaced
  // while the program runs is picked up at the next opening.
  if (path != path_ || modified != readAt_) {
    path_ = path;
    readAt_ = modified;
    file_.load(path);
    browser_->setHelpFolder(QFileInfo(path).absolutePath());
    // The old topic numbers may not exist in the new file. The position must be reset along with
    // the list, or go() would index an empty one.
    history_.clear();
    at_ = -1;
  }
  // An unknown anchor falls back to the index, then to the first topic. If nothing is loaded the
  // number stays -1 and render() shows the failure.
  int topic = file_.topicOf(anchor);
  if (topic < 0) topic = file_.topicOf(indexAnchor);
  if (topic < 0 && file_.loaded()) topic = 0;
  go(Page{topic, {}});
  // After go(), since the anchor must be in the page already shown. For the topic's first anchor
  // the page stays as rendered.
  if (topic >= 0 && anchor != file_.topics()[topic].anchors.value(0)) browser_->scrollToAnchor(anchor);
  // Just the minimized bit is cleared, so a maximized window comes back maximized.
  if (isMinimized()) setWindowState(windowState() & ~Qt::WindowMinimized);
  // Placed at the first opening, before it is shown; later openings leave it where the user has
  // moved it.
  if (!placed_) {
    placed_ = true;
    placeBeside(calculator);
  }
  show();
  raise();
  activateWindow();
}

void HelpViewer::showIndex() {
  const int topic = file_.topicOf(indexAnchor);
  if (topic >= 0) go(Page{topic, {}});
}

void HelpViewer::search(const QString& query) {
  if (query.trimmed().isEmpty()) return;
  go(Page{-1, query.trimmed()});
}

void HelpViewer::back() {
  if (at_ <= 0) return;
  --at_;
  render();
}

void HelpViewer::forward() {
  if (at_ + 1 >= history_.size()) return;
  ++at_;
  render();
}

int HelpViewer::currentTopic() const { return at_ >= 0 ? history_[at_].topic : -1; }

// Keeps at_ the index of the shown page in history_, or -1 while that is empty.
void HelpViewer::go(const Page& page) {
  // Asking for the page already shown adds no step, so Back does not lead to the same page again.
  if (at_ >= 0 && history_[at_].topic == page.topic && history_[at_].query == page.query) {
    render();
    return;
  }
  // A new page drops those ahead of the current one: at B in A, B, C, going to D leaves A, B, D.
  // With at_ at -1 the erase starts at the first entry.
  history_.erase(history_.begin() + (at_ + 1), history_.end());
  history_ << page;
  at_ = static_cast<int>(history_.size()) - 1;
  render();
}

void HelpViewer::render() {
  const Page page = at_ >= 0 ? history_[at_] : Page{};
  if (!file_.loaded()) {
    // Said why, where there is more to say than that it could not be read.
    const QString why = file_.whyNotLoaded();
    // Set as plain text, so that a path with "<" in it is shown as it is.
    browser_->setPlainText(uiText(6021, {path_.toStdString()}) + (why.isEmpty() ? QString() : QLatin1Char('\n') + why));
  } else if (page.topic >= 0) {
    browser_->showPage(file_.page(page.topic));
  } else {
    // The history keeps the query, not its results: going back to a search runs it again.
    const QList<int> found = file_.search(page.query);
    // The query is what the user typed, so it is escaped before it becomes part of the html.
    QString body = QStringLiteral("<h2>") +
                   uiText(found.isEmpty() ? 6019 : 6020, {page.query.toHtmlEscaped().toStdString()}) +
                   QStringLiteral("</h2><ul>");
    for (int t : found) {
      const HelpTopic& topic = file_.topics()[t];
      // The title is filled in last, so a "%2" within it is left alone. followLink() takes the
      // number back out of the address.
      body += QStringLiteral("<li><a href=\"topic:%1\">%2</a></li>").arg(t).arg(topic.title.toHtmlEscaped());
    }
    browser_->showPage(file_.pageWithBody(body + QStringLiteral("</ul>")));
  }
  backButton_->setEnabled(at_ > 0);
  forwardButton_->setEnabled(at_ + 1 < history_.size());
  indexButton_->setEnabled(file_.topicOf(indexAnchor) >= 0);
}

void HelpViewer::followLink(const QUrl& url) {
  // Only links between topics: the help never opens anything outside its file.
  int topic = -1;
  if (url.scheme() == QLatin1String("topic")) {
    bool ok = false;
    topic = url.path().toInt(&ok);
    // A page of the help file can hold such an address too, so the number is checked against the
    // list. A negative one is stopped by the test at the end.
    if (!ok || topic >= file_.topics().size()) topic = -1;
  } else if (url.scheme().isEmpty() && url.path().isEmpty()) {
    // A bare "#ctx-5" arrives with no scheme and no path. An anchor the file does not have gives
    // -1, and the click does nothing.
    topic = file_.topicOf(url.fragment());
  }
  if (topic >= 0) go(Page{topic, {}});
}
