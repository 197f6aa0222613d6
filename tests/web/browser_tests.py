"""The web build in a real browser: headless Chromium with software WebGL 2, the page served from
loopback. Usage: browser_tests.py SITE_FOLDER [DESKTOP_BINARY]. With the desktop binary (the
default build's app/cellbreak) the autoplay lines are compared with the desktop's own."""

import os
import re
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402

SITE = None
DESKTOP = None
SCREENSHOT = None

LEVEL_LINE = re.compile(r"^level \d+: (complete|failed) in \d+\.\d s$")
SUMMARY_LINE = re.compile(r"^\d+ passed, \d+ failed$")
# A level of autoplay takes a few seconds of game time; the browser may be slow to start.
AUTOPLAY_SECONDS = 120

NO_WEBGL2 = """
const realGetContext = HTMLCanvasElement.prototype.getContext;
HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
  return kind === 'webgl2' ? null : realGetContext.call(this, kind, ...rest);
};
"""
VIBRATION_LOG = ("window.vibrations = [];"
                 "Object.defineProperty(navigator, 'vibrate', { value: ms => { vibrations.push(ms); return true; } });")
NO_STORAGE = "Object.defineProperty(window, 'indexedDB', { value: undefined });"
STORAGE_IDLE = "!!window.Module && (!Module.cellbreakStorage || !Module.cellbreakStorage.running)"
# Runs the body with `db` open on the page's IndexedDB database; the body calls done(result).
IDB_REQUEST = """new Promise(done => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => { const db = open.result; %s };
    open.onerror = () => done(null);
})"""
PLAYER_PLACED = "!!window.Module && !!Module.calledRun && !isNaN(Module._cellbreak_player_x())"


def autoplay_lines(console):
    return [line for line in console if LEVEL_LINE.match(line) or SUMMARY_LINE.match(line)]


def outcome(line):
    """A level line without its time ("level 2: complete"), or the summary line as it is."""
    return line.split(" in ")[0]


def seconds(line):
    return float(line.rsplit(" in ", 1)[1].split()[0])


class WebBuildInBrowser(unittest.TestCase):
    def setUp(self):
        self.server = browser.serve(SITE)
        self.base = self.server.__enter__()
        self.browser = browser.Browser().__enter__()
        self.browser.phone()

    def tearDown(self):
        self.browser.__exit__(None, None, None)
        self.server.__exit__(None, None, None)

    def play(self, query):
        self.browser.open(self.base + query)
        summary = self.browser.wait_for_console(SUMMARY_LINE.match, AUTOPLAY_SECONDS)
        self.assertIsNotNone(summary, "no summary line; console:\n" + "\n".join(self.browser.console[-30:]))
        return autoplay_lines(self.browser.console)

    def test_autoplay_prints_the_desktop_lines(self):
        lines = self.play("?autoplay&levels=3&reset-progress")
        self.assertEqual(len(lines), 4, lines)
        self.assertEqual(lines[-1], "3 passed, 0 failed")
        self.assertEqual([line.split(":")[0] for line in lines[:3]], ["level 0", "level 1", "level 2"])
        if DESKTOP:
            with tempfile.TemporaryDirectory() as data:
                desktop = subprocess.run([DESKTOP, "--headless", "--autoplay", "--levels", "3", "--data-dir", data],
                                         capture_output=True, text=True, timeout=300)
            desktop_lines = autoplay_lines(desktop.stdout.splitlines())
            # The same levels with the same outcomes and summary. The page's compiler (clang for
            # wasm32) and the desktop's (gcc for x86-64) may round a float operation differently,
            # and a level's course is chaotic enough for that to move its end by a few frames.
            self.assertEqual([outcome(line) for line in lines], [outcome(line) for line in desktop_lines])
            for web_line, desktop_line in zip(lines[:-1], desktop_lines[:-1]):
                self.assertAlmostEqual(seconds(web_line), seconds(desktop_line), delta=0.25,
                                       msg=f"page: {web_line!r}, desktop: {desktop_line!r}")

    def test_url_parameters_are_the_command_line(self):
        # --level 5 and another seed, as on the desktop's command line.
        lines = self.play("?autoplay&levels=1&level=5&seed=7&reset-progress")
        self.assertTrue(lines[0].startswith("level 5: "), lines)
        # A mistake in them is a usage error, on the console and on the page.
        self.browser.open(self.base + "?levels=none")
        self.assertIsNotNone(self.browser.wait_for_console(lambda line: "--levels" in line and "none" in line, 30),
                             "\n".join(self.browser.console))
        self.assertIn("--levels", self.browser.evaluate("document.getElementById('message').textContent"))

    def test_a_reload_after_a_completed_level_starts_at_the_next(self):
        self.assertEqual(self.play("?autoplay&levels=1&reset-progress")[0].split(":")[0], "level 0")
        self.assertTrue(self.browser.wait_until(STORAGE_IDLE, 30))
        self.assertEqual(self.play("?autoplay&levels=1")[0].split(":")[0], "level 1")

    def test_a_finger_drag_moves_the_player_the_way_it_goes(self):
        self.start_level("?reset-progress")
        for direction in (+1, -1):
            before = self.browser.evaluate("Module._cellbreak_player_x()")
            self.drag(direction * 120)
            after = self.browser.evaluate("Module._cellbreak_player_x()")
            self.assertGreater((after - before) * direction, 0.3, f"drag {direction}: x {before} -> {after}")

    def drag(self, dx):
        # Down in the lower middle of the screen, then a slide sideways held for a moment.
        x, y = 195, 600
        self.browser.touch("touchStart", x, y)
        for step in range(1, 11):
            self.browser.pump(0.03)
            self.browser.touch("touchMove", x + dx * step / 10, y)
        self.browser.pump(0.6)
        self.browser.touch("touchEnd", 0, 0)
        self.browser.pump(0.3)

    def start_level(self, query=None):
        """Opens the page (unless `query` is None: the page already open) and taps the level on."""
        if query is not None:
            self.browser.open(self.base + query)
        self.assertTrue(self.browser.wait_until(PLAYER_PLACED, 60), "\n".join(self.browser.console))
        # A tap on the start screen starts the level once its fade has ended.
        for _ in range(40):
            self.browser.touch("touchStart", 195, 600)
            self.browser.pump(0.1)
            self.browser.touch("touchEnd", 0, 0)
            if self.browser.wait_until("Module._cellbreak_player_started() === 1", 0.5):
                break
        self.assertEqual(self.browser.evaluate("Module._cellbreak_player_started()"), 1, "a tap did not start the level")
        self.browser.pump(0.5)

    def test_a_screenshot_in_play_is_not_flat(self):
        # Level 3 has guards; the shot is taken while a finger runs the player forward.
        self.start_level("?reset-progress&level=2")
        self.browser.touch("touchStart", 195, 650)
        for step in range(1, 11):
            self.browser.pump(0.03)
            self.browser.touch("touchMove", 195, 650 - 12 * step)
        self.browser.pump(0.8)
        path = SCREENSHOT or os.path.join(tempfile.gettempdir(), "cellbreak-web-play.png")
        self.browser.screenshot(path)
        # The page itself counts the picture's colours (a 2D canvas reads PNG pixels).
        with open(path, "rb") as f:
            encoded = __import__("base64").b64encode(f.read()).decode()
        colours = self.browser.evaluate(f"""new Promise(done => {{
            const image = new Image();
            image.onload = () => {{
                const canvas = document.createElement('canvas');
                canvas.width = image.width; canvas.height = image.height;
                const context = canvas.getContext('2d');
                context.drawImage(image, 0, 0);
                const pixels = context.getImageData(0, 0, image.width, image.height).data;
                const seen = new Set();
                for (let i = 0; i < pixels.length; i += 4 * 7) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
                done(seen.size);
            }};
            image.src = 'data:image/png;base64,{encoded}';
        }})""")
        self.assertGreater(colours, 20, f"{colours} colours in {path}")

    def test_the_canvas_follows_resizes_and_the_pixel_ratio(self):
        self.browser.open(self.base + "?reset-progress")
        self.assertTrue(self.browser.wait_until(PLAYER_PLACED, 60))
        size = "[Module.canvas.width, Module.canvas.height]"
        # A portrait phone at twice the CSS pixels is filled.
        self.assertTrue(self.browser.wait_until(f"JSON.stringify({size}) === '[780,1688]'", 10), self.browser.evaluate(size))
        # Turned to landscape, the game keeps a portrait column the height of the screen.
        self.browser.phone(width=844, height=390, scale=2)
        self.assertTrue(self.browser.wait_until(f"JSON.stringify({size}) === '[438,780]'", 10), self.browser.evaluate(size))

    def test_without_webgl2_the_page_says_so(self):
        self.browser.open(self.base, before_page_scripts=NO_WEBGL2)
        self.assertTrue(self.browser.wait_until("document.readyState === 'complete'", 30))
        message = self.browser.evaluate("document.getElementById('message').hidden ? '' : document.getElementById('message').textContent")
        self.assertIn("WebGL 2", message)
        self.assertTrue(self.browser.evaluate("document.getElementById('canvas').hidden && typeof Module === 'undefined'"))

    def test_without_storage_the_game_plays_and_says_once(self):
        self.browser.open(self.base + "?autoplay&levels=1&reset-progress", before_page_scripts=NO_STORAGE)
        summary = self.browser.wait_for_console(SUMMARY_LINE.match, AUTOPLAY_SECONDS)
        self.assertEqual(summary, "1 passed, 0 failed", "\n".join(self.browser.console[-30:]))
        warnings = [line for line in self.browser.console if "progress lasts only while the page is open" in line]
        self.assertEqual(len(warnings), 1, self.browser.console)
        self.assertIn("progress will not be kept", self.browser.evaluate("document.getElementById('notice').textContent"))

    def test_a_hidden_page_saves_and_keeps_the_save(self):
        self.browser.open(self.base + "?reset-progress")
        self.assertTrue(self.browser.wait_until(PLAYER_PLACED, 60))
        self.browser.pump(0.5)
        self.hide_page()
        stored = self.browser.evaluate(IDB_REQUEST % """
            const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/data/prefs.json');
            get.onsuccess = () => done(get.result ? new TextDecoder().decode(get.result.contents) : null);
            get.onerror = () => done(null);""")
        self.assertIsNotNone(stored, "no prefs.json in IndexedDB")
        self.assertEqual(sorted(__import__("json").loads(stored)), ["floats", "ints", "strings"])

    def test_web_requests_go_through_the_browser(self):
        self.browser.open(self.base + "?reset-progress")
        self.assertTrue(self.browser.wait_until(PLAYER_PLACED, 60))
        page_bytes = os.path.getsize(os.path.join(SITE, "index.html"))
        # Port 9 on loopback: nothing listens there, so the connection is refused.
        cases = [(self.base + "index.html", f"HTTP 200, {page_bytes} bytes"),
                 (self.base + "no-such-file", "HTTP 404, "),
                 ("http://127.0.0.1:9/", "network error (no response from http://127.0.0.1:9/")]
        for url, expected in cases:
            self.browser.evaluate(f"Module.ccall('cellbreak_web_get', null, ['string'], [{url!r}]); true")
            line = self.browser.wait_for_console(lambda l, url=url: l.startswith(f"web get {url}: "), 30)
            self.assertIsNotNone(line, url)
            self.assertIn(expected, line)

    def test_haptic_pulses_vibrate_the_phone(self):
        # Freeing the prisoners of level 2 pulses the haptics.
        self.browser.open(self.base + "?autoplay&levels=1&level=1&reset-progress", before_page_scripts=VIBRATION_LOG)
        self.assertEqual(self.browser.wait_for_console(SUMMARY_LINE.match, AUTOPLAY_SECONDS), "1 passed, 0 failed")
        vibrations = self.browser.evaluate("vibrations")
        self.assertTrue(vibrations and all(ms == 30 for ms in vibrations), vibrations)

    def test_sound_starts_on_the_first_touch(self):
        self.browser.open(self.base + "?reset-progress")
        self.assertTrue(self.browser.wait_until(PLAYER_PLACED, 60))
        states = "Object.values(AL.contexts).filter(c => c && c.audioCtx).map(c => c.audioCtx.state)"
        self.assertEqual(self.browser.evaluate(states), ["suspended"])
        self.start_level()
        self.assertEqual(self.browser.evaluate(states), ["running"])

    def test_the_back_gesture_stays_in_the_game(self):
        self.start_level("?reset-progress")
        self.browser.evaluate("window.stillHere = true; history.back(); true")
        self.browser.pump(0.5)
        self.browser.evaluate("history.back(); true")
        self.browser.pump(0.5)
        self.assertTrue(self.browser.evaluate("window.stillHere === true && Module._cellbreak_player_started() === 1"))

    def hide_page(self):
        """The page becomes hidden, as when the phone switches to another app."""
        self.browser.evaluate("""Object.defineProperty(document, 'hidden', { value: true, configurable: true });
            Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
            document.dispatchEvent(new Event('visibilitychange')); true""")
        self.assertTrue(self.browser.wait_until(STORAGE_IDLE, 30))

    def test_a_damaged_save_is_set_aside_and_the_game_plays(self):
        self.browser.open(self.base + "?reset-progress")
        self.assertTrue(self.browser.wait_until(PLAYER_PLACED, 60))
        self.hide_page()
        # From a page of the same origin that does not run the game, so nothing writes it back.
        self.browser.open(self.base + "no-game-here")
        self.assertTrue(self.browser.wait_until("document.readyState === 'complete'", 30))
        self.assertTrue(self.browser.evaluate(IDB_REQUEST % """
            const store = db.transaction('FILE_DATA', 'readwrite').objectStore('FILE_DATA');
            const get = store.get('/data/prefs.json');
            get.onsuccess = () => {
                const entry = get.result;
                entry.contents = new TextEncoder().encode('{"strings":{"half');
                entry.timestamp = new Date();
                store.put(entry, '/data/prefs.json').onsuccess = () => done(true);
            };"""))
        self.browser.open(self.base)
        self.assertIsNotNone(self.browser.wait_for_console(lambda line: "prefs.json is damaged" in line, 60),
                             "\n".join(self.browser.console))
        self.assertTrue(self.browser.wait_until(PLAYER_PLACED, 60))
        self.assertTrue(self.browser.wait_until(STORAGE_IDLE, 30))
        keys = self.browser.evaluate(IDB_REQUEST % """
            const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
            keys.onsuccess = () => done(keys.result);""")
        self.assertTrue(any(key.startswith("/data/prefs.json.bad-") for key in keys), keys)


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit("usage: browser_tests.py SITE_FOLDER [DESKTOP_BINARY] [SCREENSHOT.png]")
    SITE = sys.argv[1]
    DESKTOP = sys.argv[2] if len(sys.argv) > 2 and os.path.exists(sys.argv[2]) else None
    SCREENSHOT = sys.argv[3] if len(sys.argv) > 3 else None
    unittest.main(argv=[sys.argv[0], "-v"])
