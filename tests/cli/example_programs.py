#!/usr/bin/env python3
"""The example programs of share/tarvik/programs: each loaded with tarvik-cli --program and run
on the inputs its help topic gives, against results computed here from the formulas themselves;
--list gives each file back but for its comments; each help topic shows its file's lines.

usage: example_programs.py TARVIK_CLI PROGRAMS_FOLDER HELP_FILE
"""

import calendar
import datetime
import html
import json
import math
import os
import re
import subprocess
import sys

cli, folder, help_file = sys.argv[1:4]
failures = []


def check(what, ok):
    if not ok:
        failures.append(what)
        print("FAIL:", what)


def run(name, keys, *options):
    out = subprocess.run([cli, "--program", os.path.join(folder, name), *options, *keys.split()],
                         capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit("%s: tarvik-cli exited %d: %s" % (name, out.returncode, out.stderr))
    return out.stdout


def machine(name, keys):
    return json.loads(run(name, keys, "--json"))


def close(a, b):
    return math.isclose(a, b, rel_tol=1e-10, abs_tol=1e-9)


def payment(pv, rate, n):  # the end-of-period payment that pays pv back in n periods
    return pv * rate / (1 - (1 + rate) ** -n)


# comparar_emprestimos: totals of two loans and their difference.
m = machine("comparar_emprestimos.txt", "10000 PV 24 STO 1 2 STO 2 36 STO 3 1.5 STO 4 R/S")
total_a, total_b = 24 * payment(10000, 0.02, 24), 36 * payment(10000, 0.015, 36)
check("two loans: R5 %r, R6 %r" % (m["reg"][5], m["reg"][6]), close(m["reg"][5], total_a) and close(m["reg"][6], total_b))
check("two loans: X %r" % m["x"], close(m["x"], total_a - total_b))

# poupanca_meta: the first whole month the deposits reach the target, and the balance then.
m = machine("poupanca_meta.txt", "10000 STO 1 300 STO 2 0.8 STO 3 1000 STO 4 R/S")
target, deposit, rate, saved = 10000, 300, 0.008, 1000
months, balance = 0, saved
while balance < target:
    months += 1
    balance = balance * (1 + rate) + deposit
check("savings: X %r months, Y %r" % (m["x"], m["y"]), m["x"] == months and close(m["y"], balance))

# emprestimo_carencia: interest added during the grace months, then level payments.
m = machine("emprestimo_carencia.txt", "50000 STO 1 1.5 STO 2 6 STO 3 48 STO 4 R/S")
owed = 50000 * 1.015 ** 6
check("grace period: PV %r" % m["pv"], close(m["pv"], owed))
check("grace period: X %r" % m["x"], close(m["x"], -payment(owed, 0.015, 48)))


def npv(rate, flows):
    return sum(f / (1 + rate) ** k for k, f in enumerate(flows))


# tabela_vpl: one stop a rate, the NPV in X and the rate in Y; then the end.
flows = [-10000, 3000, 3000, 3000, 4000]
setup = "10000 CHS CFo 3000 CFj 3 Nj 4000 CFj 8 i 2 STO . 8 4 STO . 9"
for k, rate in enumerate([8, 10, 12, 14]):
    m = machine("tabela_vpl.txt", setup + " R/S" * (k + 1))
    check("NPV at %d %%: X %r, Y %r" % (rate, m["x"], m["y"]), close(m["x"], npv(rate / 100, flows)) and m["y"] == rate)
m = machine("tabela_vpl.txt", setup + " R/S" * 5)
check("NPV table ends: X %r" % m["x"], m["x"] == 0 and m["programLine"] == 0)


def add_months(d, k):
    m0 = d.month - 1 + k
    y, mo = d.year + m0 // 12, m0 % 12 + 1
    return datetime.date(y, mo, min(d.day, calendar.monthrange(y, mo)[1]))


def bond_price(coupon, yld, settle, maturity):  # semiannual coupons, per 100, actual days
    chain = [maturity]
    while chain[-1] >= settle:
        chain.append(add_months(chain[-1], -6))
    n = len(chain) - 1
    nxt = add_months(chain[-1], 6)
    prev = add_months(nxt, -6)
    e, dsc, a = (nxt - prev).days, (nxt - settle).days, (settle - prev).days
    q, cp = 1 + yld / 2, 100 * coupon / 2
    f = dsc / e
    return 100 / q ** (n - 1 + f) + sum(cp / q ** (k - 1 + f) for k in range(1, n + 1)) - cp * a / e


# titulo_rendimentos: the price at each yield, the yield in Y.
setup = "1.152000 STO 1 6.152010 STO 2 6 PMT 7 i 0.5 STO 3 3 STO 4"
for k, yld in enumerate([7, 7.5, 8]):
    m = machine("titulo_rendimentos.txt", setup + " R/S" * (k + 1))
    want = bond_price(0.06, yld / 100, datetime.date(2000, 1, 15), datetime.date(2010, 6, 15))
    check("bond at %g %%: X %r, Y %r" % (yld, m["x"], m["y"]), close(m["x"], want) and close(m["y"], yld))

# Each file: --list gives its lines back but for comments and spacing, and its help topic shows them.
topics = open(help_file, encoding="utf-8").read()
names = sorted(n for n in os.listdir(folder) if n.endswith(".txt"))
check("at least five examples: %s" % names, len(names) >= 5)
for name in names:
    lines = [l.split("#")[0].rstrip() for l in open(os.path.join(folder, name), encoding="utf-8")]
    lines = [re.sub(r"\s+", " ", l) for l in lines if l.strip()]
    listed = [re.sub(r"\s+", " ", l) for l in run(name, "", "--list").splitlines() if not l.startswith("#")]
    check("%s: --list gives the file back" % name, lines == listed)
    table = re.search(r'<table class="listing" title="%s"[^>]*>\n(.*?)</table>' % re.escape(name), topics, re.S)
    check("%s: a help topic shows the listing" % name, table is not None)
    if table:
        rows = re.findall(r"<tr><td>(.*?)</td><td>(.*?)</td><td>(.*?)</td></tr>", table.group(1))
        shown = [html.unescape("%s - %s | %s" % row).replace(" -  |", " - |") for row in rows]
        shown = [re.sub(r"\s+", " ", l) for l in shown]
        check("%s: the help topic shows the file's lines" % name, shown == lines)

print("example_programs.py: %d failed" % len(failures))
sys.exit(1 if failures else 0)
