#pragma once

// The command ids of the menu (resources/menu.h) and of the PC keys that name no calculator key.
// A menu command's id is also its item's help context. Calculator keys have their own codes
// (engine/key_table.h).
namespace command {
// Arquivo
constexpr int open = 1001, saveAs = 1002, exit = 1003;
// Editar
constexpr int copy = 2001, paste = 2002, editRegisters = 2003, editCashFlows = 2004, undo = 2005, redo = 2006;
// Opções
constexpr int alwaysOnTop = 4001, keyClicks = 4002, conversionCalculator = 4003;
// Help
constexpr int helpIndex = 6001, helpMode = 6002, helpOnHelp = 6003, about = 6004;
// Mostrar
constexpr int schedule = 7001, showStatistics = 7002, showStack = 7003, showFinancial = 7004, showTape = 7005,
              showProgram = 7006;
// PC keys of the accelerator table alone.
constexpr int backspace = 4035, minimise = 4099;
}  // namespace command
