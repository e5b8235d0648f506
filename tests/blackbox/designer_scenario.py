"""The designer as its user meets it, through AT-SPI and synthetic input.

  designer_scenario.py --designer PELMORA-DESIGNER --calc PELMORA-CALC
                       --catalogue LASERS.csv --output DIR

In one session: a design typed into the editor, whose "Figures" must be pelmora-calc's text
for the same numbers; the design saved, the program quit, started again and the file opened,
with the same figures; the red corner of the chromaticity diagram dragged with the mouse
along the spectral locus, which changes the red wavelength, and Edit > Undo, which restores
it; a catalogue opened and ranked, and a row chosen, whose lasers the design takes.
Screenshots of the window at scale 1 and 2 are left in DIR.
"""

import argparse
import csv
import difflib
import io
import os
import re
import subprocess
import sys
import tempfile

import pyatspi

from desktop import Desktop, Failure, check, log, picture_colours, run, wait_for, xdotool

PRIMARIES = ("Red", "Green", "Blue")
# A menu's items: plain, and those of a checkable or exclusive action (the diagram kinds).
MENU_ITEMS = ("menu item", "check menu item", "radio menu item")
NUMBER = re.compile(r"[-+]?\d+(?:[.,]\d+)?")


def calc(program, *arguments):
    result = subprocess.run([program, *arguments], capture_output=True, text=True)
    if result.returncode != 0:
        raise Failure(f"pelmora-calc {' '.join(arguments)}: {result.stderr.strip()}")
    return result.stdout


def calc_row(program, *arguments):
    return next(csv.DictReader(io.StringIO(calc(program, *arguments, "--format", "csv"))))


def number_of(text):
    match = NUMBER.search(text)
    return float(match.group(0).replace(",", ".")) if match else None


def same_text(seen, expected):
    return seen.rstrip("\n") == expected.rstrip("\n")


def text_difference(seen, expected):
    return "\n".join(difflib.unified_diff(expected.rstrip("\n").splitlines(),
                                          seen.rstrip("\n").splitlines(),
                                          "pelmora-calc", "Figures", lineterm=""))


def affine_from(points):
    """The affine map taking each (a, b) to its (u, v), from three pairs: u = p a + q b + r."""
    (a1, b1), (a2, b2), (a3, b3) = (p for p, _ in points)
    determinant = a1 * (b2 - b3) - b1 * (a2 - a3) + (a2 * b3 - a3 * b2)
    check(abs(determinant) > 1e-12, "the three corners lie on one line")

    def solve(values):
        v1, v2, v3 = values
        p = (v1 * (b2 - b3) - b1 * (v2 - v3) + (v2 * b3 - v3 * b2)) / determinant
        q = (a1 * (v2 - v3) - v1 * (a2 - a3) + (a2 * v3 - a3 * v2)) / determinant
        r = (a1 * (b2 * v3 - b3 * v2) - b1 * (a2 * v3 - a3 * v2) + v1 * (a2 * b3 - a3 * b2)) \
            / determinant
        return p, q, r

    pu = solve([u for _, (u, _) in points])
    pv = solve([v for _, (_, v) in points])
    return lambda a, b: (pu[0] * a + pu[1] * b + pu[2], pv[0] * a + pv[1] * b + pv[2])


class Designer:
    def __init__(self, application):
        self.application = application
        self.window = application.window()

    def control(self, name, roles=None):
        return self.window.find(name, roles)

    def number(self, name):
        # Never from the name: "Red emitter 1 wavelength" holds a number of its own.
        control = self.control(name)
        text = control.text(or_name=False)
        value = number_of(text) if text is not None else None
        if value is None:
            try:
                value = control.value()
            except NotImplementedError:
                pass
        return value

    def enter(self, name, value):
        """Types a number into a field, leaves it with Tab and waits until it holds it."""
        control = self.control(name)
        control.focus()
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", 20, str(value))
        xdotool("key", "Tab")
        wait_for(f"{value} in {name!r}", lambda: self.number(name) == float(value))

    def choose(self, item):
        """Picks an item of the combo box that offers it, by the mouse, from its list."""
        combo = self.window.find_combo(item)
        if combo.name == item:
            return
        combo.click()
        entry = wait_for(f"{item!r} on the screen",
                         lambda: self.application.root.find(item, ("list item",) + MENU_ITEMS))
        entry.click()
        wait_for(f"{item!r} chosen", lambda: combo.name == item)

    def menu(self, menu, item):
        """Chooses a menu's item with the mouse, as File > Open…."""
        self.window.find(menu, ("menu", "menu item")).click()
        # An undo stack's action names its step: "Undo" alone or "Undo Red wavelength".
        wait_for(f"the menu item {item!r}", lambda: next(
            (e for e in self.application.root.find_all(
                lambda e: e.role in MENU_ITEMS and (e.name == item or e.name.startswith(item + " ")))
             if e.has_state(pyatspi.STATE_SHOWING)), None)).click()

    def figures(self):
        return self.control("Figures").text()

    def wait_figures(self, expected, what):
        try:
            wait_for(what, lambda: same_text(self.figures(), expected), timeout=10)
        except Failure:
            raise Failure(f"{what}: Figures differ from pelmora-calc's text:\n"
                          f"{text_difference(self.figures(), expected)}") from None

    def file_dialog(self, path):
        """Types a path into the file dialog that is showing and accepts it."""
        self.application.dialog()
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", 10, path)
        xdotool("key", "Return")
        self.application.no_dialog()

    def corner(self, colour):
        return self.control("Chromaticity diagram").find(f"{colour} corner")


def enter_design(designer, red, green, blue, white, lumens):
    for primary, wavelength in zip(PRIMARIES, (red, green, blue)):
        designer.enter(f"{primary} emitter 1 wavelength", wavelength)
    designer.choose(white)
    designer.enter("Lumens", lumens)


def drag_red_corner(designer, program, design, to):
    """Drags the red corner along the locus from its wavelength to another; returns the
    red wavelength the editor then shows."""
    row = calc_row(program, *(str(w) for w in design))
    corners = []
    for colour, c in zip(PRIMARIES, "rgb"):
        corners.append(((float(row[f"x_{c}"]), float(row[f"y_{c}"])),
                        designer.corner(colour).centre()))
    to_screen = affine_from(corners)
    # The locus from the red's wavelength to the target, a nanometre at a time.
    step = 1 if to > design[0] else -1
    path = []
    for wavelength in range(design[0] + step, to + step, step):
        locus = calc_row(program, str(wavelength), str(design[1]), str(design[2]))
        path.append(to_screen(float(locus["x_r"]), float(locus["y_r"])))
    start = designer.corner("Red").centre()
    log(f"drag: red corner at {start}, to {path[-1]} ({to} nm) through {len(path)} points")
    xdotool("mousemove", "--sync", *start)
    xdotool("mousedown", 1)
    for x, y in path:
        xdotool("mousemove", "--sync", round(x), round(y))
    xdotool("mouseup", 1)
    # Moved, and the same in two readings in a row: the program has caught up with the mouse.
    readings = []

    def settled():
        readings.append(designer.number("Red emitter 1 wavelength"))
        last = readings[-2:]
        return len(last) == 2 and last[0] == last[1] and last[0] not in (None, design[0]) \
            and last[0]
    return wait_for("the red wavelength to follow the drag", settled, interval=0.2)


def catalogue_lasers(path):
    with open(path, newline="", encoding="utf-8") as file:
        lines = [line for line in file if not line.startswith("#") and line.strip()]
    return {row["name"]: row for row in csv.DictReader(lines)}


def scenario(arguments):
    program = arguments.calc
    settings = tempfile.mkdtemp(prefix="pelmora-designer-blackbox-")
    environment = {"XDG_CONFIG_HOME": os.path.join(settings, "config"),
                   "XDG_DATA_HOME": os.path.join(settings, "data"),
                   "HOME": settings}
    saved = os.path.join(settings, "design.json")
    # Large enough for the window at twice its size.
    with Desktop(arguments.output, 3840, 2400) as desktop:
        application = desktop.launch(arguments.designer, name="pelmora-designer",
                                     environment=environment)
        designer = Designer(application)
        log(f"window: {designer.window!r} at {designer.window.extents()}")
        check("Untitled" in designer.window.name,
              f"a new design's window is called {designer.window.name!r}")

        # Every field of the design typed in, twice, so that each one's change shows.
        designer.menu("View", "CIE 1931 xy")
        enter_design(designer, 640, 530, 450, "D93", 800)
        designer.wait_figures(calc(program, "640", "530", "450", "--white", "D93",
                                   "--lumens", "800"), "the design 640, 530, 450, D93, 800 lm")
        enter_design(designer, 638, 532, 445, "D65", 1000)
        entered = calc(program, "638", "532", "445", "--lumens", "1000")
        designer.wait_figures(entered, "the design 638, 532, 445, D65, 1000 lm")
        log("figures: as pelmora-calc 638 532 445 --lumens 1000")
        path = desktop.screenshot(designer.window, "pelmora-designer-blackbox.png")
        colours, _, _ = picture_colours(path)
        check(colours > 16, f"the designer's screenshot has only {colours} colours")

        # Saved, quit, started again, opened: the same figures.
        designer.menu("File", "Save As…")
        designer.file_dialog(saved)
        wait_for(f"{saved} written", lambda: os.path.exists(saved))
        wait_for("the file's name in the window's title",
                 lambda: "design.json" in designer.window.name)
        designer.menu("File", "Quit")
        status = application.wait_ended()
        check(status == 0, f"File > Quit of a saved design: status {status}")
        log(f"saved to {saved}, quit")

        application = desktop.launch(arguments.designer, name="pelmora-designer again",
                                     environment=environment)
        designer = Designer(application)
        designer.menu("File", "Open…")
        designer.file_dialog(saved)
        designer.wait_figures(entered, "the design opened again")
        check(designer.number("Red emitter 1 wavelength") == 638, "the opened red is not 638")
        log("reopened: the same figures")

        # The red corner dragged along the locus towards 620 nm: the red wavelength follows,
        # and the figures are those of the new wavelength.
        dragged = drag_red_corner(designer, program, (638, 532, 445), 620)
        log(f"drag: the red wavelength is now {dragged:g} nm")
        check(abs(dragged - 620) <= 1.5, f"dragged to 620 nm, the red is at {dragged:g} nm")
        designer.wait_figures(calc(program, f"{dragged:g}", "532", "445", "--lumens", "1000"),
                              f"the design after the drag, red {dragged:g} nm")
        designer.menu("Edit", "Undo")
        wait_for("Undo to restore the red wavelength",
                 lambda: designer.number("Red emitter 1 wavelength") == 638)
        designer.wait_figures(entered, "the design after Undo")
        log("undo: red back at 638 nm")

        # A catalogue ranked; the first row chosen, whose lasers the design then has.
        lasers = catalogue_lasers(arguments.catalogue)
        designer.menu("File", "Open Catalogue…")
        designer.file_dialog(os.path.abspath(arguments.catalogue))
        designer.control("Rank", ("push button",)).click()
        table = designer.control("Ranked combinations", ("table",))
        cells = table.accessible.queryTable()
        wait_for("ranked rows", lambda: cells.nRows > 0)
        first_row = [cells.getAccessibleAt(0, column).name for column in range(cells.nColumns)]
        chosen = [name for name in first_row if name in lasers]
        check(len(chosen) == 3, f"the first ranked row {first_row} names no three lasers")
        log(f"rank: first row {chosen}")
        cell = table._element(cells.getAccessibleAt(0, 0))
        cell.double_click()
        for primary, name in zip(PRIMARIES, chosen):
            laser = lasers[name]
            check(laser["colour"].capitalize() == primary,
                  f"the row's {primary.lower()} laser {name} is {laser['colour']}")
            for field, column in (("emitter 1 wavelength", "wavelength_nm"),
                                  ("emitter 1 FWHM", "fwhm_nm"),
                                  ("max power", "max_power_w"),
                                  ("efficiency", "wall_plug_efficiency")):
                wait_for(f"{primary} {field} to be {name}'s {laser[column]}",
                         lambda: designer.number(f"{primary} {field}") == float(laser[column]))
        rows = [lasers[name] for name in chosen]
        designer.wait_figures(
            calc(program, *(f"{r['wavelength_nm']}/{r['fwhm_nm']}" for r in rows),
                 "--lumens", "1000", "--max-power", ",".join(r["max_power_w"] for r in rows),
                 "--efficiency", ",".join(r["wall_plug_efficiency"] for r in rows)),
            f"the design of the lasers {chosen}")
        log("chosen: the design has the row's lasers, and their figures")

        # Twice the size.
        # The design has changed since it was opened: Quit may ask about it first.
        designer.menu("File", "Quit")
        prompt = wait_for("Quit to end the program or ask about the changed design",
                          lambda: application.process.poll() is not None
                          or application.showing_dialog())
        if prompt is not True:
            log(f"quit with a changed design: {prompt!r}")
            application.stop()
        scaled = desktop.launch(arguments.designer, name="pelmora-designer at scale 2",
                                environment={**environment, "QT_SCALE_FACTOR": "2"})
        designer = Designer(scaled)
        designer.control("Chromaticity diagram")
        path = desktop.screenshot(designer.window, "pelmora-designer-blackbox-scale2.png")
        colours, width, height = picture_colours(path)
        check(colours > 16 and (width, height) == designer.window.extents()[2:],
              f"the screenshot at scale 2 is {width}x{height} with {colours} colours")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--designer", required=True)
    parser.add_argument("--calc", required=True)
    parser.add_argument("--catalogue", required=True)
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    return run(lambda: scenario(arguments))


if __name__ == "__main__":
    sys.exit(main())
