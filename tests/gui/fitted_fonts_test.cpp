#include <QFile>
#include <QTest>

#include "gui_fixture.h"
#include "platform/app_paths.h"
#include "storage/ini_file.h"
#include "storage/settings.h"
#include "window/fitted_fonts.h"
#include "window/settings_and_state.h"

namespace {

// The same fonts, down to which properties were set (an unset weight follows the widget's).
bool sameFonts(const FaceFonts& a, const FaceFonts& b) {
  const auto x = a.all(), y = b.all();
  for (std::size_t i = 0; i < x.size(); ++i)
    if (!(*x[i] == *y[i]) || x[i]->resolveMask() != y[i]->resolveMask()) return false;
  return a.symbolIsSymbol == b.symbolIsSymbol && a.symbolCaptionIsSymbol == b.symbolCaptionIsSymbol &&
         a.symbolFontOk == b.symbolFontOk && a.symbolUnicode == b.symbolUnicode &&
         a.symbolCaptionUnicode == b.symbolCaptionUnicode;
}

// The window's own fitting, with its key font made 5 pixels: a window that takes the remembered
// fitting shows it by that size, which no fitting of these sizes makes.
FittedFonts marked(const FittedFonts& fitting) {
  FittedFonts m = fitting;
  m.fonts.key.setPixelSize(5);
  return m;
}

}  // namespace

class FittedFontsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { gui_test::setUpSuite(); }

  // Every font and flag of a real fitting comes back from its text as it was made.
  void aFittingComesBackFromItsText() {
    for (const QSize size : {QSize(400, 300), QSize(640, 480), QSize(900, 300)}) {
      auto w = gui_test::makeWindow(size.width(), size.height());
      QVERIFY(w);
      const std::optional<FittedFonts> made = w->face()->resources().fitting();
      QVERIFY(made);
      const std::optional<FittedFonts> back = parseFittedFonts(fittedFontsText(*made));
      QVERIFY(back);
      QCOMPARE(back->madeFrom, made->madeFrom);
      QCOMPARE(back->faceInUse, made->faceInUse);
      QCOMPARE(back->symbolFace, made->symbolFace);
      QVERIFY2(sameFonts(back->fonts, made->fonts), qPrintable(fittedFontsText(*made)));
      QVERIFY(sameFonts(made->fonts, w->face()->resources().fonts()));
    }
  }

  void aDamagedTextIsRefused_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::newRow("another form") << "1;"
                                  << "2;";
    QTest::newRow("short digest") << ";" + QString(32, QLatin1Char('x')) << ";abc";
    QTest::newRow("a flag that is no flag") << ";11100;"
                                            << ";1x100;";
    QTest::newRow("no pixel size") << ",26,-1,64;"
                                   << ",,-1,64;";
    QTest::newRow("pixel size 0") << ",26,-1,64;"
                                  << ",0,-1,64;";
    QTest::newRow("pixel size too large") << ",26,-1,64;"
                                          << ",40000,-1,64;";
    QTest::newRow("weight out of range") << ",24,400,64;"
                                         << ",24,4000,64;";
    QTest::newRow("strategy out of range") << ",26,-1,64;"
                                           << ",26,-1,99999999;";
    QTest::newRow("a font short") << ",26,-1,64;"
                                  << ",26,-1;";
    QTest::newRow("a field more") << "1;"
                                  << "1;;";
    QTest::newRow("no family") << ";Arial,"
                               << ";,";
  }

  // A text the program did not write whole is not taken: the window fits its fonts.
  void aDamagedTextIsRefused() {
    QFETCH(QString, from);
    QFETCH(QString, to);
    FittedFonts f;
    f.madeFrom = QString(32, QLatin1Char('x'));
    f.faceInUse = QStringLiteral("Liberation Sans");
    f.symbolFace = QStringLiteral("Standard Symbols PS");
    f.fonts.symbolIsSymbol = f.fonts.symbolCaptionIsSymbol = f.fonts.symbolFontOk = true;
    for (QFont* font : f.fonts.all()) {
      *font = QFont(QStringLiteral("Arial"));
      font->setStyleStrategy(QFont::PreferQuality);
      font->setPixelSize(26);
    }
    f.fonts.small.setWeight(QFont::Normal);
    f.fonts.small.setPixelSize(24);
    const QString good = fittedFontsText(f);
    QVERIFY2(parseFittedFonts(good), qPrintable(good));
    QVERIFY2(good.contains(from), qPrintable(good));
    QString bad = good;
    bad.replace(bad.indexOf(from), from.size(), to);
    QVERIFY2(!parseFittedFonts(bad), qPrintable(bad));
    QVERIFY(!parseFittedFonts(QString()));
  }

  // A remembered fitting is taken for the face it was made for, and only for it: another size,
  // another face asked for, a face no longer the one realised, or a font no fitting of that size
  // makes has the fonts fitted again.
  void aRememberedFittingIsTakenOnlyWhenItFits() {
    auto w = gui_test::makeWindow(640, 480);
    QVERIFY(w);
    FaceWidget* face = w->face();
    FaceResources& r = face->resources();
    const FittedFonts own = *r.fitting();
    QVERIFY(own.fonts.key.pixelSize() != 5);

    r.rememberFitting(marked(own));
    face->layOut();
    QCOMPARE(r.fonts().key.pixelSize(), 5);
    QCOMPARE(r.faceInUse, own.faceInUse);

    r.rememberFitting(marked(own));
    face->resize(800, 600);
    QVERIFY(r.fonts().key.pixelSize() != 5);
    face->resize(640, 480);
    QCOMPARE(r.fonts().key, own.fonts.key);

    FittedFonts elsewhere = marked(own);
    elsewhere.faceInUse = QStringLiteral("No Such Face Anywhere");
    r.rememberFitting(elsewhere);
    face->layOut();
    QCOMPARE(r.fonts().key, own.fonts.key);
    QCOMPARE(r.faceInUse, own.faceInUse);

    // A font far larger than the keys (a file edited by hand) is not taken.
    FittedFonts huge = own;
    huge.fonts.large.setPixelSize(4000);
    r.rememberFitting(huge);
    face->layOut();
    QCOMPARE(r.fonts().large, own.fonts.large);

    r.rememberFitting(marked(own));
    r.faceRequested = QStringLiteral("DejaVu Sans");
    face->layOut();
    QVERIFY(r.fonts().key.pixelSize() != 5);
    QCOMPARE(r.fitting()->madeFrom, fittingDigest(face->fontInputs(), r.faceRequested, r.symbolFace));
  }

  // The fitting goes into the settings with the window and comes back at the next start, whose
  // window takes it when it has the same size.
  void theNextStartTakesTheFitting() {
    QFile::remove(settingsFilePath());
    FittedFonts saved;
    {
      auto w = gui_test::makeWindow(500, 400);
      QVERIFY(w);
      saveSettingsAndState(*w, false);
      saved = *w->face()->resources().fitting();
    }
    IniFile ini(settingsFilePath().toStdString());
    ini.load();
    const std::optional<FittedFonts> onDisk = parseFittedFonts(QString::fromStdString(readSettings(ini).fittedFonts));
    QVERIFY(onDisk);
    QCOMPARE(onDisk->madeFrom, saved.madeFrom);
    QVERIFY(sameFonts(onDisk->fonts, saved.fonts));
    // Marked, to see that the next window takes it rather than fitting the same fonts again.
    Settings s = readSettings(ini);
    s.fittedFonts = fittedFontsText(marked(saved)).toStdString();
    writeSettings(ini, s, nullptr, "");
    QVERIFY(ini.save());

    MainWindow next;
    loadSettingsAndState(next);
    QVERIFY(next.create());
    next.setMinimumSize(0, 0);
    next.resize(500, 400 + next.menuBar()->sizeHint().height());
    next.show();
    QVERIFY(QTest::qWaitForWindowExposed(&next));
    QTRY_COMPARE(next.face()->size(), QSize(500, 400));
    next.face()->grab();
    QCOMPARE(next.face()->resources().fonts().key.pixelSize(), 5);
  }
};

QTEST_MAIN(FittedFontsTest)
#include "fitted_fonts_test.moc"
