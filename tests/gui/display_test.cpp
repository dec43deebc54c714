#include <QAccessible>
#include <QSet>
#include <QTest>

#include "gui_fixture.h"
#include "window/caption_label.h"
#include "window/display_glyphs.h"
#include "window/face_accessible.h"

using gui_test::displayText;

class DisplayTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  void exponentFieldAndModes() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    QCOMPARE(d->message(DM_SETEXPONENT, 5, 1), 0L);
    QCOMPARE(QString::fromStdString(d->control().exponentField()), QStringLiteral(" -005 "));
    d->message(DM_SETEXPONENT, -5, 0);
    QCOMPARE(QString::fromStdString(d->control().exponentField()), QStringLiteral("  -005 "));
    d->message(DM_CLEAREXPONENT, 0, 0);
    QVERIFY(!d->control().exponentShown());
    d->message(DM_SETANNUNCIATORS, 0x3F, 0);
    QCOMPARE(d->message(DM_GETMODES, 0, 0), 0x3CL);
    QCOMPARE(w->readModes(), 0x3C);
  }

  // A long text narrows the font step by step; without the exponent field it grows back.
  void fontFitsTextAndExponent() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    d->setText("1.00");
    const int large = w->face()->resources().fonts().large.pixelSize();
    QCOMPARE(d->fittedHeight(), large);
    d->setText("-1,234,567,890.123456789");
    d->message(DM_SETEXPONENT, 99, 1);
    const int narrowed = d->fittedHeight();
    QVERIFY(narrowed < large);
    // The font that fits is the largest: one unit more does not fit the inner width.
    const QString field = QString::fromStdString(d->control().exponentField());
    auto needed = [&](int pixels) {
      QFont f = w->face()->resources().fonts().large;
      f.setPixelSize(pixels);
      const QFontMetrics m(f);
      return m.horizontalAdvance(field) + m.horizontalAdvance(d->text()) + m.horizontalAdvance(QLatin1Char(' '));
    };
    const int innerWidth = d->width() - 8;
    QVERIFY(needed(narrowed) <= innerWidth);
    QVERIFY(needed(narrowed + 1) > innerWidth);
    d->message(DM_CLEAREXPONENT, 0, 0);
    QVERIFY(d->fittedHeight() > narrowed);
  }

  void textOf128CharactersEmptiesTheDisplay() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    w->showText(std::string(127, '1'));
    QCOMPARE(displayText(*w).size(), 127);
    w->showText(std::string(128, '1'));
    QCOMPARE(displayText(*w), QString());
  }

  // The engine may set the modes before the display exists (a state file read at start).
  void annunciatorsSetBeforeTheDisplayAppear() {
    MainWindow w;
    w.calculator().setAnnunciators(ann::begin | ann::compound);
    QVERIFY(w.create());
    QCOMPARE(w.face()->displayWindow()->control().annunciators(), ann::begin | ann::compound);
    QCOMPARE(w.readModes(), ann::begin | ann::compound);
  }

  // A screen reader hears what each key and caption does, and the display's text at each change.
  void accessibleNamesSayWhatTheyAre_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::newRow("PV") << 13 << "PV, valor presente";
    QTest::newRow("roll down") << 33 << "R\u2193, rolar a pilha para baixo";
    QTest::newRow("sigma plus") << 49 << "soma \u03A3+";
    QTest::newRow("point") << 48 << "ponto decimal";
    QTest::newRow("f") << 42 << "prefixo f";
    QTest::newRow("clear statistics") << 4232 << "limpar \u03A3, registros estat\u00EDsticos";
    QTest::newRow("mean") << 4347 << "m\u00E9dia x";
    QTest::newRow("x estimate") << 4337 << "estimativa de x e r";
    QTest::newRow("y estimate") << 4338 << "estimativa de y e r";
    QTest::newRow("sigma minus") << 4349 << "subtra\u00E7\u00E3o \u03A3-";
    QTest::newRow("delta days") << 4326 << "\u0394DYS, dias entre datas";
    QTest::newRow("clear group") << 5001 << "grupo CLEAR, limpar";
  }

  void accessibleNamesSayWhatTheyAre() {
    QFETCH(int, id);
    QFETCH(QString, name);
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    QWidget* widget =
        id < 100 ? static_cast<QWidget*>(w->face()->keyOf(id)) : static_cast<QWidget*>(w->face()->label(id));
    QVERIFY(widget);
    QCOMPARE(widget->accessibleName(), name);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(a);
    QCOMPARE(a->role(), id < 100 ? QAccessible::Button : QAccessible::StaticText);
    QCOMPARE(a->text(QAccessible::Name), name);
  }

  // Every key and caption has a name of its own, none is its bare caption.
  void everyKeyAndCaptionHasItsOwnName() {
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    QSet<QString> names;
    int count = 0;
    const auto add = [&](QWidget* widget, const QString& caption) {
      QVERIFY(widget);
      const QString n = widget->accessibleName();
      QVERIFY2(!n.isEmpty(), qPrintable(widget->objectName()));
      QVERIFY2(n != QString(caption).remove(QLatin1Char('&')) || caption.size() == 1 || caption == "ENTER",
               qPrintable(widget->objectName() + ": " + n));
      names.insert(n);
      ++count;
    };
    for (const KeyInfo& k : keyTable) {
      add(w->face()->keyOf(k.code), w->face()->keyOf(k.code)->caption());
      for (int id : {k.fCaption, k.gCaption})
        if (id) add(w->face()->label(id), w->face()->label(id)->text());
    }
    QCOMPARE(names.size(), count);
  }

  // What Orca relies on to speak the display: the display holds the calculator's focus, is a
  // focusable read-only label named by all it shows, and its value (which a reader watches on the
  // focused object) changes once for each new showing, after the calculator is done with the key.
  void displaySpeaksEachNewShowingOnce_data() {
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("spoken");
    QTest::addColumn<int>("changes");
    QTest::newRow("sum") << "12\r3+"
                         << "15.00" << 5;
    QTest::newRow("error") << "5\r0/"
                           << "ERROR: Divis\u00E3o por Zero" << 4;
    QTest::newRow("exponent") << "1.5e6"
                              << "1.5 E 6" << 4;  // the point shows "1." again
    QTest::newRow("annunciator") << "g7"
                                 << "0.00, BEGIN" << 2;
    QTest::newRow("nothing new") << "\b"
                                 << "0.00" << 0;
  }

  void displaySpeaksEachNewShowingOnce() {
    QFETCH(QString, keys);
    QFETCH(QString, spoken);
    QFETCH(int, changes);
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(w->hasFocus());
    QCOMPARE(QApplication::focusWidget(), d);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(d);
    QVERIFY(a);
    QCOMPARE(a->role(), QAccessible::StaticText);
    QCOMPARE(a->text(QAccessible::Description), QStringLiteral("visor"));
    QVERIFY(a->state().readOnly && a->state().focusable && a->state().focused);
    QVERIFY(a->valueInterface() && a->textInterface());

    static QList<QAccessible::Event> seen;
    seen.clear();
    setAccessibleEventSink([](QAccessibleEvent* e) {
      if (e->object() && e->object()->objectName() == QLatin1String("display")) seen.append(e->type());
    });
    QCoreApplication::sendPostedEvents(d);
    seen.clear();
    const QVariant before = a->valueInterface()->currentValue();
    for (QChar c : keys) {
      const Qt::Key k = c == QLatin1Char('\r')   ? Qt::Key_Return
                        : c == QLatin1Char('\b') ? Qt::Key_Backspace
                                                 : static_cast<Qt::Key>(c.toUpper().unicode());
      gui_test::type(*w, k, Qt::NoModifier, c == QLatin1Char('\r') || c == QLatin1Char('\b') ? QString() : QString(c));
      QCoreApplication::sendPostedEvents(d);
    }
    setAccessibleEventSink(nullptr);
    QCOMPARE(a->text(QAccessible::Name), spoken);
    QCOMPARE(a->text(QAccessible::Value), spoken);
    QAccessibleTextInterface* t = a->textInterface();
    QCOMPARE(t->text(0, t->characterCount()), spoken);
    // One value change for each key that changed the display, none for one that did not; no
    // other event stands in for it.
    QCOMPARE(static_cast<int>(seen.count(QAccessible::ValueChanged)), changes);
    QCOMPARE(a->valueInterface()->currentValue().toInt(), before.toInt() + changes);
    QCOMPARE(static_cast<int>(seen.count(QAccessible::NameChanged)), changes);
    QCOMPARE(static_cast<int>(seen.count(QAccessible::TextUpdated)), changes);
  }

  // The display draws a picture once for each look and copies it after that: after every change
  // it looks exactly as a display that never painted before.
  void pictureFollowsEveryChange() {
    auto w = gui_test::makeWindow(800, 640);
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    const std::function<void(DisplayWidget*)> steps[] = {
        [](DisplayWidget* x) { x->setText(" 1,234.50"); },
        [](DisplayWidget* x) { x->message(DM_SETEXPONENT, -12, 1); },
        [](DisplayWidget* x) { x->message(DM_SETANNUNCIATORS, 0x3F, 0); },
        [](DisplayWidget* x) { x->setText("-1,234,567,890.123456789"); },
        [](DisplayWidget* x) { x->message(DM_CLEAREXPONENT, 0, 0); },
        [](DisplayWidget* x) { x->message(DM_SETANNUNCIATORS, 0x05, 0); },
        [](DisplayWidget* x) { x->setText(" 7."); },
    };
    std::vector<const std::function<void(DisplayWidget*)>*> done;
    for (const auto& step : steps) {
      d->grab();  // paints, keeping what it drew
      step(d);
      done.push_back(&step);
      auto fresh = gui_test::makeWindow(800, 640);
      QVERIFY(fresh);
      DisplayWidget* f = fresh->face()->displayWindow();
      for (const auto* s : done) (*s)(f);
      QCOMPARE(d->grab().toImage(), f->grab().toImage());
    }
  }

  // Paints the display repeatedly; the fitting loop is part of every paint.
  // The glyphs drawn from pictures give drawText's pixels within anti-aliasing noise (an outline
  // filled at another place rounds its edges a little otherwise: a straight stem's edge pixels may
  // differ by a few grey levels; a glyph a 64th of a pixel off differs by more), the first
  // time and from the cache, small fonts and those too large for the paint engine's own cache,
  // left and right, and cut at the rectangle's edge as drawText cuts them.
  void cachedGlyphsDrawWhatDrawTextDraws_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("alignment");
    QTest::newRow("digits") << QStringLiteral(" -1,234,567.89") << 40 << false << 600 << int(Qt::AlignTop);
    QTest::newRow("large digits") << QStringLiteral(" 9,876,543.21") << 150 << false << 1600 << int(Qt::AlignTop);
    QTest::newRow("stems") << QStringLiteral(" 1.234.567,89") << 125 << false << 1600 << int(Qt::AlignTop);
    QTest::newRow("comma and point") << QStringLiteral(" 1.234.567,89") << 210 << false << 2000 << int(Qt::AlignTop);
    QTest::newRow("exponent field") << QStringLiteral("  -005 ") << 150 << true << 1600 << int(Qt::AlignTop);
    QTest::newRow("error") << QStringLiteral("ERROR: Underflow") << 120 << false << 1600 << int(Qt::AlignTop);
    QTest::newRow("cut at the edge") << QStringLiteral(" 1,234,567,890.12") << 150 << false << 700 << int(Qt::AlignTop);
    QTest::newRow("cut at the left") << QStringLiteral(" -12 ") << 150 << true << 200 << int(Qt::AlignTop);
    // Annunciators, as pictures of the whole label
    QTest::newRow("annunciator") << QStringLiteral("BEGIN") << 80 << false << 400
                                 << int(Qt::AlignHCenter | Qt::AlignBottom);
    QTest::newRow("small annunciator") << QStringLiteral("D.MY") << 17 << false << 61
                                       << int(Qt::AlignHCenter | Qt::AlignBottom);
    QTest::newRow("wide annunciator") << QStringLiteral("PRGM") << 60 << false << 90
                                      << int(Qt::AlignHCenter | Qt::AlignBottom);
  }
  void cachedGlyphsDrawWhatDrawTextDraws() {
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, right);
    QFETCH(int, width);
    QFETCH(int, alignment);
    auto w = gui_test::makeWindow();
    QVERIFY(w);
    QFont font = w->face()->resources().fonts().large;
    font.setPixelSize(pixels);
    const QRect rect(7, 5, width, pixels * 2);
    const Qt::Alignment align = Qt::Alignment(alignment) | (right ? Qt::AlignRight : Qt::AlignLeft);
    auto picture = [&](DisplayGlyphs* glyphs) {
      QImage image(width + 20, pixels * 2 + 10, QImage::Format_RGB32);
      image.fill(QColor(198, 212, 170));
      QPainter p(&image);
      p.setPen(Qt::black);
      p.setFont(font);
      if (glyphs && (align & Qt::AlignBottom))
        glyphs->drawLabel(p, rect, align, text, font);
      else if (glyphs)
        glyphs->drawText(p, rect, align, text, font);
      else
        p.drawText(rect, int(align) | Qt::TextSingleLine, text);
      return image;
    };
    const QImage expected = picture(nullptr);
    QImage blank = expected;
    blank.fill(QColor(198, 212, 170));
    QVERIFY(expected != blank);
    DisplayGlyphs glyphs;
    for (int round = 0; round < 2; ++round) {
      const QImage drawn = picture(&glyphs);
      int worst = 0;
      for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
          const QRgb a = drawn.pixel(x, y), b = expected.pixel(x, y);
          worst = std::max(
              {worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
      QVERIFY2(worst <= 6, qPrintable(QStringLiteral("round %1: %2 grey levels apart").arg(round).arg(worst)));
    }
  }

  // A text far too wide for the starting font is drawn with a smaller one that holds it whole, and
  // paints the same again (the time of such a paint is benchmarks/display_paint_bench's).
  void aTooWideTextGetsASmallerFont() {
    auto w = gui_test::makeWindow(1280, 960);
    QVERIFY(w);
    DisplayWidget* d = w->face()->displayWindow();
    d->setText("-1,234,567,890.123456789012345678901234567890");
    d->message(DM_SETEXPONENT, -99, 1);
    d->message(DM_SETANNUNCIATORS, 0x3F, 0);
    QVERIFY(d->fittedHeight() < w->face()->resources().fonts().large.pixelSize() / 2);
    QImage first(d->size(), QImage::Format_RGB32), again(d->size(), QImage::Format_RGB32);
    d->render(&first);
    d->render(&again);
    QCOMPARE(again, first);
  }
};

QTEST_MAIN(DisplayTest)
#include "display_test.moc"
