"""Headless Chromium driven through its DevTools protocol over a pipe, and a small PNG reader.

Only the standard library: Chromium reads commands from fd 3 and writes answers to fd 4, each
message a JSON text ended by a NUL byte.
"""

import base64
import fcntl
import json
import os
import queue
import shutil
import struct
import subprocess
import tempfile
import threading
import time
import zlib


class ChromiumError(RuntimeError):
    pass


class Page:
    """One headless Chromium with one page: navigation, console lines, touches, screenshots."""

    def __init__(self, width, height, scale=1.0, mobile=False):
        self.width, self.height = width, height
        self.profile = tempfile.mkdtemp(prefix="gg-web-profile-")
        to_child_r, self._to_child = os.pipe()
        self._from_child, from_child_w = os.pipe()

        def wire():  # the protocol's two descriptors as 3 and 4, in the child only
            read_end = fcntl.fcntl(to_child_r, fcntl.F_DUPFD, 10)  # out of the way first
            write_end = fcntl.fcntl(from_child_w, fcntl.F_DUPFD, 10)
            os.dup2(read_end, 3)
            os.dup2(write_end, 4)

        # No sandbox only as root, where Chromium will not start with one; none of the
        # background connections, which a closed network refuses.
        sandbox = ["--no-sandbox"] if hasattr(os, "geteuid") and os.geteuid() == 0 else []
        self.proc = subprocess.Popen(
            [
                os.environ.get("CHROMIUM", "chromium"), "--headless=new", *sandbox,
                "--remote-debugging-pipe",
                "--user-data-dir=" + self.profile, "--window-size=%d,%d" % (width, height),
                "--enable-unsafe-swiftshader", "--use-angle=swiftshader", "--no-first-run",
                "--disable-background-networking", "--disable-component-update",
                "--disable-sync", "--disable-quic",
                "--disable-gpu-vsync", "--mute-audio", "about:blank",
            ],
            close_fds=False, preexec_fn=wire,
            stdout=subprocess.DEVNULL, stderr=open("/tmp/web-chromium.log", "w"))
        os.close(to_child_r)
        os.close(from_child_w)
        self._next_id = 0
        self._answers = {}
        self._answered = threading.Condition()
        self.events = queue.Queue()
        self.console = []
        self._console_lock = threading.Lock()
        self.bytes_received = 0
        threading.Thread(target=self._read, daemon=True).start()

        targets = self.call("Target.getTargets")["targetInfos"]
        page = next(t for t in targets if t["type"] == "page")
        self.session = self.call("Target.attachToTarget", targetId=page["targetId"],
                                 flatten=True)["sessionId"]
        self.send("Runtime.enable")
        self.send("Page.enable")
        self.send("Network.enable")
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=scale, mobile=mobile)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    # ----- the protocol -----

    def _read(self):
        buffer = b""
        while True:
            chunk = os.read(self._from_child, 1 << 16)
            if not chunk:
                break
            buffer += chunk
            while b"\0" in buffer:
                text, buffer = buffer.split(b"\0", 1)
                message = json.loads(text)
                if "id" in message:
                    with self._answered:
                        self._answers[message["id"]] = message
                        self._answered.notify_all()
                else:
                    self._event(message)
        with self._answered:
            self._answered.notify_all()

    def _event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params["args"])
            with self._console_lock:
                self.console.append((time.monotonic(), text))
        elif method == "Runtime.exceptionThrown":
            details = params["exceptionDetails"]
            text = details.get("exception", {}).get("description") or details.get("text", "")
            with self._console_lock:
                self.console.append((time.monotonic(), "page error: " + text))
        elif method == "Network.loadingFinished":
            self.bytes_received += int(params.get("encodedDataLength", 0))
        self.events.put(message)

    def call(self, method, session=None, timeout=30, **params):
        with self._answered:
            self._next_id += 1
            ident = self._next_id
        message = {"id": ident, "method": method, "params": params}
        if session:
            message["sessionId"] = session
        os.write(self._to_child, json.dumps(message).encode() + b"\0")
        deadline = time.monotonic() + timeout
        with self._answered:
            while ident not in self._answers:
                left = deadline - time.monotonic()
                if left <= 0 or self.proc.poll() is not None:
                    raise ChromiumError("no answer to %s" % method)
                self._answered.wait(left)
            answer = self._answers.pop(ident)
        if "error" in answer:
            raise ChromiumError("%s: %s" % (method, answer["error"].get("message")))
        return answer.get("result", {})

    def send(self, method, timeout=30, **params):
        return self.call(method, session=self.session, timeout=timeout, **params)

    # ----- what a test does -----

    def open(self, url):
        with self._console_lock:
            self.console.clear()
        self.bytes_received = 0
        self.opened_at = time.monotonic()
        self.send("Page.navigate", url=url)

    def reload(self):
        with self._console_lock:
            self.console.clear()
        self.opened_at = time.monotonic()
        self.send("Page.reload")

    def evaluate(self, expression, timeout=30):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True,
                           awaitPromise=True, timeout=timeout)
        if "exceptionDetails" in result:
            raise ChromiumError("page: %s" % result["exceptionDetails"].get("text"))
        return result["result"].get("value")

    def lines(self):
        with self._console_lock:
            return [text for _, text in self.console]

    def wait_for_line(self, needle, timeout=30):
        """The first console line holding `needle` and the seconds since the page was opened."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self._console_lock:
                for at, text in self.console:
                    if needle in text:
                        return text, at - self.opened_at
            if self.proc.poll() is not None:
                break
            time.sleep(0.02)
        raise ChromiumError("no console line with %r in %d s; the last ones:\n  %s" % (
            needle, timeout, "\n  ".join(self.lines()[-15:])))

    def tap(self, x, y, hold=0.05):
        point = [{"x": x, "y": y, "id": 0}]
        self.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(hold)
        self.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])

    def key(self, key, code, key_code, down=True):
        """A key pressed (or let go) as the keyboard sends it."""
        self.send("Input.dispatchKeyEvent", type="keyDown" if down else "keyUp", key=key,
                  code=code, windowsVirtualKeyCode=key_code, nativeVirtualKeyCode=key_code)

    def click(self, x, y):
        for kind in ("mousePressed", "mouseReleased"):
            self.send("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left",
                      clickCount=1)

    def screenshot(self, path=None):
        data = base64.b64decode(self.send("Page.captureScreenshot", format="png")["data"])
        if path:
            with open(path, "wb") as out:
                out.write(data)
        return read_png(data)

    def close(self):
        try:
            self.call("Browser.close", timeout=5)
        except ChromiumError:
            pass
        try:
            self.proc.wait(timeout=5)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_child)
        shutil.rmtree(self.profile, ignore_errors=True)


class Picture:
    """Decoded RGB(A) pixels: rgb(x, y) and a few measures for checks by pixels."""

    def __init__(self, width, height, channels, rows):
        self.width, self.height, self.channels, self.rows = width, height, channels, rows

    def rgb(self, x, y):
        i = x * self.channels
        row = self.rows[y]
        return row[i], row[i + 1], row[i + 2]

    def colours(self, box=None, step=4):
        """The set of distinct colours (quantised to 32 levels) in `box` (x0, y0, x1, y1)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        seen = set()
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                r, g, b = self.rgb(x, y)
                seen.add((r >> 3, g >> 3, b >> 3))
        return seen

    def difference(self, other, box=None, step=4):
        """The share of sampled pixels in `box` that differ clearly between two pictures."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        changed = total = 0
        for y in range(y0, y1, step):
            for x in range(x0, x1, step):
                a, b = self.rgb(x, y), other.rgb(x, y)
                total += 1
                if sum(abs(p - q) for p, q in zip(a, b)) > 48:
                    changed += 1
        return changed / max(total, 1)


def read_png(data):
    """8-bit RGB or RGBA, not interlaced: what Chromium's screenshots are."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace:
                raise ValueError("unexpected PNG kind %d/%d/%d" % (depth, colour, interlace))
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        previous = line
    return Picture(width, height, channels, rows)
