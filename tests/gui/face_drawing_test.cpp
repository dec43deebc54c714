#include <QImage>
#include <QMap>
#include <QPicture>
#include <QTest>

#include "gui_fixture.h"

namespace {

// The smallest rectangle holding every pixel of img inside within darker than 128 on every channel.
QRect darkBox(const QImage& img, const QRect& within) {
  QRect box;
  for (int y = within.top(); y <= within.bottom(); ++y)
    for (int x = within.left(); x <= within.right(); ++x) {
      const QColor c = img.pixelColor(x, y);
      if (c.red() < 128 && c.green() < 128 && c.blue() < 128) box |= QRect(x, y, 1, 1);
    }
  return box;
}

QImage picture(QWidget* w) {
  QImage img(w->size(), QImage::Format_RGB32);
  w->render(&img);
  return img;
}

// The same drawn by every call in place: a recording has no pixels to copy pictures onto.
QImage pictureInPlace(QWidget* w) {
  QPicture recording;
  {
    QPainter p(&recording);
    w->render(&p);
  }
  QImage img(w->size(), QImage::Format_RGB32);
  QPainter p(&img);
  p.drawPicture(0, 0, recording);
  return img;
}

// Inside the bevels, where only the caption is dark.
QRect captionArea(const KeyButton* k, int referenceHeight) {
  const int b = referenceHeight / 7;
  return k->rect().adjusted(b, b, -b - 1, -b - 1);
}

}  // namespace

class FaceDrawingTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // The vertical ENTER caption stands in the middle of its key, and a press moves it right and
  // down by the pressed caption shift.
  void enterCaptionIsCentred() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    KeyButton* enter = w->face()->keyOf(36);
    const int H = w->face()->layout().keyHeight;
    const QRect released = darkBox(picture(enter), captionArea(enter, H));
    QVERIFY(released.height() > 3 * released.width());  // five stacked letters
    const double middle = enter->width() / 2.0;
    QVERIFY2(std::abs((released.left() + released.right() + 1) / 2.0 - middle) <= 1.5,
             qPrintable(QStringLiteral("letters %1..%2 in a key %3 wide")
                            .arg(released.left())
                            .arg(released.right())
                            .arg(enter->width())));

    QTest::mousePress(enter, Qt::LeftButton);
    QVERIFY(enter->drawnPressed());
    const QRect pressed = darkBox(picture(enter), captionArea(enter, H));
    QTest::mouseRelease(enter, Qt::LeftButton);
    const int s = H / 7;
    QVERIFY(std::abs((pressed.left() + pressed.right() + 1) / 2.0 - (middle + s)) <= 1.5);
    QVERIFY(std::abs(pressed.top() - released.top() - s / 2.0) <= 1.5);
  }

  // The decimal point is a disc of radius min(width, height) / 7, and it moves by the shift
  // while pressed.
  void decimalPointIsADisc() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    KeyButton* point = w->face()->keyOf(48);
    const int H = w->face()->layout().keyHeight;
    const int r = std::min(point->width(), point->height()) / 7;
    const QRect released = darkBox(picture(point), captionArea(point, H));
    QCOMPARE(released, QRect(point->width() / 2 - r, point->height() / 2 - r, 2 * r, 2 * r));
    QTest::mousePress(point, Qt::LeftButton);
    const QRect pressed = darkBox(picture(point), captionArea(point, H));
    QTest::mouseRelease(point, Qt::LeftButton);
    QCOMPARE(pressed, released.translated(H / 7, H / 7));
  }

  // Digits, operators, sigma plus and delta stay inside their keys in a window taller than
  // wide; where they fit anyway the large font keeps nine tenths of the key height.
  void bigCaptionsFitTheirKeys() {
    for (const QSize size : {QSize(640, 480), QSize(600, 640), QSize(420, 1000)}) {
      auto w = gui_test::makeWindow(size.width(), size.height());
      QVERIFY(w);
      const KeyButton* n = w->face()->keyOf(11);
      const int available = n->width() - 2 * (n->height() / 7);
      const FaceFonts& fonts = w->face()->resources().fonts();
      const QFontMetrics large(fonts.large), symbol(fonts.symbol);
      const QByteArray where = QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
      for (QChar c : QStringLiteral("0123456789\u00F7x-+")) QVERIFY2(large.horizontalAdvance(c) <= available, where);
      QVERIFY2(symbol.horizontalAdvance(fonts.symbolKeyText(QStringLiteral("S+"))) <= available, where);
      QVERIFY2(2 * symbol.horizontalAdvance(fonts.symbolKeyText(QStringLiteral("D"))) <= available, where);
      if (size == QSize(640, 480))
        QCOMPARE(fonts.large.pixelSize(),
                 fontWithCellHeight(w->face()->resources().faceInUse, 38 * 90 / 100).pixelSize());
    }
  }

  // Each annunciator stands centred in its seventh of the inner width; the sixth stays empty.
  void annunciatorsInTheirColumns() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    d->setText("");
    const int R = d->width() - 2;  // the inner rectangle's right edge
    const int columnOf[6] = {0, 1, 2, 3, 4, 6};
    for (int bit = 0; bit < 6; ++bit) {
      d->message(DM_SETANNUNCIATORS, 1 << bit, 0);
      const QRect inner(QPoint(6, 4), QPoint(R - 1, d->height() - 3));
      const QRect drawn = darkBox(picture(d), inner);
      const int c = columnOf[bit];
      const int left = c == 0 ? 6 : (c == 1 ? R / 7 : c * R / 7);
      const int right = c == 1 ? 2 * (R / 7) : (c == 6 ? R : (c + 1) * R / 7);
      QVERIFY2(std::abs((drawn.left() + drawn.right() + 1) / 2.0 - (left + right) / 2.0) <= 1.5,
               qPrintable(QStringLiteral("bit %1 drawn at %2..%3").arg(bit).arg(drawn.left()).arg(drawn.right())));
      // Bottom-aligned: the base line lies one descent above the inner bottom (g hangs below it).
      if (bit != 1)
        QCOMPARE(drawn.bottom(), inner.bottom() - QFontMetrics(w->face()->resources().fonts().small).descent());
    }
  }

  // The keys share the pictures of their bodies: each key's bevels, raised and pressed, in the f,
  // g and ordinary colours and on a face of another size, are drawn as its own calls draw them
  // (the recording places a caption within the pixel on its own terms, so only the bevels and
  // the captionless decimal point are compared).
  void keyBodiesDrawnAsInPlace() {
    for (const QSize size : {QSize(640, 480), QSize(300, 200)}) {
      auto w = gui_test::makeWindow(size.width(), size.height());
      QVERIFY(w);
      const int H = w->face()->layout().keyHeight;
      for (int code : {11, 42, 43, 36, 48}) {
        KeyButton* k = w->face()->keyOf(code);
        for (bool pressed : {false, true, false}) {
          k->setLookHeld(pressed);
          const QImage shared = picture(k), inPlace = pictureInPlace(k);
          const QRect inside = code == 48 ? QRect() : k->rect().adjusted(H / 7, H / 7, -H / 7, -H / 7);
          int differing = 0;
          for (int y = 0; y < shared.height(); ++y)
            for (int x = 0; x < shared.width(); ++x)
              if (!inside.contains(x, y) && shared.pixel(x, y) != inPlace.pixel(x, y)) ++differing;
          QVERIFY2(differing == 0, QByteArray::number(code) + (pressed ? " pressed" : " raised"));
        }
      }
    }
  }

  // A key repaints the key and the display, and neither the face behind them nor any caption.
  void keyRepaintsOnlyWhatChanged() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    gui_test::PaintCounter counter;
    qApp->installEventFilter(&counter);
    gui_test::click(*w, 37);
    QTRY_VERIFY(counter.paints.contains(QStringLiteral("display")));
    gui_test::type(*w, Qt::Key_2, Qt::NoModifier, QStringLiteral("2"));
    // The typed key's pressed look is painted with the next frame, and taken back 50 ms later.
    QTRY_VERIFY(counter.paints.contains(QStringLiteral("key38")));
    QTRY_VERIFY(!w->face()->keyOf(38)->drawnPressed());
    QCoreApplication::processEvents();
    qApp->removeEventFilter(&counter);
    QCOMPARE(QStringList(counter.paints.keys()), (QStringList{"display", "key37", "key38"}));
  }

  // On a two-colour screen the prefix keys name their direction, since their colours cannot show.
  void twoColourScreenCaptionsThePrefixKeys() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    w->face()->setScreen(2, 640);
    QCOMPARE(w->face()->keyOf(42)->caption(), QStringLiteral("UP &f"));
    QCOMPARE(w->face()->keyOf(43)->caption(), QStringLiteral("DN &g"));
    w->face()->setScreen(32767, 640);
    QCOMPARE(w->face()->keyOf(42)->caption(), QStringLiteral("f"));
  }
};

QTEST_MAIN(FaceDrawingTest)
#include "face_drawing_test.moc"
