"""What every journey uses: a private X server (bare, or with a window manager), the program started
in an empty home folder, input through xdotool, and the checks of what the program shows.

Every wait has a bound; a step that is not answered within it fails the journey with a message that
says what was awaited. Screenshots of each step go to the journey's output folder.
"""
import ctypes
import ctypes.util
import glob
import os
import re
import shutil
import signal
import subprocess
import time

from picture import Picture

# Seconds a step may take before the program counts as not answering. The test build runs under
# sanitizers on a loaded machine, so the bound is generous; a hang still ends every wait.
ANSWER_BOUND = 10.0
START_BOUND = 40.0
# Ending takes longer: the sanitized build checks for leaks on its way out.
EXIT_BOUND = 40.0
# Seconds the splash stays when nothing skips it.
SPLASH_TIME = 8

FRAME_TITLE = re.compile(r"^Oxbeam ZQ")
# The splash's title in the languages the journeys use.
SPLASH_TITLE = "^(Initializing Oxbeam ZQ|Oxbeam ZQ wird initialisiert)"
# The file name field of the Save As dialog, below its caption's top.
SAVE_AS_NAME_FIELD = 292
# Its Save button, from the caption's right end and top.
SAVE_AS_SAVE_BUTTON = (-135, 352)
# The menu bar's strip at the top of the frame.
MENU_BAR_HEIGHT = 19
# The private screen's size.
SCREEN_SIZE = (1280, 1024)

# The program's menus as a musician finds them, in order, without separators; a submenu is a
# (title, [items]) pair. The journeys name items; the helpers turn names into arrow presses.
MENUS = [
    ("File", ["New Project", "Open...", "Close", "Save", "Save As...", "Save Project to New Folder...",
              "Save as Template...", "Revert", "Page Setup...", "Print...", ("Import", []), ("Export", []),
              "Cleanup...", "Preferences...", "Key Commands...", ("Recent Projects", []), "Quit"]),
    ("Edit", ["Undo", "Redo", "History...", "Cut", "Copy", "Paste", "Paste at Origin", "Delete", "Split At Cursor",
              "Split Loop", ("Range", []), ("Select", []), "Duplicate", "Repeat...", "Fill Loop", ("Move to", []),
              "Convert to Real Copy", "Lock...", "Unlock", "Mute Objects", "Unmute", ("Zoom", [])]),
    ("Project", [("Add Track", ["Folder", "MIDI", "Marker", "Multiple..."]), "Remove Selected Tracks",
                 "Show Used Automation", "Hide All Automation", "Pool", "Markers", "Tempo Track",
                 "Beat Calculator", "Notepad", "Project Setup..."]),
    ("Audio", [("Hitpoints", ["Calculate", "Create Audio Slices", "Create Groove Quantize", "Divide Audio Events"]),
               "Events to Part", "Close Gaps", "Dissolve Part", "Snap Point to Cursor", "Bounce Selection",
               "Crossfade", "Remove Fades", "Open Fade Editor(s)", "Find Selected in Pool", "Adjust Fades to Range",
               "Freeze Edits..."]),
    ("MIDI", ["Open Key Editor", ("Scores", []), "Open List Editor", "Over Quantize", "Iterative Quantize",
              "Quantize Setup...", ("Advanced Quantize", []), "Transpose...", "Merge Midi in Loop", "Dissolve Part",
              "O-Note Conversion", ("Functions", ["Legato", "Fixed Lengths", "Delete Doubles", "Delete Controllers", "Delete Notes...",
                                "Restrict Polyphony", "Pedals To Note Length", "Delete Overlaps (mono)",
                                "Delete Overlaps (poly)", "Velocity...", "Fixed Velocity", "Reverse"]),
              ("Logical Presets", []), "Drummap Setup...", "Reset"]),
    ("Pool", ["Import Medium...", "Find Missing Files...", "Remove Missing Files", "Reconstruct", "Convert Files...",
              "Conform Files...", "Create Folder", "Empty Trash", "Remove Unused Media", "Prepare Archive...",
              "Set Pool Record Folder", "Minimize File", "Update Origin", "New Version", ("Insert into Project", []),
              "Select in Project", "Find in Pool..."]),
    ("Transport", ["Transport Panel", "Locators to Selection", "Locate Selection", "Locate Next Marker",
                   "Locate Previous Marker", "Locate Next Event", "Locate Previous Event",
                   "Play from Selection Start", "Play from Selection End", "Play to Selection Start",
                   "Play to Selection End", "Play to Next Marker", "Play Selection Range", "Loop Selection",
                   "Use Pre/Post-Roll", "Start Record at Left Locator", "Metronome Setup...", "Metronome On",
                   "Sync Setup...", "Sync Online"]),
    ("Devices", ["Performance", "Transport", "Show Panel", "Device Setup..."]),
    ("Window", ["Close", "Close All", "Minimize All", "Restore All", "Tile Horizontally", "Tile Vertically",
                "Cascade", "Windows..."]),
    ("Help", ["HTML Help", ("Documentation (Acrobat PDF format)", ["Getting Started", "Operation Manual"]),
              "About Oxbeam ZQ"]),
]
# The titles of the bar under LANG=de_DE.UTF-8, in the same order.
GERMAN_TITLES = ["Datei", "Bearbeiten", "Projekt", "Audio", "MIDI", "Pool", "Transport", "Geräte", "Fenster", "Hilfe"]



class JourneyFailed(AssertionError):
    """A check of a journey did not hold."""


def check(condition, message):
    if not condition:
        raise JourneyFailed(message)


def wait_until(what, probe, bound=ANSWER_BOUND, every=0.1):
    """Calls probe until it answers something true; that answer, or a failure after `bound` seconds."""
    end = time.monotonic() + bound
    while True:
        answer = probe()
        if answer:
            return answer
        if time.monotonic() > end:
            raise JourneyFailed("no answer within %.0f s: %s" % (bound, what))
        time.sleep(every)


def check_soon(shows, failure, bound=ANSWER_BOUND):
    """A check of what a busy program shows a moment later: waits for it, and fails with `failure`."""
    try:
        wait_until(failure, shows, bound)
    except JourneyFailed:
        raise JourneyFailed(failure) from None


def new_home(output):
    """An empty home folder below the output folder, named in lower-case letters and digits only (the
    journeys type paths into the program)."""
    for number in range(1, 1000):
        path = os.path.join(output, "home%d" % number)
        if not os.path.exists(path):
            os.makedirs(path)
            return path
    raise JourneyFailed("no free home folder name in %s" % output)


def name_pattern(title):
    """A pattern for xdotool that finds a window by its whole title; a letter beyond ASCII matches
    whatever bytes the title property holds for it."""
    return "^" + "".join(re.escape(c) if ord(c) < 128 else ".*" for c in title) + "$"


def menu_items(*names):
    """The labels of a menu or submenu of MENUS."""
    titles = [title for title, _ in MENUS]
    items = MENUS[titles.index(names[0])][1]
    for name in names[1:]:
        entry = [item for item in items if isinstance(item, tuple) and item[0] == name]
        check(entry, "no submenu %r in %r" % (name, names))
        items = entry[0][1]
    return [item[0] if isinstance(item, tuple) else item for item in items]


def menu_path(names):
    """The arrow presses that reach an item: [(menu index, item index), (item index in submenu), ...]."""
    titles = [title for title, _ in MENUS]
    check(names[0] in titles, "no menu %r" % names[0])
    items = MENUS[titles.index(names[0])][1]
    steps = [titles.index(names[0])]
    for name in names[1:]:
        if isinstance(name, int):  # an entry of a list that changes (recent files, windows)
            steps.append(name)
            items = []
            continue
        labels = [item[0] if isinstance(item, tuple) else item for item in items]
        check(name in labels, "no item %r in %r" % (name, names))
        index = labels.index(name)
        steps.append(index)
        entry = items[index]
        items = entry[1] if isinstance(entry, tuple) else []
    return steps


def sanitized(binary):
    """Whether the program was built with the address sanitizer (it then runs several times slower):
    clang links its runtime into the program itself, gcc as a library."""
    with open(binary, "rb") as program:
        if b"AddressSanitizer" in program.read():
            return True
    linked = subprocess.run(["ldd", binary], capture_output=True, text=True, timeout=ANSWER_BOUND).stdout
    return "libasan" in linked


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display, window):
    """Asks a window to close the way a window manager does: a WM_DELETE_WINDOW client message (no
    command line tool sends one without a window manager)."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = xlib.XOpenDisplay(display.encode())
    check(connection, "cannot open the display %s to send WM_DELETE_WINDOW" % display)
    event = _Event()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(connection, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(connection, b"WM_DELETE_WINDOW", 0)
    xlib.XSendEvent(connection, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(connection)
    xlib.XCloseDisplay(connection)


class Screen:
    """A private X server, bare (the way the tests run) or with the openbox window manager."""

    def __init__(self, mode, logs):
        self.mode = mode
        self.logs = logs
        self.server = None
        self.manager = None
        self.display = None

    def __enter__(self):
        read, write = os.pipe()
        log = open(os.path.join(self.logs, "xvfb.log"), "wb")
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % SCREEN_SIZE, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write,), stdout=log, stderr=log)
        os.close(write)
        number = b""
        end = time.monotonic() + 10
        while not number.endswith(b"\n") and time.monotonic() < end:
            chunk = os.read(read, 16)
            if not chunk:
                break
            number += chunk
        os.close(read)
        check(number.strip(), "Xvfb gave no display within 10 s")
        self.display = ":" + number.decode().strip()
        if self.mode == "wm":
            wmlog = open(os.path.join(self.logs, "openbox.log"), "wb")
            self.manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env(), stdout=wmlog, stderr=wmlog)
            # The manager is there when it has claimed the screen.
            wait_until("openbox to manage the screen",
                       lambda: "_NET_SUPPORTING_WM_CHECK" in self.xprop("-root", "_NET_SUPPORTING_WM_CHECK"))
        return self

    def __exit__(self, *exc):
        for process in (self.manager, self.server):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()

    def env(self, extra=None):
        environment = dict(os.environ)
        environment["DISPLAY"] = self.display
        environment["LC_ALL"] = "C.UTF-8"  # window titles beyond ASCII read as UTF-8
        environment.update(extra or {})
        return environment

    def tool(self, *args, bound=ANSWER_BOUND):
        result = subprocess.run(list(args), env=self.env(), capture_output=True, text=True, timeout=bound)
        return result.stdout

    def xprop(self, *args):
        return self.tool("xprop", *args)

    def xdotool(self, *args):
        return self.tool("xdotool", *args)

    def windows(self, pattern):
        """Ids of the visible windows whose name matches a regular expression."""
        out = self.xdotool("search", "--onlyvisible", "--name", pattern)
        return [int(line) for line in out.split()]

    def menus(self, pattern):
        """Ids of the visible menus whose title matches: windows that no window manager places (a
        panel may carry a menu's title, as "Transport" does)."""
        return [w for w in self.windows(pattern)
                if "Override Redirect State: yes" in self.tool("xwininfo", "-id", str(w))]

    def window_name(self, window):
        return self.xdotool("getwindowname", str(window)).strip()

    def geometry(self, window):
        """(x, y, width, height) of a window's client area on the screen (inside a window manager's
        frame: xwininfo tells the client's own place, where xdotool tells the frame's)."""
        out = self.tool("xwininfo", "-id", str(window))
        values = {}
        for line in out.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
                int(values["Height"]))

    def screenshot(self, window=None):
        """The screen's picture, or one window's. A shot of the whole screen is tried again: on a loaded
        machine xwd has once come back empty from the root window, which cannot be gone."""
        args = ["xwd", "-silent"] + (["-id", str(window)] if window else ["-root"])
        for attempt in range(1 if window else 3):
            result = subprocess.run(args, env=self.env(), capture_output=True, timeout=ANSWER_BOUND)
            try:
                return Picture.from_xwd(result.stdout)
            except ValueError as failure:
                reason = "%s (xwd: %s)" % (failure, result.stderr.decode(errors="replace").strip() or "no message")
            time.sleep(0.3)
        raise JourneyFailed(reason)


class Program:
    """The built program started on a screen with an empty home folder of its own."""

    def __init__(self, binary, screen, output, home=None, lang="C.UTF-8"):
        self.binary = binary
        self.screen = screen
        self.output = output
        self.home = home or new_home(output)
        self.lang = lang
        self.process = None
        self.frame = None
        self.shots = 0
        self.log = None
        self.project_place = None

    # Starting and ending ---------------------------------------------------------------------------

    def start(self, *args, skip="click", env=None, wait_frame=True):
        """Starts the program and waits for its frame; the splash is skipped by a click on it or by
        Shift held from the start (skip "click" or "shift"), or waited out (None). Without
        wait_frame, only starts it (a start expected to hand its file over and end)."""
        environment = {k: v for k, v in os.environ.items() if not k.startswith(("XDG_", "OXBEAM_", "LC_"))}
        # A login of its own: the home folder, and the runtime folder where a running program is found
        # by the next one started (the journeys of both screens run at the same time).
        runtime = os.path.join(self.home, ".run")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        environment.update({"HOME": self.home, "LANG": self.lang, "DISPLAY": self.screen.display,
                            "XDG_RUNTIME_DIR": runtime})
        environment.update(env or {})
        # A sanitized build reports leaks at exit in the log without changing the exit code: the
        # journeys judge what the user sees; the unit tests judge the leaks.
        environment["LSAN_OPTIONS"] = "exitcode=0:" + environment.get("LSAN_OPTIONS", "")
        environment["UBSAN_OPTIONS"] = "print_stacktrace=1:" + environment.get("UBSAN_OPTIONS", "")
        self.log = open(os.path.join(self.output, "program.log"), "ab")
        started = time.monotonic()
        if skip == "shift":
            self.screen.xdotool("keydown", "shift")
        self.process = subprocess.Popen([self.binary] + list(args), env=environment, cwd=self.home,
                                        stdout=self.log, stderr=subprocess.STDOUT)
        if not wait_frame:
            return 0.0
        try:
            splash = wait_until("the splash or the frame to show", lambda: self.alive_check() and (
                self.screen.windows(SPLASH_TITLE) or self.frame_window()), bound=START_BOUND)
            self.splash_seen = None
            if self.screen.windows(SPLASH_TITLE):
                shown = time.monotonic()
                if skip == "click":
                    x, y, w, h = self.screen.geometry(splash[0])
                    self.click(x + w // 2, y + h // 2)
                wait_until("the splash to go", lambda: self.alive_check() and not self.screen.windows(SPLASH_TITLE),
                           bound=START_BOUND)
                self.splash_seen = time.monotonic() - shown
            self.frame = wait_until("the frame window", lambda: self.alive_check() and self.frame_window(),
                                    bound=START_BOUND)
            if skip == "shift":
                # Held until the start-up is through (the transport panel opens last): the studio
                # reads it after the splash.
                wait_until("the transport panel", lambda: self.alive_check() and self.screen.windows("^Transport$"),
                           bound=START_BOUND)
        finally:
            if skip == "shift":
                self.screen.xdotool("keyup", "shift")
        self.panel_over_menus = self.clear_menu_bar()
        self.focus()
        self.settle()
        return time.monotonic() - started

    def steady_geometry(self, window, quiet=0.5):
        """A window's place once it has stayed there for `quiet` seconds: a window manager places and
        frames a new window a moment after it is mapped."""
        end = time.monotonic() + ANSWER_BOUND
        last, since = self.screen.geometry(window), time.monotonic()
        while time.monotonic() - since < quiet and time.monotonic() < end:
            time.sleep(0.1)
            now = self.screen.geometry(window)
            if now != last:
                last, since = now, time.monotonic()
        return last

    def clear_menu_bar(self):
        """A transport panel that a window manager placed over the frame's menu bar is dragged out of
        the way, as a user would; answers whether it was there."""
        fx, fy, _, _ = self.steady_geometry(self.frame)
        for panel in self.screen.windows("^Transport$"):
            x, y, w, h = self.steady_geometry(panel)
            if y < fy + MENU_BAR_HEIGHT and y + h > fy:
                self.screen.xdotool("windowmove", str(panel), str(x), str(fy + 400))
                wait_until("the panel to move", lambda: self.screen.geometry(panel)[1] > fy + MENU_BAR_HEIGHT)
                return True
        return False

    def frame_window(self):
        found = [w for w in self.screen.windows(FRAME_TITLE.pattern) if not re.match(SPLASH_TITLE, self.screen.window_name(w))]
        return found[0] if found else None

    def alive_check(self):
        check(self.process.poll() is None, "the program ended (code %s)" % self.process.poll())
        return True

    def wait_exit(self, bound=EXIT_BOUND):
        try:
            return self.process.wait(bound)
        except subprocess.TimeoutExpired:
            raise JourneyFailed("the program did not end within %.0f s" % bound)

    def kill(self):
        """Ends a program that a failed journey left running: SIGTERM, then SIGKILL."""
        if self.process and self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(5)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        if self.log:
            self.log.close()
            self.log = None

    def close_frame(self):
        """Closes the frame the way a window manager's close box does (WM_DELETE_WINDOW)."""
        self.alive_check()
        send_delete_window(self.screen.display, self.frame)

    def quit(self):
        """File > Quit with nothing to save: the program ends by itself with code 0."""
        self.choose("File", "Quit", settle=False)
        code = self.wait_exit()
        check(code == 0, "the program ended with code %d" % code)

    # Input -----------------------------------------------------------------------------------------

    def focus(self):
        self.alive_check()
        if self.screen.mode == "wm":
            self.screen.xdotool("windowactivate", "--sync", str(self.frame))
        else:
            self.screen.xdotool("windowfocus", "--sync", str(self.frame))

    def key(self, *keys):
        self.alive_check()
        self.screen.xdotool("key", "--delay", "40", *keys)

    def type(self, text):
        self.alive_check()
        self.screen.xdotool("type", "--delay", "40", text)

    def click(self, x, y, button=1, modifiers=()):
        for modifier in modifiers:
            self.screen.xdotool("keydown", modifier)
        # (--sync would wait for ever when the pointer is already there.)
        self.screen.xdotool("mousemove", str(x), str(y), "sleep", "0.05", "click", str(button))
        for modifier in modifiers:
            self.screen.xdotool("keyup", modifier)

    def drag(self, start, end, steps=8):
        """Presses the left button at start, moves in steps to end and releases there."""
        self.screen.xdotool("mousemove", str(start[0]), str(start[1]), "sleep", "0.05", "mousedown", "1")
        for step in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * step // steps
            y = start[1] + (end[1] - start[1]) * step // steps
            self.screen.xdotool("mousemove", str(x), str(y))
            time.sleep(0.03)
        self.screen.xdotool("mouseup", "1")

    def frame_point(self, x, y):
        """A point of the frame's client area in screen coordinates."""
        fx, fy, _, _ = self.screen.geometry(self.frame)
        return fx + x, fy + y

    # Menus -----------------------------------------------------------------------------------------

    def menu_titles(self):
        """The centres of the menu bar's titles from the left, found in its pixels: runs of text
        columns with gaps of less than 8 pixels between their letters."""
        bar = self.frame_shot().crop(0, 0, self.screen.geometry(self.frame)[2], MENU_BAR_HEIGHT)
        inked = [any(max(row[x * 4:x * 4 + 3]) < 110 for row in bar.rows[3:MENU_BAR_HEIGHT - 2])
                 for x in range(bar.width)]
        titles, start, last = [], None, None
        for x, ink in enumerate(inked):
            if not ink:
                continue
            if start is None or x - last >= 8:
                if start is not None:
                    titles.append((start + last) // 2)
                start = x
            last = x
        if start is not None:
            titles.append((start + last) // 2)
        return titles

    def open_menu(self, title, index=None):
        """Opens a menu of the bar with a click on its title (by its place in MENUS, or at an index
        for another language). Answers the menu's window."""
        index = menu_path([title])[0] if index is None else index
        self.focus()
        titles = wait_until("the menu bar's titles", lambda: len(self.menu_titles()) == len(MENUS) and self.menu_titles())
        self.click(*self.frame_point(titles[index], MENU_BAR_HEIGHT // 2))
        return wait_until("the %s menu to open" % title, lambda: self.screen.menus(name_pattern(title)))[0]

    def choose(self, *names, settle=True):
        """Chooses a menu item by its names, e.g. choose("Project", "Add Track", "MIDI"); then waits
        until the frame shows the answer (unless settle is false). A click opens the menu, the arrow
        keys go to the item (a submenu opens with Right), Return chooses it."""
        steps = menu_path(list(names))
        self.open_menu(names[0])
        self.walk_to(steps[1:], names[1:])
        self.key("Return")
        wait_until("the menu to close after %s" % " > ".join(map(str, names)),
                   lambda: self.process.poll() is not None or not self.menu_open(names[0]))
        if settle:
            self.settle()

    def choose_at(self, menu, item, settle=True):
        """Chooses an item by places (in any language): the menu's place on the bar and the item's
        among the menu's (-1: the last), by the arrow keys."""
        title = self.open_menu_window_title(menu)
        self.key("Up" if item == -1 else "Down")
        if item > 0:
            self.key(*(["Down"] * item))
        self.key("Return")
        wait_until("the menu to close", lambda: self.process.poll() is not None or not self.menu_open(title))
        if settle and self.process.poll() is None:
            self.settle()

    def open_menu_window_title(self, index):
        """Opens the menu at a place of the bar; its window's title."""
        self.focus()
        titles = wait_until("the menu bar's titles", lambda: len(self.menu_titles()) == len(MENUS) and self.menu_titles())
        self.click(*self.frame_point(titles[index], MENU_BAR_HEIGHT // 2))
        frame_name = self.frame_title()
        menus = wait_until("a menu to open", lambda: [
            name for name in (self.screen.window_name(w) for w in self.screen.windows("."))
            if name != frame_name and name not in ("Transport", "Performance", "Devices", "Time Display")])
        return menus[0]

    def move_pointer_away(self):
        """The pointer to the frame's bottom left corner, where nothing reacts to it."""
        self.screen.xdotool("mousemove", *map(str, self.frame_point(4, self.screen.geometry(self.frame)[3] - 4)))
        time.sleep(0.3)

    def walk_to(self, steps, names):
        """From an open menu, the arrow keys to an item: Down to it, Right into a submenu."""
        for depth, index in enumerate(steps):
            presses = index + 1 if depth == 0 else index  # a submenu opens with its first item selected
            if presses:
                self.key(*(["Down"] * presses))
            if depth < len(steps) - 1:
                self.key("Right")
                title = names[depth]
                wait_until("the %s submenu to open" % title, lambda: self.screen.menus(name_pattern(title)))

    def menu_open(self, title):
        return bool(self.screen.menus(name_pattern(title)))

    # What the program shows ------------------------------------------------------------------------

    def shot(self, name, window=None):
        """A screenshot of the screen (or one window), kept in the output folder."""
        picture = self.screen.screenshot(window)
        self.shots += 1
        picture.write_png(os.path.join(self.output, "%02d-%s.png" % (self.shots, name)))
        return picture

    def frame_shot(self):
        """The frame as the user sees it, with the windows in front of it (the transport panel): a
        window's own picture leaves what others cover undefined."""
        x, y, width, height = self.screen.geometry(self.frame)
        return self.screen.screenshot().crop(x, y, x + width, y + height)

    def settle(self, bound=ANSWER_BOUND, quiet=0.3):
        """Waits until the frame shows the same pixels for `quiet` seconds: the program has answered."""
        end = time.monotonic() + bound
        last = self.frame_shot()
        calm_since = time.monotonic()
        while time.monotonic() - calm_since < quiet:
            check(time.monotonic() < end, "the frame kept changing for %.0f s" % bound)
            time.sleep(0.1)
            self.alive_check()
            now = self.frame_shot()
            if now.differs_from(last):
                last = now
                calm_since = time.monotonic()
        return last

    def wait_change(self, before, what, bound=ANSWER_BOUND, region=None):
        """Waits until the frame (or a region of it) differs from an earlier picture."""
        def changed():
            self.alive_check()
            now = self.frame_shot()
            if region:
                return now.crop(*region).differs_from(before.crop(*region)) and now
            return now.differs_from(before) and now
        wait_until(what, changed, bound)
        return self.settle()

    def dialog(self, picture=None):
        """The caption of the front modal dialog inside the frame as (left, top, right), or None: a
        band of the dialog caption colour at least 150 pixels wide."""
        return find_dialog(picture or self.frame_shot())

    def project_caption(self, picture=None):
        """The caption of the active project window: as wide as most of the frame."""
        picture = picture or self.frame_shot()
        for left, top, right in find_captions(picture):
            if right - left >= picture.width * 0.7:
                self.project_place = (left, top, right)
                return left, top, right
        return None

    def project_window(self, picture=None):
        """Where the project window is: its caption as last seen while it was active (a click on the
        transport panel makes the panel the active window, the project window staying in place)."""
        return self.project_caption(picture) or self.project_place

    def track_list(self):
        """The project window's track list with the start of its lanes, as a picture."""
        found = []

        def probe():
            picture = self.frame_shot()
            caption = self.project_caption(picture)
            if caption:
                found[:] = [picture, caption]
            return caption
        wait_until("the project window", probe)
        picture, (left, top, _) = found
        return picture.crop(left, top + 70, left + 600, top + 500)

    def lanes(self):
        """The project window's lanes (the event area right of the track list), as a picture."""
        found = []

        def probe():
            found[:] = [self.frame_shot()]
            return self.project_window(found[0])
        left, top, right = wait_until("the project window", probe)
        return found[0].crop(left + 205, top + 70, right - 30, top + 500)

    def first_lane_row(self):
        """The left end of the lanes and the middle of the first track's row, in frame coordinates."""
        left, top, _ = wait_until("the project window", self.project_caption)
        return left + 210, top + 88

    def dialog_area(self, caption, rect):
        """A part of a dialog as a picture: rect (left, top, right, bottom) from its caption's left end and top."""
        left, top, _ = caption
        return self.frame_shot().crop(left + rect[0], top + rect[1], left + rect[2], top + rect[3])

    def click_dialog(self, caption, place):
        """A click at a place (x, y) from a dialog's caption's left end and top; then the program settles."""
        self.click(*self.frame_point(caption[0] + place[0], caption[1] + place[1]))
        self.settle()

    def wait_dialog(self, what, gone=False, other_than=None):
        """Waits for a dialog in the frame (or for none, with gone): its caption."""
        def probe():
            self.alive_check()
            caption = self.dialog()
            if gone:
                return caption is None
            return caption if caption and caption != other_than else None
        answer = wait_until(what, probe)
        self.settle()
        return answer

    def new_project(self):
        """File > New Project with the "Empty" template in the home folder: the project window shows."""
        self.choose("File", "New Project")
        templates = self.wait_dialog("the New Project dialog")
        self.key("Return")
        self.wait_dialog("the project folder dialog", other_than=templates)
        self.key("Return")
        self.wait_dialog("the folder dialog to close", gone=True)
        wait_until("the project window", self.project_caption)
        self.settle()

    def save_as(self, name, expect_saved=True):
        """File > Save As...: a file name (no folder: the dialog starts in the project's folder) typed
        into the file dialog, then its Save button. With expect_saved, waits for the dialog to close."""
        self.choose("File", "Save As...")
        dialog = self.wait_dialog("the Save As dialog")
        # The file name field, above the file type and the buttons at the dialog's bottom.
        left, top, right = dialog
        self.click(*self.frame_point((left + right) // 2 + 60, top + SAVE_AS_NAME_FIELD))
        self.type(name)
        self.click(*self.frame_point(right + SAVE_AS_SAVE_BUTTON[0], top + SAVE_AS_SAVE_BUTTON[1]))
        if expect_saved:
            self.wait_dialog("the Save As dialog to close", gone=True)
            # The dialog is to start in the project's folder; a file it put elsewhere is taken away
            # again (the journeys never leave files outside their home folder).
            for stray in glob.glob(os.path.join("/", name + ".*")):
                if not stray.startswith(self.home):
                    os.remove(stray)
                    raise JourneyFailed("Save As wrote %s: it did not start in the project's folder" % stray)
        return dialog

    def quit_discarding(self):
        """File > Quit; a question to save is answered "Don't Save". The program ends with code 0."""
        self.choose("File", "Quit", settle=False)
        self.answer_save_question("Don't Save", optional=True)
        code = self.wait_exit()
        check(code == 0, "the program ended with code %d" % code)

    def answer_save_question(self, answer, optional=False, other_than=None):
        """Answers the question to save changes: "Save", "Don't Save" or "Cancel" (its buttons from
        the left), by a click on the button. An optional question may not come: the program may end
        without asking (answers False then). Dialogs up before the question (other_than, a caption or
        a list of them) are not taken for it: one left beneath may come to the front for a moment
        before the question shows."""
        others = other_than if isinstance(other_than, list) else [other_than]
        def asked_or_ended():
            if optional and self.process.poll() is not None:
                return "ended"
            self.alive_check()
            try:
                caption = self.dialog()
            except Exception:  # the frame is going: the program ends
                return None
            return caption if caption not in others else None
        caption = wait_until("the question to save", asked_or_ended)
        if caption == "ended":
            return False
        self.shot("save-question")
        buttons = self.alert_buttons(caption, "the question to save", count=3)
        self.press_alert_button(caption, buttons[["Save", "Don't Save", "Cancel"].index(answer)],
                                "the question to save, answered %s" % answer)
        return True

    def alert_buttons(self, caption, what, count=None):
        """The alert's push buttons in the frame, from the left, once it has drawn them (`count` of
        them when given)."""
        found = []

        def drawn():
            found[:] = find_buttons(self.frame_shot(), caption)
            return len(found) == count if count else bool(found)
        try:
            wait_until("the buttons of %s" % what, drawn)
        except JourneyFailed:
            raise JourneyFailed("%s shows %d buttons%s" % (what, len(found), ", not %d" % count if count else ""))
        return list(found)

    def press_alert_button(self, caption, point, what):
        """Clicks a button (frame coordinates) of the alert with this caption and waits for the alert
        to go (another dialog may follow), or for the program to end; a click that reached the alert
        before it took input is given again, as a user would."""
        def still_up():
            try:
                return self.process.poll() is None and self.dialog() == caption
            except Exception:  # the frame went on the way out: the alert went with it
                return False
        # On the screen once: the window may be gone by the time a click is given again.
        target = self.frame_point(*point)
        self.click(*target)
        end = time.monotonic() + ANSWER_BOUND * 2
        again = time.monotonic() + 2.0
        while still_up():
            if time.monotonic() > end:
                raise JourneyFailed("no answer within %.0f s: %s to go" % (ANSWER_BOUND * 2, what))
            if time.monotonic() > again:
                self.click(*target)
                again = time.monotonic() + 2.0
            time.sleep(0.1)

    def message_closes(self, trigger, how, name):
        """A message (an alert) raised by `trigger` shows and closes by `how` (a key, or "button" for
        a click on its last button), leaving the frame as it was. A trigger that answers a dialog's
        caption leaves that dialog up under the message (Save As under its "not valid"): the message
        is the dialog in front of it, and it closes back to it."""
        before = self.frame_shot()
        beneath = trigger()
        caption = self.wait_dialog("the %s message" % name, other_than=beneath)
        self.shot("message-%s-%s" % (name, how.lower()))
        if how == "button":
            self.press_alert_button(caption, self.alert_buttons(caption, "the %s message" % name)[-1],
                                    "the %s message" % name)
        else:
            self.key(how)
        closed = "the %s message to close by %s" % (name, how)
        if beneath:
            wait_until(closed, lambda: self.alive_check() and self.dialog() == beneath)
            return
        self.wait_dialog(closed, gone=True)
        self.left_as_it_was(before, "the %s message" % name)

    def left_as_it_was(self, before, what):
        """The frame below its menu bar shows again what it showed before a window came and went."""
        earlier = below_menu_bar(before)
        try:
            wait_until("%s to leave the frame as it was" % what,
                       lambda: not below_menu_bar(self.frame_shot()).differs_from(earlier))
        except JourneyFailed:
            after = self.frame_shot()
            after.write_png(os.path.join(self.output, "left-behind.png"))
            before.write_png(os.path.join(self.output, "left-behind-before.png"))
            row = below_menu_bar(after).first_difference(earlier)
            raise JourneyFailed("%s left something behind (from row %s below the menu bar)" % (what, row))

    def processor_share(self, seconds):
        """The share of one processor the program used over a number of seconds (1.0 = one core)."""
        tick = os.sysconf("SC_CLK_TCK")

        def used():
            with open("/proc/%d/stat" % self.process.pid) as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            return int(fields[11]) + int(fields[12])

        before, started = used(), time.monotonic()
        time.sleep(seconds)
        return (used() - before) / tick / (time.monotonic() - started)

    def home_path(self, *parts):
        return os.path.join(self.home, *parts)

    def frame_title(self):
        return self.screen.window_name(self.frame)


CAPTION = (31, 78, 143)


def below_menu_bar(picture):
    """The frame below its menu bar, whose titles underline their keys once a menu was used from the
    keyboard."""
    return picture.crop(0, MENU_BAR_HEIGHT, picture.width, picture.height)


def find_captions(picture, colour=CAPTION, width=120, tolerance=16):
    """The captions of the windows inside the frame, as (left, top, right) of their first row: runs
    of the caption colour at least `width` long, each taken once."""
    found = []
    for y, left, right in picture.runs(colour, tolerance, width):
        # The caption's text breaks the runs of lower rows: those count as the same caption.
        if y >= MENU_BAR_HEIGHT and not any(left < r and right > l and y - t < 25 for l, t, r in found):
            found.append((left, y, right))
    return found


def find_dialog(picture):
    """The caption of a dialog in front of the project window: narrower than the frame's width."""
    for left, top, right in find_captions(picture):
        if right - left < picture.width * 0.7:
            return left, top, right
    return None


BUTTON_FACE = (54, 56, 62)


ALERT_HEIGHT = 200  # an alert's buttons lie within this many rows below its caption's top


def find_buttons(picture, caption, face=BUTTON_FACE, tolerance=6):
    """The centres of the push buttons of an alert, from the left: runs of the button face colour at
    least 40 pixels wide on the lowest row that has any within the alert's width, below its caption
    (and above the windows further down, such as the transport panel)."""
    left, top, right = caption
    rows = {}
    for y, l, r in picture.runs(face, tolerance, 40):
        if top < y < top + ALERT_HEIGHT and l >= left and r <= right:
            rows.setdefault(y, []).append((l, r))
    if not rows:
        return []
    bottom = max(rows)
    y = bottom
    while y - 1 in rows and len(rows[y - 1]) == len(rows[bottom]):
        y -= 1
    return [((l + r) // 2, (y + bottom) // 2) for l, r in rows[bottom]]


def copy_tree(source, target):
    shutil.copytree(source, target, dirs_exist_ok=True)
