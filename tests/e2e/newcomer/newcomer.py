"""The newcomer's way through the real program: a private X server, an empty home folder, the
built oxbeam-zq, and xdotool for the mouse and keys. Each journey script imports this module, starts
one Program, drives it and checks what it shows (window titles, pixels, files, exit codes), every wait
bounded in time. A journey exits 0 when it passed, 1 with a message when it failed, and 77 when a tool
it needs is missing (CTest's skip code; under CI=true that is a failure instead).

Environment:
  OXBEAM_ZQ           the program to run (default: build/release/src/oxbeam-zq, else build/test/...)
  OXBEAM_TEST_OUTPUT  where screenshots go (default: build/<config>/test-output/e2e-newcomer/<journey>)
"""

import ctypes
import ctypes.util
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", "..", ".."))
SKIP = 77


class JourneyFailed(Exception):
    pass


def check(condition, message):
    if not condition:
        raise JourneyFailed(message)


def wait_until(predicate, timeout, message, step=0.1):
    """Waits until predicate() is true; fails with the message after timeout seconds."""
    end = time.monotonic() + timeout
    while True:
        value = predicate()
        if value:
            return value
        if time.monotonic() > end:
            raise JourneyFailed(message)
        time.sleep(step)


def find_program():
    given = os.environ.get("OXBEAM_ZQ")
    if given:
        return os.path.abspath(given)
    for config in ("release", "test"):
        path = os.path.join(ROOT, "build", config, "src", "oxbeam-zq")
        if os.access(path, os.X_OK):
            return path
    return None


def missing_tools():
    return [tool for tool in ("Xvfb", "xdotool", "xwd", "xwdtopnm", "pnmtopng") if not shutil.which(tool)]


class Shot:
    """A screenshot: its PNG file and its pixels (RGB rows) for checks."""

    def __init__(self, path, width, height, data):
        self.path, self.width, self.height, self._data = path, width, height, data

    def pixel(self, x, y):
        i = (y * self.width + x) * 3
        return tuple(self._data[i:i + 3])

    def count(self, rect, predicate):
        """How many pixels of the rectangle (left, top, right, bottom) the predicate accepts."""
        left, top, right, bottom = rect
        return sum(1 for y in range(top, bottom) for x in range(left, right) if predicate(self.pixel(x, y)))

    def colours(self, rect):
        left, top, right, bottom = rect
        return {self.pixel(x, y) for y in range(top, bottom) for x in range(left, right)}


def _read_ppm(raw):
    # P6 header: magic, width, height, maxval, each separated by white space.
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not raw[pos:pos + 1].isspace():
            pos += 1
        fields.append(raw[start:pos])
    check(fields[0] == b"P6", "the screenshot is not a PPM image")
    return int(fields[1]), int(fields[2]), raw[pos + 1:]


class _XClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _XEvent(ctypes.Union):
    _fields_ = [("xclient", _XClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display, window):
    """Asks a window to close the way a window manager does: a WM_DELETE_WINDOW client message."""
    xlib = ctypes.CDLL(ctypes.util.find_library("X11"))
    xlib.XOpenDisplay.restype = ctypes.c_void_p
    xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
    xlib.XInternAtom.restype = ctypes.c_ulong
    xlib.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    xlib.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
    xlib.XFlush.argtypes = [ctypes.c_void_p]
    xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
    dpy = xlib.XOpenDisplay(display.encode())
    check(dpy, "cannot open the display to send WM_DELETE_WINDOW")
    event = _XEvent()
    event.xclient.type = 33  # ClientMessage
    event.xclient.window = window
    event.xclient.message_type = xlib.XInternAtom(dpy, b"WM_PROTOCOLS", 0)
    event.xclient.format = 32
    event.xclient.data[0] = xlib.XInternAtom(dpy, b"WM_DELETE_WINDOW", 0)
    event.xclient.data[1] = 0  # CurrentTime
    xlib.XSendEvent(dpy, window, 0, 0, ctypes.byref(event))
    xlib.XFlush(dpy)
    xlib.XCloseDisplay(dpy)


class Program:
    """The program on its own X server with an empty home folder. Use as a context manager."""

    def __init__(self, journey, width=1280, height=1024, language="C.UTF-8"):
        self.journey = journey
        self.width, self.height = width, height
        self.language = language
        self.binary = find_program()
        self.work = tempfile.mkdtemp(prefix="oxbeam-newcomer-")
        self.home = os.path.join(self.work, "home")
        self.ox_home = os.path.join(self.home, ".oxbeam")
        os.makedirs(self.home)
        self.output = os.environ.get("OXBEAM_TEST_OUTPUT") or self._default_output()
        os.makedirs(self.output, exist_ok=True)
        self.server = None
        self.process = None
        self.display = None
        self.starts = 0

    def _default_output(self):
        config = "release"
        if self.binary:
            parts = os.path.normpath(self.binary).split(os.sep)
            if "build" in parts and parts.index("build") + 1 < len(parts):
                config = parts[parts.index("build") + 1]
        return os.path.join(ROOT, "build", config, "test-output", "e2e-newcomer", self.journey)

    # --- the X server and the program --------------------------------------------------------

    def __enter__(self):
        self.start_server()
        return self

    def __exit__(self, *exc):
        self.stop_program()
        if self.server:
            self.server.terminate()
            try:
                self.server.wait(5)
            except subprocess.TimeoutExpired:
                self.server.kill()
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def start_server(self):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "%dx%dx24" % (self.width, self.height),
             "-nolisten", "tcp", "-noreset"], pass_fds=(write,), stdout=subprocess.DEVNULL,
            stderr=open(os.path.join(self.output, "xvfb.log"), "w"))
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

    def env(self):
        env = dict(os.environ)
        env.update(DISPLAY=self.display, HOME=self.home, OXBEAM_HOME=self.ox_home,
                   XDG_CONFIG_HOME=os.path.join(self.home, ".config"),
                   XDG_DATA_HOME=os.path.join(self.home, ".local", "share"),
                   XDG_STATE_HOME=os.path.join(self.home, ".local", "state"),
                   LANG=self.language, LC_ALL=self.language, LANGUAGE="")
        env.pop("SESSION_MANAGER", None)
        # A sanitized build reports leaks at the end, which would change the exit code checked here.
        env["ASAN_OPTIONS"] = "detect_leaks=0:" + env.get("ASAN_OPTIONS", "")
        return env

    def start(self, *args, ready_timeout=60):
        """Starts the program and waits until its frame shows with the splash gone."""
        check(self.binary, "no built oxbeam-zq (set OXBEAM_ZQ or build it)")
        self.starts += 1
        self.log = open(os.path.join(self.output, "program-%d.log" % self.starts), "w")
        self.process = subprocess.Popen([self.binary, *args], cwd=self.home, env=self.env(),
                                        stdout=self.log, stderr=subprocess.STDOUT)
        wait_until(lambda: self.window("^Oxbeam ZQ$") and not self.window("^Initializing"), ready_timeout,
                   "the frame did not show within %d s" % ready_timeout, step=0.25)
        time.sleep(1.0)
        self.pump_check()
        return self

    def pump_check(self):
        check(self.process.poll() is None, "the program ended (code %s)" % self.process.poll())

    def alive(self):
        return self.process is not None and self.process.poll() is None

    def wait_exit(self, timeout):
        """The exit code, or a failure when the program has not ended within the time."""
        try:
            return self.process.wait(timeout)
        except subprocess.TimeoutExpired:
            raise JourneyFailed("the program did not end within %d s" % timeout)

    def stop_program(self):
        if not self.alive():
            return
        self.process.send_signal(signal.SIGKILL)
        self.process.wait(5)

    # --- looking ---------------------------------------------------------------------------------

    def xdotool(self, *args, check_result=False):
        result = subprocess.run(["xdotool", *[str(a) for a in args]], env=self.env(), capture_output=True,
                                text=True, timeout=20)
        if check_result and result.returncode != 0:
            raise JourneyFailed("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr))
        return result.stdout

    def windows(self, pattern="."):
        """The ids of the visible windows whose title matches the pattern."""
        out = self.xdotool("search", "--onlyvisible", "--name", pattern)
        return [int(w) for w in out.split()]

    def window(self, pattern):
        found = self.windows(pattern)
        return found[0] if found else None

    def title(self, window):
        return self.xdotool("getwindowname", window).strip()

    def titles(self):
        return [self.title(w) for w in self.windows()]

    def shoot(self, name):
        """A screenshot of the whole screen, saved as <output>/<name>.png."""
        xwd = subprocess.run(["xwd", "-root", "-silent", "-display", self.display], capture_output=True,
                             timeout=20)
        check(xwd.returncode == 0, "xwd failed: %s" % xwd.stderr.decode(errors="replace"))
        ppm = subprocess.run(["xwdtopnm"], input=xwd.stdout, capture_output=True, timeout=20).stdout
        path = os.path.join(self.output, name + ".png")
        with open(path, "wb") as png:
            subprocess.run(["pnmtopng"], input=ppm, stdout=png, stderr=subprocess.DEVNULL, timeout=20)
        width, height, data = _read_ppm(ppm)
        return Shot(path, width, height, data)

    def cpu_seconds(self):
        with open("/proc/%d/stat" % self.process.pid) as stat:
            fields = stat.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")

    def cpu_share(self, seconds=3.0):
        """The share of one core the program used over the given time (0.0 to 1.0 and more)."""
        before, start = self.cpu_seconds(), time.monotonic()
        time.sleep(seconds)
        return (self.cpu_seconds() - before) / (time.monotonic() - start)

    # --- acting ----------------------------------------------------------------------------------

    def key(self, *keys, pause=0.4):
        # A person holds a modifier longer than xdotool's default; the program reads the modifiers
        # as they are when it handles the key.
        self.xdotool("key", "--delay", "120", *keys)
        time.sleep(pause)

    def type(self, text, pause=0.3):
        self.xdotool("type", "--delay", "60", text)
        time.sleep(pause)

    def click(self, x, y, button=1, pause=0.5):
        # Held as long as a finger holds it: the program sees the button down while it handles the press.
        self.xdotool("mousemove", x, y)
        time.sleep(0.1)
        self.xdotool("mousedown", button)
        time.sleep(0.08)
        self.xdotool("mouseup", button)
        time.sleep(pause)

    def drag(self, start, end, steps=8, pause=0.5):
        self.xdotool("mousemove", *start)
        time.sleep(0.1)
        self.xdotool("mousedown", 1)
        for i in range(1, steps + 1):
            x = start[0] + (end[0] - start[0]) * i // steps
            y = start[1] + (end[1] - start[1]) * i // steps
            self.xdotool("mousemove", x, y)
            time.sleep(0.05)
        self.xdotool("mouseup", 1)
        time.sleep(pause)

    def menu(self, title_x, item_y, pause=0.8):
        """Opens the menu-bar menu at title_x and clicks the item at item_y below it."""
        self.click(title_x, 8, pause=0.6)
        self.click(title_x + 30, item_y, pause=pause)

    def delete_window(self, window):
        send_delete_window(self.display, window)


def run(journey, body):
    """Runs one journey: 0 passed, 1 failed (with the reason), 77 skipped for a missing tool."""
    missing = missing_tools()
    if missing:
        print("missing tools: %s (scripts/deps installs them)" % " ".join(missing))
        sys.exit(1 if os.environ.get("CI") == "true" else SKIP)
    program = Program(journey)
    try:
        with program:
            body(program)
    except JourneyFailed as failure:
        print("%s: FAILED: %s (screenshots in %s)" % (journey, failure, program.output))
        sys.exit(1)
    print("%s: passed" % journey)
    sys.exit(0)
