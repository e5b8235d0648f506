#!/usr/bin/env python3
"""Writes the compiled-in tables of calc/data/ from the CSV files in tests/data/.

Run once when a table changes: python3 calc/data/make_tables.py (from anywhere). Every value
is copied as the text the CSV file stores, so the compiler reads the same decimal number;
tests/calc/ObserverTablesTest.cpp checks each row of the compiled tables against the CSV.
"""
import csv
import pathlib

here = pathlib.Path(__file__).resolve().parent
data = here.parent.parent / "tests" / "data"

TABLES = [
    ("cie1931_2deg_cmf_1nm.csv", "Cie1931TwoDegree.inc",
     "The CIE 1931 2-degree standard colorimetric observer: xbar, ybar, zbar at 1 nm,\n"
     "// 360-830 nm (public CIE data)."),
    ("cie1964_10deg_cmf_1nm.csv", "Cie1964TenDegree.inc",
     "The CIE 1964 10-degree supplementary standard observer: xbar10, ybar10, zbar10 at\n"
     "// 1 nm, 360-830 nm (from Psychtoolbox-3's T_xyz1964, Expat licence: LICENSE-psychtoolbox.txt)."),
    ("cie2015_2deg_cmf_1nm.csv", "Cie2015TwoDegree.inc",
     "The CIE 2015 2-degree XYZ colour-matching functions of CIE 170-2 at 1 nm, 390-830 nm\n"
     "// (from Psychtoolbox-3's T_xyzCIEPhys2, Expat licence: LICENSE-psychtoolbox.txt)."),
    ("cie2015_10deg_cmf_1nm.csv", "Cie2015TenDegree.inc",
     "The CIE 2015 10-degree XYZ colour-matching functions of CIE 170-2 at 1 nm, 390-830 nm\n"
     "// (from Psychtoolbox-3's T_xyzCIEPhys10, Expat licence: LICENSE-psychtoolbox.txt)."),
    ("cie_daylight_basis_5nm.csv", "DaylightBasis.inc",
     "The CIE daylight basis functions S0, S1, S2 at 5 nm, 380-780 nm\n"
     "// (from Psychtoolbox-3's B_cieday, Expat licence: LICENSE-psychtoolbox.txt)."),
]

for source, target, title in TABLES:
    with open(data / source, newline="") as file:
        rows = list(csv.reader(file))
    lines = [
        "// Written by calc/data/make_tables.py from tests/data/" + source + "; do not edit.\n",
        "// " + title + "\n",
        "// Columns: wavelength (nm), " + ", ".join(rows[0][1:]) + "; values as the CSV stores them.\n",
    ]
    for row in rows[1:]:
        if len(row) != 4:
            raise SystemExit(f"{source}: a row of {len(row)} fields: {row}")
        int(row[0])
        for value in row[1:]:
            float(value)
        lines.append("{" + ", ".join(row) + "},\n")
    (here / target).write_text("".join(lines))
