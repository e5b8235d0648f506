"""A desktop of its own for driving a program as its user would.

Desktop() starts, inside the session D-Bus that run-scenario.sh gave it, a virtual X server
(Xvfb), the openbox window manager and the AT-SPI bus; Desktop.launch() starts a program there
with Qt's accessibility bridge on. The program's controls are found through AT-SPI (pyatspi)
by role and accessible name, read through their text, and driven with synthetic input
(xdotool, through the X server's XTest extension), as a screen reader and a user would see
and use them. Screenshots are taken from the X server (ImageMagick's import).

Everything is polled with a deadline: no check waits a fixed time for the program.
"""

import os
import shutil
import subprocess
import sys
import tempfile
import time

import pyatspi

# A generous deadline for anything the program is asked to do: a sanitizer build is slow.
TIMEOUT = float(os.environ.get("BLACKBOX_TIMEOUT", "20"))


# The roles of a program's modal boxes and dialogs among its top-level objects.
DIALOG_ROLES = ("dialog", "alert", "file chooser")


class Failure(Exception):
    """A check of the scenario failed; the message says what was expected and what was seen."""


def log(message):
    print(message, flush=True)


def wait_for(what, probe, timeout=TIMEOUT, interval=0.05):
    """Calls probe until it returns something true and returns that; Failure after timeout."""
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            value = probe()
            if value:
                return value
        except Exception as error:  # a control that went away while it was read
            last_error = error
        if time.monotonic() > deadline:
            detail = f" (last error: {last_error})" if last_error else ""
            raise Failure(f"timed out after {timeout:.0f} s waiting for {what}{detail}")
        time.sleep(interval)


def check(condition, message):
    if not condition:
        raise Failure(message)


def xdotool(*arguments):
    subprocess.run(["xdotool", *[str(a) for a in arguments]], check=True)


class Element:
    """One accessible object of the program: a control, a menu item, a table cell."""

    def __init__(self, accessible, scale=1):
        self.accessible = accessible
        # Qt's bridge gives extents in the program's device-independent pixels, which under
        # QT_SCALE_FACTOR are the X server's divided by the factor.
        self.scale = scale

    def _element(self, accessible):
        return Element(accessible, self.scale)

    @property
    def name(self):
        self.accessible.clear_cache()
        return self.accessible.name or ""

    @property
    def role(self):
        return self.accessible.getRoleName()

    def __repr__(self):
        return f"<{self.role} {self.name!r}>"

    def children(self):
        self.accessible.clear_cache()
        return [self._element(c) for c in self.accessible if c is not None]

    def states(self):
        return self.accessible.getState()

    def has_state(self, state):
        return self.accessible.getState().contains(state)

    def text(self, or_name=True):
        """The control's text: its Text interface's, or (or_name) its name where it has none,
        as a label without an accessible name of its own is named by what it shows."""
        self.accessible.clear_cache()
        try:
            text = self.accessible.queryText()
        except NotImplementedError:
            return self.name if or_name else None
        return text.getText(0, -1)

    def value(self):
        return self.accessible.queryValue().currentValue

    def extents(self):
        """x, y, width, height on the screen, in the X server's pixels."""
        box = self.accessible.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        return tuple(round(v * self.scale) for v in (box.x, box.y, box.width, box.height))

    def centre(self):
        x, y, width, height = self.extents()
        check(width > 0 and height > 0, f"{self!r} has no extent on the screen")
        return x + width // 2, y + height // 2

    def click(self, button=1, repeat=1):
        x, y = self.centre()
        xdotool("mousemove", "--sync", x, y)
        xdotool("click", "--repeat", repeat, "--delay", 80, button)

    def double_click(self):
        self.click(repeat=2)

    def focus(self):
        """Clicks the control and waits until it holds the keyboard focus."""
        self.click()
        wait_for(f"the focus in {self!r}", lambda: self.has_state(pyatspi.STATE_FOCUSED))

    def replace_text(self, text):
        """Focuses a text field, selects all of it and types text in its place."""
        self.focus()
        xdotool("key", "--clearmodifiers", "ctrl+a")
        xdotool("type", "--delay", 20, text)
        wait_for(f"{text!r} in {self!r}", lambda: self.text() == text)

    def action(self, name):
        actions = self.accessible.queryAction()
        for i in range(actions.nActions):
            if actions.getName(i) == name:
                actions.doAction(i)
                return
        raise Failure(f"{self!r} has no action {name!r}")

    def find(self, name, roles=None, timeout=TIMEOUT, showing=True):
        """The first descendant with this accessible name (and one of these roles)."""
        return wait_for(
            f"{' or '.join(roles) if roles else 'a control'} named {name!r}",
            lambda: self._search(name, roles, showing),
            timeout,
        )

    def find_combo(self, item, timeout=TIMEOUT):
        """The combo box with an item of this name. Qt's bridge names a combo box by its
        current text, not by its accessible name, so it is known by what it offers."""
        def search():
            for combo in self.find_all(lambda e: e.role == "combo box"):
                if combo.find_all(lambda e: e.role == "list item" and e.name == item):
                    return combo
            return None
        return wait_for(f"a combo box with the item {item!r}", search, timeout)

    def find_all(self, predicate):
        found = []
        queue = [self]
        while queue:
            element = queue.pop(0)
            for child in element.children():
                if predicate(child):
                    found.append(child)
                queue.append(child)
        return found

    def _search(self, name, roles, showing):
        queue = [self.accessible]
        while queue:
            accessible = queue.pop(0)
            accessible.clear_cache()
            for i in range(accessible.childCount):
                child = accessible.getChildAtIndex(i)
                if child is None:
                    continue
                if child.name == name and (not roles or child.getRoleName() in roles):
                    if not showing or child.getState().contains(pyatspi.STATE_SHOWING):
                        return self._element(child)
                queue.append(child)
        return None

    def dump(self, depth=0, limit=6):
        """The tree below, for a failure's report."""
        lines = [f"{'  ' * depth}{self!r}"]
        if depth < limit:
            for child in self.children():
                lines.extend(child.dump(depth + 1, limit))
        return lines


class Application:
    """A program started on the desktop, and its accessible tree once it has registered."""

    def __init__(self, desktop, process, name, scale):
        self.desktop = desktop
        self.scale = scale
        self.process = process
        self.name = name
        self._root = None

    @property
    def root(self):
        if self._root is None:
            self._root = Element(wait_for(f"{self.name} on the AT-SPI bus", self._registered),
                                 self.scale)
        return self._root

    def _registered(self):
        check(self.process.poll() is None, f"{self.name} ended with status {self.process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            application = desktop.getChildAtIndex(i)
            if application is not None and application.get_process_id() == self.process.pid:
                return application
        return None

    def window(self, timeout=TIMEOUT):
        """The program's first showing top-level object that is not a dialog."""
        return wait_for(
            f"a window of {self.name}",
            lambda: next(
                (w for w in self.root.children()
                 if w.role not in DIALOG_ROLES and w.has_state(pyatspi.STATE_SHOWING)),
                None,
            ),
            timeout,
        )

    def showing_dialog(self):
        """The program's dialog on the screen (a message box, a file dialog), or None."""
        return next((w for w in self.root.children()
                     if w.role in DIALOG_ROLES and w.has_state(pyatspi.STATE_SHOWING)), None)

    def dialog(self, timeout=TIMEOUT):
        return wait_for(f"a dialog of {self.name}", self.showing_dialog, timeout)

    def no_dialog(self):
        wait_for("the dialog to close", lambda: self.showing_dialog() is None)

    def find(self, name, roles=None, timeout=TIMEOUT):
        return self.root.find(name, roles, timeout)

    def wait_ended(self, timeout=TIMEOUT):
        return wait_for(f"{self.name} to end", lambda: self.process.poll() is not None, timeout) and \
            self.process.returncode

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class Desktop:
    """Xvfb, openbox and the AT-SPI bus, for as long as the with block runs."""

    def __init__(self, output_dir, width=2560, height=1600):
        self.output_dir = output_dir
        self.width = width
        self.height = height
        self.processes = []
        self.applications = []

    def __enter__(self):
        os.makedirs(self.output_dir, exist_ok=True)
        # The session's own runtime folder, as a login gives one.
        self.runtime = tempfile.TemporaryDirectory(prefix="pelmora-blackbox-")
        os.environ["XDG_RUNTIME_DIR"] = self.runtime.name
        check(os.environ.get("DBUS_SESSION_BUS_ADDRESS"), "no session bus: run under run-scenario.sh")
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0",
             f"{self.width}x{self.height}x24", "-nolisten", "tcp"],
            pass_fds=[write_end], stderr=subprocess.DEVNULL)
        os.close(write_end)
        self.processes.append(xvfb)
        with os.fdopen(read_end) as displays:
            number = displays.readline().strip()
        check(number, "Xvfb did not start")
        os.environ["DISPLAY"] = f":{number}"
        log(f"desktop: Xvfb on :{number}, {self.width}x{self.height}")

        self.processes.append(subprocess.Popen(
            ["openbox", "--sm-disable"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("openbox to claim the screen", lambda: b"window id" in subprocess.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], capture_output=True).stdout)

        # The accessibility bus and its registry, and the session's setting that asks
        # toolkits to serve it.
        self.processes.append(subprocess.Popen(
            ["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        wait_for("the AT-SPI bus", self._bus_address)
        log("desktop: openbox and the AT-SPI bus are up")
        return self

    @staticmethod
    def _bus_address():
        # Asked only once the launcher owns the name: asking before would have the session
        # bus start a second launcher of its own.
        owner = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.a11y.Bus"], capture_output=True, text=True)
        if "boolean true" not in owner.stdout:
            return False
        result = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
             "org.a11y.Bus.GetAddress"], capture_output=True, text=True)
        return result.returncode == 0 and "unix:" in result.stdout

    def launch(self, program, arguments=(), name=None, environment=None, cwd=None):
        env = dict(os.environ)
        env.update({
            "QT_QPA_PLATFORM": "xcb",
            "QT_ACCESSIBILITY": "1",
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "LC_ALL": "C.UTF-8",
            "LANG": "C.UTF-8",
        })
        env.update(environment or {})
        process = subprocess.Popen([program, *arguments], env=env, cwd=cwd)
        application = Application(self, process, name or os.path.basename(program),
                                  float(env.get("QT_SCALE_FACTOR", "1")))
        self.applications.append(application)
        log(f"desktop: started {application.name} (pid {process.pid})")
        return application

    def screenshot(self, element, file_name):
        """A picture of element's extents on the screen, as the X server shows them."""
        x, y, width, height = element.extents()
        x, y = max(x, 0), max(y, 0)
        width, height = min(width, self.width - x), min(height, self.height - y)
        path = os.path.join(self.output_dir, file_name)
        subprocess.run(["import", "-window", "root", "-crop", f"{width}x{height}+{x}+{y}",
                        "+repage", path], check=True)
        log(f"screenshot: {path}")
        return path

    def __exit__(self, *exception):
        for application in self.applications:
            application.stop()
        for process in reversed(self.processes):
            process.terminate()
            try:
                process.wait(10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
        self.runtime.cleanup()
        return False


def picture_colours(path):
    """The number of distinct colours in a picture, and its size."""
    result = subprocess.run(["identify", "-format", "%k %w %h", path],
                            capture_output=True, text=True, check=True)
    colours, width, height = (int(v) for v in result.stdout.split())
    return colours, width, height


def run(scenario):
    """Runs scenario() and turns its outcome into the exit status and one line of report."""
    try:
        scenario()
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr, flush=True)
        return 1
    log("PASS")
    return 0


def tool(name):
    path = shutil.which(name)
    check(path, f"{name} is not installed")
    return path
