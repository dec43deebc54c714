#pragma once

// The menu "TARVIK": popups in menu-bar order with their items. A command id is also the item's
// help context. An item with id 0 is a separator. The texts are string-table numbers (the item's
// text in the user's language: loadText); "\t" in a text separates the shortcut.

#include <span>
#include <string>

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
    {1001, textId(37501)},
    {1002, textId(37502)},
    {0, 0},
    {1003, textId(37503)},
};

inline constexpr MenuItem kEditItems[] = {
    {2005, textId(32000)},
    {2006, textId(32001)},
    {0, 0},
    {2001, textId(37511)},
    {2002, textId(37512)},
    {0, 0},
    {2003, textId(37513)},
    {2004, textId(37514)},
};

inline constexpr MenuItem kShowItems[] = {
    {7003, textId(37521)},
    {7004, textId(37522)},
    {7002, textId(37523)},
    {7005, textId(32002)},
    {0, 0},
    {7001, textId(37524)},
};

inline constexpr MenuItem kOptionItems[] = {
    {4001, textId(37531)},
    {4002, textId(37532)},
    {4003, textId(37533)},
};

inline constexpr MenuItem kHelpItems[] = {
    {6001, textId(37541)},
    {6002, textId(37542)},
    {0, 0},
    {6003, textId(37543)},
    {0, 0},
    {6004, textId(37544)},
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
