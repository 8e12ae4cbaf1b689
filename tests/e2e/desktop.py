"""A private X desktop (Xvfb + openbox) and the real kelmo-r driven on it with xdotool.

Everything here waits by polling with a deadline, so a step that never happens fails
with a message naming what was awaited instead of hanging the run.
"""

import os
import re
import shutil
import signal
import subprocess
import time
import xml.etree.ElementTree as ElementTree


class StepFailed(Exception):
    pass


def wait_for(what, probe, timeout=30.0, interval=0.1):
    """Polls probe() until it returns something true; fails naming `what` after `timeout` s.

    The deadline is generous: a loaded machine or a sanitizer build starts slowly, and a
    wait ends as soon as the condition holds."""
    deadline = time.monotonic() + timeout
    while True:
        value = probe()
        if value:
            return value
        if time.monotonic() >= deadline:
            raise StepFailed(f"waited {timeout:.0f} s for {what}")
        time.sleep(interval)


def load_messages(catalogue_path):
    root = ElementTree.parse(catalogue_path).getroot()
    return {int(e.get("number")): (e.text or "") for e in root if e.get("number", "").isdigit()}


class Desktop:
    """Xvfb on a display number of its own, with openbox so windows can be closed as a person does."""

    def __init__(self, workdir):
        self.workdir = workdir
        self.display = None
        self._procs = []

    def __enter__(self):
        for tool in ("Xvfb", "openbox", "xdotool", "wmctrl"):
            if not shutil.which(tool):
                raise StepFailed(f"{tool} is not installed (scripts/setup installs it)")
        self.display = self._start_xvfb()
        self.spawn(["openbox", "--sm-disable"], "openbox.log")
        wait_for("openbox to manage the display",
                 lambda: subprocess.run(["wmctrl", "-m"], env=self.env(), capture_output=True).returncode == 0)
        return self

    def __exit__(self, *exc):
        for proc in reversed(self._procs):
            if proc.poll() is None:
                proc.terminate()
                try:
                    proc.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    proc.kill()
                    proc.wait()
        return False

    def env(self):
        env = dict(os.environ)
        env["DISPLAY"] = f":{self.display}"
        return env

    def spawn(self, argv, log, env=None):
        """A process that ends with the desktop at the latest (stderr to `log` in the work folder)."""
        proc = subprocess.Popen(argv, env=env or self.env(), stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(self.workdir, log), "wb"), start_new_session=True)
        self._procs.append(proc)
        return proc

    def _start_xvfb(self):
        # -displayfd lets the server pick a free number and tell us, so parallel runs never collide.
        read_end, write_end = os.pipe()
        proc = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                 "-nolisten", "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL,
                                stderr=open(os.path.join(self.workdir, "xvfb.log"), "wb"), start_new_session=True)
        os.close(write_end)
        self._procs.append(proc)
        with os.fdopen(read_end) as pipe:
            number = pipe.readline().strip()
        if not number.isdigit():
            raise StepFailed("Xvfb did not start (see xvfb.log)")
        return int(number)

    def run(self, *argv, check=False):
        return subprocess.run(list(argv), env=self.env(), capture_output=True, text=True, check=check)

    def screenshot(self, path):
        if shutil.which("import"):
            self.run("import", "-window", "root", path)


class Program:
    """kelmo-r started as a person would, with its own HOME, reporting what it shows to a trace file."""

    def __init__(self, desktop, executable, home, args, messages, name):
        self.desktop = desktop
        self.messages = messages
        self.home = home
        self.trace_path = os.path.join(desktop.workdir, f"{name}.trace")
        self.stderr_path = os.path.join(desktop.workdir, f"{name}.stderr")
        open(self.trace_path, "w").close()
        env = desktop.env()
        runtime = os.path.join(home, "runtime")
        os.makedirs(runtime, mode=0o700, exist_ok=True)
        env.update(HOME=home, XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_DATA_HOME=os.path.join(home, ".local", "share"), XDG_RUNTIME_DIR=runtime,
                   QT_QPA_PLATFORM="xcb", KELMO_UI_TRACE=self.trace_path, LC_ALL="C.UTF-8")
        env.pop("QT_ACCESSIBILITY", None)
        # Under the sanitizers: leaks of system libraries are not the program's (see lsan.supp).
        suppressions = os.path.join(os.path.dirname(os.path.abspath(__file__)), "lsan.supp")
        env["LSAN_OPTIONS"] = ":".join(filter(None, [env.get("LSAN_OPTIONS"), f"suppressions={suppressions}"]))
        self.proc = desktop.spawn([executable, *args], os.path.basename(self.stderr_path), env=env)
        self.window = None
        self._seen = 0  # trace lines older than the current step
        self._boxes_seen = 0  # trace lines up to the last message box answered

    # --- what the program shows -------------------------------------------------------

    def msg(self, number):
        return self.messages[number]

    def trace(self):
        with open(self.trace_path, encoding="utf-8") as f:
            return [line.rstrip("\n") for line in f]

    def mark(self):
        """Later expectations look only at what was shown after this point."""
        self._seen = self._boxes_seen = len(self.trace())

    def new_lines(self):
        return self.trace()[self._seen:]

    def expect_status(self, text, timeout=30.0, panel=0, contains=False):
        def seen():
            for line in self.new_lines():
                kind, _, shown = line.partition(": ")
                if kind == f"status{panel}" and (text in shown if contains else shown == text):
                    return True
            return False
        try:
            wait_for(f'status bar panel {panel} to show "{text}"', seen, timeout)
        except StepFailed as failure:
            raise StepFailed(f"{failure}; it showed: {self.status_history(panel)}") from None

    def status_history(self, panel=0):
        shown = [line.partition(": ")[2] for line in self.new_lines() if line.startswith(f"status{panel}: ")]
        return " / ".join(f'"{s}"' for s in shown) or "nothing"

    def boxes(self):
        return [line.partition(": ")[2] for line in self.trace()[self._boxes_seen:] if line.startswith("box: ")]

    def title(self):
        result = self.desktop.run("xdotool", "getwindowname", str(self.window))
        return result.stdout.strip() if result.returncode == 0 else None

    def alive(self):
        return self.proc.poll() is None

    def stderr(self):
        with open(self.stderr_path, encoding="utf-8", errors="replace") as f:
            return f.read()

    # --- windows --------------------------------------------------------------------

    def visible_windows(self, name_regex):
        result = self.desktop.run("xdotool", "search", "--onlyvisible", "--pid", str(self.proc.pid),
                                  "--name", name_regex)
        return [int(w) for w in result.stdout.split()]

    def windows_titled(self, title):
        """The program's visible windows whose title is exactly `title` (compared here: xdotool's
        patterns do not tell Cyrillic titles apart reliably)."""
        found = []
        for window in self.visible_windows("."):
            name = self.desktop.run("xdotool", "getwindowname", str(window))
            if name.returncode == 0 and name.stdout.rstrip("\n") == title:
                found.append(window)
        return found

    def wait_main_window(self, title_regex, timeout=30.0):
        def found():
            if not self.alive():
                raise StepFailed(f"kelmo-r ended with status {self.proc.returncode} before its window appeared")
            windows = self.visible_windows(title_regex)
            return windows[0] if windows else None
        self.window = wait_for(f"a window titled /{title_regex}/", found, timeout)
        return self.window

    def expect_title(self, title, timeout=30.0):
        try:
            wait_for(f'the window title "{title}"', lambda: self.title() == title, timeout)
        except StepFailed as failure:
            raise StepFailed(f'{failure}; the title is "{self.title()}"') from None

    def message_box(self, text, timeout=30.0):
        """Waits for a message box (caption message 3) whose text starts with `text`; returns its window."""
        def found():
            if not self.alive():
                raise StepFailed(f"kelmo-r ended with status {self.proc.returncode} while a box was awaited")
            if not any(shown.startswith(text) for shown in self.boxes()):
                return None
            windows = [w for w in self.windows_titled(self.msg(3)) if w != self.window]
            return windows[-1] if windows else None
        try:
            box = wait_for(f'a message box "{text}"', found, timeout)
        except StepFailed as failure:
            raise StepFailed(f"{failure}; boxes shown: {self.boxes() or 'none'}; "
                             f"status: {self.status_history()}") from None
        self.mark_box(text)
        return box

    def mark_box(self, text):
        # The next box awaited in this step is one shown after this one.
        lines = self.trace()
        for i in range(self._boxes_seen, len(lines)):
            if lines[i].startswith("box: ") and lines[i][5:].startswith(text):
                self._boxes_seen = i + 1
                return

    def answer(self, box, button):
        """Presses a button as a person at the keyboard: Return for the default one, Escape for
        No/Cancel, Tab then Return for the other button of a two-button box, Y for Yes."""
        self.desktop.run("xdotool", "windowactivate", "--sync", str(box))
        keys = {"default": ["Return"], "escape": ["Escape"], "other": ["Tab", "Return"], "yes": ["y"]}[button]
        self.desktop.run("xdotool", "key", "--delay", "80", *keys)
        wait_for("the message box to close", lambda: box not in self.visible_windows(".*"), 10)

    def open_boxes(self):
        return [w for w in self.windows_titled(self.msg(3)) if w != self.window]

    def dismiss_open_boxes(self):
        """Closes boxes a failed step left open (Escape), so the next step starts from the window."""
        dismissed = 0
        for box in self.open_boxes():
            self.desktop.run("xdotool", "windowactivate", "--sync", str(box))
            self.desktop.run("xdotool", "key", "Escape")
            dismissed += 1
        if dismissed:
            wait_for("the left-over boxes to close", lambda: not self.open_boxes(), 5)
        return dismissed

    def expect_no_box(self, seconds):
        """Nothing may ask or warn during the next `seconds` seconds."""
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            if self.boxes():
                raise StepFailed(f"unexpected message box: {self.boxes()}")
            time.sleep(0.1)

    # --- input ----------------------------------------------------------------------

    def active_window(self):
        result = self.desktop.run("xdotool", "getactivewindow")
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip().isdigit() else None

    def activate(self):
        self.desktop.run("xdotool", "windowactivate", "--sync", str(self.window))

    def key(self, *keys):
        self.activate()
        # Real key events (XTEST) to the focused window; synthetic ones sent to a window are
        # not always taken.
        self.desktop.run("xdotool", "key", "--delay", "60", *keys)

    def type_text(self, text):
        self.desktop.run("xdotool", "type", "--delay", "40", text)

    def click(self, x, y, button=1):
        self.activate()
        self.desktop.run("xdotool", "mousemove", "--window", str(self.window), str(x), str(y), "click", str(button))

    def close_window(self):
        """The title bar's close button: a real close request through the window manager."""
        self.desktop.run("wmctrl", "-i", "-c", hex(self.window))

    def wait_exit(self, timeout=40.0):
        try:
            return self.proc.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise StepFailed(f"kelmo-r did not end within {timeout:.0f} s") from None

    def kill(self):
        if self.alive():
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
