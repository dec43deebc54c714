#include <QRect>
#include <QTest>

#include "gui_fixture.h"
#include "resources/gui/ui_text.h"
#include "window/caption_label.h"
#include "window/face_layout.h"
#include "window/start_up.h"

class LayoutTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void layoutOf400x300() {
    const FaceLayout f = computeFaceLayout(400, 300);
    QCOMPARE(f.border, 8);
    QCOMPARE(f.display, (FaceRect{32, 15, 208, 36}));
    QCOMPARE(f.rowGap, 38);  // 39 before the first step of the vertical fit
    QCOMPARE(f.firstRowTop, 69);
    QCOMPARE(f.keyHeight, 24);
    QCOMPARE(f.columnGap, 4);
    QCOMPARE(f.leftEdge, 12);
    QCOMPARE(f.keyWidth, 34);
    QCOMPARE(f.key(1, 10).x + f.keyWidth, 400 - 12);
  }

  void layoutOf640x480() {
    const FaceLayout f = computeFaceLayout(640, 480);
    QCOMPARE(f.keyWidth, 56);
    QCOMPARE(f.columnGap, 6);
    QCOMPARE(f.leftEdge, 13);  // one correction from 14
    QCOMPARE(f.key(1, 10).x + f.keyWidth, 640 - 13);
    QCOMPARE(f.rowGap, 62);
    QCOMPARE(f.firstRowTop, 110);
    QCOMPARE(f.keyHeight, 38);
    QCOMPARE(f.key(3, 6).height, 138);
    QCOMPARE(f.gCaption(3, 6).y, f.key(4, 6).y + f.keyHeight);
    QCOMPARE(f.fCaption(2, 1), (FaceRect{13, 110 + 100 - 20, 56, 20}));
    QCOMPARE(f.groupLabel(5001).width, 5 * 56 + 4 * 6);
    QCOMPARE(f.groupLabel(5001).y, f.gCaption(2, 2).y + 20);
  }

  // From the minimum size to a large screen the keys stay inside the face and apart, the
  // captions stay between the rows, and nothing leaves the frame.
  void noOverlapsAtAnySize() {
    for (int w = 288; w <= 1920; w += 37)
      for (int h = 192; h <= 1200; h += 29) {
        const FaceLayout f = computeFaceLayout(w, h);
        const QRect face(0, 0, w, h);
        QRect previous;
        for (int row = 1; row <= 4; ++row)
          for (int col = 1; col <= 10; ++col) {
            if (row == 4 && col == 6) continue;
            const FaceRect k = f.key(row, col);
            const QRect r(k.x, k.y, k.width, k.height);
            QVERIFY2(face.contains(r), qPrintable(QStringLiteral("%1x%2 key %3,%4").arg(w).arg(h).arg(row).arg(col)));
            if (col > 1) QVERIFY(!r.intersects(previous));
            previous = r;
            const FaceRect g = f.gCaption(row, col);
            if (row < 3 || (row == 3 && col != 6)) QVERIFY(g.y + g.height <= f.fCaption(row + 1, col).y);
          }
        QVERIFY(f.display.y + f.display.height <= f.fCaption(1, 1).y);
      }
  }

  void savedPlacementIsChecked() {
    QCOMPARE(checkPlacement({0, 0, 640, 480}, 640, 480), (Placement{16, 16, 400, 300}));
    QCOMPARE(checkPlacement({-20, 10, 300, 200}, 640, 480), (Placement{-20, 10, 300, 200}));
    QCOMPARE(checkPlacement({Placement::notSet, 10, 300, 200}, 640, 480), (Placement{16, 16, 400, 300}));
    QCOMPARE(checkPlacement({400, 10, 300, 200}, 640, 480), (Placement{16, 16, 400, 300}));
  }

  // The widgets follow the arithmetic, and the fonts fit their windows.
  void faceWidgetsFollowTheLayout() {
    auto w = gui_test::makeWindow(400, 300);
    QVERIFY(w);
    FaceWidget* face = w->face();
    QCOMPARE(face->size(), QSize(400, 300));
    QCOMPARE(face->displayWindow()->geometry(), QRect(32, 15, 208, 36));
    QCOMPARE(face->keyOf(36)->height(), 2 * 24 + 38);
    QVERIFY(!face->keyWindow(4, 6));
    const FaceFonts& fonts = face->resources().fonts();
    CaptionLabel* amort = face->label(4211);
    QVERIFY(QFontMetrics(fonts.caption).horizontalAdvance(QStringLiteral("PREFIX")) <= amort->width() ||
            fonts.caption.pixelSize() <= 3);
    QVERIFY(fonts.key.pixelSize() >= 3);
    QVERIFY(fonts.small.pixelSize() <= fonts.caption.pixelSize());
  }

  void tinyFaceStopsFontsAtThree() {
    auto w = gui_test::makeWindow(60, 40);
    QVERIFY(w);
    const FaceFonts& fonts = w->face()->resources().fonts();
    QVERIFY(fonts.caption.pixelSize() >= 1 && fonts.caption.pixelSize() <= 3);
    QVERIFY(fonts.key.pixelSize() >= 1 && fonts.key.pixelSize() <= 3);
  }

  void coloursFollowTheDisplay() {
    const FacePalette vga = makePalette(16, 640);
    QCOMPARE(vga.displayDarkBrush.color(), QColor(Qt::black));
    QCOMPARE(vga.fKeyDarkBrush.color(), QColor(Qt::black));
    const FacePalette svga = makePalette(16, 800);
    QCOMPARE(svga.displayDarkBrush.color(), QColor(64, 64, 64));
    QCOMPARE(svga.fKeyDarkBrush.color(), QColor(64, 64, 0));
    QCOMPARE(svga.gKeyDarkBrush.color(), QColor(0, 0, 64));
    QCOMPARE(makePalette(256, 640).gKeyDarkBrush.color(), QColor(0, 0, 64));
    const FacePalette mono = makePalette(2, 640);
    QCOMPARE(mono.faceBrush.color(), QColor(Qt::black));
    QCOMPARE(mono.fKeyBrush.color(), QColor(Qt::white));
    QCOMPARE(mono.displayLightBrush.color(), QColor(128, 128, 128));
    QCOMPARE(mono.fColour, QColor(Qt::white));
    QCOMPARE(mono.gColour, QColor(Qt::white));
    QCOMPARE(svga.gColour, QColor(30, 0, 255));
  }

  // Given back on deactivation, the drawing objects come back the same at the next paint.
  void drawingObjectsComeBackTheSame() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    FaceResources& r = w->face()->resources();
    r.ensure();
    const QFont key = r.fonts().key, large = r.fonts().large;
    r.free();
    QVERIFY(!r.ready());
    QImage target(w->face()->size(), QImage::Format_RGB32);
    w->face()->render(&target);
    QVERIFY(r.ready());
    QCOMPARE(r.fonts().key, key);
    QCOMPARE(r.fonts().large, large);
    QCOMPARE(target.pixelColor(320, 2), QColor(192, 192, 192));  // the raised frame
    QCOMPARE(target.pixelColor(320, 6), QColor(127, 127, 127));  // the face
  }

  // A paint right after a layout draws with the fonts that layout made, even once the symbol face
  // is known by the name of the face realised for it; a caption measured for them that changed
  // since has them made again.
  void paintKeepsTheFontsOfTheLayout() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    FaceWidget* face = w->face();
    FaceResources& r = face->resources();
    r.free();
    r.symbolFace = QStringLiteral("Symbol");
    face->layOut();
    const FaceFonts made = r.fonts();
    face->grab();
    QVERIFY(r.ready());
    QCOMPARE(r.fonts().symbol, made.symbol);
    QCOMPARE(r.fonts().key, made.key);

    r.free();
    face->layOut();
    face->keyOf(key::pmt)->setCaption(QStringLiteral("PMT PMT PMT"));
    face->grab();
    QVERIFY(r.fonts().key.pixelSize() < made.key.pixelSize());
  }

  // A layout made while the window is off the screen leaves its fonts for later: a paint that
  // comes before them makes them itself, and the window shown again paints with the fonts of the
  // size it then has.
  void fontsOfALayoutOffTheScreen() {
    auto fresh = gui_test::makeWindow(900, 700);
    QVERIFY(fresh);
    const FaceFonts large = fresh->face()->resources().fonts();
    fresh.reset();

    auto w = gui_test::makeWindow(400, 300);
    QVERIFY(w);
    FaceWidget* face = w->face();
    const FaceFonts small = face->resources().fonts();
    QVERIFY(small.key != large.key);
    w->hide();
    QTRY_VERIFY(!w->windowHandle()->isExposed());
    face->resources().ensure();
    face->resize(900, 700);
    face->grab();  // before the event loop has turned
    QCOMPARE(face->resources().fonts().key, large.key);
    QCOMPARE(face->resources().fonts().caption, large.caption);
    // Shown, the window lays the face out at its own size again.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    QCoreApplication::processEvents();
    QCOMPARE(face->size(), QSize(400, 300));
    QCOMPARE(face->resources().fonts().key, small.key);
    QCOMPARE(face->resources().fonts().caption, small.caption);
    QCOMPARE(face->resources().fonts().large, small.large);
  }

  // With a symbol face the keys and captions carry the symbols; without one, words.
  void symbolFaceAndItsFallback() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    FaceWidget* face = w->face();
    FaceResources& r = face->resources();
    if (r.fonts().symbolFontOk) {
      QCOMPARE(face->keyOf(49)->caption(), QStringLiteral("S+"));
      QCOMPARE(face->keyOf(49)->accessibleName(), QStringLiteral("soma \u03A3+"));
      QCOMPARE(face->label(4232)->text(), QStringLiteral("S"));
      QCOMPARE(face->label(4321)->text(), QStringLiteral("Sq Rt"));
      QVERIFY(r.symbolFace.toUpper().contains(QStringLiteral("SYMBOL")));
    }
    r.symbolFace = QStringLiteral("No Such Face Anywhere");
    face->layOut();
    QVERIFY(!r.fonts().symbolFontOk);
    QCOMPARE(face->keyOf(49)->caption(), QStringLiteral("S&UM +"));
    QCOMPARE(face->keyOf(49)->accessibleName(), QStringLiteral("soma \u03A3+"));
    QCOMPARE(face->label(4232)->text(), QStringLiteral("STAT"));
    QCOMPARE(face->label(4349)->text(), QStringLiteral("SUM -"));
    QCOMPARE(face->label(4321)->text(), QStringLiteral("SQRT x"));
    // The settings then record the face actually used.
    QVERIFY(r.symbolFace != QStringLiteral("No Such Face Anywhere"));
  }

  // Every caption of the key font lies inside its key's bevels: X<->Y, the widest, gets the key font
  // narrowed where the key font (fitted to sigma plus, PMT and SST) would run over them; every
  // other key keeps the key font.
  void keyCaptionsStayInsideTheBevels_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("keyFont");
    QTest::addColumn<int>("swapFont");
    QTest::newRow("288x192") << QSize(288, 192) << 8 << 7;
    QTest::newRow("400x300") << QSize(400, 300) << 10 << 9;
    QTest::newRow("517x389") << QSize(517, 389) << 13 << 12;
    QTest::newRow("640x480") << QSize(640, 480) << 16 << 16;
    QTest::newRow("800x600") << QSize(800, 600) << 20 << 20;
  }

  void keyCaptionsStayInsideTheBevels() {
    QFETCH(QSize, size);
    QFETCH(int, keyFont);
    QFETCH(int, swapFont);
    auto w = gui_test::makeWindow(size.width(), size.height());
    QVERIFY(w);
    FaceWidget* face = w->face();
    const FaceFonts& fonts = face->resources().fonts();
    const int bevel = face->layout().keyHeight / 7;
    for (const KeyInfo& k : keyTable) {
      if (k.font != CaptionFont::Plain) continue;
      KeyButton* key = face->keyOf(k.code);
      const QString t = drawnKeyCaption(key->caption(), fonts.key);
      QVERIFY2(inkWidth(QFontMetrics(key->captionFont()), t) <= key->width() - 2 * bevel, qPrintable(t));
      if (k.code != key::swapXY) QCOMPARE(key->captionFont(), fonts.key);
    }
    if (QFontInfo(fonts.key).family().contains(QStringLiteral("Liberation Sans"))) {
      QCOMPARE(fonts.key.pixelSize(), keyFont);
      QCOMPARE(face->keyOf(key::swapXY)->captionFont().pixelSize(), swapFont);
    }
  }

  // The pixel sizes the fitting arrives at, in the order caption, small, key, narrowed key, large,
  // symbol and symbol caption, with the faces that the test machine realises for "Arial" and
  // "Symbol" (or for a symbol face that is missing): making the fitting cheaper must not move them.
  void fittedFontsStayPut_data() {
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("symbolMissing");
    QTest::addColumn<QString>("sizes");
    QTest::newRow("288x192") << QSize(288, 192) << false << "7 5 8 7 11 10 7";
    QTest::newRow("400x300") << QSize(400, 300) << false << "9 8 10 9 18 18 10";
    QTest::newRow("517x389") << QSize(517, 389) << false << "12 10 13 12 24 24 14";
    QTest::newRow("640x480") << QSize(640, 480) << false << "15 13 16 16 30 29 17";
    QTest::newRow("800x600") << QSize(800, 600) << false << "19 16 20 20 38 37 21";
    QTest::newRow("1920x1440") << QSize(1920, 1440) << false << "46 41 49 48 92 92 52";
    QTest::newRow("1920x240 wide") << QSize(1920, 240) << false << "10 8 9 9 15 15 11";
    QTest::newRow("300x1400 tall") << QSize(300, 1400) << false << "7 5 3 3 3 3 7";
    QTest::newRow("60x40 tiny") << QSize(60, 40) << false << "1 1 3 3 1 1 1";
    QTest::newRow("288x192 no symbol face") << QSize(288, 192) << true << "7 5 8 7 11 8 6";
    QTest::newRow("640x480 no symbol face") << QSize(640, 480) << true << "15 13 16 16 30 15 15";
    QTest::newRow("1920x1440 no symbol face") << QSize(1920, 1440) << true << "46 41 49 48 92 48 46";
  }

  void fittedFontsStayPut() {
    QFETCH(QSize, size);
    QFETCH(bool, symbolMissing);
    QFETCH(QString, sizes);
    const QString text = QStringLiteral("Liberation Sans"), symbol = QStringLiteral("Standard Symbols PS");
    if (!QFontInfo(QFont(QStringLiteral("Arial"))).family().startsWith(text) ||
        !QFontInfo(QFont(QStringLiteral("Symbol"))).family().startsWith(symbol))
      QSKIP("the sizes are those of the faces that scripts/install-deps installs");
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    FaceWidget* face = w->face();
    FaceResources& r = face->resources();
    // Wider or taller than the test screen lets the window be: the face alone takes the size.
    face->resize(size);
    if (symbolMissing) {
      r.symbolFace = QStringLiteral("No Such Face Anywhere");
      face->layOut();
    }
    face->grab();
    const auto made = [&r] {
      const FaceFonts& f = r.fonts();
      QStringList pixelSizes, faces;
      for (const QFont* font : {&f.caption, &f.small, &f.key, &f.keyNarrow, &f.large, &f.symbol, &f.symbolCaption}) {
        pixelSizes << QString::number(font->pixelSize());
        faces << QFontInfo(*font).family().section(QLatin1Char(' '), 0, 2);
      }
      return pixelSizes.join(QLatin1Char(' ')) + QStringLiteral(" / ") + faces.join(QStringLiteral(", "));
    };
    const QString symbolFaces = symbolMissing ? text : symbol;
    const QString expected = sizes + QStringLiteral(" / ") +
                             QStringList{text, text, text, text, text}.join(QStringLiteral(", ")) +
                             QStringLiteral(", ") + symbolFaces + QStringLiteral(", ") + symbolFaces;
    QCOMPARE(made(), expected);
    // The symbol face is now the one realised: the next fitting with it makes the same fonts.
    if (!symbolMissing) {
      face->layOut();
      QCOMPARE(made(), expected);
    }
  }

  // Without a symbol face the fonts fall back to the text face, whose name the symbol face then
  // holds: the fittings after that must fall back alike, not take the text face as a symbol face.
  void aSymbolFaceFallbackHolds() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    FaceWidget* face = w->face();
    FaceResources& r = face->resources();
    r.symbolFace = QStringLiteral("No Such Face Anywhere");
    face->layOut();
    QCOMPARE(r.symbolFace, r.faceInUse);
    QList<QFont> previous;
    for (int fitting = 1; fitting <= 3; ++fitting) {
      QVERIFY(!r.fonts().symbolFontOk);
      QCOMPARE(face->keyOf(key::sigmaPlus)->caption(), uiText(caption::sumPlus));
      QCOMPARE(face->label(caption::clearStat)->text(), uiText(caption::stat));
      const QList<QFont> made{r.fonts().key, r.fonts().symbol, r.fonts().symbolCaption};
      // The first fitting measured the key's symbol caption; the next ones measure the fallback's.
      if (fitting == 3) QCOMPARE(made, previous);
      previous = made;
      face->layOut();
    }
  }

  void enterCaptionFallsBack() {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(12);
    QCOMPARE(enterCaption(f, 40, 140, 0), QStringLiteral("E\nN\nT\nE\nR"));
    QCOMPARE(enterCaption(f, 60, 40, 0), QStringLiteral("Enter"));
    QCOMPARE(enterCaption(f, 20, 40, 0), QStringLiteral("ENT"));
  }

  void minimumSizeIsThreeByTwoInches() {
    MainWindow w;
    QVERIFY(w.create());
    const QScreen* s = QGuiApplication::primaryScreen();
    QCOMPARE(w.minimumSize(), QSize(3 * int(s->logicalDotsPerInchX()), 2 * int(s->logicalDotsPerInchY())));
  }
};

QTEST_MAIN(LayoutTest)
#include "layout_test.moc"
