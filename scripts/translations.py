#!/usr/bin/env python3
"""The program's translations: gettext PO files in po/, one a language (po/en.po), over the texts
of the string table (resources/string_table.inc) and of the help file (resources/help/tarvik.hlp).

  translations.py pot OUT.pot                  the template a translator starts a language from
  translations.py update                       po/tarvik.pot made again and merged into every po/*.po
  translations.py table OUT.cpp PO...          the C++ tables of the translated texts (the build)
  translations.py help PO OUT.hlp              the help file in the PO's language (the build)
  translations.py check PO|FOLDER...           what a translation lacks or gets wrong; status 1 if any

A table text is translated under its number (msgctxt "15631"); a line of the table ending in
"// kept" and a text without letters are the same in every language and are not offered. A help
text is one paragraph, heading, list item, table cell or title (msgctxt "help"), blanks folded.
A translation whose original has changed since is not used (the original shows) until mended.
"""

import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABLE = os.path.join(ROOT, "resources", "string_table.inc")
HELP = os.path.join(ROOT, "resources", "help", "tarvik.hlp")
PO_DIR = os.path.join(ROOT, "po")
HELP_CONTEXT = "help"

# ---------------------------------------------------------------- C strings of the string table

C_ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"', "'": "'", "a": "\a", "0": "\0"}


def c_unescape(literal):
    out, i = [], 0
    while i < len(literal):
        c = literal[i]
        if c != "\\":
            out.append(c)
            i += 1
            continue
        n = literal[i + 1]
        if n == "x":
            m = re.match(r"[0-9a-fA-F]+", literal[i + 2:])
            out.append(bytes([int(m.group(0), 16)]).decode("latin-1"))
            i += 2 + len(m.group(0))
        elif n in "01234567" and re.match(r"[0-7]{1,3}", literal[i + 1:]).group(0) != "0":
            m = re.match(r"[0-7]{1,3}", literal[i + 1:])
            out.append(chr(int(m.group(0), 8)))
            i += 1 + len(m.group(0))
        else:
            out.append(C_ESCAPES[n])
            i += 2
    return "".join(out)


def c_literal(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\n":
            out.append("\\n")
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\t":
            out.append("\\t")
        elif ord(ch) < 0x20 or ch == "\x7f":
            out.append("\\%03o" % ord(ch))
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


ENTRY = re.compile(r'^\s*\{(\d+),\s*"((?:[^"\\]|\\.)*)"\},\s*(?://\s*(.*))?$')


def has_letters(text):
    """Whether a text has a word to translate: a letter outside its conversions (%s, %i, ...)."""
    return any(c.isalpha() for c in CONVERSION.sub("", text))


def read_table(path=None):
    """The table's texts in order: (number, text, kept, the comment over its group, line)."""
    entries, comment, last_was_comment = [], "", False
    with open(path or TABLE, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            stripped = line.strip()
            m = ENTRY.match(line)
            if m:
                note = m.group(3) or ""
                text = c_unescape(m.group(2))
                kept = note.startswith("kept") or not has_letters(text)
                entries.append((int(m.group(1)), text, kept, comment, line_no))
                last_was_comment = False
            elif stripped.startswith("//") and "clang-format" not in stripped:
                part = stripped[2:].strip()
                comment = (comment + " " + part) if last_was_comment else part
                last_was_comment = True
            else:
                last_was_comment = False
    return entries


# ---------------------------------------------------------------- the help file's texts

UNIT_TAGS = ("title", "h1", "h2", "h3", "h4", "h5", "h6", "p", "li", "td", "th", "dt", "dd", "caption", "pre")
UNIT_OPEN = re.compile(r"<(%s)(\s[^>]*)?>" % "|".join(UNIT_TAGS), re.IGNORECASE)
BLOCK_INSIDE = re.compile(r"<(ul|ol|dl|p|table|tr|li|div|h[1-6]|pre|blockquote|hr)\b", re.IGNORECASE)
TAG = re.compile(r"<[^>]*>")


def has_words(text):
    """Whether a help text has a word to translate, not only key names ("n", "PV", "x̄")."""
    return any(not w.isupper() for w in re.findall(r"[^\W\d_]{2,}", text))


def fold_blanks(text):
    return re.sub(r"\s+", " ", text).strip()


def help_units(html):
    """The help's texts: (start, end, tag, text) of each element's inner HTML that holds words."""
    units, at = [], 0
    while True:
        m = UNIT_OPEN.search(html, at)
        if not m:
            return units
        tag = m.group(1).lower()
        close = re.compile(r"</%s\s*>" % tag, re.IGNORECASE).search(html, m.end())
        inner = html[m.end():close.start()] if close else ""
        if not close or BLOCK_INSIDE.search(inner):
            at = m.end()  # an element holding blocks: its blocks are the texts
            continue
        text = inner if tag == "pre" else fold_blanks(inner)
        if has_words(TAG.sub(" ", text).replace("&nbsp;", " ")):
            units.append((m.end(), close.start(), tag, text))
        at = close.end()


def text_outside_units(html):
    """Words of the body that lie in no translatable element: they would stay untranslated."""
    body = re.search(r"<body[^>]*>(.*)</body>", html, re.IGNORECASE | re.DOTALL)
    body = body.group(1) if body else html
    units = help_units(body)
    pieces, at = [], 0
    for start, end, _, _ in units:
        pieces.append(body[at:start])
        at = end
    pieces.append(body[at:])
    rest = TAG.sub(" ", " ".join(pieces))
    rest = re.sub(r"&[a-zA-Z]+;|&#\d+;", " ", rest)
    return [w for w in rest.split() if has_words(w)]


def read_help(path=None):
    with open(path or HELP, encoding="utf-8") as f:
        return f.read()


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


# ---------------------------------------------------------------- PO files

def po_quote(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"').replace("\n", "\\n").replace("\r", "\\r") \
        .replace("\t", "\\t") + '"'


def po_field(name, text):
    if "\n" not in text[:-1]:
        return "%s %s\n" % (name, po_quote(text))
    lines = re.findall(r"[^\n]*\n|[^\n]+$", text)
    return "%s \"\"\n" % name + "".join(po_quote(p) + "\n" for p in lines)


def po_unquote(s):
    s = s.strip()
    if not (s.startswith('"') and s.endswith('"')):
        raise ValueError("not a PO string: " + s)
    return c_unescape(s[1:-1])


class Message:
    def __init__(self):
        self.context, self.id, self.text, self.flags, self.line = None, None, None, set(), 0


def read_po(path):
    """The messages of a PO file, obsolete ones (#~) left out; the header is the one with an empty msgid."""
    messages, current, field = [], Message(), None

    def finish():
        nonlocal current
        if current.id is not None:
            messages.append(current)
        current = Message()

    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip():
                finish()
                field = None
                continue
            if line.startswith("#~"):
                continue
            if line.startswith("#,"):
                current.flags |= {flag.strip() for flag in line[2:].split(",")}
                continue
            if line.startswith("#"):
                continue
            m = re.match(r"(msgctxt|msgid|msgstr)\s+(.*)$", line)
            if m:
                if m.group(1) == "msgctxt" or (m.group(1) == "msgid" and current.id is not None):
                    if current.id is not None:
                        finish()
                field = m.group(1)
                value = po_unquote(m.group(2))
                if field == "msgctxt":
                    current.context, current.line = value, line_no
                elif field == "msgid":
                    current.id, current.line = value, current.line or line_no
                else:
                    current.text = value
                continue
            if line.startswith('"') and field:
                value = po_unquote(line)
                attr = {"msgctxt": "context", "msgid": "id", "msgstr": "text"}[field]
                setattr(current, attr, getattr(current, attr) + value)
                continue
            raise ValueError("%s:%d: not understood: %s" % (path, line_no, line))
    finish()
    return messages


def language_of(po_path):
    return os.path.splitext(os.path.basename(po_path))[0]


def translations_of(po_path):
    """{(context, original): translation} of the translated, non-fuzzy messages."""
    found = {}
    for m in read_po(po_path):
        if m.id and m.text and "fuzzy" not in m.flags:
            found[(m.context, m.id)] = m.text
    return found


# ---------------------------------------------------------------- the template

def template_messages():
    """(context, original, comment) of every text to translate, table first, then help."""
    out = []
    for number, text, kept, comment, _ in read_table():
        if not kept:
            out.append((str(number), text, comment))
    html = read_help()
    seen, topic = set(), ""
    for start, _, tag, text in help_units(html):
        first = ANCHOR.search(text)
        if first and tag.startswith("h"):
            topic = first.group(1)
        if text not in seen:
            seen.add(text)
            out.append((HELP_CONTEXT, text, "help topic %s, <%s>" % (topic or "head", tag)))
    return out


def write_pot(path):
    with open(path, "w", encoding="utf-8") as f:
        f.write('# The texts of the Tarvik calculator, in its own language (Brazilian Portuguese).\n'
                '# Made by scripts/translations.py from the string table and the help file.\n'
                'msgid ""\nmsgstr ""\n'
                '"Project-Id-Version: tarvik\\n"\n"Language: \\n"\n"MIME-Version: 1.0\\n"\n'
                '"Content-Type: text/plain; charset=UTF-8\\n"\n"Content-Transfer-Encoding: 8bit\\n"\n')
        for context, text, comment in template_messages():
            f.write("\n")
            if comment:
                f.write("#. %s\n" % comment)
            if CONVERSION.search(text) and context != HELP_CONTEXT:
                f.write("#, c-format\n")
            f.write(po_field("msgctxt", context))
            f.write(po_field("msgid", text))
            f.write('msgstr ""\n')


def update():
    pot = os.path.join(PO_DIR, "tarvik.pot")
    write_pot(pot)
    for name in sorted(os.listdir(PO_DIR)):
        if name.endswith(".po"):
            subprocess.run(["msgmerge", "--quiet", "--update", "--backup=none", "--no-wrap",
                            os.path.join(PO_DIR, name), pot], check=True)
    os.remove(pot)


# ---------------------------------------------------------------- what the build makes

def write_table(path, po_paths):
    originals = {str(number): text for number, text, kept, _, _ in read_table() if not kept}
    parts = ['// Made by scripts/translations.py from po/*.po: the translated texts of the string table.\n',
             '#include "resources/translations.h"\n\n#include <iterator>\n\nnamespace {\n']
    languages = []
    for po in sorted(po_paths):
        lang = language_of(po)
        found = translations_of(po)
        rows = sorted((int(ctx), text) for (ctx, original), text in found.items()
                      if ctx in originals and originals[ctx] == original and len(text.encode()) <= 255)
        name = "texts_" + re.sub(r"\W", "_", lang)
        parts.append("constexpr strings_detail::StringEntry %s[] = {\n" % name)
        parts.extend("    {%d, %s},\n" % (n, c_literal(t)) for n, t in rows)
        if not rows:
            parts.append("    {0, \"\"},\n")
        parts.append("};\n")
        languages.append((lang, name, len(rows)))
    parts.append("constexpr Translation all[] = {\n")
    parts.extend('    {"%s", %s, %d},\n' % (lang, name, count) for lang, name, count in languages)
    if not languages:
        parts.append('    {"", nullptr, 0},\n')
    parts.append("};\n}  // namespace\n\nstd::span<const Translation> translations() { return all; }\n")
    text = "".join(parts)
    if not os.path.exists(path) or open(path, encoding="utf-8").read() != text:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def translated_help(po_path):
    found = translations_of(po_path)
    html = read_help()
    out, at = [], 0
    for start, end, tag, text in help_units(html):
        out.append(html[at:start])
        out.append(found.get((HELP_CONTEXT, text), html[start:end]))
        at = end
    out.append(html[at:])
    return re.sub(r'(<html[^>]*\blang=")[^"]*(")', r"\g<1>%s\2" % language_of(po_path), "".join(out), count=1)


def write_help(po_path, path):
    with open(path, "w", encoding="utf-8") as f:
        f.write(translated_help(po_path))


# ---------------------------------------------------------------- the check

# The conversions of fillFormat and of the printf formats some texts are: %s %i %d %c %LG, with
# flags, widths (* included) and precisions; "% Livre" is no conversion.
CONVERSION = re.compile(r"%(?:%|[-+ 0#]*(?:\*|\d+)?(?:\.(?:\*|\d+))?(?:L[GgEef]|l?[sidcu]|[xXeEfgG]))")
MNEMONIC = re.compile(r"&(?!&)")
ANCHOR = re.compile(r"\b(?:name|id)\s*=\s*\"([^\"]+)\"")
LINK = re.compile(r"href\s*=\s*\"#([^\"]+)\"")


def conversions(text):
    return CONVERSION.findall(text)


def shortcut(text):
    return text.split("\t", 1)[1] if "\t" in text else None


def check_message(where, original, text):
    """What is wrong with one translation of a table text."""
    problems = []
    if conversions(original) != conversions(text):
        problems.append("%s: its placeholders %s differ from the original's %s" %
                        (where, " ".join(conversions(text)) or "(none)", " ".join(conversions(original)) or "(none)"))
    if shortcut(original) != shortcut(text):
        problems.append("%s: the shortcut after the tab must stay %r" % (where, shortcut(original)))
    if len(MNEMONIC.findall(original.replace("&&", ""))) != len(MNEMONIC.findall(text.replace("&&", ""))):
        problems.append("%s: the original has %d access key(s) (&), the translation %d" %
                        (where, len(MNEMONIC.findall(original.replace("&&", ""))),
                         len(MNEMONIC.findall(text.replace("&&", "")))))
    if original.startswith(" ") != text.startswith(" ") or original.endswith(" ") != text.endswith(" "):
        problems.append("%s: leading and trailing blanks must stay as in the original" % where)
    if original.endswith("\n") != text.endswith("\n"):
        problems.append("%s: a final line break must stay as in the original" % where)
    if len(text.encode()) > 255:
        problems.append("%s: longer than 255 bytes" % where)
    return problems


def check(po_paths, whole_help=True):
    table = read_table()
    originals = {str(n): t for n, t, kept, _, _ in table if not kept}
    kept = {str(n) for n, t, k, _, _ in table if k}
    html = read_help()
    help_lines = {}
    for start, _, _, t in help_units(html):
        help_lines.setdefault(t, line_of(html, start))
    help_texts = set(help_lines)
    source_anchors = sorted(set(ANCHOR.findall(html)))
    problems = []
    outside = text_outside_units(html) if whole_help else []
    if outside:
        problems.append("%s: words outside any paragraph, heading, item or cell cannot be translated: %s"
                        % (HELP, " ".join(outside[:12])))
    for po in po_paths:
        name = os.path.relpath(po, ROOT)
        messages = read_po(po)
        by_context = {}
        for m in messages:
            if m.id == "" and m.context is None:
                continue
            where = "%s:%d (%s)" % (name, m.line, m.context)
            if m.context is None:
                problems.append("%s: a message without msgctxt (a table number, or \"help\")" % where)
            elif m.context == HELP_CONTEXT:
                if m.id not in help_texts:
                    problems.append("%s: the help no longer has this text (changed or gone): %.60r" % (where, m.id))
            elif m.context in kept:
                problems.append("%s: this text is kept the same in every language: remove it" % where)
            elif m.context not in originals:
                problems.append("%s: the string table has no text %s" % (where, m.context))
            elif m.id != originals[m.context]:
                problems.append("%s: the original is now %r, not %r" % (where, originals[m.context], m.id))
            elif m.text and "fuzzy" not in m.flags:
                problems.extend(check_message(where, m.id, m.text))
            by_context.setdefault(m.context, {})[m.id] = m
        for number, original in originals.items():
            m = by_context.get(number, {}).get(original)
            if not m or not m.text or "fuzzy" in m.flags:
                problems.append("%s: no translation of text %s %r" % (name, number, original))
        helped = by_context.get(HELP_CONTEXT, {})
        for text in sorted(help_texts, key=help_lines.get) if whole_help else []:
            m = helped.get(text)
            if not m or not m.text or "fuzzy" in m.flags:
                problems.append("%s: no translation of the help text at line %d: %.70r"
                                % (name, help_lines[text], text))
        translated = translated_help(po)
        anchors = sorted(set(ANCHOR.findall(translated)))
        for a in sorted(set(source_anchors) - set(anchors)):
            problems.append("%s: the translated help lacks the anchor %s" % (name, a))
        for a in sorted(set(anchors) - set(source_anchors)):
            problems.append("%s: the translated help names an anchor the help lacks: %s" % (name, a))
        for a in sorted(set(LINK.findall(translated)) - set(anchors)):
            problems.append("%s: the translated help links to an anchor it lacks: %s" % (name, a))
        for a in sorted(ANCHOR.findall(translated)):
            if translated.count('"%s"' % a) > html.count('"%s"' % a):
                problems.append("%s: the translated help names %s more often than the help" % (name, a))
                break
    return problems


def main(argv):
    global TABLE, HELP
    # The sources may be given (the test's own small ones); otherwise those of the repository.
    while len(argv) > 2 and argv[1] in ("--table", "--help-file"):
        if argv[1] == "--table":
            TABLE = argv[2]
        else:
            HELP = argv[2]
        argv = argv[:1] + argv[3:]
    command, args = (argv[1], argv[2:]) if len(argv) > 1 else ("", [])
    if command == "pot" and len(args) == 1:
        write_pot(args[0])
    elif command == "update" and not args:
        update()
    elif command == "table" and len(args) >= 1:
        write_table(args[0], args[1:])
    elif command == "help" and len(args) == 2:
        write_help(args[0], args[1])
    elif command == "check" and args:
        # --string-table: the help's translation may be partial (what it has is still checked).
        # A folder stands for its PO files.
        paths = []
        for a in args:
            if os.path.isdir(a):
                paths += sorted(os.path.join(a, n) for n in os.listdir(a) if n.endswith(".po"))
            elif a != "--string-table":
                paths.append(a)
        args = paths
        problems = check(paths, "--string-table" not in sys.argv)
        for p in problems:
            print(p)
        if problems:
            print("%d problem(s). After changing a text: scripts/translations.py update, then translate what it marks."
                  % len(problems))
            return 1
        print("every text translated in %s" % " ".join(os.path.relpath(p, ROOT) for p in args))
    else:
        print(__doc__)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
