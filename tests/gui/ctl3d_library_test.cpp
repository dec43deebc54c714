// The program's loader against a real library: found under its own name in a folder of the
// dynamic loader's path (the test runs with that folder in LD_LIBRARY_PATH), used, and let go.
#include <QTest>

#include <dlfcn.h>

#include "widgets/ctl3d_binding.h"

class Ctl3dLibraryTest : public QObject {
  Q_OBJECT
 private slots:
  void theLoaderFindsAnInstalledLibrary() {
    Ctl3dBinding b(systemCtl3dLoader());
    QCOMPARE(b.ctl3dAcquire(nullptr), 1);
    QCOMPARE(b.ctl3dGetVersion(), 0x0220);
    void* library = ::dlopen(Ctl3dBinding::libraryName, RTLD_LAZY | RTLD_NOLOAD);
    QVERIFY(library);
    const int* registrations = static_cast<const int*>(::dlsym(library, "registrations"));
    QVERIFY(registrations);
    QCOMPARE(*registrations, 1);
    b.ctl3dRelease(nullptr);
    QCOMPARE(*registrations, 0);
    QCOMPARE(b.ctl3dUseCount(), 0);
    ::dlclose(library);
  }
};

QTEST_GUILESS_MAIN(Ctl3dLibraryTest)
#include "ctl3d_library_test.moc"
