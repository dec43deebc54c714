#pragma once

#include <QTextBrowser>

// The help window's page: it loads the pictures and style sheets a page names only from regular
// files under the help file's own folder, each of at most maxResourceSize bytes and maxPixels
// pixels, and at most pageBudget bytes for one page; anything else shows as a missing picture. A
// page of a hostile help file can neither make the calculator read a device or wait on a pipe,
// nor fill its memory.
class HelpBrowser : public QTextBrowser {
  Q_OBJECT
 public:
  static constexpr qint64 maxResourceSize = 4 << 20;
  static constexpr qint64 maxPixels = 4096 * 4096;
  static constexpr qint64 pageBudget = 64 << 20;

  explicit HelpBrowser(QWidget* parent = nullptr) : QTextBrowser(parent) {}

  // The folder the help file lies in; relative names are taken from it.
  void setHelpFolder(const QString& folder);
  // Shows a page, its pictures loaded afresh within a new budget.
  void showPage(const QString& html);

  QVariant loadResource(int type, const QUrl& name) override;
  // What stands for a picture that was not loaded (Qt's own picture of a missing file).
  static QImage missingPicture();

 private:
  QString folder_;  // canonical, empty when there is none: nothing is loaded
  qint64 spent_ = 0;
};
