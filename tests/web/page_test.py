#!/usr/bin/python3
"""Uses the page in headless Chromium as a person would, and checks it.

usage: page_test.py CHROMIUM SITE NODE COMMAND CASES

CHROMIUM is the browser, started headless; SITE is the site's folder,
served here on 127.0.0.1 only; NODE and COMMAND run the Node.js command,
whose output the page's screen must show for each file; CASES is the shared
case folder. Chromium is driven over its
DevTools protocol: a click on the file input, a file chosen in the dialog
that opens, a click on the report's link or the check button, the window's
size set to a phone's and a laptop's. Prints one line for each thing that
is wrong, and exits with status 1 if there was any.
"""
import base64
import http.server
import json
import os
import random
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import urllib.request
import zlib

import websocket

CHROMIUM, NODE = sys.argv[1], sys.argv[3]
# Absolute, as the browser and the command's own folder need them.
SITE, COMMAND, CASES = (os.path.abspath(path) for path in (sys.argv[2], sys.argv[4], sys.argv[5]))
COLUMNS, ROWS = 80, 25
GREEN, YELLOW, BLACK = (0x00, 0xAA, 0x00), (0xFF, 0xFF, 0x55), (0x00, 0x00, 0x00)

failures = []


def fail(message):
    print("FAIL: " + message, flush=True)
    failures.append(message)


class DevTools:
    """One DevTools connection: commands answered in turn, events kept."""

    def __init__(self, url):
        self.socket = websocket.create_connection(url, suppress_origin=True, timeout=30)
        self.next_id = 0
        self.events = []

    def _receive(self):
        message = json.loads(self.socket.recv())
        if "method" in message:
            self.events.append(message)
        return message

    def send(self, method, session=None, **params):
        self.next_id += 1
        command = {"id": self.next_id, "method": method, "params": params}
        if session:
            command["sessionId"] = session
        self.socket.send(json.dumps(command))
        while True:
            message = self._receive()
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(method + ": " + message["error"]["message"])
                return message["result"]

    def wait_for(self, method, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            for event in self.events:
                if event["method"] == method:
                    self.events.remove(event)
                    return event["params"]
            self.socket.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                self._receive()
            except websocket.WebSocketTimeoutException:
                break
        raise RuntimeError("no " + method + " within " + str(seconds) + " s")

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(expression + ": " + json.dumps(result["exceptionDetails"]))
        return result["result"].get("value")


def serve(folder):
    """A static server for `folder` on 127.0.0.1, on a free port."""
    class Handler(http.server.SimpleHTTPRequestHandler):
        extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                          ".js": "text/javascript"}

        def __init__(self, *args, **kwargs):
            super().__init__(*args, directory=folder, **kwargs)

        def end_headers(self):
            # Each worker loads the program afresh.
            self.send_header("Cache-Control", "no-store")
            super().end_headers()

        def log_message(self, *args):
            pass

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_chromium(profile):
    arguments = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--window-size=1000,1000", "--user-data-dir=" + profile, "--remote-debugging-port=0",
                 "about:blank"]
    if os.geteuid() == 0:
        arguments.insert(1, "--no-sandbox")
    browser = subprocess.Popen(arguments, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
    port_file = os.path.join(profile, "DevToolsActivePort")
    deadline = time.monotonic() + 30
    while not os.path.exists(port_file) or len(open(port_file).read().split()) < 2:
        if time.monotonic() > deadline or browser.poll() is not None:
            raise RuntimeError("Chromium did not start")
        time.sleep(0.05)
    port, path = open(port_file).read().split()[:2]
    return browser, port, path


# Chromium's screenshots are 8-bit RGB or RGBA PNGs, not interlaced.
def png_pixels(data):
    width, height, depth, kind, _, _, interlace = struct.unpack(">IIBBBBB", data[16:29])
    assert depth == 8 and kind in (2, 6) and interlace == 0, "an unexpected PNG"
    channels = 3 if kind == 2 else 4
    chunks, at = b"", 8
    while at < len(data):
        length, name = struct.unpack(">I4s", data[at:at + 8])
        if name == b"IDAT":
            chunks += data[at + 8:at + 8 + length]
        at += 12 + length
    raw = zlib.decompress(chunks)
    stride = width * channels
    previous = bytearray(stride)
    pixels = []
    for y in range(height):
        filter_type = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            up_left = previous[i - channels] if i >= channels else 0
            if filter_type == 1:
                line[i] = (line[i] + left) & 0xFF
            elif filter_type == 2:
                line[i] = (line[i] + up) & 0xFF
            elif filter_type == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif filter_type == 4:
                p = left + up - up_left
                guess = min((abs(p - left), 0, left), (abs(p - up), 1, up), (abs(p - up_left), 2, up_left))[2]
                line[i] = (line[i] + guess) & 0xFF
        pixels.extend(tuple(line[i:i + 3]) for i in range(0, stride, channels))
        previous = line
    return pixels


def page_text(data):
    """`data` as the page decodes it: UTF-8 where it is valid, else the
    browser's Latin-1, which is Windows' Western code page."""
    try:
        return data.decode("utf-8")
    except UnicodeDecodeError:
        return "".join(bytes([b]).decode("cp1252", errors="ignore") or chr(b) for b in data)


def run_command(data_file, *arguments):
    """Runs the Node.js command on `data_file`; returns its run and its report."""
    with tempfile.TemporaryDirectory() as folder:
        shutil.copy(data_file, os.path.join(folder, "ZEPHRIN.DAT"))
        run = subprocess.run([NODE, COMMAND, *arguments], cwd=folder, capture_output=True, timeout=60)
        report = os.path.join(folder, "ZEPHRIN.OUT")
        return run, open(report, "rb").read() if os.path.exists(report) else None


class Expected:
    """What the Node.js command does with `data_file`: its screen rows, its
    last message, and its report where it succeeds."""

    def __init__(self, data_file):
        run, report = run_command(data_file)
        self.report = page_text(report) if run.returncode == 0 else None
        self.rows = screen_rows(run.stdout)
        self.reasons = page_text(run.stderr).strip()
        lines = [line.strip() for line in run.stdout.decode("ascii").split("\n") if line.strip()]
        self.last_line = lines[-1]
        self.rows_read = next((line.split("= ")[1] for line in lines if line.startswith("Number of data lines")),
                              None)
        self.sort = next((line for line in lines if " sort on column " in line), None)


def screen_rows(output):
    lines = output.decode("ascii").split("\n")[:-1]
    return [line.ljust(COLUMNS) for line in lines] + [" " * COLUMNS] * (ROWS - len(lines))


class Page:
    def __init__(self, tab, downloads):
        self.tab = tab
        self.downloads = downloads

    def centre(self, selector):
        return self.tab.evaluate(
            "(() => { const r = document.querySelector(%s).getBoundingClientRect();"
            " return [r.x + r.width / 2, r.y + r.height / 2]; })()" % json.dumps(selector))

    def click(self, selector):
        x, y = self.centre(selector)
        for kind in ("mousePressed", "mouseReleased"):
            self.tab.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)

    def choose(self, path):
        """Clicks the file input and chooses `path`; waits for the run's end."""
        self.clear_status()
        self.click("#data-file")
        chooser = self.tab.wait_for("Page.fileChooserOpened")
        self.tab.send("DOM.setFileInputFiles", files=[path], backendNodeId=chooser["backendNodeId"])
        return self.run_end()

    def press_example(self):
        """Presses the example button; waits for the run's end."""
        self.clear_status()
        self.click("#example")
        return self.run_end()

    def key(self, name, code, text=""):
        """Presses and releases a key; `text` is what it types, as Enter's
        CR, which is what activates a button."""
        self.tab.send("Input.dispatchKeyEvent", type="keyDown", key=name, code=name, windowsVirtualKeyCode=code,
                      text=text)
        self.tab.send("Input.dispatchKeyEvent", type="keyUp", key=name, code=name, windowsVirtualKeyCode=code)

    def clear_status(self):
        self.tab.evaluate("document.getElementById('status').textContent = ''")

    def drop(self, path):
        """Drops `path` on the screen; waits for the run's end."""
        self.clear_status()
        x, y = self.centre("#screen")
        for kind in ("dragEnter", "dragOver", "drop"):
            self.tab.send("Input.dispatchDragEvent", type=kind, x=x, y=y,
                          data={"items": [], "files": [path], "dragOperationsMask": 1})
        return self.run_end()

    def run_end(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            state = self.tab.evaluate("document.getElementById('status').textContent")
            self.watch_workers()
            if state and not state.startswith(("Running", "Checking", "Fetching")):
                return state
            time.sleep(0.05)
        return "no end of the run"

    def watch_workers(self):
        """Lets each new worker start, once its console is watched too."""
        for event in [e for e in self.tab.events if e["method"] == "Target.attachedToTarget"]:
            self.tab.events.remove(event)
            session = event["params"]["sessionId"]
            self.tab.send("Runtime.enable", session=session)
            self.tab.send("Runtime.runIfWaitingForDebugger", session=session)

    def rows(self):
        return self.tab.evaluate("document.getElementById('screen').textContent").split("\n")

    def report_offered(self):
        return not self.tab.evaluate("document.getElementById('result').hidden")

    def text(self, selector):
        return self.tab.evaluate("document.querySelector(%s).textContent" % json.dumps(selector))

    def press_check(self):
        """Presses the check button; waits for the check's end."""
        if not self.tab.evaluate("Boolean(document.getElementById('check'))"):
            fail("the page has no check button")
            return ""
        self.clear_status()
        self.click("#check")
        return self.run_end()

    def findings(self):
        return self.tab.evaluate("[...document.querySelectorAll('#findings li')].map((item) => item.textContent)")

    def status_kind(self):
        return self.tab.evaluate("document.getElementById('status').className")

    def check_button(self):
        """How the page names the check where the program names its command."""
        return 'the "%s" button' % self.tab.evaluate("document.getElementById('check')?.textContent")


def check_run(page, name, data_file, dropped=False, example=False):
    """Chooses `data_file`, drops it on the screen or presses the example
    button for it, and checks that the screen shows what the command shows,
    that the status says so in words and that the report shown is the
    command's."""
    if example:
        state = page.press_example()
    else:
        state = page.drop(data_file) if dropped else page.choose(data_file)
    expected = Expected(data_file)
    if expected.report is not None:
        rows = "1 row" if expected.rows_read == "1" else expected.rows_read + " rows"
        if not state.startswith("Sorted " + rows + " of ") or ": " + expected.sort + "." not in state:
            fail("%s: the status does not say what was sorted: %s" % (name, state))
        if not page.report_offered():
            fail("%s: no report offered" % name)
        elif page.text("#report-text") != expected.report:
            fail("%s: the report shown differs from the command's:\n%s\n--\n%s"
                 % (name, expected.report, page.text("#report-text")))
    else:
        if "failed: " + expected.last_line not in state:
            fail("%s: the status does not give the failure's message %r: %s" % (name, expected.last_line, state))
        if page.report_offered():
            fail("%s: a report is offered after a failure, from an earlier run" % name)
    rows = page.rows()
    if rows != expected.rows:
        fail("%s: the screen differs from the command's output:\n%s\n--\n%s"
             % (name, "\n".join(expected.rows).rstrip(), "\n".join(rows).rstrip()))
    return state


def check_example(page):
    example = os.path.join(CASES, "example")
    check_run(page, "the example", os.path.join(example, "ZEPHRIN.DAT"))
    with open(os.path.join(example, "STDOUT"), "rb") as linux:
        if page.rows() != screen_rows(linux.read()):
            fail("the example's screen differs from the Linux program's output")
    box = page.tab.evaluate("(() => { const r = document.getElementById('screen').getBoundingClientRect();"
                            " return {x: r.x, y: r.y, width: r.width, height: r.height, scale: 1}; })()")
    shot = page.tab.send("Page.captureScreenshot", format="png", clip=box)
    pixels = png_pixels(base64.b64decode(shot["data"]))
    # The clear paints every cell green; the text's strokes are yellow, shaded
    # into the green at their edges.
    if pixels.count(GREEN) < len(pixels) * 0.8:
        fail("the screen is not green: %d of %d pixels" % (pixels.count(GREEN), len(pixels)))
    yellow = sum(1 for p in pixels if sum(abs(a - b) for a, b in zip(p, YELLOW)) < 60)
    if yellow < 200:
        fail("the text is not yellow: %d pixels near yellow" % yellow)
    if BLACK in pixels:
        fail("the screen shows black between its cells")

    if not page.report_offered():
        fail("no report offered after the example")
        return
    page.click("#report")
    done = page.downloads.wait_for("Browser.downloadProgress")
    while done["state"] == "inProgress":
        done = page.downloads.wait_for("Browser.downloadProgress")
    downloaded = os.path.join(page.downloads.folder, "ZEPHRIN.OUT")
    if done["state"] != "completed" or not os.path.exists(downloaded):
        fail("the report was not downloaded: " + done["state"])
        return
    with open(downloaded, "rb") as got, open(os.path.join(example, "ZEPHRIN.OUT"), "rb") as expected:
        if got.read() != expected.read():
            fail("the downloaded report differs from the example's")
    os.remove(downloaded)


def check_example_button(page):
    example = os.path.join(SITE, "ZEPHRIN.DAT")
    with open(example, "rb") as served, open(os.path.join(CASES, "example", "ZEPHRIN.DAT"), "rb") as shipped:
        if served.read() != shipped.read():
            fail("the site's ZEPHRIN.DAT is not the example")
    check_run(page, "the example button", example, example=True)
    if page.text("#example-text") != open(example, encoding="ascii").read():
        fail("the help's example is not the example the button runs")
    if page.tab.evaluate("document.querySelector('details').open"):
        fail("the help is not folded away")


# Phone and laptop windows, and the narrowest the page is made for.
VIEWPORTS = [
    {"name": "a 320 px phone", "width": 320, "height": 568, "mobile": True, "whole_screen": False},
    {"name": "a 390 px phone", "width": 390, "height": 844, "mobile": True, "whole_screen": True},
    {"name": "a 1366x650 laptop", "width": 1366, "height": 650, "mobile": False, "whole_screen": True},
]

LAYOUT = """(() => {
  const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
    return {left: r.left, right: r.right, top: r.top, bottom: r.bottom}; };
  const status = document.getElementById('status');
  return {width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
          screen: box('screen'), status: box('status'), report: box('report'), reportText: box('report-text'),
          statusCut: status.scrollWidth > status.clientWidth,
          screenCut: document.getElementById('screen').scrollWidth > document.getElementById('screen').clientWidth};
})()"""


def check_viewports(page):
    """At each size: no sideways scroll, all 80 columns in view, the status
    in view after a failure and after a success, and on a laptop the
    report's download too."""
    for view in VIEWPORTS:
        name = view["name"]
        page.tab.send("Emulation.setDeviceMetricsOverride", width=view["width"], height=view["height"],
                      deviceScaleFactor=1, mobile=view["mobile"])
        for label, data_file in (("a failure", os.path.join(CASES, "longfld", "ZEPHRIN.DAT")),
                                 ("the example", os.path.join(CASES, "example", "ZEPHRIN.DAT"))):
            check_run(page, "%s on %s" % (label, name), data_file)
            page.tab.evaluate("scrollTo(0, 0)")
            at = page.tab.evaluate(LAYOUT)
            where = "%s after %s" % (name, label)
            # A phone's browser shows a page wider than itself zoomed out.
            if at["width"] != view["width"]:
                fail("%s: the page is laid out %d px wide, not %d" % (where, at["width"], view["width"]))
            if at["scrollWidth"] > at["width"]:
                fail("%s: the page scrolls sideways, %d px wide in %d" % (where, at["scrollWidth"], at["width"]))
            if at["screen"]["left"] < 0 or at["screen"]["right"] > at["width"] or at["screenCut"]:
                fail("%s: the screen's 80 columns are not all in view: %s" % (where, at["screen"]))
            if view["whole_screen"] and at["screen"]["bottom"] > at["height"]:
                fail("%s: the screen's foot is below the fold: %s" % (where, at["screen"]))
            if at["status"]["bottom"] > at["height"] or at["status"]["right"] > at["width"] or at["statusCut"]:
                fail("%s: the status is not in view: %s" % (where, at["status"]))
            if label == "the example" and not view["mobile"]:
                for part in ("report", "reportText"):
                    if at[part]["top"] > at["height"] or at[part]["right"] > at["width"]:
                        fail("%s: the %s is out of view: %s" % (where, part, at[part]))
    page.tab.send("Emulation.clearDeviceMetricsOverride")


def check_reasons(page):
    """What the program writes to standard error is shown beside the
    screen and, on a failure, in the status."""
    data_file = os.path.join(CASES, "nostart", "ZEPHRIN.DAT")
    reasons = Expected(data_file).reasons
    if not reasons.startswith("zephrin: "):
        fail("the Node.js command gives no reason for a file without a start marker: %r" % reasons)
    # Folded for a terminal, a reason is one line on the page, which wraps it.
    if not re.search(r"\n +", reasons):
        fail("the Node.js command does not fold the reason for a file without a start marker: %r" % reasons)
    reasons = re.sub(r"\n +", " ", reasons)
    reasons = re.sub(r"zephrin\s+--check\b", page.check_button(), reasons)
    state = check_run(page, "a failure with a reason", data_file)
    if not state.endswith("line. " + reasons.replace("\n", " ")):
        fail("the status does not give the reason after the message: " + state)
    if page.text("#reasons") != reasons or page.tab.evaluate("document.getElementById('reasons').hidden"):
        fail("the reason is not shown beside the screen: %r" % page.text("#reasons"))
    check_run(page, "the example after a reason", os.path.join(CASES, "example", "ZEPHRIN.DAT"))
    if not page.tab.evaluate("document.getElementById('reasons').hidden"):
        fail("the reasons of an earlier run are still shown")


def expected_check(data_file):
    """The Node.js command's check of `data_file` as the page lists it: the
    findings, a line folded into the one it continues, with their line
    numbers in words, and the summary, the last."""
    run, report = run_command(data_file, "--check")
    if report is not None:
        fail("the check wrote a report")
    items = []
    for line in page_text(run.stdout).split("\n"):
        if line.strip():
            if line.startswith("ZEPHRIN.DAT:") or not items:
                items.append(line.strip())
            else:
                items[-1] += " " + line.strip()
    items = [re.sub(r"^ZEPHRIN\.DAT:(\d+): ", r"Line \1: ", item).removeprefix("ZEPHRIN.DAT: ") for item in items]
    return run.returncode, items[:-1], items[-1]


def check_checks(page):
    """The check button: before any file is chosen it checks the example,
    which has nothing to find; a file that a run fails on is a failure,
    with its findings listed."""
    for name, data_file, kind in (("the example ZEPHRIN.DAT", os.path.join(CASES, "example", "ZEPHRIN.DAT"), ""),
                                  ("ZEPHRIN.DAT", os.path.join(CASES, "longfld", "ZEPHRIN.DAT"), "failed")):
        if kind:
            page.choose(data_file)
        state = page.press_check()
        status, items, summary = expected_check(data_file)
        listed = {0: "", 1: " The finding is listed below."}.get(len(items), " The findings are listed below.")
        if state != "Checked %s: %s.%s" % (name, summary, listed) or page.status_kind() != kind:
            fail("the check of %s: %s (%s)" % (name, state, page.status_kind()))
        if status != (1 if kind else 0) or page.findings() != items or page.report_offered():
            fail("the check of %s lists %s, not %s, or offers a report" % (name, page.findings(), items))


# A club's names, as a file saved as UTF-8 and one saved as "ANSI" hold them.
NAMES = "STARTOFDATA\n2\na\na\n1\ni\nMüller Jürgen,TV Köln\nBen Åkerlund,IFK\nENDOFDATA\n"
ENCODINGS = ["utf-8", "latin-1"]
# A file a run sorts, but not as meant: a row of column names, a quoted name
# with a comma in it, and a decimal comma.
DOUBTFUL = ('STARTOFDATA\n3\na\na\nn\n3\ni\nName,Club,Fee\n"Müller, Jürgen",TV Köln,15.00\nÅsa Öberg,IFK,12,99\n'
            'ENDOFDATA\n')

FINDINGS_LAYOUT = """(() => {
  const list = document.getElementById('findings').getBoundingClientRect();
  return {width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
          top: list.top, right: list.right};
})()"""


def check_file_words(page, folder):
    """At each size: a report shown with its letters, whether the file is
    UTF-8 or Latin-1, and the name the file was chosen by; a doubtful file's
    sort shown as a warning that names the check button, and the check of
    it listing its findings under the status."""
    files = {}
    for encoding in ENCODINGS:
        os.mkdir(os.path.join(folder, encoding))
        files[encoding] = os.path.join(folder, encoding, "club.dat")
        with open(files[encoding], "wb") as file:
            file.write(NAMES.encode(encoding))
    doubtful = os.path.join(folder, "club.dat")
    with open(doubtful, "wb") as file:
        file.write(DOUBTFUL.encode("utf-8"))
    status, items, summary = expected_check(doubtful)
    button = page.check_button()
    for view in VIEWPORTS:
        page.tab.send("Emulation.setDeviceMetricsOverride", width=view["width"], height=view["height"],
                      deviceScaleFactor=1, mobile=view["mobile"])
        for encoding in ENCODINGS:
            where = "a %s file on %s" % (encoding, view["name"])
            state = check_run(page, where, files[encoding])
            if "Müller Jürgen,TV Köln" not in page.text("#report-text"):
                fail("%s: the report does not show the names: %r" % (where, page.text("#report-text")))
            if " of club.dat (run as ZEPHRIN.DAT): " not in state or page.status_kind():
                fail("%s: the status does not name the file chosen, or is not plain: %s" % (where, state))
            if page.tab.evaluate("document.getElementById('data-file').files[0]?.name") != "club.dat":
                fail("%s: the file input does not show the file chosen" % where)

        where = "a doubtful file on %s" % view["name"]
        state = check_run(page, where, doubtful)
        words = (state, page.text("#reasons"))
        if page.status_kind() != "warning" or " Warning: " not in state:
            fail("%s: the sort is not shown as a warning: %s (%s)" % (where, state, page.status_kind()))
        if any(button not in text or "--check" in text for text in words):
            fail("%s: the warning does not name %s for the command: %s" % (where, button, words))

        where = "the check of a doubtful file on %s" % view["name"]
        state = page.press_check()
        if status != 1 or page.status_kind() != "warning" \
                or state != "Checked club.dat (run as ZEPHRIN.DAT): %s. The findings are listed below." % summary:
            fail("%s: the status does not give the summary %r as a warning: %s (%s)"
                 % (where, summary, state, page.status_kind()))
        if page.findings() != items:
            fail("%s: the findings listed differ from the command's:\n%s\n--\n%s"
                 % (where, "\n".join(items), "\n".join(page.findings())))
        if page.report_offered():
            fail("%s: a report is offered after a check" % where)
        page.tab.evaluate("scrollTo(0, 0)")
        at = page.tab.evaluate(FINDINGS_LAYOUT)
        if at["scrollWidth"] > at["width"] or at["right"] > at["width"] or at["top"] > at["height"]:
            fail("%s: the findings are not in view: %s" % (where, at))
    page.tab.send("Emulation.clearDeviceMetricsOverride")


def check_unreadable(page, folder):
    """A folder dropped on the page cannot be read: a sentence says so."""
    state = page.drop(folder)
    if not state.startswith("The browser could not read "):
        fail("a folder dropped on the page: " + state)


def check_file_address(page):
    """Opened from a file: address, the page says at once that it needs a
    server."""
    page.tab.send("Page.navigate", url="file://" + os.path.join(SITE, "index.html"))
    page.tab.wait_for("Page.loadEventFired")
    state = page.text("#status")
    if "must be served" not in state or "python3 -m http.server" not in state:
        fail("opened as a file, the page does not say at once that it needs a server: " + state)


def check_keyboard(page):
    """The example button is reached with Tab, shows that it has the focus,
    and runs on Enter."""
    page.tab.evaluate("document.activeElement.blur()")
    for _ in range(10):
        if page.tab.evaluate("document.activeElement.id") == "example":
            break
        page.key("Tab", 9)
    else:
        fail("Tab does not reach the example button")
        return
    outline = page.tab.evaluate("getComputedStyle(document.activeElement).outlineStyle")
    if outline == "none":
        fail("the example button does not show that it has the focus")
    page.clear_status()
    page.key("Enter", 13, "\r")
    state = page.run_end()
    if not state.startswith("Sorted 5 rows of the example"):
        fail("Enter on the example button: " + state)


def check_landmarks(page):
    named = page.tab.evaluate("""(() => {
      const screen = document.getElementById('screen');
      return {main: document.querySelectorAll('main').length, role: screen.getAttribute('role'),
              label: screen.getAttribute('aria-label'), live: document.getElementById('status').getAttribute('role')};
    })()""")
    if named["main"] != 1 or named["role"] != "region" or not named["label"] or named["live"] != "status":
        fail("the page's landmarks and names: %s" % named)
    # The screen's name must reach the accessibility tree, where a screen
    # reader finds it.
    tree = page.tab.send("Accessibility.getFullAXTree")["nodes"]
    names = [node.get("name", {}).get("value") for node in tree if node.get("role", {}).get("value") == "region"]
    if named["label"] not in names:
        fail("the screen's name is not announced: regions named %s" % names)


def check_failure_tone(page):
    page.tab.evaluate("window.tones.length = 0")
    check_run(page, "a file without its start marker", os.path.join(CASES, "nostart", "ZEPHRIN.DAT"))
    tones = page.tab.evaluate("window.tones")
    if len(tones) != 1:
        fail("a failure sounded %d tones, not one" % len(tones))
        return
    tone = tones[0]
    if tone["type"] != "square" or tone["frequency"] != 440:
        fail("the tone is a %s wave at %s Hz" % (tone["type"], tone["frequency"]))
    if tone["state"] != "running":
        fail("the audio context was %s when the tone sounded" % tone["state"])
    if "failed: Data file has no STARTOFDATA line" not in page.text("#status"):
        fail("the status does not give the failure's message: " + page.text("#status"))
    if "Data file has no STARTOFDATA line" not in tone["screen"]:
        fail("the tone started before the failure was on the screen")
    # In the audio context's time: the gate was open for 100 ms, less by a
    # part of a millisecond where the wait ended on a whole-millisecond
    # clock, or more where the worker's wait overran.
    length = ((tone["stopped"] or 0) - tone["started"]) * 1000
    if not 99 <= length <= 300:
        fail("the tone lasted %.1f ms" % length)


def check_bad_input(page, folder):
    binary = random.Random(17).randbytes(4096)
    bad = {
        "empty": b"",
        "binary": binary,
        "not a data file": open(os.path.join(SITE, "index.html"), "rb").read(),
        # Megabytes of preamble, then a table too long for it.
        "megabytes long": (b"x" * 79 + b"\n") * 50000 + b"STARTOFDATA\n1\na\n1\ni\n" + b"row\n" * 500000,
    }
    for name, data in bad.items():
        path = os.path.join(folder, name.replace(" ", "-") + ".dat")
        with open(path, "wb") as file:
            file.write(data)
        started = time.monotonic()
        check_run(page, name, path)
        if time.monotonic() - started > 10:
            fail("%s: the run took %.1f s" % (name, time.monotonic() - started))


# Records every tone the page starts, with what the screen showed then, and
# when it starts and stops in the audio context's time.
TONE_RECORDER = """
window.tones = [];
const start = AudioScheduledSourceNode.prototype.start;
const stop = AudioScheduledSourceNode.prototype.stop;
AudioScheduledSourceNode.prototype.start = function (when = 0) {
  if (this instanceof OscillatorNode)
    tones.push({ node: this, type: this.type, frequency: this.frequency.value, state: this.context.state,
                 screen: document.getElementById('screen').textContent,
                 started: Math.max(when, this.context.currentTime), stopped: null });
  return start.call(this, when);
};
AudioScheduledSourceNode.prototype.stop = function (when = 0) {
  const tone = tones.find((t) => t.node === this);
  if (tone) tone.stopped = Math.max(when, this.context.currentTime);
  return stop.call(this, when);
};
Object.defineProperty(window.tones, 'toJSON', { value: function () {
  return this.map(({ node, ...rest }) => rest);
} });
"""


def main():
    scratch = tempfile.mkdtemp()
    server = serve(SITE)
    browser = None
    try:
        browser, port, browser_path = start_chromium(os.path.join(scratch, "profile"))
        downloads = DevTools("ws://127.0.0.1:%s%s" % (port, browser_path))
        downloads.folder = os.path.join(scratch, "downloads")
        os.mkdir(downloads.folder)
        downloads.send("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads.folder,
                       eventsEnabled=True)
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port))
        tab = DevTools(next(t for t in targets if t["type"] == "page")["webSocketDebuggerUrl"])
        for domain in ("Page", "Runtime", "DOM", "Log"):
            tab.send(domain + ".enable")
        tab.send("Page.addScriptToEvaluateOnNewDocument", source=TONE_RECORDER)
        tab.send("Page.setInterceptFileChooserDialog", enabled=True)
        tab.send("Target.setAutoAttach", autoAttach=True, waitForDebuggerOnStart=True, flatten=True)
        tab.send("Page.navigate", url="http://127.0.0.1:%d/index.html" % server.server_address[1])
        tab.wait_for("Page.loadEventFired")
        page = Page(tab, downloads)
        page.server = server

        check_landmarks(page)
        check_checks(page)
        check_example(page)
        check_example_button(page)
        check_keyboard(page)
        check_failure_tone(page)
        check_bad_input(page, scratch)
        check_reasons(page)
        check_unreadable(page, scratch)
        check_viewports(page)
        check_file_words(page, scratch)
        # Still usable after all of that.
        check_run(page, "the example dropped on the screen", os.path.join(CASES, "example", "ZEPHRIN.DAT"),
                  dropped=True)
        if not page.report_offered():
            fail("no report offered after the example dropped on the screen")
        check_file_address(page)

        tab.evaluate("1")
        for event in tab.events:
            if event["method"] == "Runtime.exceptionThrown":
                fail("an exception reached the console: " + json.dumps(event["params"]["exceptionDetails"]))
            elif event["method"] == "Log.entryAdded" and event["params"]["entry"]["level"] == "error":
                fail("an error reached the console: " + event["params"]["entry"]["text"])
            elif event["method"] == "Runtime.consoleAPICalled" and event["params"]["type"] in ("error", "warning"):
                fail("the page or its worker wrote to the console: " + json.dumps(event["params"]["args"]))
    finally:
        if browser is not None:
            browser.terminate()
            try:
                browser.wait(10)
            except subprocess.TimeoutExpired:
                browser.kill()
        server.shutdown()
        shutil.rmtree(scratch, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
