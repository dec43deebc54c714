#pragma once

#include <optional>
#include <string>
#include <vector>

// A private profile file with the Windows semantics: section and key names compare without
// regard to case, an update rewrites the line in place, new keys go to the end of their
// section, new sections to the end of the file, and everything else (comments, order, blank
// lines) is kept as it was.
class IniFile {
 public:
  IniFile() = default;
  explicit IniFile(std::string path) : path_(std::move(path)) {}

  // Reads the file; a missing or unreadable file gives an empty profile and false. A file that
  // exists but is not read (over maxFileSize, a line over maxLineLength, not a regular file, or
  // not readable) is refused: a message on standard error, once per file, and save() then leaves it
  // alone, so the defaults apply without the user's file being written over.
  bool load();
  // Writes the file back (the whole new file or the old one stays); false when it cannot be
  // written or was refused when it was loaded.
  bool save() const;
  bool refused() const { return refused_; }

  static constexpr long maxFileSize = 1 << 20;
  static constexpr std::size_t maxLineLength = 4096;
  void parse(const std::string& text);
  std::string text() const;

  // The value of key in section (blanks around it removed, double quotes around it too), or fallback.
  std::string getString(const std::string& section, const std::string& key, const std::string& fallback) const;
  std::optional<std::string> find(const std::string& section, const std::string& key) const;
  // Sets key to value, adding the section or the key as needed. The value stays on its line: a
  // line break becomes a blank, and a value too long for maxLineLength is cut.
  void setString(const std::string& section, const std::string& key, const std::string& value);
  void removeKey(const std::string& section, const std::string& key);
  // Removes the section with all its keys.
  void removeSection(const std::string& section);
  bool hasSection(const std::string& section) const;

  const std::string& path() const { return path_; }

 private:
  // Index of the section's header line, or -1.
  long sectionLine(const std::string& section) const;
  // Index of the key's line within the section starting after header, or -1.
  long keyLine(long header, const std::string& key) const;
  long sectionEnd(long header) const;
  // Marks the profile refused (and empty), tells once on standard error why; false.
  bool refuse(const std::string& path, const char* why);

  std::string path_;
  std::vector<std::string> lines_;
  bool refused_ = false;
};
