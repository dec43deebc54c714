#!/usr/bin/env python3
"""tarvik-cli --schedule sheet against a schedule computed here in exact decimals.

The reference keeps every amount as a Decimal: the systems in cents round each installment, interest
and principal to the cent half away from zero and must agree to the cent; the level-payment table
(price) must agree to far below a cent. Usage: schedule_sheet.py TARVIK-CLI
"""
import csv
import io
import subprocess
import sys
from decimal import ROUND_HALF_UP, Decimal, getcontext

getcontext().prec = 60
CENT = Decimal("0.01")
HEAD = ["Período", "Saldo inicial", "Prestação", "Juros", "Amortização", "Saldo final"]


def cents(v):
    return v.quantize(CENT, rounding=ROUND_HALF_UP)  # ROUND_HALF_UP is half away from zero


def level_payment(n, i, pv, fv, begin):
    """The payment that takes pv to -fv in n periods: pv + pmt * annuity + fv * v^n = 0."""
    if i == 0:
        return -(pv + fv) / n
    v = 1 / (1 + i)
    vn = v**n
    annuity = (1 - vn) / i * (1 + i if begin else 1)
    return -(pv + fv * vn) / annuity


def reference(system, n, i, pv, fv, begin):
    """Rows (k, opening, installment, interest, principal, closing) with the calculator's signs."""
    rows, balance = [], pv
    if system == "price":
        pmt = level_payment(n, i, pv, fv, begin)
        dust = lambda x: Decimal(0) if abs(x) < Decimal("0.0001") else x
        for k in range(1, n + 1):
            interest = Decimal(0) if begin and k == 1 else -balance * i
            principal = pmt - interest
            opening, balance = balance, dust(balance + principal)
            rows.append((k, opening, dust(principal) + dust(interest), dust(interest), dust(principal), balance))
        return rows
    pv, fv = cents(pv), cents(fv)
    balance = pv
    installment = cents(level_payment(n, i, pv, fv, begin)) if system == "rounded" else None
    amortisation = -cents((pv + fv) / n) if system == "sac" else None
    for k in range(1, n + 1):
        interest = Decimal(0) if begin and k == 1 else -cents(balance * i)
        principal = amortisation if system == "sac" else installment - interest
        if k == n:
            principal = -fv - balance
        opening, balance = balance, balance + principal
        rows.append((k, opening, principal + interest, interest, principal, balance))
    return rows


# (keys' figures: n, i in percent, PV, FV, BEGIN)
LOANS = [
    (360, "0.875", "350000", "0", False),  # a 30-year mortgage at 10.5 % a year
    (12, "1", "1000", "0", False),
    (48, "1.5", "25000", "0", True),  # BEGIN
    (60, "1.2", "100000", "-30000", False),  # balloon
    (36, "0.9", "80000", "-20000", True),  # balloon, BEGIN
    (24, "0.5", "-5000", "0", False),  # a loan granted: the signs turn
    (12, "1", "1000.50", "0", False),  # interest of exact half cents (10.005)
    (2, "0", "1000.01", "0", False),  # no interest, a payment of half a cent (500.005)
    (3, "0", "1000", "0", True),
    (1, "2", "500", "0", False),
    (2044, "0.25", "1000000", "0", False),  # the longest schedule
    (2044, "0.3", "250000", "-1000", True),
]


def keys(n, rate, pv, fv, begin):
    return (["BEG"] if begin else []) + [str(n), "n", rate, "i", pv, "PV", fv, "FV"]


def main():
    cli, failed, checked = sys.argv[1], 0, 0
    for system in ("price", "rounded", "sac"):
        for n, rate, pv, fv, begin in LOANS:
            name = f"{system} n={n} i={rate} PV={pv} FV={fv}{' BEGIN' if begin else ''}"
            run = subprocess.run([cli, "--schedule", "sheet", "--system", system] + keys(n, rate, pv, fv, begin),
                                 capture_output=True, check=False)
            if run.returncode != 0:
                print(f"FAIL {name}: exit {run.returncode} {run.stderr.decode()}")
                failed += 1
                continue
            text = run.stdout.decode("utf-8")
            got = list(csv.reader(io.StringIO(text, newline="")))
            want = reference(system, n, Decimal(rate) / 100, Decimal(pv), Decimal(fv), begin)
            problems = []
            if got[0] != HEAD:
                problems.append(f"head {got[0]}")
            if len(got) != n + 1:
                problems.append(f"{len(got) - 1} rows, not {n}")
            for row, ref in zip(got[1:], want):
                if system == "price":
                    scale = max(abs(Decimal(pv)), abs(Decimal(fv)), Decimal(1))
                    bad = int(row[0]) != ref[0] or any(
                        abs(Decimal(a) - b) > scale * Decimal("1E-11") for a, b in zip(row[1:], ref[1:]))
                else:
                    # Whole cents, written with two decimals.
                    bad = row != [str(ref[0])] + [f"{v:.2f}" for v in ref[1:]]
                if bad:
                    problems.append(f"row {row} != {[str(v) for v in ref]}")
                    break
            checked += len(want)
            if problems:
                print(f"FAIL {name}: " + "; ".join(problems))
                failed += 1
    print(f"schedule_sheet.py: {checked} rows checked, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
