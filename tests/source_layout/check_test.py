#!/usr/bin/env python3
"""The layout check against small trees: each fault it must find, and what it must let pass."""
import os
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check  # noqa: E402

# A tree (path: text), then the faults expected, each by a part of its line (an empty list: none).
CASES = [
    ("Qt in the core", {"engine/a.h": "#include <QString>\n"}, ["engine/a.h:1: QString: Qt in the core"]),
    ("Qt in a gui folder", {"finance/gui/a.h": "#include <QWidget>\n"}, []),
    ("the standard library in the core", {"storage/a.cpp": "#include <string>\n"}, []),
    ("storage reaching dialogs", {"storage/a.cpp": '#include "dialogs/number_text.h"\n'},
     ["storage/ includes only engine/ and resources/strings.h"]),
    ("storage reaching a resource other than the strings", {"storage/a.cpp": '#include "resources/menu.h"\n'},
     ["storage/ includes only"]),
    ("storage's own includes", {"storage/a.cpp": '#include "storage/b.h"\n#include "engine/c.h"\n'
                                                 '#include "resources/strings.h"\n'}, []),
    ("engine and finance use each other", {"engine/a.cpp": '#include "finance/tvm.h"\n',
                                           "finance/b.cpp": '#include "engine/calculator.h"\n'}, []),
    ("engine reaching up to storage", {"engine/a.cpp": '#include "storage/state_file.h"\n'},
     ["engine/ reaches up to storage/"]),
    ("widgets reaching dialogs/gui", {"widgets/a.cpp": '#include "dialogs/gui/tape_window.h"\n'},
     ["widgets/ reaches up to dialogs/gui/"]),
    ("widgets reaching finance/gui", {"widgets/a.cpp": '#include "finance/gui/schedule_window.h"\n'},
     ["widgets/ reaches up to finance/gui/"]),
    ("widgets using a dialog model", {"widgets/a.cpp": '#include "dialogs/number_field.h"\n'}, []),
    ("platform reaching window", {"platform/a.cpp": '#include "window/main_window.h"\n'},
     ["platform/ reaches up to window/"]),
    ("dialogs/gui reaching finance/gui", {"dialogs/gui/a.cpp": '#include "finance/gui/schedule_copy.h"\n'}, []),
    ("a folder the layout does not know", {"window/a.cpp": '#include "attic/old.h"\n'},
     ["not a folder of the layout"]),
    ("tests may use every folder", {"tests/gui/a.cpp": '#include "window/main_window.h"\n#include <QTest>\n'}, []),
    ("a circle in window", {"window/a.cpp": '#include "window/a.h"\n#include "window/b.h"\n',
                            "window/b.cpp": '#include "window/b.h"\n#include "window/c.h"\n',
                            "window/c.h": '#include "window/a.h"\n'},
     ["window/ includes in a circle: a -> b -> c -> a"]),
    ("a window file using another", {"window/a.cpp": '#include "window/b.h"\n', "window/b.cpp": "\n"}, []),
    ("a bare text id in window", {"window/a.cpp": "QString t = uiText(6012);\n"}, ["window/a.cpp:1: a bare id"]),
    ("a bare command id in window", {"window/a.cpp": "    case 1001: open();\n"}, ["a bare id"]),
    ("a bare menu item in window", {"window/a.cpp": "action(7003)->setChecked(true);\n"}, ["a bare id"]),
    ("ids by name in window", {"window/a.cpp": "uiText(helpFileName); case command::open: action(command::undo);\n"},
     []),
]


class LayoutCheckTest(unittest.TestCase):
    def test_cases(self):
        for name, files, expected in CASES:
            with self.subTest(name), tempfile.TemporaryDirectory() as root:
                for path, text in files.items():
                    os.makedirs(os.path.join(root, os.path.dirname(path)), exist_ok=True)
                    with open(os.path.join(root, path), "w", encoding="utf-8") as f:
                        f.write(text)
                found = check.faults(root)
                self.assertEqual(len(found), len(expected), found)
                for part, fault in zip(expected, found):
                    self.assertIn(part, fault)


if __name__ == "__main__":
    unittest.main()
