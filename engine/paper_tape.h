#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The paper tape: the lines a printing calculator would have put on its paper, the last
// maxLines of them. Each line is held in a fixed slot (64 bytes; 10,000 lines take 640 KB once
// the tape is full), so appending a line on a key never allocates once the tape has grown.
class PaperTape {
 public:
  static constexpr std::size_t maxLines = 10000;
  static constexpr std::size_t lineBytes = 63;
  // The column of numbers: right-aligned in this many characters, then two blanks and the name.
  static constexpr int numberColumn = 16;

  std::size_t size() const { return lines_.size(); }
  bool empty() const { return lines_.empty(); }
  // Line k, 0 the oldest held.
  std::string_view line(std::size_t k) const;
  // Lines ever appended, those dropped off its top or cleared away included: line k is the
  // (appended() - size() + k)th, so a window showing the tape tells what is new.
  std::uint64_t appended() const { return appended_; }
  // Every line, each ended by a line feed (UTF-8).
  std::string text() const;
  // Empties the tape (its memory goes too).
  void clear();

  static_assert(numberColumn < static_cast<int>(lineBytes), "the number column fits a line");
  // Appends "number  name": number right-aligned in numberColumn characters; a line too long
  // for its slot is cut at a character boundary.
  void append(std::string_view number, std::string_view name);

 private:
  struct Line {
    unsigned char size;
    char text[lineBytes];
  };
  std::vector<Line> lines_;
  std::size_t first_ = 0;  // the oldest line's slot once the tape is full
  std::uint64_t appended_ = 0;
};
