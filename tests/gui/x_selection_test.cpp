/*
 * Checks readSelectionText against an Xvfb server started for the suite, with a clipboard owner
 * that runs in this process. For each table row an Owner takes CLIPBOARD on its own connection and
 * answers requests on its own thread, while the test thread makes the blocking read. The owner
 * notes each request before answering it, so once the read returns the test can compare the result
 * and also the exact list of what was asked. Ownership must be settled before the read starts, and
 * the owner's thread must end before its connection closes.
 */
#include "platform/x_selection.h"

#include <xcb/xcb.h>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The paste's reading of another program's X clipboard, against a bare X server and an owner
// made here that offers many targets and records what it is asked for.
namespace {

// Waits for the server's reply and gives an empty string on an error. The name in the reply has no
// terminating zero, hence the explicit length; the reply belongs to the caller and is freed here.
std::string atomName(xcb_connection_t* c, xcb_atom_t a) {
  xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c, xcb_get_atom_name(c, a), nullptr);
  if (!r) return {};
  std::string name(xcb_get_atom_name_name(r), static_cast<std::size_t>(xcb_get_atom_name_name_length(r)));
  std::free(r);
  return name;
}

// The 0 asks the server to create the atom if it does not exist, which matters on a fresh server
// where no client has used names such as TARGETS. Gives XCB_ATOM_NONE if there is no reply.
xcb_atom_t internAtom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

// Owns CLIPBOARD on its own connection and answers as a program with thousands of formats would:
// the text under UTF8_STRING (or only under STRING), whole, in pieces, or announced as a huge
// incremental transfer that it never starts; or no text at all.
class Owner {
 public:
  // The test table carries these as int and casts them back.
  enum Kind { Whole, OnlyLatin1, Pieces, HugeIncremental, Picture };

  Owner(const std::string& display, Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {
    c_ = xcb_connect(display.c_str(), nullptr);
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    window_ = xcb_generate_id(c_);
    // The window is never shown; it only owns the selection and receives events. An input-only
    // window needs depth and border 0, and XCB_COPY_FROM_PARENT is 0.
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard_ = internAtom(c_, "CLIPBOARD");
    utf8_ = internAtom(c_, "UTF8_STRING");
    incr_ = internAtom(c_, "INCR");
    targets_ = internAtom(c_, "TARGETS");
    xcb_set_selection_owner(c_, window_, clipboard_, XCB_CURRENT_TIME);
    // Once answered, the server has made this the owner for every later request.
    std::free(xcb_get_selection_owner_reply(c_, xcb_get_selection_owner(c_, clipboard_), nullptr));
    // Started last: the thread reads the atoms, window and text without a lock, so they must be
    // final by now.
    thread_ = std::thread([this] { serve(); });
  }
  ~Owner() {
    // Set before the wake event is sent; otherwise the thread could handle that event, find no
    // stop and block in its wait again.
    stop_ = true;
    // Wake the serving thread with an event of our own.
    xcb_client_message_event_t wake{};
    wake.response_type = XCB_CLIENT_MESSAGE;
    wake.format = 32;
    wake.window = window_;
    wake.type = XCB_ATOM_STRING;
    // With an empty event mask the server delivers the event to the client that created the
    // window, which is this same connection.
    xcb_send_event(c_, 0, window_, 0, reinterpret_cast<const char*>(&wake));
    // Without the flush the event could stay in the output buffer and the join would wait forever.
    xcb_flush(c_);
    thread_.join();
    // Only after the join, since the thread uses the connection until it ends.
    xcb_disconnect(c_);
  }
  // Returns a copy made under the lock, because the serving thread may still be adding entries.
  std::vector<std::string> asked() {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }

 private:
  // Answers events until stopped. The three locals remember the one incremental transfer in
  // progress: where its pieces go and how many bytes are out.
  void serve() {
    std::size_t sent = 0;
    xcb_window_t pieceWindow = 0;
    xcb_atom_t pieceProperty = 0;
    while (!stop_) {
      xcb_generic_event_t* e = xcb_wait_for_event(c_);
      // A null event means that the connection has failed.
      if (!e) return;
      // The top bit marks events that came through a client's SendEvent, such as the wake event;
      // without the mask their type would not match.
      const uint8_t type = e->response_type & 0x7F;
      if (type == XCB_SELECTION_REQUEST) {
        const auto* r = reinterpret_cast<xcb_selection_request_event_t*>(e);
        {
          std::lock_guard<std::mutex> lock(mutex_);
          // Noted before the answer goes out, so a reader that has its answer finds the request
          // already in the list.
          asked_.push_back(atomName(c_, r->target));
        }
        xcb_atom_t property = r->property;
        if (r->target == targets_) {
          // Thousands of formats, as some programs offer.
          std::vector<xcb_atom_t> all(20000, XCB_ATOM_STRING);
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r->requestor, property, XCB_ATOM_ATOM, 32,
                              static_cast<uint32_t>(all.size()), all.data());
        } else if (kind_ == Picture || (r->target == utf8_) == (kind_ == OnlyLatin1)) {
          // Except for Picture, which refuses every text target, UTF8_STRING is refused only by
          // OnlyLatin1 and the other targets only by the other kinds.
          property = XCB_ATOM_NONE;  // refused
        } else if (kind_ == HugeIncremental || kind_ == Pieces) {
          // The announced size need not match the text: the huge kind claims 100,000,000 bytes
          // while holding one.
          const uint32_t size = kind_ == HugeIncremental ? 100'000'000u : static_cast<uint32_t>(text_.size());
          const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
          // The reader asks for each piece by deleting the property on its own window, so this
          // connection must listen there before the reader is notified. Event masks are kept per
          // client, so the reader's own stays as it was.
          xcb_change_window_attributes(c_, r->requestor, XCB_CW_EVENT_MASK, &events);
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r->requestor, property, incr_, 32, 1, &size);
          pieceWindow = r->requestor;
          pieceProperty = property;
          sent = 0;
        } else {
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, r->requestor, property, r->target, 8,
                              static_cast<uint32_t>(text_.size()), text_.data());
        }
        // Sent after the property is written, so the reader finds the data in place. The fields
        // repeat those of the request so that the reader can match it; a property of None tells it
        // of the refusal.
        xcb_selection_notify_event_t n{};
        n.response_type = XCB_SELECTION_NOTIFY;
        n.time = r->time;
        n.requestor = r->requestor;
        n.selection = r->selection;
        n.target = r->target;
        n.property = property;
        xcb_send_event(c_, 0, r->requestor, 0, reinterpret_cast<const char*>(&n));
        xcb_flush(c_);
      } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto* p = reinterpret_cast<xcb_property_notify_event_t*>(e);
        // Writing a piece raises a property event too, with the state NewValue; only a deletion
        // asks for more. The first deletion is that of the INCR announcement.
        if (p->window == pieceWindow && p->atom == pieceProperty && p->state == XCB_PROPERTY_DELETE) {
          {
            std::lock_guard<std::mutex> lock(mutex_);
            asked_.push_back("piece");
          }
          // Pieces of two bytes, then an empty one.
          const std::size_t n = std::min<std::size_t>(2, text_.size() - std::min(sent, text_.size()));
          // For 12345 the pieces are 12, 34, 5 and an empty one, which ends the transfer: four
          // deletions, so four notes of a piece.
          xcb_change_property(c_, XCB_PROP_MODE_REPLACE, pieceWindow, pieceProperty, utf8_, 8, static_cast<uint32_t>(n),
                              text_.data() + sent);
          sent += n;
          // Forgets the window, so the reader's deletion of the empty piece is not answered with
          // another.
          if (n == 0) pieceWindow = 0;
          xcb_flush(c_);
        }
      }
      std::free(e);
    }
  }

  xcb_connection_t* c_ = nullptr;
  xcb_window_t window_ = 0;
  xcb_atom_t clipboard_ = 0, utf8_ = 0, incr_ = 0, targets_ = 0;
  Kind kind_;
  std::string text_;
  // Written by the destroying thread and read by the serving one.
  std::atomic<bool> stop_{false};
  // Guards asked_, the only other member that changes while the thread runs.
  std::mutex mutex_;
  std::vector<std::string> asked_;
  std::thread thread_;
};

// The display of a server started with -displayfd 1, once it accepts connections.
std::string displayOf(QProcess& server) {
  // Gives an empty string if the server does not start or stays silent for ten seconds. It waits
  // for a full line, since a number could arrive in parts; a line of 1 becomes :1.
  if (!server.waitForStarted()) return {};
  while (!server.canReadLine())
    if (!server.waitForReadyRead(10000)) return {};
  return (QByteArray(":") + server.readLine().trimmed()).toStdString();
}

}  // namespace

// One server serves the whole suite, and each Owner lives for a single table row, so its clipboard
// goes when its connection closes.
class XSelectionTest : public QObject {
  Q_OBJECT
  QProcess server_;
  std::string display_;

 private slots:
  void initTestCase() {
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    // A skip in initTestCase skips all the tests of the class.
    if (xvfb.isEmpty()) QSKIP("no Xvfb");
    // The server writes its display number on descriptor 1 once it accepts connections.
    // -noreset: the server would start afresh, its names forgotten, whenever its last client left.
    server_.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                         QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-screen"),
                         QStringLiteral("0"), QStringLiteral("64x64x24")});
    display_ = displayOf(server_);
    QVERIFY(!display_.empty());
  }
  void cleanupTestCase() {
    server_.terminate();
    server_.waitForFinished();
  }

  void noOwnerNoText() {
    // The last argument is the limit in bytes: the rows below accept 98 and reject 99. The null
    // witness means that no other connection is compared.
    const SelectionText t = readSelectionText(display_.c_str(), nullptr, 98);
    QCOMPARE(int(t.result), int(SelectionText::NoText));
  }

  // The asked column is exact and in order, so a request for TARGETS, with its 20000 entries, or
  // any needless retry fails the row.
  void asksOnlyForTextAndStopsEarly_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("result");
    QTest::addColumn<QByteArray>("read");
    QTest::addColumn<QStringList>("asked");
    const QStringList utf8{QStringLiteral("UTF8_STRING")};
    QTest::newRow("whole") << int(Owner::Whole) << QByteArray("R$ 1.234,56") << int(SelectionText::Text)
                           << QByteArray("R$ 1.234,56") << utf8;
    QTest::newRow("98 bytes") << int(Owner::Whole) << QByteArray(98, '7') << int(SelectionText::Text)
                              << QByteArray(98, '7') << utf8;
    QTest::newRow("99 bytes") << int(Owner::Whole) << QByteArray(99, '7') << int(SelectionText::TooLong) << QByteArray()
                              << utf8;
    QTest::newRow("a megabyte") << int(Owner::Whole) << QByteArray(1 << 20, '7') << int(SelectionText::TooLong)
                                << QByteArray() << utf8;
    // The literal is split because a hex escape takes all the hex digits after it, so the 234
    // would become part of it. The byte A0 alone is not valid UTF-8; it must come back
    // unconverted, with latin1 set.
    QTest::newRow("only Latin-1") << int(Owner::OnlyLatin1)
                                  << QByteArray(
                                         "1\xA0"
                                         "234")
                                  << int(SelectionText::Text)
                                  << QByteArray(
                                         "1\xA0"
                                         "234")
                                  << QStringList{"UTF8_STRING", "STRING"};
    QTest::newRow("in pieces") << int(Owner::Pieces) << QByteArray("12345") << int(SelectionText::Text)
                               << QByteArray("12345") << QStringList{"UTF8_STRING", "piece", "piece", "piece", "piece"};
    // Each refusal leads to the next text target, and after the third the reader gives up.
    QTest::newRow("no text") << int(Owner::Picture) << QByteArray("1") << int(SelectionText::NoText) << QByteArray()
                             << QStringList{"UTF8_STRING", "STRING", "text/plain;charset=utf-8"};
    // 100 MB announced: refused before a piece is asked for.
    QTest::newRow("huge, incremental") << int(Owner::HugeIncremental) << QByteArray("1") << int(SelectionText::TooLong)
                                       << QByteArray() << utf8;
  }

  void asksOnlyForTextAndStopsEarly() {
    QFETCH(int, kind);
    QFETCH(QByteArray, text);
    QFETCH(int, result);
    QFETCH(QByteArray, read);
    QFETCH(QStringList, asked);
    // When the constructor returns the clipboard is owned, so the read cannot come too early. The
    // destructor stops the thread even if a check below returns from the test.
    Owner owner(display_, Owner::Kind(kind), text.toStdString());
    const SelectionText t = readSelectionText(display_.c_str(), nullptr, 98);
    QCOMPARE(int(t.result), result);
    QCOMPARE(QByteArray::fromStdString(t.bytes), read);
    QCOMPARE(t.latin1, kind == Owner::OnlyLatin1);
    QStringList seen;
    for (const std::string& a : owner.asked()) seen << QString::fromStdString(a);
    QCOMPARE(seen, asked);
  }

  // A connection to another server is no witness of this one's clipboard.
  void anotherServerIsUnavailable() {
    QProcess other;
    other.start(QStandardPaths::findExecutable(QStringLiteral("Xvfb")),
                {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-noreset"),
                 QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    const std::string otherDisplay = displayOf(other);
    QVERIFY(!otherDisplay.empty());
    xcb_connection_t* witness = xcb_connect(otherDisplay.c_str(), nullptr);
    // xcb_connect does not return null on failure, so the connection has to be asked for its
    // error.
    QVERIFY(!xcb_connection_has_error(witness));
    QCOMPARE(int(readSelectionText(display_.c_str(), witness, 98).result), int(SelectionText::Unavailable));
    // The same read with a witness on the right server gives NoText, which shows that the foreign
    // witness, and not the ownerless clipboard, made the result above Unavailable.
    xcb_connection_t* same = xcb_connect(display_.c_str(), nullptr);
    QCOMPARE(int(readSelectionText(display_.c_str(), same, 98).result), int(SelectionText::NoText));
    xcb_disconnect(same);
    xcb_disconnect(witness);
    other.terminate();
    other.waitForFinished();
  }
};

// Only a QCoreApplication is made, so the test itself needs no display; it reaches its servers
// through xcb alone.
QTEST_GUILESS_MAIN(XSelectionTest)
#include "x_selection_test.moc"
