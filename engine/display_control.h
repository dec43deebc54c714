#pragma once

#include <cstdint>
#include <string>

// The display's own state and its private messages. The Qt display widget and the headless
// window of tarvik-cli both keep one, so both show exactly the same thing.
constexpr unsigned DM_SETEXPONENT = 0x464;
constexpr unsigned DM_CLEAREXPONENT = 0x465;
constexpr unsigned DM_SETANNUNCIATORS = 0x466;
constexpr unsigned DM_GETMODES = 0x467;

class DisplayControl {
 public:
  // Texts of this many characters or more empty the display.
  static constexpr std::size_t maxTextLength = 128;

  // WM_SETTEXT: returns the text that the window text becomes.
  const std::string& setText(const std::string& text);
  // One of the four DM_ messages; returns the message's result (0 for an unknown message).
  long message(unsigned msg, long wParam, long lParam);
  // WM_CREATE: pending annunciator bits appear.
  void create();
  // The engine's annunciator update while no display exists yet.
  void setPending(int bits) { pendingAnnunciators_ = static_cast<int16_t>(bits); }

  const std::string& text() const { return displayText_; }
  bool exponentShown() const { return exponentShown_; }
  int exponentValue() const { return exponentValue_; }
  char exponentSign() const { return exponentSign_; }
  int annunciators() const { return annunciatorFlags_; }
  int pendingAnnunciators() const { return pendingAnnunciators_; }
  // The exponent field as drawn: a space, the sign, at least three digits, a space (empty when not shown).
  std::string exponentField() const;
  // The texts of the lit annunciators in display order, separated by single spaces.
  std::string annunciatorText() const;
  // All the display shows as one text for a screen reader: "1,5 E 6, BEGIN" (the text without the
  // blank of a positive sign, the exponent after an "E", then each lit annunciator).
  std::string spokenText() const;

  // Column of annunciator bit index 0..5 within an inner width r: [left, right).
  static void annunciatorColumn(int bitIndex, int r, int& left, int& right);
  static const char* annunciatorLabel(int bitIndex);

 private:
  std::string displayText_;
  int16_t exponentValue_ = 0;
  char exponentSign_ = ' ';
  bool exponentShown_ = false;
  int16_t annunciatorFlags_ = 0;
  int16_t pendingAnnunciators_ = 0;
};

// Number of characters (not bytes) of a UTF-8 text.
std::size_t utf8Length(const std::string& text);
// The first characters characters of a UTF-8 text, never cutting a character in two.
std::string utf8Prefix(const std::string& text, std::size_t characters);
