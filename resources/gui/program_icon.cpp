#include "resources/gui/program_icon.h"

#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <array>
#include <memory>

namespace {

constexpr std::array<int, 8> themeSizes{16, 22, 24, 32, 48, 64, 128, 256};
constexpr std::array<int, 3> firstShowSizes{16, 32, 48};

// One decoded picture per theme size, shared by every copy of the icon. Read by the reader of
// its format alone: even with the format named, Qt's reader otherwise asks every image plugin
// whether it reads it, which loads them all (a millisecond when the window system first takes
// the icon).
struct DecodedSizes {
  std::array<QIcon, themeSizes.size()> icons;
  const QIcon& at(std::size_t i) {
    if (icons[i].isNull()) {
      QImageReader reader(QStringLiteral(":/icons/hicolor/%1x%1/tarvik.png").arg(themeSizes[i]), "PNG");
      reader.setAutoDetectImageFormat(false);
      icons[i] = QIcon(QPixmap::fromImage(reader.read()));
    }
    return icons[i];
  }
};

// The smallest theme size covering the asked area, else the largest (as Qt's own icons choose).
std::size_t bestSize(const QSize& size) {
  const qint64 area = qint64(size.width()) * size.height();
  for (std::size_t i = 0; i < themeSizes.size(); ++i)
    if (qint64(themeSizes[i]) * themeSizes[i] >= area) return i;
  return themeSizes.size() - 1;
}

class ProgramIconEngine : public QIconEngine {
 public:
  explicit ProgramIconEngine(bool firstShow) : firstShow_(firstShow) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    // Qt's icon of the one decoded picture scales it down and draws the disabled and selected looks.
    return decoded_->at(bestSize(size)).pixmap(size, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
    const int side = themeSizes[bestSize(size)];
    QSize s(side, side);
    if (s.width() > size.width() || s.height() > size.height()) s.scale(size, Qt::KeepAspectRatio);
    return s;
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> sizes;
    if (firstShow_)
      for (int side : firstShowSizes) sizes.append(QSize(side, side));
    else
      for (int side : themeSizes) sizes.append(QSize(side, side));
    return sizes;
  }
  QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
  QString key() const override { return QStringLiteral("ProgramIconEngine"); }
  bool isNull() override { return false; }

 private:
  bool firstShow_;
  std::shared_ptr<DecodedSizes> decoded_ = std::make_shared<DecodedSizes>();
};

}  // namespace

QIcon programIcon() { return QIcon(new ProgramIconEngine(false)); }

QIcon programIconForFirstShow() { return QIcon(new ProgramIconEngine(true)); }
