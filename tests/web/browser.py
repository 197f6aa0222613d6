"""Headless Chromium driven over the DevTools protocol, and the page's HTTP server, for the
browser tests. Everything stays on this machine: the server listens on loopback only, the
browser starts with a fresh profile and with its own network traffic (updates, sync) turned off."""

import contextlib
import functools
import http.server
import json
import os
import queue
import shutil
import subprocess
import tempfile
import threading
import time

import websocket


@contextlib.contextmanager
def serve(folder):
    """Serves `folder` on 127.0.0.1 at a free port; yields the base URL."""
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        yield f"http://127.0.0.1:{server.server_address[1]}/"
    finally:
        server.shutdown()
        server.server_close()


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def chromium_command(profile):
    command = [
        shutil.which("chromium") or "/usr/bin/chromium",
        "--headless=new",
        "--use-angle=swiftshader",
        "--enable-unsafe-swiftshader",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--no-first-run",
        "--no-default-browser-check",
        f"--user-data-dir={profile}",
        "--remote-debugging-port=0",
        "--window-size=390,844",
        "about:blank",
    ]
    # Chromium's sandbox cannot start as root; only then does it go without.
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


class Browser:
    """One headless Chromium with a fresh profile and one page."""

    def __init__(self):
        self.profile = tempfile.mkdtemp(prefix="cellbreak-chromium-")
        self.process = subprocess.Popen(chromium_command(self.profile), stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)
        self.socket = websocket.create_connection(self._page_socket_url(), timeout=60)
        self.next_id = 0
        self.events = queue.Queue()
        self.console = []

    def _page_socket_url(self):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if time.monotonic() > deadline or self.process.poll() is not None:
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            port = f.readline().strip()
        while True:
            try:
                with contextlib.closing(__import__("urllib.request").request.urlopen(
                        f"http://127.0.0.1:{port}/json/list", timeout=5)) as answer:
                    pages = [t for t in json.load(answer) if t["type"] == "page"]
                if pages:
                    return pages[0]["webSocketDebuggerUrl"]
            except OSError:
                pass
            if time.monotonic() > deadline:
                raise RuntimeError("chromium opened no page")
            time.sleep(0.05)

    def close(self):
        with contextlib.suppress(Exception):
            self.socket.close()
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        self.send("Runtime.enable")
        self.send("Page.enable")
        return self

    def __exit__(self, *exc):
        self.close()

    def send(self, method, **params):
        self.next_id += 1
        wanted = self.next_id
        self.socket.send(json.dumps({"id": wanted, "method": method, "params": params}))
        while True:
            message = self._receive(timeout=60)
            if message.get("id") == wanted:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})

    def _receive(self, timeout):
        self.socket.settimeout(timeout)
        message = json.loads(self.socket.recv())
        if message.get("method") == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in message["params"]["args"])
            self.console.extend(text.split("\n"))
        elif message.get("method") == "Runtime.exceptionThrown":
            details = message["params"]["exceptionDetails"]
            self.console.append("exception: " + details.get("exception", {}).get("description", details["text"]))
        elif "method" in message:
            self.events.put(message)
        return message

    def pump(self, seconds):
        """Reads events (console lines among them) for a while."""
        deadline = time.monotonic() + seconds
        while True:
            left = deadline - time.monotonic()
            if left <= 0:
                return
            try:
                self._receive(timeout=left)
            except websocket.WebSocketTimeoutException:
                return

    def wait_for_console(self, predicate, timeout):
        """Reads events until a console line satisfies `predicate`; returns it, or None."""
        deadline = time.monotonic() + timeout
        seen = 0
        while True:
            for line in self.console[seen:]:
                if predicate(line):
                    return line
            seen = len(self.console)
            left = deadline - time.monotonic()
            if left <= 0:
                return None
            try:
                self._receive(timeout=min(left, 1.0))
            except websocket.WebSocketTimeoutException:
                pass

    def evaluate(self, expression):
        result = self.send("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def wait_until(self, expression, timeout):
        """Polls a page expression until it is true; returns whether it became so."""
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if self.evaluate(expression):
                return True
            self.pump(0.1)
        return False

    def open(self, url, before_page_scripts=None):
        self.console.clear()
        if before_page_scripts:
            self.send("Page.addScriptToEvaluateOnNewDocument", source=before_page_scripts)
        self.send("Page.navigate", url=url)

    def reload(self):
        self.console.clear()
        self.send("Page.reload")

    def phone(self, width=390, height=844, scale=2):
        """A portrait phone screen with touch."""
        self.send("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=scale, mobile=True)
        self.send("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=5)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 0}]
        self.send("Input.dispatchTouchEvent", type=kind, touchPoints=points)

    def screenshot(self, path):
        import base64
        data = self.send("Page.captureScreenshot", format="png")["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))
