#include "platform/help_browser.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>

#include "storage/safe_file.h"

QImage HelpBrowser::missingPicture() {
  static const QImage picture(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
  return picture.isNull() ? QImage(1, 1, QImage::Format_ARGB32_Premultiplied) : picture;
}

void HelpBrowser::setHelpFolder(const QString& folder) { folder_ = QFileInfo(folder).canonicalFilePath(); }

void HelpBrowser::showPage(const QString& html) {
  spent_ = 0;
  setHtml(html);
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name) {
  // Never an empty answer, nor an empty picture: for those Qt reads the file itself, without any
  // limit (and waits on a pipe).
  const QVariant refused = type == QTextDocument::ImageResource ? QVariant(missingPicture()) : QVariant(QByteArray());
  if (folder_.isEmpty() || !(name.isRelative() || name.isLocalFile()) || !name.host().isEmpty()) return refused;
  const QString given = name.isLocalFile() ? name.toLocalFile() : name.path();
  const QString path = QDir(folder_).absoluteFilePath(given);
  // Under the help's folder once every link is followed.
  const QString real = QFileInfo(path).canonicalFilePath();
  if (real.isEmpty() || !real.startsWith(folder_ + QLatin1Char('/'))) return refused;
  std::string read;
  if (spent_ >= pageBudget || readRegularFile(QFile::encodeName(real).toStdString(),
                                              std::size_t(std::min(maxResourceSize, pageBudget - spent_)), read) != 0)
    return refused;
  QByteArray bytes(read.data(), qsizetype(read.size()));
  spent_ += bytes.size();
  if (type != QTextDocument::ImageResource) return bytes;
  // Decoded here, after its size is known: a small file can stand for a huge picture.
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  const qint64 decoded = qint64(size.width()) * size.height() * 4;
  if (!size.isValid() || qint64(size.width()) * size.height() > maxPixels || spent_ + decoded > pageBudget)
    return refused;
  QImage image;
  if (!reader.read(&image)) return refused;
  spent_ += decoded;
  return image;
}
