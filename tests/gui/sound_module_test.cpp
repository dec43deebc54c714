#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include "platform/sound/sound_module.h"

// The key-click module as the calculator loads it: every click on a machine with an audio
// output starts (twenty in a row, where the one sound object played once or twice and then said
// it played while nothing came out), and a click that cannot play says so, so that the option
// switches itself off.
class SoundModuleTest : public QObject {
  Q_OBJECT
  QLibrary module_{QStringLiteral(TARVIK_SOUND_MODULE)};
  AudioOutputPresentFn present_ = nullptr;
  SoundCreateFn create_ = nullptr;
  SoundPlayFn play_ = nullptr;
  SoundStopFn stop_ = nullptr;

 private slots:
  void initTestCase() {
    QVERIFY2(module_.load(), qPrintable(module_.errorString()));
    present_ = reinterpret_cast<AudioOutputPresentFn>(module_.resolve("tarvikAudioOutputPresent"));
    create_ = reinterpret_cast<SoundCreateFn>(module_.resolve("tarvikSoundCreate"));
    play_ = reinterpret_cast<SoundPlayFn>(module_.resolve("tarvikSoundPlay"));
    stop_ = reinterpret_cast<SoundStopFn>(module_.resolve("tarvikSoundStop"));
    QVERIFY(present_ && create_ && play_ && stop_);
  }

  void everyClickPlaysOrSaysItCannot_data() {
    QTest::addColumn<QByteArray>("wave");
    QTest::addColumn<bool>("playable");  // on a machine with an audio output
    QFile button(QStringLiteral(TARVIK_SOUND_WAVE));
    QVERIFY(button.open(QIODevice::ReadOnly));
    const QByteArray wave = button.readAll();
    QTest::newRow("the click") << wave << true;
    QTest::newRow("no file") << QByteArray() << false;
    QTest::newRow("not a wave") << QByteArray("RIFF\x04\0\0\0JUNK", 12) << false;
    QByteArray compressed = wave;
    compressed[20] = 2;  // a format tag other than PCM
    QTest::newRow("not PCM") << compressed << false;
    QTest::newRow("cut short") << wave.left(40) << false;
  }
  void everyClickPlaysOrSaysItCannot() {
    QFETCH(QByteArray, wave);
    QFETCH(bool, playable);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("click.wav"));
    if (!wave.isEmpty()) {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(wave);
    }
    QObject owner;
    void* sound = create_(QUrl::fromLocalFile(path).toString().toUtf8().constData(), &owner);
    QVERIFY(sound);
    const bool expected = playable && present_();
    for (int click = 0; click < 20; ++click) {
      QCOMPARE(play_(sound), expected);
      QCoreApplication::processEvents();
    }
    stop_(sound);
    // After a stop the next click opens its stream again.
    QCOMPARE(play_(sound), expected);
  }
};

QTEST_GUILESS_MAIN(SoundModuleTest)
#include "sound_module_test.moc"
