"""What the browser tests stand on: the web build served from a local static server, a local
capture server for the analytics documents, and Debian's headless Chromium at a phone's size,
driven through chromedriver, with touches sent as the DevTools protocol's touch events."""

import http.server
import json
import os
import shutil
import socket
import tempfile
import threading
import time

PHONE = {"width": 412, "height": 915, "pixelRatio": 2.625, "touch": True}
PHONE_AGENT = ("Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) "
               "Chrome/120.0 Mobile Safari/537.36")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class _Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


class StaticServer:
    """Serves `folder` on 127.0.0.1 from a thread."""

    def __init__(self, folder, port=0):
        handler = lambda *a, **k: _Quiet(*a, directory=folder, **k)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", port), handler)
        self.port = self.server.server_address[1]
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html" + (f"?{query}" if query else "")

    def close(self):
        self.server.shutdown()
        self.server.server_close()


class CaptureServer:
    """Records every POST body by path; answers the page's CORS preflight. stop() closes the
    port (a server that is down), start() opens it again on the same port."""

    def __init__(self):
        self.port = free_port()
        self.posts = []  # (path, parsed JSON or raw text)
        self.lock = threading.Lock()
        self.server = None
        self.start()

    def start(self):
        capture = self

        class Handler(http.server.BaseHTTPRequestHandler):
            def _cors(self):
                self.send_header("Access-Control-Allow-Origin", "*")
                self.send_header("Access-Control-Allow-Headers", "*")
                self.send_header("Access-Control-Allow-Methods", "GET, POST, OPTIONS")

            def do_OPTIONS(self):
                self.send_response(204)
                self._cors()
                self.end_headers()

            def do_POST(self):
                body = self.rfile.read(int(self.headers.get("Content-Length", 0))).decode("utf-8", "replace")
                try:
                    parsed = json.loads(body)
                except ValueError:
                    parsed = body
                with capture.lock:
                    capture.posts.append((self.path, parsed))
                self.send_response(200)
                self._cors()
                self.send_header("Content-Type", "application/json")
                self.end_headers()
                self.wfile.write(b"{}")

            def do_GET(self):
                self.send_response(200)
                self._cors()
                self.send_header("Content-Type", "application/json")
                self.end_headers()
                self.wfile.write(b"{}")

            def log_message(self, *args):
                pass

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), Handler)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()

    def stop(self):
        if self.server:
            self.server.shutdown()
            self.server.server_close()
            self.server = None

    def base(self):
        return f"http://127.0.0.1:{self.port}"

    def documents(self):
        with self.lock:
            return list(self.posts)


def chromium_problem():
    """Why Chromium cannot run here, or None."""
    for tool in ("chromium", "chromedriver"):
        if not shutil.which(tool):
            return f"{tool} is not installed (apt-get install chromium chromium-driver)"
    try:
        import selenium  # noqa: F401
    except ImportError:
        return "python3-selenium is not installed"
    return None


class Browser:
    """One headless Chromium with its own profile (IndexedDB lasts across reloads and tabs), at
    the phone's size; `pixel_ratio` replaces the phone's device scale."""

    def __init__(self, pixel_ratio=None):
        from selenium import webdriver
        from selenium.webdriver.chrome.service import Service

        self.profile = tempfile.mkdtemp(prefix="wisprun-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = shutil.which("chromium")
        for arg in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--use-angle=swiftshader",
                    "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist", "--autoplay-policy=no-user-gesture-required",
                    "--disable-background-timer-throttling", "--disable-renderer-backgrounding",
                    f"--user-data-dir={self.profile}", f"--window-size={PHONE['width']},{PHONE['height']}"):
            options.add_argument(arg)
        metrics = dict(PHONE, pixelRatio=pixel_ratio or PHONE["pixelRatio"])
        options.add_experimental_option("mobileEmulation", {"deviceMetrics": metrics, "userAgent": PHONE_AGENT})
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(shutil.which("chromedriver")), options=options)
        self.driver.set_page_load_timeout(30)

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def js(self, script, *args):
        return self.driver.execute_script(script, *args)

    def wait(self, condition, timeout, what):
        """Polls `condition()` until it is truthy; fails with `what` after `timeout` seconds."""
        end = time.monotonic() + timeout
        while True:
            value = condition()
            if value:
                return value
            if time.monotonic() > end:
                raise AssertionError(f"timed out after {timeout} s waiting for {what}\n" + self.console())
            time.sleep(0.05)

    def console(self):
        try:
            return "\n".join(e["message"] for e in self.driver.get_log("browser"))
        except Exception:  # the log is a help for failures only
            return ""

    def frames(self):
        return self.js("return window.wispTest ? window.wispTest.frames() : 0") or 0

    def trace(self):
        text = self.js("return window.wispTest ? window.wispTest.trace() : ''") or ""
        return [json.loads(line) for line in text.splitlines() if line.strip()]

    def element(self, path):
        # Null until the game draws (the page may still be loading).
        return self.js("try { return wispTest.frames() ? wispTest.element(arguments[0]) : null; }"
                       " catch (e) { return null; }", path)

    def touch(self, kind, x, y):
        points = [] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}]
        self.driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        time.sleep(0.05)
        self.touch("touchEnd", x, y)

    def drag(self, x0, y, x1, steps=12, seconds=0.4):
        self.touch("touchStart", x0, y)
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            self.touch("touchMove", x0 + (x1 - x0) * i / steps, y)
        self.touch("touchEnd", x1, y)
