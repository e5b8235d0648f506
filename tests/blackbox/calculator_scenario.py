"""The calculator window as its user meets it, through AT-SPI and synthetic input.

  calculator_scenario.py --window PELMORA --calc PELMORA-CALC --output DIR

Types wavelengths into the window's fields, picks a white point and presses Calculate; the
twelve result texts must be pelmora-calc's for the same numbers (its own output, an
independent way to the same figures). A refused wavelength and a failed calculation each
show their box, which the keyboard closes. Leaves screenshots of the window at scale 1 and 2
in DIR, and checks that the scaled window is drawn twice as large and works there too.
"""

import argparse
import csv
import io
import re
import subprocess
import sys

import pyatspi

from desktop import Desktop, Failure, check, log, picture_colours, run, wait_for, xdotool

TEXT = ("text",)
BUTTON = ("push button",)
FIELD = {"red": "激光三基色波长 红", "green": "激光三基色波长 绿", "blue": "激光三基色波长 蓝"}
CALCULATE = "计算"
QUIT = "退出"
RATIO = {"r": "三基色功率配比 红", "g": "三基色功率配比 绿", "b": "三基色功率配比 蓝"}


def chromaticity_field(row, column):
    return f"三基色色品坐标 {column.upper()} {row}"


def calc_row(calc, *arguments):
    """pelmora-calc's CSV row for these arguments, and its exit status and standard error."""
    result = subprocess.run([calc, *arguments, "--format", "csv"], capture_output=True,
                            text=True)
    rows = list(csv.DictReader(io.StringIO(result.stdout)))
    return (rows[0] if rows else None), result.returncode, result.stderr.strip()


class Calculator:
    def __init__(self, application):
        self.application = application
        self.window = application.window()

    def field(self, name):
        return self.window.find(name, TEXT)

    def enter(self, colour, wavelength):
        """Types a wavelength into a colour's field and leaves the field with Tab."""
        field = self.field(FIELD[colour])
        field.replace_text(str(wavelength))
        xdotool("key", "Tab")

    def choose_white(self, white):
        combo = self.window.find_combo(white)
        combo.click()
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", white)
        xdotool("key", "Tab")

    def calculate(self):
        self.window.find(CALCULATE, BUTTON).click()

    def results(self):
        texts = {}
        for row in "xyz":
            for column in "rgb":
                texts[f"{row}_{column}"] = self.field(chromaticity_field(row, column)).text()
        for column in "rgb":
            texts[f"ratio_{column}"] = self.field(RATIO[column]).text()
        return texts

    def box_text(self):
        """The text of the box that is showing: its labels' text, joined."""
        box = self.application.dialog()
        labels = box.find_all(lambda e: e.role == "label")
        return box, " ".join(label.text() for label in labels)

    def close_box(self):
        xdotool("key", "Return")
        self.application.no_dialog()


def expected_results(row):
    return {key: row[key] for key in
            [f"{r}_{c}" for r in "xyz" for c in "rgb"] + [f"ratio_{c}" for c in "rgb"]}


def wait_results(calculator, expected, what):
    try:
        wait_for(what, lambda: calculator.results() == expected, timeout=10)
    except Failure:
        seen = calculator.results()
        wrong = {k: (seen[k], expected[k]) for k in expected if seen[k] != expected[k]}
        raise Failure(f"{what}: the window shows (seen, pelmora-calc): {wrong}") from None


def scenario(arguments):
    calc = arguments.calc
    with Desktop(arguments.output) as desktop:
        application = desktop.launch(arguments.window, name="pelmora")
        calculator = Calculator(application)
        window = calculator.window
        log(f"window: {window!r} at {window.extents()}")

        # At start: the grid of the wavelengths the fields show, the ratios not yet computed.
        start = {c: int(calculator.field(FIELD[c]).text()) for c in FIELD}
        row, status, _ = calc_row(calc, str(start["red"]), str(start["green"]),
                                  str(start["blue"]))
        check(status == 0, f"pelmora-calc refused the window's starting wavelengths {start}")
        grid = {k: v for k, v in expected_results(row).items() if not k.startswith("ratio")}
        seen = {k: v for k, v in calculator.results().items() if not k.startswith("ratio")}
        check(seen == grid, f"at start the grid shows {seen}, pelmora-calc {grid}")
        log(f"start: {start}, grid as pelmora-calc's")

        # Three wavelengths and a white typed in, then Calculate.
        design = {"red": 650, "green": 520, "blue": 450}
        for colour, wavelength in design.items():
            calculator.enter(colour, wavelength)
        calculator.choose_white("D93")
        calculator.calculate()
        row, status, error = calc_row(calc, "650", "520", "450", "--white", "D93")
        check(status == 0, f"pelmora-calc 650 520 450 --white D93 failed: {error}")
        expected = expected_results(row)
        wait_results(calculator, expected, "the results of 650, 520, 450 nm under D93")
        log(f"650 520 450 D93: {calculator.results()}")
        path = desktop.screenshot(window, "pelmora-blackbox.png")
        colours, width, height = picture_colours(path)
        check((width, height) == window.extents()[2:] and colours > 2,
              f"the screenshot is {width}x{height} with {colours} colours")
        shown = calculator.results()

        # A wavelength out of range: refused with a box that names the range pelmora-calc
        # gives for red; the field gets back the stored wavelength and keeps the focus.
        _, status, error = calc_row(calc, "900", "520", "450")
        check(status == 2, f"pelmora-calc 900 520 450: status {status}, expected 2")
        low, high = re.search(r"from (\d+) to (\d+) nm", error).groups()
        calculator.enter("red", 900)
        box, text = calculator.box_text()
        check(low in text and high in text,
              f"the box for red 900 nm says {text!r}, without the range {low} to {high}")
        log(f"red 900: box {box!r}: {text!r}")
        calculator.close_box()
        red = calculator.field(FIELD["red"])
        wait_for("the stored red wavelength back in its field", lambda: red.text() == "650")
        check(red.has_state(pyatspi.STATE_FOCUSED), "the refused red field lost the focus")

        # A calculation that fails: pelmora-calc's error is the box's text; the ratios stay.
        _, status, error = calc_row(calc, "829", "520", "450", "--white", "D93")
        check(status != 0, "pelmora-calc 829 520 450 did not fail")
        reason = error.removeprefix("pelmora-calc: ").split(":")[0]
        calculator.enter("red", 829)
        calculator.calculate()
        box, text = calculator.box_text()
        check(reason in text, f"the box after Calculate at 829 nm says {text!r}, not {reason!r}")
        log(f"red 829: box {box!r}: {text!r}")
        calculator.close_box()
        ratios = {k: v for k, v in calculator.results().items() if k.startswith("ratio")}
        check(ratios == {k: shown[k] for k in ratios},
              f"a failed Calculate changed the ratios to {ratios}")

        # Quit ends the program with status 0.
        size = window.extents()[2:]
        calculator.window.find(QUIT, BUTTON).click()
        status = application.wait_ended()
        check(status == 0, f"Quit: the program ended with status {status}")

        # At twice the size the window is twice as large on the X server, and it works
        # there as well: a calculation typed in shows pelmora-calc's figures.
        scaled = desktop.launch(arguments.window, name="pelmora at scale 2",
                                environment={"QT_SCALE_FACTOR": "2"})
        calculator = Calculator(scaled)
        scaled_size = calculator.window.extents()[2:]
        check(scaled_size == (2 * size[0], 2 * size[1]),
              f"at scale 2 the window is {scaled_size}, at scale 1 {size}")
        calculator.enter("green", 545)
        calculator.calculate()
        row, status, error = calc_row(calc, str(start["red"]), "545", str(start["blue"]))
        check(status == 0, f"pelmora-calc failed: {error}")
        wait_results(calculator, expected_results(row), "the results at scale 2")
        path = desktop.screenshot(calculator.window, "pelmora-blackbox-scale2.png")
        colours, width, height = picture_colours(path)
        check((width, height) == scaled_size and colours > 2,
              f"the screenshot at scale 2 is {width}x{height} with {colours} colours")
        calculator.window.find(QUIT, BUTTON).click()
        check(scaled.wait_ended() == 0, "Quit at scale 2: a status other than 0")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--window", required=True)
    parser.add_argument("--calc", required=True)
    parser.add_argument("--output", required=True)
    arguments = parser.parse_args()
    return run(lambda: scenario(arguments))


if __name__ == "__main__":
    sys.exit(main())
