#pragma once

// The menu "TARVIK": popups in menu-bar order with their items. A command id is also the item's
// help context. An item with id 0 is a separator; "\t" separates the shortcut text. The items the
// calculator gained later (undo, redo, the paper tape) take their texts from the string table.

#include <span>

#include "resources/strings.h"

struct MenuItem {
  int id;
  const char* text;
};

struct MenuPopup {
  const char* title;
  std::span<const MenuItem> items;
};

namespace menu_detail {

// One item a line, as the menu shows them.
// clang-format off
inline constexpr MenuItem kFileItems[] = {
    {1001, "&Abrir"},
    {1002, "&Gravar como..."},
    {0, ""},
    {1003, "&Sair\tAlt+F4"},
};

inline constexpr MenuItem kEditItems[] = {
    {2005, tableText(32000)},
    {2006, tableText(32001)},
    {0, ""},
    {2001, "&Copiar\tCtrl+C"},
    {2002, "Co&Lar\tCtrl+V"},
    {0, ""},
    {2003, "&Registradores de Armazenamento..."},
    {2004, "&Fluxos de Caixa..."},
};

inline constexpr MenuItem kShowItems[] = {
    {7003, "&Pilha..."},
    {7004, "&Registradores Financeiros..."},
    {7002, "Es&tatísticas..."},
    {7005, tableText(32002)},
    {0, ""},
    {7001, "&Esquema de Amortização..."},
};

inline constexpr MenuItem kOptionItems[] = {
    {4001, "&Sempre no Topo"},
    {4002, "&Clicks de Tecla"},
    {4003, "&Usa Calculadora de Conversão..."},
};

inline constexpr MenuItem kHelpItems[] = {
    {6001, "&Índice\tF1"},
    {6002, "&O que é aquilo..\tShift+F1"},
    {0, ""},
    {6003, "&Help no Help"},
    {0, ""},
    {6004, "&About..."},
};

}  // namespace menu_detail

inline constexpr MenuPopup kMainMenu[] = {
    {"&Arquivo", menu_detail::kFileItems},
    {"&Editar", menu_detail::kEditItems},
    {"&Mostrar", menu_detail::kShowItems},
    {"&Opções", menu_detail::kOptionItems},
    {"&Help", menu_detail::kHelpItems},
};
// clang-format on

// The text of a menu command, or nullptr for an id that is not in the menu.
constexpr const char* menuItemText(int id) {
  if (id == 0) return nullptr;
  for (const auto& popup : kMainMenu)
    for (const auto& item : popup.items)
      if (item.id == id) return item.text;
  return nullptr;
}
