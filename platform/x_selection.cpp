#include "platform/x_selection.h"

#include <poll.h>
#include <xcb/xcb.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

using Clock = std::chrono::steady_clock;

// An owner that does not answer gives up the paste after this long, as a busy one would.
constexpr auto answerTime = std::chrono::milliseconds(2000);

template <typename T>
using Reply = std::unique_ptr<T, decltype(&std::free)>;

template <typename T>
Reply<T> reply(T* r) {
  return Reply<T>(r, &std::free);
}

struct Connection {
  xcb_connection_t* c = nullptr;
  xcb_window_t window = 0;
  ~Connection() {
    if (!c) return;
    if (window) xcb_destroy_window(c, window);
    xcb_disconnect(c);
  }
};

xcb_atom_t atom(xcb_connection_t* c, xcb_intern_atom_cookie_t cookie) {
  const auto r = reply(xcb_intern_atom_reply(c, cookie, nullptr));
  return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

xcb_intern_atom_cookie_t intern(xcb_connection_t* c, const char* name, bool onlyIfExists = false) {
  return xcb_intern_atom(c, onlyIfExists, static_cast<uint16_t>(std::strlen(name)), name);
}

// The next event that match accepts, waiting until the deadline; others are dropped (the window
// is ours alone: they can only be answers to an earlier, abandoned paste).
template <typename Match>
std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> waitFor(xcb_connection_t* c, Clock::time_point deadline,
                                                                   Match match) {
  for (;;) {
    while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
      auto event = reply(e);
      if (match(*event)) return event;
    }
    if (xcb_connection_has_error(c)) break;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left)) < 0 && errno != EINTR) break;
  }
  return reply<xcb_generic_event_t>(nullptr);
}

bool isType(const xcb_generic_event_t& e, uint8_t type) { return (e.response_type & 0x7F) == type; }

}  // namespace

SelectionText readSelectionText(const char* displayName, xcb_connection_t* sameServerAs, std::size_t maxBytes) {
  SelectionText out;
  Connection x;
  x.c = xcb_connect(displayName, nullptr);
  if (xcb_connection_has_error(x.c)) return out;
  xcb_connection_t* c = x.c;

  const auto clipboardCookie = intern(c, "CLIPBOARD");
  const auto utf8Cookie = intern(c, "UTF8_STRING");
  const auto mimeCookie = intern(c, "text/plain;charset=utf-8");
  const auto incrCookie = intern(c, "INCR");
  const auto propertyCookie = intern(c, "TARVIK_PASTE");
  if (sameServerAs) {
    // A name made on the other connection exists here only when both speak to one server.
    static const char probe[] = "TARVIK_SAME_SERVER";
    const xcb_atom_t theirs = atom(sameServerAs, intern(sameServerAs, probe));
    if (theirs == XCB_ATOM_NONE || atom(c, intern(c, probe, true)) != theirs) return out;
  }
  const xcb_atom_t clipboard = atom(c, clipboardCookie);
  const xcb_atom_t utf8 = atom(c, utf8Cookie);
  const xcb_atom_t mimeUtf8 = atom(c, mimeCookie);
  const xcb_atom_t incr = atom(c, incrCookie);
  const xcb_atom_t property = atom(c, propertyCookie);
  if (!clipboard || !utf8 || !mimeUtf8 || !incr || !property) return out;

  out.result = SelectionText::NoText;
  const auto owner = reply(xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, clipboard), nullptr));
  if (!owner || owner->owner == XCB_WINDOW_NONE) return out;

  const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  x.window = xcb_generate_id(c);
  const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
  xcb_create_window(c, XCB_COPY_FROM_PARENT, x.window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                    XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);

  // At most one byte past maxBytes of the property, appended to the text; false when the text
  // is longer than maxBytes. Deleting it asks an incremental owner for its next piece.
  auto read = [&](bool remove) {
    const auto room = static_cast<uint32_t>((maxBytes - out.bytes.size()) / 4 + 1);
    return reply(xcb_get_property_reply(
        c, xcb_get_property(c, remove, x.window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, room), nullptr));
  };
  auto append = [&](const xcb_get_property_reply_t& r) {
    const int n = xcb_get_property_value_length(&r);
    out.bytes.append(static_cast<const char*>(xcb_get_property_value(&r)), static_cast<std::size_t>(n));
    return r.bytes_after == 0 && out.bytes.size() <= maxBytes;
  };
  auto tooLong = [&] {
    out.result = SelectionText::TooLong;
    out.bytes.clear();
    return out;
  };

  const Clock::time_point deadline = Clock::now() + answerTime;
  for (const xcb_atom_t target : {utf8, xcb_atom_t(XCB_ATOM_STRING), mimeUtf8}) {
    xcb_convert_selection(c, x.window, clipboard, target, property, XCB_CURRENT_TIME);
    xcb_flush(c);
    const auto answer = waitFor(c, deadline, [&](const xcb_generic_event_t& e) {
      if (!isType(e, XCB_SELECTION_NOTIFY)) return false;
      const auto& n = reinterpret_cast<const xcb_selection_notify_event_t&>(e);
      return n.requestor == x.window && n.selection == clipboard && n.target == target;
    });
    if (!answer) return out;  // no answer in time
    if (reinterpret_cast<const xcb_selection_notify_event_t&>(*answer).property == XCB_ATOM_NONE) continue;

    // A plain answer, or the lower bound of an incremental one's size, which is enough to refuse
    // it before any of it is sent.
    const auto r = read(false);
    if (!r) return out;
    if (r->type != incr) {
      if (!append(*r)) return tooLong();
      xcb_delete_property(c, x.window, property);
      xcb_flush(c);
    } else {
      uint32_t size = 0;
      if (xcb_get_property_value_length(r.get()) >= 4) std::memcpy(&size, xcb_get_property_value(r.get()), 4);
      if (size > maxBytes) return tooLong();
      xcb_delete_property(c, x.window, property);
      xcb_flush(c);
      for (;;) {
        const auto piece = waitFor(c, deadline, [&](const xcb_generic_event_t& e) {
          if (!isType(e, XCB_PROPERTY_NOTIFY)) return false;
          const auto& n = reinterpret_cast<const xcb_property_notify_event_t&>(e);
          return n.window == x.window && n.atom == property && n.state == XCB_PROPERTY_NEW_VALUE;
        });
        if (!piece) return out;
        const auto chunk = read(true);
        if (!chunk) return out;
        if (xcb_get_property_value_length(chunk.get()) == 0) break;
        if (!append(*chunk)) return tooLong();
      }
    }
    out.result = SelectionText::Text;
    out.latin1 = target == XCB_ATOM_STRING;
    return out;
  }
  return out;
}
