#pragma once

#include <cstddef>
#include <string>

struct xcb_connection_t;

// The X clipboard's text read as plain bytes, asking its owner for UTF8_STRING, then STRING, then
// text/plain;charset=utf-8 only (never for its list of targets, which may be thousands long), and
// no more than a few bytes past maxBytes, however long the text is.
struct SelectionText {
  enum Result {
    Unavailable,  // no such display, or not the one sameServerAs speaks to: read it otherwise
    NoText,       // no owner, no text, or the owner did not answer in time
    TooLong,      // longer than maxBytes
    Text,
  };
  Result result = Unavailable;
  std::string bytes;
  bool latin1 = false;  // the owner gave STRING (ISO 8859-1) rather than UTF-8
};

// displayName nullptr is $DISPLAY. When sameServerAs is given, a display that is not its server
// is Unavailable.
SelectionText readSelectionText(const char* displayName, xcb_connection_t* sameServerAs, std::size_t maxBytes);
