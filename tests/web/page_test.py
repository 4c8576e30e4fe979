#!/usr/bin/env python3
"""The browser build played in headless Chromium.

Serves build-web/ on 127.0.0.1, opens the page at a phone's and a laptop's size, and checks by
pixels, by the game's own console lines and by the save the page keeps in the browser's storage:
the menu comes up, a tap on the hero starts a run, rocks fall, a purchase survives a reload, and a
browser without storage still plays. Prints the figures of the build (load time, bytes, frame
time, wasm size) and ends with "N passed, N failed".

    tests/web/page_test.py [BUILD-WEB-DIR] [--shots DIR] [--only PART-OF-A-NAME] [--skip PART]
"""

import functools
import http.server
import json
import os
import re
import shutil
import sqlite3
import sys
import tempfile
import threading
import time
import traceback

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from chromium import Page, read_png  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    """Serves the folder with no caching by the browser's HTTP cache (what the page keeps, it
    keeps itself) and counts the bytes of every file it sends."""

    def log_message(self, *args):
        pass

    def end_headers(self):
        self.send_header("Cache-Control", "no-store")  # only the page's own cache keeps files
        super().end_headers()

    def copyfile(self, source, outputfile):
        data = source.read()
        with self.server.count_lock:
            self.server.bytes_sent += len(data)
        outputfile.write(data)


def serve(folder, port=0):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
    server.bytes_sent = 0
    server.count_lock = threading.Lock()
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server, "http://127.0.0.1:%d/" % server.server_address[1]


# Records the page's animation frames from its first moment, and when the game started and was
# set up, so that the frame rate of the splash while the pictures load can be read afterwards.
FRAME_RECORDER = """
window.__frames = [];
(function frame() { window.__frames.push(performance.now()); requestAnimationFrame(frame); })();
const pageLog = console.log;
console.log = function (...args) {
  const text = String(args[0]);
  if (text.includes("page: game started")) window.__started = performance.now();
  if (text.includes("game: set up")) window.__setUp = performance.now();
  return pageLog.apply(this, args);
};
"""


# A game controller for the page: navigator.getGamepads() answers one standard-mapping pad,
# announced by a "gamepadconnected" event; window.__pad(button, pressed) presses its buttons
# (standard numbering: 0 A, 1 B, 4 and 5 the shoulders, 6 and 7 the triggers, 8 Back).
FAKE_GAMEPAD = """
(() => {
  const pad = {id: "Test pad (STANDARD GAMEPAD)", index: 0, connected: true, mapping: "standard",
               timestamp: performance.now(), axes: [0, 0, 0, 0],
               buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
  navigator.getGamepads = () => [pad, null, null, null];
  window.__pad = (button, pressed) => {
    pad.buttons[button] = {pressed: pressed, touched: pressed, value: pressed ? 1 : 0};
    pad.timestamp = performance.now();
  };
  const event = new Event("gamepadconnected");
  Object.defineProperty(event, "gamepad", {value: pad});
  window.dispatchEvent(event);
})()
"""


def splash_frames(page):
    """The splash while the pictures load: from its first frame on the page (the first animation
    frame after the game started) to the game's set-up. Its frames a second (the set-up's own
    frame counted in its time), its longest frame and the set-up frame (ms), how long it lasted
    and how long after the game's start it first showed (ms)."""
    frames, start, end = page.evaluate("[window.__frames, window.__started, window.__setUp]")
    inside = [t for t in frames if start < t <= end]
    after = [t for t in frames if t > end]
    first = inside[0] if inside else end
    gaps = [b - a for a, b in zip(inside, inside[1:])] or [end - first]
    set_up = (after[0] if after else end) - (inside[-1] if inside else start)
    rate = (len(inside) - 1) / max((end - first) / 1000, 1e-3)
    return {"rate": rate, "longest": max(gaps), "set_up": set_up, "lasted": end - first,
            "first": first - start}


def read_save(page):
    """The page's save.db (as the browser keeps it) opened here: balances by item."""
    return dict(save_tables(page)["balances"])


def save_tables(page):
    """Every table of the page's save.db: {table: sorted rows}."""
    data = page.evaluate("Array.from(Module.FS.readFile('/save/save.db'))")
    wal = page.evaluate("(() => { try { return Array.from(Module.FS.readFile('/save/save.db-wal')); }"
                        " catch (e) { return []; } })()")
    folder = tempfile.mkdtemp(prefix="gg-web-save-")
    path = os.path.join(folder, "save.db")
    with open(path, "wb") as out:
        out.write(bytes(data))
    if wal:
        with open(path + "-wal", "wb") as out:
            out.write(bytes(wal))
    db = sqlite3.connect(path)
    try:
        tables = [t for (t,) in db.execute("SELECT name FROM sqlite_master WHERE type = 'table'")]
        return {t: sorted(db.execute('SELECT * FROM "%s"' % t)) for t in tables}
    finally:
        db.close()


def analytics(page):
    text = page.evaluate("(() => { try { return Module.FS.readFile('/save/analytics.jsonl',"
                         " {encoding: 'utf8'}); } catch (e) { return ''; } })()")
    return [json.loads(line) for line in text.splitlines() if line.strip()]


def sky_share(picture, step=6):
    """The share of the page that is the city's sky blue."""
    blue = total = 0
    for y in range(0, picture.height, step):
        for x in range(0, picture.width, step):
            r, g, b = picture.rgb(x, y)
            total += 1
            blue += b > 200 and b > r + 60 and g > r
    return blue / total


def unread_files(page):
    """The game's lines about a file of its pack it could not read (a sheet, a picture)."""
    return [l for l in page.lines() if "cannot open" in l or "cannot be read" in l or
            "cannot be loaded" in l]


def frame_times(page, seconds):
    """Milliseconds between the page's animation frames over `seconds`: mean, 95th, longest."""
    script = """new Promise(done => {
        const gaps = []; let last = performance.now(); const end = last + %d;
        const step = (now) => { gaps.push(now - last); last = now;
            if (now < end) requestAnimationFrame(step); else done(gaps); };
        requestAnimationFrame(step); })""" % int(seconds * 1000)
    gaps = sorted(page.evaluate(script, timeout=seconds + 30)[1:])
    return sum(gaps) / len(gaps), gaps[int(len(gaps) * 0.95)], gaps[-1]


class Run:
    def __init__(self, folder, shots, only=None, skip=None):
        self.folder, self.shots, self.only, self.skip = folder, shots, only, skip
        self.passed = self.failed = 0
        self.figures = []
        self.server, self.url = serve(folder)

    def check(self, name, test):
        if (self.only and self.only not in name) or (self.skip and self.skip in name):
            return
        start = time.monotonic()
        try:
            test()
        except Exception:  # noqa: BLE001 - a failed check is reported and the run goes on
            self.failed += 1
            print("FAIL %s (%.1f s)\n%s" % (name, time.monotonic() - start, traceback.format_exc()))
        else:
            self.passed += 1
            print("ok   %s (%.1f s)" % (name, time.monotonic() - start))

    def shot(self, page, name):
        return page.screenshot(os.path.join(self.shots, name) if self.shots else None)

    # ----- the menu comes up, in the order and with the look of the desktop game -----
    def menu_appears(self, width, height, scale, lang):
        page = Page(width, height, scale=scale, mobile=width < height)
        try:
            page.send("Page.addScriptToEvaluateOnNewDocument", source=FRAME_RECORDER)
            sent = self.server.bytes_sent
            page.open(self.url + "?seed=7&lang=" + lang)
            _, at = page.wait_for_line("game: set up", timeout=30)
            splash = splash_frames(page)
            lines = page.lines()
            order = [i for i, l in enumerate(lines) if "page: game started" in l or
                     "run: resources" in l or "game: set up" in l]
            assert len(order) == 3 and order == sorted(order), lines
            assert "language %s" % lang in next(l for l in lines if "run: resources" in l)
            time.sleep(1.5)  # the menu's slide-in
            picture = self.shot(page, "menu-%dx%d-%s.png" % (width, height, lang))
            assert (picture.width, picture.height) == (int(width * scale), int(height * scale))
            colours = picture.colours()
            assert len(colours) > 60, "a blank or flat page: %d colours" % len(colours)
            sky = sky_share(picture)
            assert sky > 0.05, "hardly any sky: %.2f of the page" % sky
            errors = [l for l in page.lines() if l.startswith("page error")]
            assert not errors, errors
            if width == 390:
                first = self.server.bytes_sent - sent
                self.figures.append("page load to the menu set up: %.2f s (%dx%d at %gx, %s)" % (
                    at, width, height, scale, lang))
                self.figures.append("bytes transferred on a first visit at 390x844 (%gx): %.2f MB"
                                    % (scale, first / 1e6))
                assert first <= 10e6, "a 2x phone's first visit is %.2f MB, over 10" % (first / 1e6)
                self.figures.append(
                    "splash while the pictures load (%dx%d at %gx, %s): %.0f frames a second over"
                    " %.2f s, longest frame %.0f ms, the set-up's frame %.0f ms; first shown %.0f ms"
                    " after the game started" % (width, height, scale, lang, splash["rate"],
                                                 splash["lasted"] / 1000, splash["longest"],
                                                 splash["set_up"], splash["first"]))
                assert splash["rate"] >= 30, "the splash ran at %.1f frames a second" % (
                    splash["rate"])
        finally:
            page.close()

    # ----- a tap on the hero starts a run; rocks fall; the frame rate holds -----
    def tap_starts_a_run(self):
        page = Page(390, 844, scale=2, mobile=True)
        try:
            page.open(self.url + "?seed=7&lang=en")
            page.wait_for_line("game: set up", timeout=30)
            time.sleep(1.5)
            menu = self.shot(page, "before-tap.png")
            at_menu = save_tables(page)

            # The browser's back button is the back key: on the menu, the quit notice.
            page.evaluate("history.back()")
            time.sleep(0.6)
            notice = self.shot(page, "menu-back.png")
            low = (0, int(notice.height * 0.75), notice.width, int(notice.height * 0.9))
            assert menu.difference(notice, box=low) > 0.05, "no quit notice after the back button"
            time.sleep(2.5)  # the notice goes by itself
            assert not any(e.get("event") == "Start" or "Start" in json.dumps(e)
                           for e in analytics(page) if e.get("service") == "ga"), analytics(page)
            page.tap(195, 560)  # the hero in the middle of the line-up
            deadline = time.monotonic() + 10
            while time.monotonic() < deadline:
                if any("Gameplay" in json.dumps(e) for e in analytics(page)):
                    break
                time.sleep(0.2)
            else:
                raise AssertionError("no run started: %s" % analytics(page)[-5:])
            time.sleep(2.5)  # the first rock comes down and the tutorial holds it
            first = self.shot(page, "run-1.png")
            assert menu.difference(first) > 0.2, "the menu is still on screen"
            page.tap(300, 420)  # the red shot the prompt asks for; the run goes on
            time.sleep(1.5)
            second = self.shot(page, "run-2.png")
            time.sleep(0.4)
            third = self.shot(page, "run-3.png")
            sky = (0, int(third.height * 0.1), third.width, int(third.height * 0.6))
            moved = second.difference(third, box=sky, step=3)
            assert moved > 0.002, "nothing moves in the sky: %.4f" % moved
            sound = page.evaluate("Module.SDL2 && Module.SDL2.audioContext &&"
                                  " Module.SDL2.audioContext.state")
            assert sound == "running", "the sound did not start with the touches: %s" % sound

            self.figures.append("frame time in a run (390x844 at 2x): mean %.1f ms, 95th %.1f ms,"
                                " longest %.1f ms" % frame_times(page, 4))

            # What the run wrote (the mission's play, the tutorial's step) outlives a reload.
            time.sleep(1)
            before = save_tables(page)
            assert before != at_menu, "the run stored nothing"
            page.reload()
            page.wait_for_line("game: set up", timeout=30)
            after = save_tables(page)
            assert after == before, (before, after)
        finally:
            page.close()

    # ----- a purchase made in the page is still there after a reload -----
    def purchase_survives_reload(self):
        page = Page(768, 1024, scale=1, mobile=True)  # the window's own size
        try:
            page.open(self.url + "?seed=7&lang=en&autoplay&video-outcome=watched")
            page.wait_for_line("game: set up", timeout=30)
            # The game plays itself (about four minutes of runs) until it buys its first hero.
            deadline = time.monotonic() + 360
            owned = {}
            while time.monotonic() < deadline:
                time.sleep(3)
                balances = read_save(page)
                owned = {k: v for k, v in balances.items() if k.endswith("_id") and
                         k != "Basic_id" and v > 0}
                if owned:
                    break
            assert owned, "no hero bought in six minutes: %s" % read_save(page)
            self.figures.append("frame time while the game plays itself (768x1024 at 1x): mean"
                                " %.1f ms, 95th %.1f ms, longest %.1f ms" % frame_times(page, 4))
            page.wait_for_line("page: save stored", timeout=10)
            time.sleep(1)  # the last write back
            before = read_save(page)
            page.reload()
            page.wait_for_line("game: set up", timeout=30)
            after = read_save(page)
            for item, balance in owned.items():
                assert after.get(item) == balance, (item, before, after)
            assert after.get("currency_coin") == before.get("currency_coin"), (before, after)
            time.sleep(1.5)
            self.shot(page, "after-reload.png")
            missing = unread_files(page)  # the half-scale pack has every file its runs read
            assert not missing, missing
        finally:
            page.close()

    # ----- without the browser's storage the game still plays -----
    def no_storage_still_plays(self):
        page = Page(390, 844, scale=1, mobile=True)
        try:
            page.send("Page.addScriptToEvaluateOnNewDocument",
                      source="Object.defineProperty(window, 'indexedDB', {get() {"
                             " throw new Error('storage is off in this window'); }});")
            sent = self.server.bytes_sent
            page.open(self.url + "?seed=7")
            page.wait_for_line("the game plays without saving", timeout=30)
            _, at = page.wait_for_line("game: set up", timeout=30)
            pack, _ = page.wait_for_line("pictures (view scale", timeout=5)
            assert "half-scale" in pack, pack  # a phone at 1x shows the design at under half size
            missing = unread_files(page)
            assert not missing, missing
            first = self.server.bytes_sent - sent
            self.figures.append("bytes transferred on a first visit at 390x844 (1x): %.2f MB" % (
                first / 1e6))
            assert first <= 5e6, "a 1x phone's first visit is %.2f MB, over 5" % (first / 1e6)
            self.figures.append("page load to the menu set up: %.2f s (390x844 at 1x)" % at)
            time.sleep(1.5)
            picture = page.screenshot()
            assert len(picture.colours()) > 60

            # Back twice on the menu quits: the page says so instead of showing a still game.
            page.evaluate("history.back()")
            time.sleep(0.4)
            page.evaluate("history.back()")
            page.wait_for_line("run: ended after", timeout=10)
            time.sleep(0.3)
            said = page.evaluate("document.getElementById('status').isConnected &&"
                                 " document.getElementById('status').textContent")
            assert said and "Reload" in said, said
            errors = [l for l in page.lines() if l.startswith("page error")]
            assert not errors, errors
        finally:
            page.close()

    # ----- a game controller starts a run; the keys and the pad fire both colours -----
    def controller_and_keys_play(self):
        page = Page(390, 844, scale=2, mobile=True)
        try:
            page.open(self.url + "?seed=7&lang=en")
            page.wait_for_line("game: set up", timeout=30)
            time.sleep(1.5)
            page.evaluate(FAKE_GAMEPAD)
            page.wait_for_line('game controller "', timeout=10)

            def events():
                return [e.get("event") for e in analytics(page) if e.get("service") == "gameanalytics"]

            def press(what, button=None, key=None):
                if button is not None:
                    page.evaluate("window.__pad(%d, true)" % button)
                    time.sleep(0.15)
                    page.evaluate("window.__pad(%d, false)" % button)
                else:
                    page.key(*key, down=True)
                    time.sleep(0.15)
                    page.key(*key, down=False)

            def press_until(event, what, seconds=15, **control):
                # Until the prompt that wants this shot is up, a shot is refused and nothing
                # happens: pressed again each second until the tutorial records the step.
                deadline = time.monotonic() + seconds
                while event not in events():
                    assert time.monotonic() < deadline, "%s: no %s in %s" % (what, event, events())
                    press(what, **control)
                    time.sleep(1)

            press_until("Game:Tutorial:Step1", "the pad's A on the menu", button=0)
            press_until("Game:Tutorial:Step2", "a red shot by the right arrow",
                        key=("ArrowRight", "ArrowRight", 39))
            press_until("Game:Tutorial:Step3", "a blue shot by the left arrow",
                        key=("ArrowLeft", "ArrowLeft", 37))
            press_until("Game:Tutorial:Step4", "a blue shot by the pad's left trigger", button=6)
            errors = [l for l in page.lines() if l.startswith("page error")]
            assert not errors, errors
        finally:
            page.close()

    # ----- the tutorial by touch: two fingers release the super power; a shared picture is a file
    def super_power_and_share(self):
        page = Page(390, 844, scale=2, mobile=True)
        downloads = tempfile.mkdtemp(prefix="gg-web-downloads-")
        try:
            page.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
            page.open(self.url + "?seed=7&lang=en")
            page.wait_for_line("game: set up", timeout=30)
            time.sleep(1.5)

            def events():
                return [e.get("event") for e in analytics(page) if e.get("service") == "gameanalytics"]

            def touch_until(event, what, points, seconds=20):
                # A touch the tutorial is not waiting for yet is refused: again each second.
                deadline = time.monotonic() + seconds
                while event not in events():
                    assert time.monotonic() < deadline, "%s: no %s in %s" % (what, event, events())
                    page.send("Input.dispatchTouchEvent", type="touchStart", touchPoints=[
                        {"x": x, "y": y, "id": n} for n, (x, y) in enumerate(points)])
                    time.sleep(0.1)
                    page.send("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
                    time.sleep(1)

            left, right = (90, 420), (300, 420)
            touch_until("Game:Tutorial:Step1", "a tap on the hero", [(195, 560)])
            touch_until("Game:Tutorial:Step2", "a red shot", [right])
            touch_until("Game:Tutorial:Step3", "a blue shot", [left])
            touch_until("Game:Tutorial:Step4", "a blue shot at a red rock", [left])
            touch_until("Game:Tutorial:Step5", "the red shots that charge the super power",
                        [right], seconds=40)
            charged = self.shot(page, "super-power-charged.png")
            touch_until("Game:Tutorial:Step6", "the super power by two fingers", [left, right])
            time.sleep(0.3)
            wave = self.shot(page, "super-power-wave.png")
            assert charged.difference(wave) > 0.01, "nothing on screen changed with the wave"

            # No more shots: the rocks bring the run down, and the result offers the share.
            deadline = time.monotonic() + 120
            while not any(e and e.startswith("Game:SessionParameters:Score") for e in events()):
                assert time.monotonic() < deadline, "the run did not end: %s" % events()[-5:]
                time.sleep(1)
            time.sleep(2.5)  # the result slides in
            self.shot(page, "after-death.png")
            page.tap(195, 797)  # the share button under the hero
            line, _ = page.wait_for_line("share: wrote", timeout=10)
            name = re.search(r"(share-[0-9]+)\.png", line).group(1) + ".png"
            path = os.path.join(downloads, name)
            deadline = time.monotonic() + 10
            while not os.path.isfile(path):
                assert time.monotonic() < deadline, "no %s downloaded: %s" % (
                    name, os.listdir(downloads))
                time.sleep(0.2)
            time.sleep(0.3)  # written whole
            with open(path, "rb") as f:
                picture = read_png(f.read())
            assert picture.width == 780 and 200 < picture.height <= 1688, (
                picture.width, picture.height)
            assert len(picture.colours()) > 30, "a flat shared picture"
            errors = [l for l in page.lines() if l.startswith("page error")]
            assert not errors, errors
        finally:
            page.close()
            shutil.rmtree(downloads, ignore_errors=True)

    # ----- after one visit: a second one fetches nothing, and one with no network plays -----
    def second_visit_and_offline(self):
        server, url = serve(self.folder)  # its own, to be switched off
        page = Page(390, 844, scale=2, mobile=True)
        try:
            page.open(url + "?seed=7&lang=en")
            page.wait_for_line("game: set up", timeout=30)
            assert page.evaluate("navigator.serviceWorker.ready.then(() => true)", timeout=30)
            time.sleep(1)
            page.tap(195, 560)  # a run: the save changes
            time.sleep(3)
            before = save_tables(page)

            sent = server.bytes_sent
            page.open(url + "?seed=7&lang=en")
            page.wait_for_line("game: set up", timeout=30)
            second = server.bytes_sent - sent
            self.figures.append("bytes transferred on a second visit (390x844 at 2x): %d" % second)
            # The page itself is asked of the network (a new build shows at once); nothing else.
            page_size = os.path.getsize(os.path.join(self.folder, "index.html"))
            assert second <= page_size, "the second visit fetched %d bytes" % second
            assert save_tables(page) == before

            server.shutdown()
            server.server_close()
            page.send("Network.emulateNetworkConditions", offline=True, latency=0,
                      downloadThroughput=-1, uploadThroughput=-1)
            page.reload()
            page.wait_for_line("game: set up", timeout=30)
            assert save_tables(page) == before, "the save changed offline"
            time.sleep(1.5)
            picture = self.shot(page, "offline.png")
            assert sky_share(picture) > 0.05, "no game on the page offline"
            runs = lambda: sum("Gameplay" in json.dumps(e) for e in analytics(page))  # noqa: E731
            played = runs()
            page.tap(195, 560)
            deadline = time.monotonic() + 10
            while runs() <= played:
                assert time.monotonic() < deadline, "no run offline"
                time.sleep(0.2)
        finally:
            page.close()
            server.server_close()

    # ----- a new build replaces what the browser keeps of the old one at the next visit -----
    def new_build_replaces_the_old(self):
        folder = tempfile.mkdtemp(prefix="gg-web-builds-")
        site = os.path.join(folder, "site")
        shutil.copytree(self.folder, site,
                        ignore=shutil.ignore_patterns("deps", "host", "game", "webp", "test-shots"))
        with open(os.path.join(site, "sw.js")) as sw:
            old = re.search(r'giant-guard-([0-9a-f]+)', sw.read()).group(1)
        server, url = serve(site)
        page = Page(390, 844, scale=1, mobile=True)
        try:
            page.open(url + "?seed=7")
            page.wait_for_line("game: set up", timeout=30)
            assert page.evaluate("navigator.serviceWorker.ready.then(() => true)", timeout=30)
            keys = "caches.keys().then((k) => k.sort())"
            assert page.evaluate(keys) == ["giant-guard-" + old], page.evaluate(keys)

            new = "f" * len(old)  # the next build: the same files under a new name
            for name in ("index.html", "sw.js"):
                path = os.path.join(site, name)
                with open(path) as f:
                    text = f.read().replace(old, new)
                with open(path, "w") as f:
                    f.write(text)
            sent = server.bytes_sent
            page.open(url + "?seed=7")
            page.wait_for_line("game: set up", timeout=30)
            fetched = server.bytes_sent - sent
            assert fetched > 1e6, "the new build was not fetched: %d bytes" % fetched
            deadline = time.monotonic() + 15
            while page.evaluate(keys) != ["giant-guard-" + new]:
                assert time.monotonic() < deadline, "the caches: %s" % page.evaluate(keys)
                time.sleep(0.3)
        finally:
            page.close()
            server.shutdown()
            server.server_close()
            shutil.rmtree(folder, ignore_errors=True)

    def run(self):
        self.check("menu at 390x844 (en)", lambda: self.menu_appears(390, 844, 2, "en"))
        self.check("menu at 390x844 (ru)", lambda: self.menu_appears(390, 844, 2, "ru"))
        self.check("menu at 1280x800 (en)", lambda: self.menu_appears(1280, 800, 1, "en"))
        self.check("menu at 1280x800 (ru)", lambda: self.menu_appears(1280, 800, 1, "ru"))
        self.check("a tap on the hero starts a run, rocks fall, a reload keeps the progress",
                   self.tap_starts_a_run)
        self.check("a bought hero survives a reload", self.purchase_survives_reload)
        self.check("no storage: a warning and a game; back twice quits", self.no_storage_still_plays)
        self.check("a game controller starts a run; keys and the pad fire both colours",
                   self.controller_and_keys_play)
        self.check("two fingers release the super power; a shared result arrives as a file",
                   self.super_power_and_share)
        self.check("a new build replaces the old one's cache at the next visit",
                   self.new_build_replaces_the_old)
        self.check("a second visit fetches nothing; with no network the page plays and keeps the"
                   " save", self.second_visit_and_offline)
        wasm = os.path.getsize(os.path.join(self.folder, "giant-guard.wasm"))
        self.figures.append("wasm: %.2f MB; resources: %.1f MB full-size, %.1f MB half-scale" % (
            wasm / 1e6, os.path.getsize(os.path.join(self.folder, "resources-full.data")) / 1e6,
            os.path.getsize(os.path.join(self.folder, "resources-half.data")) / 1e6))
        for line in self.figures:
            print("figure: " + line)
        self.server.shutdown()
        print("%d passed, %d failed" % (self.passed, self.failed))
        return self.failed == 0


def main(argv):
    folder = os.path.join(ROOT, "build-web")
    shots = only = skip = None
    args = list(argv)
    while args:
        arg = args.pop(0)
        if arg == "--only":
            only = args.pop(0)
        elif arg == "--skip":
            skip = args.pop(0)
        elif arg == "--shots":
            shots = args.pop(0)
            os.makedirs(shots, exist_ok=True)
        else:
            folder = arg
    if not os.path.isfile(os.path.join(folder, "index.html")):
        print("page test: %s has no page; build it with ./scripts/web" % folder)
        return 1
    return 0 if Run(folder, shots, only, skip).run() else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
