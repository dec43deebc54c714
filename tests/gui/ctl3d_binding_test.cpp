/*
 * Checks how Ctl3dBinding takes, uses and lets go of an optional library, and how TiledDialog
 * paints with and without it. FakeLoader hands the binding plain functions in place of the
 * library's entry points, and each of those that matters counts itself in the shared `calls`. A
 * test builds a binding on such a loader, acquires it, and then compares the counts or the painted
 * pixels. The last tests need no loader: they compare the banded tile with a single fill and check
 * the dialog unit arithmetic.
 */
#include <QPainter>
#include <QTest>
#include <functional>
#include <map>
#include <string>

#include "gui_fixture.h"
#include "widgets/ctl3d_binding.h"
#include "widgets/dialog_background.h"
#include "widgets/dialog_units.h"

namespace {

// What the fake library saw.
struct Calls {
  int loads = 0, frees = 0, registers = 0, unregisters = 0, subclassed = 0, colours = 0;
  int registerAnswer = 1;
  unsigned kinds = 0;
};
// Global because the entry points are plain functions, with no object to carry their counts.
Calls calls;
// Only its address matters: a non-null answer to a colour request.
int fakeBrush;

// Also stands in for Ctl3dSubclassCtl and Ctl3dAutoSubclass below, so a call to either would count
// as a registration too.
int fakeRegister(void*) { return ++calls.registers, calls.registerAnswer; }
int fakeUnregister(void*) { return ++calls.unregisters, 1; }
int fakeSubclassDialog(void*, unsigned kinds) { return ++calls.subclassed, calls.kinds = kinds, 1; }
void* fakeControlColour(unsigned, void*, void*, int) { return ++calls.colours, &fakeBrush; }
int fakeAnswer() { return 0x0220; }

template <typename Fn>
Ctl3dLoader::EntryPoint point(Fn f) {
  return reinterpret_cast<Ctl3dLoader::EntryPoint>(f);
}

// A library with the entry points it is given; none at all when present is false.
class FakeLoader : public Ctl3dLoader {
 public:
  FakeLoader(bool present, const std::string& missing = {}) : present_(present) {
    entries_ = {{"Ctl3dSubclassDlg", point(fakeSubclassDialog)},
                {"Ctl3dGetVer", point(fakeAnswer)},
                {"Ctl3dEnabled", point(fakeAnswer)},
                {"Ctl3dCtlColorEx", point(fakeControlColour)},
                {"Ctl3dColorChange", point(fakeAnswer)},
                {"Ctl3dSubclassCtl", point(fakeRegister)},
                {"Ctl3dDlgFramePaint", point(fakeAnswer)},
                {"Ctl3dAutoSubclass", point(fakeRegister)},
                {"Ctl3dRegister", point(fakeRegister)},
                {"Ctl3dUnregister", point(fakeUnregister)}};
    // Erasing a name the map lacks does nothing, so a misspelt one would leave the library
    // complete.
    entries_.erase(missing);
  }
  void* load(const char* name) override {
    ++calls.loads;
    // The loader itself serves as the handle, which only has to be non-null. The name must match
    // exactly, case included.
    return present_ && std::string(name) == "CTL3d.dll" ? this : nullptr;
  }
  EntryPoint resolve(void*, const char* name) override {
    auto it = entries_.find(name);
    return it == entries_.end() ? nullptr : it->second;
  }
  void free(void*) override { ++calls.frees; }

 private:
  bool present_;
  std::map<std::string, EntryPoint> entries_;
};

// The pixel of the dialog's tile: white in every second column of every second row, else light grey.
bool showsTile(const QImage& image) {
  return image.pixelColor(8, 8) == QColor(Qt::white) && image.pixelColor(9, 8) == QColor(192, 192, 192) &&
         image.pixelColor(8, 9) == QColor(192, 192, 192);
}

}  // namespace

class Ctl3dBindingTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    gui_test::setUpSuite();
    MainWindow w;  // makes the library's resources known
  }
  // Runs before each test and each data row; it also puts registerAnswer back to 1 after a
  // refusal.
  void init() { calls = {}; }

  void withoutTheLibraryNothingIsCalled() {
    Ctl3dBinding b(std::make_unique<FakeLoader>(false));
    QCOMPARE(b.ctl3dAcquire(nullptr), 0);
    QCOMPARE(b.ctl3dUseCount(), 0);
    QCOMPARE(b.ctl3dSubclassDialog(nullptr, Ctl3dBinding::allControls), 0);
    QVERIFY(b.ctl3dControlColour(0x19, nullptr, nullptr, 4) == nullptr);
    QCOMPARE(b.ctl3dGetVersion(), 0);
    b.ctl3dRelease(nullptr);
    // No count can be negative, so a sum of 0 means each is 0. Loads are left out, since looking
    // for the library is allowed.
    QCOMPARE(calls.subclassed + calls.colours + calls.registers + calls.unregisters + calls.frees, 0);
  }

  // A library lacking any one entry point is not used at all, and is let go at once.
  void everyEntryPointIsNeeded_data() {
    QTest::addColumn<QString>("missing");
    // A name added to entryPointNames gets its row here by itself, but FakeLoader needs it too, or
    // no acquisition from it can succeed.
    for (const char* name : Ctl3dBinding::entryPointNames) QTest::newRow(name) << QString::fromLatin1(name);
  }
  void everyEntryPointIsNeeded() {
    QFETCH(QString, missing);
    Ctl3dBinding b(std::make_unique<FakeLoader>(true, missing.toStdString()));
    QCOMPARE(b.ctl3dAcquire(nullptr), 0);
    QCOMPARE(b.ctl3dUseCount(), 0);
    QCOMPARE(calls.registers, 0);
    QCOMPARE(calls.frees, 1);
    QCOMPARE(b.ctl3dSubclassDialog(nullptr, 1), 0);
  }

  void aRefusedRegistrationLeavesItUnused() {
    // Must be set before the acquisition, which is when the binding registers.
    calls.registerAnswer = 0;
    Ctl3dBinding b(std::make_unique<FakeLoader>(true));
    QCOMPARE(b.ctl3dAcquire(nullptr), 0);
    QCOMPARE(b.ctl3dUseCount(), 0);
    QCOMPARE(calls.frees, 1);
  }

  void acquisitionsAreCounted() {
    Ctl3dBinding b(std::make_unique<FakeLoader>(true));
    QCOMPARE(b.ctl3dAcquire(nullptr), 1);
    QCOMPARE(b.ctl3dAcquire(nullptr), 1);
    // The second acquisition only raises the count: 2, then 1 with the library still registered,
    // then 0, when it is unregistered and freed.
    QCOMPARE(calls.loads, 1);
    QCOMPARE(b.ctl3dUseCount(), 2);
    b.ctl3dRelease(nullptr);
    QCOMPARE(b.ctl3dUseCount(), 1);
    QCOMPARE(b.ctl3dGetVersion(), 0x0220);
    QCOMPARE(calls.unregisters, 0);
    b.ctl3dRelease(nullptr);
    QCOMPARE(b.ctl3dUseCount(), 0);
    QCOMPARE(calls.unregisters, 1);
    QCOMPARE(calls.frees, 1);
    QCOMPARE(b.ctl3dGetVersion(), 0);
  }

  void theProgramsBindingFindsNoLibraryHere() {
    QCOMPARE(programCtl3d().ctl3dUseCount(), 0);
    // Holds only where the dynamic loader's path has no such library.
    Ctl3dBinding b(systemCtl3dLoader());
    QCOMPARE(b.ctl3dAcquire(nullptr), 0);
  }

  // A dialog asks the library for its look when it opens and paints; without one it tiles "dlgbk".
  void dialogsAskTheBindingAndFallBack_data() {
    QTest::addColumn<bool>("library");
    QTest::newRow("no library") << false;
    QTest::newRow("library in use") << true;
  }
  void dialogsAskTheBindingAndFallBack() {
    QFETCH(bool, library);
    Ctl3dBinding b(std::make_unique<FakeLoader>(library));
    // Acquired before the dialog opens, which is when it asks. Declared before the dialog, the
    // binding also outlives it.
    b.ctl3dAcquire(nullptr);
    TiledDialog d(nullptr, {}, b);
    d.resize(64, 48);
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    const QImage image = d.grab().toImage();
    QCOMPARE(calls.subclassed, library ? 1 : 0);
    if (library) QCOMPARE(calls.kinds, 0xFFFFu);
    // Showing and grabbing may each paint, so the exact number is left open.
    QCOMPARE(calls.colours > 0, library);
    QCOMPARE(d.paintedOwnBackground(), !library);
    QCOMPARE(showsTile(image), !library);
  }

  // The tile covers exactly the area asked, however tall (it is painted in bands), as one fill
  // with the pattern would, at any pixel ratio.
  void tileCoversTallAreasWhole_data() {
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("2") << 2.0;
    QTest::newRow("3") << 3.0;
  }
  void tileCoversTallAreasWhole() {
    QFETCH(qreal, ratio);
    // Leaves a red margin on all four sides of the 50 by 320 image, so paint outside the area
    // shows up in the comparison.
    const QRect area(3, 5, 40, 301);
    auto painted = [&](const std::function<void(QPainter&)>& paint) {
      QImage image(QSize(50, 320) * ratio, QImage::Format_RGB32);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::red);
      QPainter p(&image);
      paint(p);
      return image;
    };
    const QImage tiled = painted([&](QPainter& p) { paintDialogTile(p, area); });
    const QImage once = painted([&](QPainter& p) { p.fillRect(area, QBrush(QPixmap(QStringLiteral(":/res/dlgbk")))); });
    QCOMPARE(tiled, once);
    // Two images left wholly red would be equal as well; this white pixel proves the pattern was
    // drawn.
    QCOMPARE(tiled.pixelColor(QPoint(6, 10) * ratio), QColor(Qt::white));
  }

  void dialogUnitsAreQuartersAndEighths() {
    const DialogUnits u(7, 16);
    // 112 * 7 / 4 = 196 and 68 * 16 / 8 = 136. In the next line a width of 1 gives 7 / 4, cut down
    // to 1.
    QCOMPARE(u.size(112, 68), QSize(196, 136));
    QCOMPARE(u.rect(4, 8, 1, 3), QRect(7, 16, 1, 6));
    const DialogUnits font(systemDialogFont());
    QVERIFY(font.charWidth() > 0 && font.charHeight() > font.charWidth());
  }
};

QTEST_MAIN(Ctl3dBindingTest)
#include "ctl3d_binding_test.moc"
