// The key-click player, built as a module of its own: Qt Multimedia and the audio libraries behind
// it are loaded at the first click instead of at every start of the calculator.
#include <QAudioDevice>
#include <QAudioSink>
#include <QFile>
#include <QMediaDevices>
#include <QUrl>
#include <QtEndian>

#include "platform/sound/sound_module.h"

namespace {

// A wave's PCM samples and their format; empty samples when the file is no PCM wave.
struct Wave {
  QAudioFormat format;
  QByteArray samples;
};

Wave readWave(const QByteArray& file) {
  Wave w;
  if (file.size() < 12 || !file.startsWith("RIFF") || file.mid(8, 4) != "WAVE") return w;
  bool haveFormat = false;
  for (qsizetype at = 12; at + 8 <= file.size();) {
    const QByteArray id = file.mid(at, 4);
    const auto size = static_cast<qsizetype>(qFromLittleEndian<quint32>(file.constData() + at + 4));
    const qsizetype body = at + 8;
    if (size > file.size() - body) break;
    if (id == "fmt " && size >= 16) {
      const char* f = file.constData() + body;
      const auto tag = qFromLittleEndian<quint16>(f), bits = qFromLittleEndian<quint16>(f + 14);
      if (tag != 1 || (bits != 8 && bits != 16)) return w;
      w.format.setChannelCount(qFromLittleEndian<quint16>(f + 2));
      w.format.setSampleRate(static_cast<int>(qFromLittleEndian<quint32>(f + 4)));
      w.format.setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
      haveFormat = true;
    } else if (id == "data" && haveFormat) {
      w.samples = file.mid(body, size);
      return w;
    }
    at = body + size + (size & 1);  // chunks are padded to an even length
  }
  w.samples.clear();
  return w;
}

// The clicks play on one audio stream, opened at the first click and written to at each, whose
// buffer is one click: a stream starts sounding only once its buffer is full, so that each click
// starts it again by itself after the silence before it. (A QSoundEffect, started again at each
// click, sounded once or twice and then kept saying it played while nothing came out; a stream
// started again, or one for each click, lost clicks too.)
class ClickPlayer : public QObject {
 public:
  ClickPlayer(const QString& url, QObject* parent) : QObject(parent) {
    const QUrl u(url);
    QFile file(u.scheme() == QLatin1String("qrc") ? QLatin1Char(':') + u.path() : u.toLocalFile());
    if (file.open(QIODevice::ReadOnly)) wave_ = readWave(file.readAll());
  }

  // False when the click cannot be played: no sound, no audio output, or a stream that does not
  // start or take the click.
  bool play() {
    if (wave_.samples.isEmpty()) return false;
    if (!out_ || sink_->error() != QAudio::NoError) {
      stop();
      const QAudioDevice device = QMediaDevices::defaultAudioOutput();
      if (device.isNull()) return false;
      sink_ = new QAudioSink(device, wave_.format, this);
      sink_->setBufferSize(wave_.samples.size());
      out_ = sink_->start();
      if (!out_ || sink_->error() != QAudio::NoError) {
        stop();
        return false;
      }
      // What a new stream is given first does not sound: a click's length of silence.
      out_->write(QByteArray(wave_.samples.size(), silence()));
    }
    return out_->write(wave_.samples) > 0 && sink_->error() == QAudio::NoError;
  }

  void stop() {
    delete sink_;
    sink_ = nullptr;
    out_ = nullptr;
  }

 private:
  char silence() const { return wave_.format.sampleFormat() == QAudioFormat::UInt8 ? char(0x80) : char(0); }

  Wave wave_;
  QAudioSink* sink_ = nullptr;
  QIODevice* out_ = nullptr;
};

}  // namespace

extern "C" {

Q_DECL_EXPORT bool tarvikAudioOutputPresent() { return !QMediaDevices::audioOutputs().isEmpty(); }

Q_DECL_EXPORT void* tarvikSoundCreate(const char* url, QObject* parent) {
  return new ClickPlayer(QString::fromUtf8(url), parent);
}

Q_DECL_EXPORT bool tarvikSoundPlay(void* sound) { return static_cast<ClickPlayer*>(sound)->play(); }

Q_DECL_EXPORT void tarvikSoundStop(void* sound) { static_cast<ClickPlayer*>(sound)->stop(); }
}
