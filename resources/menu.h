#pragma once

// The menu "TARVIK": popups in menu-bar order with their items. A command id is also the item's
// help context. An item with id 0 is a separator. The texts are string-table numbers (the item's
// text in the user's language: loadText); "\t" in a text separates the shortcut.

#include <span>
#include <string>

#include "resources/commands.h"
#include "resources/strings.h"

struct MenuItem {
  int id;
  int text;
};

struct MenuPopup {
  int title;
  std::span<const MenuItem> items;
};

namespace menu_detail {

// One item a line, as the menu shows them.
// clang-format off
inline constexpr MenuItem kFileItems[] = {
    {command::open, textId(37501)},
    {command::saveAs, textId(37502)},
    {0, 0},
    {command::exit, textId(37503)},
};

inline constexpr MenuItem kEditItems[] = {
    {command::undo, textId(32000)},
    {command::redo, textId(32001)},
    {0, 0},
    {command::copy, textId(37511)},
    {command::paste, textId(37512)},
    {0, 0},
    {command::editRegisters, textId(37513)},
    {command::editCashFlows, textId(37514)},
};

inline constexpr MenuItem kShowItems[] = {
    {command::showStack, textId(37521)},
    {command::showFinancial, textId(37522)},
    {command::showStatistics, textId(37523)},
    {command::showTape, textId(32002)},
    {command::showProgram, textId(36120)},
    {0, 0},
    {command::schedule, textId(37524)},
};

inline constexpr MenuItem kOptionItems[] = {
    {command::alwaysOnTop, textId(37531)},
    {command::keyClicks, textId(37532)},
    {command::conversionCalculator, textId(37533)},
};

inline constexpr MenuItem kHelpItems[] = {
    {command::helpIndex, textId(37541)},
    {command::helpMode, textId(37542)},
    {0, 0},
    {command::helpOnHelp, textId(37543)},
    {0, 0},
    {command::about, textId(37544)},
};

}  // namespace menu_detail

inline constexpr MenuPopup kMainMenu[] = {
    {textId(37500), menu_detail::kFileItems},
    {textId(37510), menu_detail::kEditItems},
    {textId(37520), menu_detail::kShowItems},
    {textId(37530), menu_detail::kOptionItems},
    {textId(37540), menu_detail::kHelpItems},
};
// clang-format on

// The text number of a menu command, or 0 for an id that is not in the menu.
constexpr int menuItemTextId(int id) {
  if (id == 0) return 0;
  for (const auto& popup : kMainMenu)
    for (const auto& item : popup.items)
      if (item.id == id) return item.text;
  return 0;
}

// Whether the id is a command of the menu.
constexpr bool isMenuCommand(int id) { return menuItemTextId(id) != 0; }

// The text of a menu command in the user's language, empty for an id that is not in the menu.
inline std::string menuItemText(int id) { return isMenuCommand(id) ? loadText(menuItemTextId(id)) : std::string(); }
