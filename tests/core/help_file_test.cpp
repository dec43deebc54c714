// The help file answers for every context the program can ask for: each key of the keypad, each
// menu command, every caption and group title on the face, the display and the cash-flow editor.

#include "engine/key_codes.h"
#include "resources/menu.h"
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kDisplayContext = 5003;
constexpr int kCashFlowEditorContext = 2004;

std::string readHelpFile() {
  std::ifstream in(TARVIK_HELP_FILE, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<int> contextNumbers() {
  std::vector<int> ids;
  for (int code = 10; code <= 49; ++code)
    if (isKeyCode(code)) ids.push_back(code);
  for (const auto& popup : kMainMenu)
    for (const auto& item : popup.items)
      if (item.id != 0) ids.push_back(item.id);
  // The f and g captions drawn on the face, and the three group titles.
  for (int id = 4211; id <= 4349; ++id)
    if (!loadText(id).empty()) ids.push_back(id);
  for (int id = 5000; id <= 5002; ++id) ids.push_back(id);
  ids.push_back(kDisplayContext);
  ids.push_back(kCashFlowEditorContext);
  return ids;
}

// The visible words of a topic: from its anchor to the next rule or heading, tags and blanks removed.
std::string topicText(const std::string& file, const std::string& anchor) {
  const auto at = file.find("name=\"" + anchor + "\"");
  if (at == std::string::npos) return {};
  const auto headingEnd = file.find("</h", at);
  auto end = file.find("<hr>", at);
  end = std::min(end, file.find("<h2", at));
  end = std::min(end, file.find("</body>", at));
  if (headingEnd == std::string::npos || headingEnd > end) return {};
  const std::string body = file.substr(headingEnd, end - headingEnd);
  return std::regex_replace(std::regex_replace(body, std::regex("<[^>]*>"), " "), std::regex("\\s+"), " ");
}

class HelpFile : public ::testing::Test {
 protected:
  void SetUp() override {
    file = readHelpFile();
    ASSERT_FALSE(file.empty()) << TARVIK_HELP_FILE;
  }
  std::string file;
};

TEST_F(HelpFile, EveryContextHasOneTopicWithText) {
  std::vector<std::string> anchors = {"ctx-index", "ctx-helponhelp"};
  for (int id : contextNumbers()) anchors.push_back("ctx-" + std::to_string(id));
  for (const auto& anchor : anchors) {
    SCOPED_TRACE(anchor);
    const std::string key = "name=\"" + anchor + "\"";
    const auto first = file.find(key);
    ASSERT_NE(first, std::string::npos) << "no topic";
    EXPECT_EQ(file.find(key, first + 1), std::string::npos) << "topic written twice";
    EXPECT_GE(topicText(file, anchor).size(), 60u) << "topic without a real text";
  }
}

TEST_F(HelpFile, EveryLinkLeadsToATopic) {
  std::set<std::string> anchors;
  const std::regex name("name=\"([^\"]+)\"");
  for (auto it = std::sregex_iterator(file.begin(), file.end(), name); it != std::sregex_iterator(); ++it)
    anchors.insert((*it)[1]);
  const std::regex link("href=\"#([^\"]+)\"");
  int links = 0;
  for (auto it = std::sregex_iterator(file.begin(), file.end(), link); it != std::sregex_iterator(); ++it, ++links)
    EXPECT_TRUE(anchors.count((*it)[1])) << "link to a missing topic: " << (*it)[1];
  EXPECT_GT(links, 0);
}

// A key's keyboard line names the PC keys that press it, those a user is most likely to try included.
TEST_F(HelpFile, KeyTopicsNameTheirPcKeys) {
  const std::pair<const char*, const char*> keys[] = {
      {"ctx-48", "a vírgula"},         // the comma where it is the decimal separator
      {"ctx-33", "seta para baixo"},   // R↓
      {"ctx-35", "Delete"},            // CLx
      {"ctx-49", "teclado numérico"},  // Σ+ with Ctrl and the pad's +
      {"ctx-31", "Ctrl+R"},            // R/S
  };
  for (const auto& [anchor, words] : keys) {
    const std::string text = topicText(file, anchor);
    const auto line = text.find("Teclado:");
    ASSERT_NE(line, std::string::npos) << anchor << " has no keyboard line";
    EXPECT_NE(text.find(words, line), std::string::npos) << anchor << " does not say " << words;
  }
}

}  // namespace
