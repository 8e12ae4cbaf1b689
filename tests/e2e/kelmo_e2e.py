#!/usr/bin/env python3
"""End-to-end: the built kelmo-r on a private X desktop, driven with the keyboard and mouse.

Run 1 starts against the simulated 48-partition panel (Online), reads, edits a setting on
a page, writes, disconnects, connects again, saves, opens the saved file and closes,
answering the closing questions. Run 2 starts with Demo as the default mode and no device.
Run 3 connects to a simulator process whose panel stops answering after identification.
Run 4 starts against the simulated 16-partition panel, reads its event log, narrows the list
with the filter dialog and exports the list to HTML and Excel.
Run 5 writes a newer firmware file, opened from the user's own folder, into the simulated
panel and sees the panel come back with the new version.
Run 6 registers a radio transmitter through the transmitters page's pop-up menu, from the
keyboard, and deletes it again through the same menu once the page shows it.
Run 7 creates a registration backup of the simulated 16-partition panel through the backup wizard.
Each step is checked against what the program shows: the window title, message boxes
(their window and text) and the status bar, and at the end the exit status and stderr.

Usage: kelmo_e2e.py BIN_DIR [WORK_DIR]     (BIN_DIR holds kelmo-r, kelmo and drv_base/)
Exit status 0 when every step passed; the summary lists each step with its outcome.
"""

import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from desktop import Desktop, Program, StepFailed, load_messages, wait_for  # noqa: E402

# Where a person clicks, relative to the main window's client area at its first-start size
# (800 x 600): the settings tree's second node and the sound-duration field on its page.
TREE_MAIN_SETTINGS = (110, 172)
TIMESOUND_FIELD = (499, 342)
# The header of "Настройка прибора": the toolbar is a little lower while the category is open,
# and this point lies on the header either way.
SETTINGS_CATEGORY = (80, 127)
CONNECTION_TOOL_BUTTON = (252, 39)  # "Установить связь" / "Разорвать связь" share the place
# The header of "Журнал событий" while the settings area is open, then its first link
# ("Чтение журнала событий") once the category is open and the toolbar holds only the help.
EVENTLOG_CATEGORY = (80, 70)
EVENTLOG_READ_LINK = (85, 85)
# In the event-log area: the menu bar's "Файл" and the toolbar's "Фильтр".
FILE_MENU = (25, 7)
FILTER_TOOL_BUTTON = (436, 37)
# "Обновление ПО" while the settings area is open, then its link "Обновление ПО прибора" once
# the category is open; in the firmware area the first file line and "Записать ПО".
FIRMWARE_CATEGORY = (80, 563)
FIRMWARE_DEVICE_LINK = (83, 206)
FIRST_FILE_LINE = (290, 199)
WRITE_FIRMWARE_TOOL_BUTTON = (205, 38)

# "Радиосеть" while the settings area is open, then its link "Действия с РПД" once the
# category is open; in the transmitters list a point on its first rows.
RADIO_CATEGORY = (80, 533)
RADIO_TRANSMITTERS_LINK = (56, 206)
TRANSMITTER_LIST = (260, 130)

# The header of "Резервная копия" while the settings area is open, its link "Создание" once
# it is open, and in the wizard: the first device type and "Далее >" on the type step and on
# the parameters step (the buttons sit under each step's contents).
BACKUP_CATEGORY = (80, 98)
BACKUP_CREATE_LINK = (36, 123)
BACKUP_PANEL_TYPE = (267, 207)
BACKUP_NEXT_ON_TYPE = (365, 386)
BACKUP_NEXT_ON_PARAMETERS = (365, 302)

SANITIZER_MARKS = ("ERROR: AddressSanitizer", "runtime error:", "LeakSanitizer")
CRASH_STATUSES = {134: "abort (SIGABRT)", 139: "segmentation fault (SIGSEGV)", -6: "SIGABRT", -11: "SIGSEGV"}


class Scenario:
    def __init__(self, name, desktop, bin_dir, messages, work):
        self.name = name
        self.desktop = desktop
        self.bin_dir = bin_dir
        self.messages = messages
        self.work = work
        self.results = []
        self.program = None
        self.cleanup = lambda: None

    def step(self, title, action, while_running=True):
        """Runs one step; a failure is recorded with what was seen and the run goes on."""
        started = time.monotonic()
        try:
            if while_running and self.program is not None:
                if not self.program.alive():
                    raise StepFailed(f"kelmo-r is no longer running (status {self.program.proc.returncode})")
                self.program.dismiss_open_boxes()
            action()
            self.results.append((title, True, f"{time.monotonic() - started:.1f} s"))
        except StepFailed as failure:
            self.fail(title, str(failure))
        except Exception:  # a fault of the test itself: report it as such
            self.fail(title, "test error: " + traceback.format_exc(limit=3))

    def fail(self, title, detail):
        shot = os.path.join(self.work, f"{self.name}-{len(self.results) + 1:02d}.png")
        self.desktop.screenshot(shot)
        self.results.append((title, False, f"{detail} (screen: {shot})"))

    def start(self, args, home):
        self.program = Program(self.desktop, os.path.join(self.bin_dir, "kelmo-r"), home, args,
                               self.messages, self.name)
        return self.program

    def check_exit(self):
        p = self.program
        status = p.wait_exit(20)
        if status != 0:
            what = CRASH_STATUSES.get(status, "")
            raise StepFailed(f"exit status {status} {what}; stderr: {p.stderr().strip()[-600:]}")

    def check_stderr_clean(self):
        text = self.program.stderr()
        found = [mark for mark in SANITIZER_MARKS if mark in text]
        if found:
            raise StepFailed(f"sanitizer report on stderr ({', '.join(found)}): {text.strip()[-1500:]}")


def choose_file(program, dialog_title, path, done):
    """Types a full path into the program's file dialog and confirms it; `done` tells when
    the program has taken the file (a status text or a question)."""
    # A modal dialog takes the focus as it opens (activating one of its windows by id can
    # pick an inner one and wait in vain).
    wait_for(f'the file dialog "{dialog_title}" to take the keyboard',
             lambda: program.active_window() in program.windows_titled(dialog_title), 15)
    time.sleep(0.3)
    program.desktop.run("xdotool", "key", "ctrl+a", "BackSpace")
    program.type_text(path)
    # The first Return may only take the completer's proposal; a second one confirms.
    for _ in range(3):
        program.desktop.run("xdotool", "key", "Return")
        try:
            wait_for(f"the program to take {path}", done, 8)
            return
        except StepFailed:
            continue
    raise StepFailed(f'the file dialog "{dialog_title}" did not take {path}; status: {program.status_history()}')


def set_sound_duration(program, value):
    """Opens the main settings page from the tree and types a new internal sound duration."""
    program.mark()
    program.click(*TREE_MAIN_SETTINGS)
    time.sleep(0.3)
    program.click(*TIMESOUND_FIELD)
    program.key("ctrl+a")
    program.type_text(value)
    program.key("Tab")
    program.expect_no_box(0.5)


def block_bytes(bin_dir, file, block):
    """The bytes of one block of a saved configuration, as the kelmo tool describes them."""
    result = subprocess.run([os.path.join(bin_dir, "kelmo"), "config", "show", file, "--block", block,
                             "--data-dir", os.path.join(bin_dir, "drv_base")], capture_output=True, text=True)
    if result.returncode != 0:
        raise StepFailed(f"kelmo config show {file} failed: {result.stderr.strip()}")
    return result.stdout


def online_run(desktop, bin_dir, messages, work):
    s = Scenario("online", desktop, bin_dir, messages, work)
    m = messages.get
    home = os.path.join(work, "home-online")
    saved = os.path.join(home, "panel-e2e.rcfg")
    p = None

    def start():
        nonlocal p
        p = s.start(["--port", "sim:QVM-M-e-9"], home)
        p.wait_main_window(r"Kelmo-R")
        p.expect_title(f"Настройка прибора - {m(3)}", 20)
        p.expect_status(m(24), 30)
        p.expect_status("ev1.9", panel=1, contains=True)
        if p.boxes():
            raise StepFailed(f"a box was shown while connecting: {p.boxes()}")

    def read():
        p.mark()
        p.key("ctrl+r")
        box = p.message_box(m(31), 30)
        p.answer(box, "default")
        p.expect_status(m(31))

    def edit():
        set_sound_duration(p, "77")

    def write():
        p.mark()
        p.key("ctrl+w")
        box = p.message_box(m(28), 30)
        p.answer(box, "default")
        p.expect_status(m(28))

    def disconnect():
        p.mark()
        p.click(*CONNECTION_TOOL_BUTTON)
        p.expect_status(m(12))
        p.expect_no_box(0.5)

    def reconnect():
        p.mark()
        p.key("F5")  # "Установить связь"
        p.expect_status(m(24), 30)
        if any(b.startswith(m(32)) for b in p.boxes()):
            raise StepFailed("the read after connecting failed")

    def save():
        p.mark()
        p.key("ctrl+s")
        # The dialog opens in the user's own folder, made for it; the program folder may be read-only.
        wait_for("the user's configuration folder", lambda: os.path.isdir(
            os.path.join(home, ".local", "share", "Orvek", "KelmoR", "conf")), 10)
        choose_file(p, "Сохранить файл настроек", saved,
                    lambda: any(line.startswith("status0: ") and not line.endswith(m(2)) for line in p.new_lines()[1:]))
        p.expect_status(m(5))
        wait_for(f"{saved} to exist", lambda: os.path.exists(saved), 5)
        shown = block_bytes(bin_dir, saved, "internal_sound")
        # The edited duration (its second byte, 77 = 0x4D) went to the panel and came back.
        value = re.search(r"\b([0-9A-Fa-f]{4})\s*$", shown)
        if not value or int(value.group(1)[2:], 16) != 77:
            raise StepFailed(f"the saved internal_sound does not hold 77: {shown.strip()}")

    def open_saved():
        p.mark()
        p.key("ctrl+o")
        choose_file(p, "Открыть файл настроек", saved, lambda: p.boxes() or len(p.new_lines()) > 1)
        box = p.message_box(m(322), 15)
        p.answer(box, "default")
        p.expect_status(m(9))
        wait_for("the file in the window title", lambda: " - " in (p.title() or "")[len("Настройка прибора - "):], 5)

    def close():
        set_sound_duration(p, "66")
        p.mark()
        p.close_window()
        box = p.message_box(m(258), 10)
        p.answer(box, "other")  # No is the default: Tab moves to Yes
        # The change is not on the panel yet: the program offers to write it; No.
        box = p.message_box(m(304), 10)
        p.answer(box, "escape")

    s.step("start against the simulated panel: connects and reads", start)
    s.step('"Считать из прибора" (Ctrl+R)', read)
    s.step("change the sound duration on the main settings page", edit)
    s.step('"Записать в прибор" (Ctrl+W)', write)
    s.step('"Разорвать связь"', disconnect)
    s.step('"Установить связь" again (F5)', reconnect)
    s.step("save the configuration (Ctrl+S) holding the written value", save)
    s.step("open the saved .rcfg (Ctrl+O)", open_saved)
    s.step("change the duration again, close the window answering the closing questions", close)
    s.step("exit status 0", s.check_exit, while_running=False)
    s.step("stderr free of sanitizer reports", s.check_stderr_clean, while_running=False)
    return s


def demo_run(desktop, bin_dir, messages, work):
    s = Scenario("demo", desktop, bin_dir, messages, work)
    m = messages.get
    home = os.path.join(work, "home-demo")
    config = os.path.join(home, ".config", "Orvek")
    os.makedirs(config, exist_ok=True)
    # A user who chose Demo as the start mode in "Настройки программы".
    with open(os.path.join(config, "KelmoR.conf"), "w", encoding="utf-8") as f:
        f.write("[v2_4]\nFirstRun=false\nLanguage=RU\nDefaultMode=0\nDefaultSystem=0\nShowAllSoft=true\n")
    p = None

    def no_device_search():
        searched = [line for line in p.new_lines() if line in (f"status0: {m(13)}", f"status0: {m(26)}")]
        if searched:
            raise StepFailed(f"Demo mode looked for a device: {searched}")

    def start():
        nonlocal p
        p = s.start([], home)  # the default port: USB, where no device is attached
        p.wait_main_window(r"Kelmo-R")
        p.expect_title(m(3), 10)
        p.expect_no_box(1.5)
        no_device_search()

    def open_settings():
        p.mark()
        p.click(*SETTINGS_CATEGORY)
        p.expect_title(f"Настройка прибора - {m(3)}", 10)
        # Demo loads the default system without looking for a device.
        p.expect_no_box(2.0)
        no_device_search()

    def edit():
        set_sound_duration(p, "55")

    def help_window():
        p.key("F1")
        title = f"Справка - {m(3)}"
        window = wait_for("the help window", lambda: p.windows_titled(title), 10)[0]
        p.expect_no_box(0.3)
        desktop.run("wmctrl", "-i", "-c", hex(window))
        wait_for("the help window to close", lambda: not p.windows_titled(title), 10)

    def close():
        p.mark()
        p.close_window()
        box = p.message_box(m(258), 10)
        p.answer(box, "other")
        box = p.message_box(m(305), 10)  # not connected: offers to save the change to a file
        p.answer(box, "escape")

    s.step("start in Demo mode without a device", start)
    s.step('open "Настройка прибора": the Demo system, no device search', open_settings)
    s.step('"Вызов справки" (F1) opens the help window', help_window)
    s.step("change the sound duration", edit)
    s.step("close the window answering the closing questions", close)
    s.step("exit status 0", s.check_exit, while_running=False)
    s.step("stderr free of sanitizer reports", s.check_stderr_clean, while_running=False)
    return s


def failed_read_run(desktop, bin_dir, messages, work):
    """A panel that identifies itself and then stops answering, in a simulator process."""
    s = Scenario("failed-read", desktop, bin_dir, messages, work)
    m = messages.get
    home = os.path.join(work, "home-failed-read")
    os.makedirs(home, exist_ok=True)
    socket_path = os.path.join(work, "panel.sock")
    simulator = desktop.spawn([os.path.join(bin_dir, "kelmo-sim"), "--device", "QVM-M-e-9", "--socket", socket_path,
                                  "--data-dir", os.path.join(bin_dir, "drv_base"), "--fault", "drop",
                               "--fault-from", "3"], "kelmo-sim.stderr", env=dict(os.environ))
    s.cleanup = lambda: (simulator.terminate(), simulator.wait())
    p = None

    def start():
        nonlocal p
        wait_for("the simulator's socket", lambda: os.path.exists(socket_path), 10)
        p = s.start(["--port", f"unix:{socket_path}"], home)
        p.wait_main_window(r"Kelmo-R")
        p.expect_title(m(3), 10)

    def connect_and_read():
        p.mark()
        p.click(*SETTINGS_CATEGORY)  # Online, the first start's mode: connects and reads
        box = p.message_box(m(32), 30)
        p.answer(box, "default")
        # The read failed: the status bar says so and does not go on to "connected".
        time.sleep(1.0)
        shown = [line.partition(": ")[2] for line in p.new_lines() if line.startswith("status0: ")]
        if not shown or shown[-1] != m(32):
            raise StepFailed(f'the status bar ends with "{shown[-1] if shown else ""}" after the failed read; '
                             f"it showed: {p.status_history()}")

    def close():
        p.mark()
        p.close_window()
        box = p.message_box(m(258), 10)
        p.answer(box, "other")

    s.step("start against a simulator process that stops answering after identification", start)
    s.step("open the settings area: the read fails and the status bar says so", connect_and_read)
    s.step("close the window", close)
    s.step("exit status 0", s.check_exit, while_running=False)
    s.step("stderr free of sanitizer reports", s.check_stderr_clean, while_running=False)
    return s


def table_rows(html_path):
    with open(html_path, encoding="utf-8", errors="replace") as f:
        return len(re.findall(r"<tr\b", f.read(), re.IGNORECASE))


def eventlog_run(desktop, bin_dir, messages, work):
    s = Scenario("eventlog", desktop, bin_dir, messages, work)
    m = messages.get
    home = os.path.join(work, "home-eventlog")
    reports = os.path.join(home, ".local", "share", "Orvek", "KelmoR", "report")
    exported = {}
    p = None

    def report_files(suffix):
        if not os.path.isdir(reports):
            return set()
        return {name for name in os.listdir(reports) if name.endswith(suffix)}

    def export(down_presses, suffix):
        """Picks an export in the "Файл" menu (Open and Save come first) and returns the new file."""
        before = report_files(suffix)
        p.mark()
        p.click(*FILE_MENU)
        time.sleep(0.5)
        p.key(*(["Down"] * down_presses), "Return")
        new = wait_for(f"a new {suffix} file in {reports}", lambda: report_files(suffix) - before)
        path = os.path.join(reports, sorted(new)[-1])
        wait_for(f"{path} to be written", lambda: os.path.getsize(path) > 0)
        p.expect_no_box(0.5)
        return path

    def start():
        nonlocal p
        p = s.start(["--port", "sim:QVM-M-e-9"], home)
        p.wait_main_window(r"Kelmo-R")
        p.expect_status(m(24), 30)

    def read_log():
        p.mark()
        p.click(*EVENTLOG_CATEGORY)
        p.expect_title(f"Журнал событий - {m(3)}")
        time.sleep(0.5)
        p.mark()
        p.click(*EVENTLOG_READ_LINK)  # in Online the link reads at once
        p.expect_status(m(262), 60)
        p.expect_no_box(0.5)

    def export_all():
        exported["all"] = export(3, ".htm")

    def apply_filter():
        p.mark()
        p.click(*FILTER_TOOL_BUTTON)
        wait_for('the dialog "Настройка фильтров" to take the keyboard',
                 lambda: p.active_window() in p.windows_titled("Настройка фильтров"))
        time.sleep(0.3)
        # The second filter (by partition) with the first partition offered; Return applies.
        desktop.run("xdotool", "key", "--delay", "120", "Home", "Down", "space", "Return")
        wait_for("the filter dialog to close", lambda: not p.windows_titled("Настройка фильтров"))
        p.expect_no_box(1.0)

    def export_filtered():
        time.sleep(1.1)  # report names carry the second they were written
        html = export(3, ".htm")
        excel = export(4, ".xlsx")
        with open(excel, "rb") as f:
            if f.read(2) != b"PK":
                raise StepFailed(f"{excel} is not an Excel workbook")
        every, narrowed = table_rows(exported["all"]), table_rows(html)
        if not 1 < narrowed < every:
            raise StepFailed(f"the filtered report has {narrowed} table rows, the full one {every}")

    def close():
        p.mark()
        p.close_window()
        box = p.message_box(m(258), 10)
        p.answer(box, "other")

    s.step("start against the simulated panel: connects and reads", start)
    s.step('"Журнал событий" → "Чтение журнала событий": the log is read', read_log)
    s.step('"Экспорт в HTML...": the report lands in the user\'s report folder', export_all)
    s.step('"Фильтр": the partition filter from the keyboard', apply_filter)
    s.step("HTML and Excel exports of the narrowed list", export_filtered)
    s.step("close the window", close)
    s.step("exit status 0", s.check_exit, while_running=False)
    s.step("stderr free of sanitizer reports", s.check_stderr_clean, while_running=False)
    return s


def firmware_run(desktop, bin_dir, messages, work):
    s = Scenario("firmware", desktop, bin_dir, messages, work)
    m = messages.get
    home = os.path.join(work, "home-firmware")
    downloads = os.path.join(home, "Downloads")
    os.makedirs(downloads, exist_ok=True)
    # Sample firmware files of every kind, as the simulator accepts them; the panel runs 1.9.4.
    made = subprocess.run([os.path.join(bin_dir, "kelmo-sim"), "--make-firmware", downloads],
                          capture_output=True, text=True)
    firmware = os.path.join(downloads, "305_e_1_9_5.tsk")
    p = None

    def start():
        nonlocal p
        if not os.path.exists(firmware):
            raise StepFailed(f"kelmo-sim --make-firmware did not make {firmware}: {made.stderr.strip()}")
        p = s.start(["--port", "sim:QVM-M-e-9"], home)
        p.wait_main_window(r"Kelmo-R")
        p.expect_status(m(24), 30)

    def open_area():
        p.mark()
        p.click(*FIRMWARE_CATEGORY)
        p.expect_title("Обновление ПО - Kelmo-R", 10)
        time.sleep(0.5)
        p.click(*FIRMWARE_DEVICE_LINK)
        p.mark()
        p.key("F5")  # "Установить связь"
        p.expect_status(m(24), 30)
        p.expect_status("ev1.9.4", panel=1, contains=True)

    def open_file():
        p.mark()
        p.click(*FILE_MENU)
        time.sleep(0.5)
        p.key("Down", "Return")  # "Открыть файл ПО..."
        # The file joins the list without a word: done when the dialog has closed.
        choose_file(p, "Окно открытия файла", firmware, lambda: not p.windows_titled("Окно открытия файла"))
        p.expect_no_box(0.5)

    def write():
        p.mark()
        p.click(*FIRST_FILE_LINE)
        time.sleep(0.3)
        p.click(*WRITE_FIRMWARE_TOOL_BUTTON)
        box = p.message_box(m(293), 20)  # this firmware checks the board: yes
        p.answer(box, "yes")
        box = p.message_box(m(161), 20)  # the file beside the device; write it
        asked = [line for line in p.trace() if line.startswith("box: " + m(161))][-1]
        if "ev1.9.5" not in asked or "ev1.9.4" not in asked:
            raise StepFailed(f"the question does not show the file beside the device: {asked}")
        p.answer(box, "yes")
        p.expect_status(m(163), 30)
        box = p.message_box(m(290), 60)  # the factory settings of the new firmware
        p.answer(box, "yes")
        box = p.message_box(m(167), 60)
        p.answer(box, "default")

    def kept():
        folder = os.path.join(home, ".local", "share", "Orvek", "KelmoR", "reg")
        names = sorted(os.listdir(folder)) if os.path.isdir(folder) else []
        suffixes = sorted(os.path.splitext(name)[1] for name in names if name.startswith("QVM_M_e9_"))
        if suffixes != [".rcfg", ".rrg"]:
            raise StepFailed(f"the backup folder holds {names}")

    def reconnect():
        p.mark()
        p.key("F5")
        p.expect_status(m(24), 30)
        p.expect_status("ev1.9.5", panel=1, contains=True)

    def close():
        p.mark()
        p.close_window()
        box = p.message_box(m(258), 10)
        p.answer(box, "yes")

    s.step("start against the simulated 1.9.4 panel", start)
    s.step('"Обновление ПО" → "Обновление ПО прибора", connect (F5)', open_area)
    s.step('"Открыть файл ПО...": a 1.9.5 file from the user\'s own folder', open_file)
    s.step('"Записать ПО" answering the questions: written and configured', write)
    s.step("the panel's settings and registrations from before were kept in the backup folder", kept)
    s.step("connect again: the panel reports 1.9.5", reconnect)
    s.step("close the window", close)
    s.step("exit status 0", s.check_exit, while_running=False)
    s.step("stderr free of sanitizer reports", s.check_stderr_clean, while_running=False)
    return s


def radio_run(desktop, bin_dir, messages, work):
    s = Scenario("radio", desktop, bin_dir, messages, work)
    m = messages.get
    home = os.path.join(work, "home-radio")
    p = None

    def start():
        nonlocal p
        p = s.start(["--port", "sim:QVM-D-e-13"], home)
        p.wait_main_window(r"Kelmo-R")
        p.expect_status(m(24), 30)

    def open_transmitters():
        p.mark()
        p.click(*RADIO_CATEGORY)
        p.expect_title(f"Радиосеть - {m(3)}")
        p.expect_status(m(12), 10)  # entering the area ends the connection
        time.sleep(0.5)
        p.click(*RADIO_TRANSMITTERS_LINK)
        time.sleep(0.5)
        p.mark()
        p.key("F5")  # "Установить связь"
        p.expect_status(m(24), 30)
        p.expect_no_box(0.5)

    def register():
        p.click(*TRANSMITTER_LIST)
        time.sleep(0.3)
        p.key("Home", *(["Down"] * 15))  # from device 5 to device 20
        p.mark()
        # The list's menu from the keyboard: its first item, "Зарегистрировать...".
        p.key("Menu")
        time.sleep(0.5)
        p.key("Down", "Return")
        wait_for('the dialog "Регистрация РПД" to take the keyboard',
                 lambda: p.active_window() in p.windows_titled("Регистрация РПД"), 15)
        time.sleep(0.3)
        desktop.run("xdotool", "key", "Return")  # the first receiver, directly
        # The panel answers the second poll: five seconds each.
        box = p.message_box(m(431).replace("%d", "20"), 40)
        p.answer(box, "default")

    def delete():
        # Read again after the registration, the row now has a type: "Зарегистрировать..." is
        # off and the first item the keyboard reaches is "Удалить".
        p.mark()
        p.key("Menu")
        time.sleep(0.5)
        p.key("Down", "Return")
        box = p.message_box(m(451).replace("%d", "20"), 40)
        p.answer(box, "default")

    def close():
        p.mark()
        p.close_window()
        box = p.message_box(m(258), 10)
        p.answer(box, "other")

    s.step("start against the simulated 48-partition panel", start)
    s.step('"Радиосеть" → "Действия с РПД", then connect (F5)', open_transmitters)
    s.step('row 20, menu key, "Зарегистрировать...", OK: the panel reports it registered', register)
    s.step('the same row\'s menu now deletes it: the panel reports it deleted', delete)
    s.step("close the window", close)
    s.step("exit status 0", s.check_exit, while_running=False)
    s.step("stderr free of sanitizer reports", s.check_stderr_clean, while_running=False)
    return s


def backup_run(desktop, bin_dir, messages, work):
    s = Scenario("backup", desktop, bin_dir, messages, work)
    m = messages.get
    home = os.path.join(work, "home-backup")
    folder = os.path.join(home, ".local", "share", "Orvek", "KelmoR", "reg")
    p = None

    def start():
        nonlocal p
        p = s.start(["--port", "sim:QVM-M-e"], home)
        p.wait_main_window(r"Kelmo-R")
        p.expect_status(m(24), 30)

    def open_wizard():
        p.mark()
        p.click(*BACKUP_CATEGORY)
        p.expect_title(f"Резервная копия - {m(3)}")
        time.sleep(0.5)
        p.click(*BACKUP_CREATE_LINK)
        time.sleep(0.5)
        p.click(*BACKUP_PANEL_TYPE)
        time.sleep(0.3)
        p.mark()
        p.click(*BACKUP_NEXT_ON_TYPE)
        p.expect_status(m(299), 30)
        p.expect_status("ev1.7.5", panel=1, contains=True)
        p.expect_no_box(0.5)

    def save():
        p.mark()
        p.type_text("12")
        time.sleep(0.3)
        p.click(*BACKUP_NEXT_ON_PARAMETERS)
        p.expect_status(m(288), 10)
        files = wait_for(f"a backup in {folder}",
                         lambda: os.path.isdir(folder) and [n for n in os.listdir(folder) if n.endswith(".rrg")], 5)
        name = files[0]
        if not (name.startswith("QVM_M_e_") and "_object_12_" in name):
            raise StepFailed(f"the backup is named {name}")
        with open(os.path.join(folder, name), "rb") as f:
            data = f.read()
        # The header, then the four registration regions of a 16-partition panel.
        if data[:5] != b"RRG\x04\x00" or len(data) != 11 + 4 * 8 + 200 + 7 + 588 + 192:
            raise StepFailed(f"{name} holds {len(data)} bytes starting {data[:5]!r}")

    def close():
        p.mark()
        p.close_window()
        box = p.message_box(m(258), 10)
        p.answer(box, "other")

    s.step("start against the simulated panel", start)
    s.step('"Резервная копия" → "Создание": the panel\'s registrations are read', open_wizard)
    s.step("the object number and \"Далее >\": the backup lands in the user's backup folder", save)
    s.step("close the window", close)
    s.step("exit status 0", s.check_exit, while_running=False)
    s.step("stderr free of sanitizer reports", s.check_stderr_clean, while_running=False)
    return s


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    bin_dir = os.path.abspath(sys.argv[1])
    keep = len(sys.argv) > 2
    work = os.path.abspath(sys.argv[2]) if keep else tempfile.mkdtemp(prefix="kelmo-e2e-")
    os.makedirs(work, exist_ok=True)
    messages = load_messages(os.path.join(bin_dir, "drv_base", "Messages.RU.xml"))
    # A test driver that stops this run (ctest's timeout) still gets Xvfb, openbox and
    # kelmo-r ended: the handlers below run on the way out.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(3))
    scenarios = []
    try:
        with Desktop(work) as desktop:
            for run in (online_run, demo_run, failed_read_run, eventlog_run, firmware_run, radio_run, backup_run):
                scenario = run(desktop, bin_dir, messages, work)
                if scenario.program:
                    scenario.program.kill()
                scenario.cleanup()
                scenarios.append(scenario)
            # Whatever a failure left running (the programs are the desktop's too) ends with it.
    except StepFailed as failure:
        print(f"FAIL  the desktop could not be set up: {failure}")
        return 1
    failed = 0
    for scenario in scenarios:
        print(f"== {scenario.name}")
        for title, ok, detail in scenario.results:
            print(f"{'PASS' if ok else 'FAIL'}  {title}  [{detail}]")
            failed += not ok
    print(f"{failed} step(s) failed; work folder: {work}" if failed else "all steps passed")
    if not failed and not keep:
        shutil.rmtree(work, ignore_errors=True)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
