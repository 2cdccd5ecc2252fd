"""The web build in headless Chromium at a phone's size: it loads and shows the home screen,
plays by touch, wins with the autopilot, keeps its progress in IndexedDB across reloads and
closed tabs, and posts its session document when the page is hidden, keeping it while the
server is down."""

import base64
import os
import sys
import time
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import session_document  # noqa: E402
import webtest  # noqa: E402

BUILD = os.environ.get("WISP_WEB_BUILD", "")
ARTEFACTS = os.environ.get("WISP_WEB_ARTEFACTS", "")
PLAY = "Game/UI/MenuHome/Play"


def states(trace):
    return [e for e in trace if e["event"] == "state"]


class BrowserTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.site = webtest.StaticServer(BUILD)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def setUp(self):
        self.browser = webtest.Browser()

    def tearDown(self):
        self.browser.close()

    def open(self, query="trace=1"):
        self.browser.driver.get(self.site.url(query))

    def home(self, timeout=10):
        """Waits for the home screen's Play button; returns its middle."""
        return self.browser.wait(lambda: self.browser.element(PLAY), timeout, "the home screen's Play button")

    def wait_state(self, state, timeout):
        return self.browser.wait(lambda: [e for e in states(self.browser.trace()) if e["state"] == state],
                                 timeout, f"the game state {state}")[-1]

    def hide_page(self):
        """Another tab in front: the game's page is hidden, as a phone's app in the background."""
        page = self.browser.driver.current_window_handle
        self.browser.driver.switch_to.new_window("tab")
        return page

    def test_loads_and_shows_the_home_screen(self):
        start = time.monotonic()
        self.open()
        self.browser.wait(lambda: self.browser.frames() > 0, 10, "the first frame")
        first_frame = time.monotonic() - start
        self.home(10 - first_frame)
        print(f"\nfirst frame {first_frame:.2f} s after the page was asked for", file=sys.stderr)
        self.assertLess(first_frame, 10)
        size = self.browser.js("return [innerWidth, innerHeight, devicePixelRatio, document.scrollingElement.scrollHeight]")
        self.assertEqual(size[:3], [412, 915, 2.625])
        # The 3D scene is drawn smaller and scaled up: at most half the phone's sides, never
        # below half the page's CSS pixels.
        scene = self.browser.js("return wispTest.sceneSize()")
        self.assertLessEqual(scene[0] * scene[1], 1080 * 2340 / 4 * 1.01)
        self.assertGreaterEqual(scene[0], 412 * 0.5 - 1)
        self.assertLessEqual(size[3], 915, "nothing to scroll")
        # The strip behind the banner shows at once, white; the banner's ad a moment later.
        self.browser.wait(lambda: self.browser.js("return wispTest.bannerShown()"), 10, "the banner's ad")
        shot = self.browser.driver.get_screenshot_as_base64()
        if ARTEFACTS:
            with open(os.path.join(ARTEFACTS, "home.png"), "wb") as f:
                f.write(base64.b64decode(shot))
        # Drawn pixels, not a blank page: the screenshot holds many colours, and the banner at
        # the bottom (from 91 % to 99 % of the page's height) its dark text on the light strip.
        colours, ink = self.browser.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            const image = new Image();
            image.onload = () => {
                const copy = document.createElement('canvas');
                copy.width = image.width; copy.height = image.height;
                const g = copy.getContext('2d');
                g.drawImage(image, 0, 0);
                const d = g.getImageData(0, 0, copy.width, copy.height).data;
                const seen = new Set();
                let ink = 0;
                const top = Math.round(copy.height * 0.925), bottom = Math.round(copy.height * 0.975);
                for (let i = 0; i < d.length; i += 4) {
                    seen.add((d[i] >> 4) << 8 | (d[i+1] >> 4) << 4 | (d[i+2] >> 4));
                    const y = Math.floor(i / 4 / copy.width);
                    if (y >= top && y < bottom && d[i] < 80 && d[i+1] < 80 && d[i+2] < 90) ink++;
                }
                done([seen.size, ink]);
            };
            image.src = 'data:image/png;base64,' + arguments[0];""", shot)
        self.assertGreater(colours, 20, "the canvas shows the home screen, not one flat colour")
        self.assertGreater(ink, 2000, "the banner's text shows on its strip")
        # Every shader built, every sound decoded, every asset loaded.
        errors = [line for line in self.browser.console().splitlines() if "[error]" in line]
        self.assertEqual(errors, [])

    def test_touch_tap_plays_and_touch_drag_turns_the_runner(self):
        self.open()
        play = self.home()
        self.browser.tap(play["x"], play["y"])
        self.wait_state("Playing", 5)
        time.sleep(0.5)
        before = self.browser.js("return wispTest.playerHeading()")
        self.browser.drag(150, 600, 300)
        turned = self.browser.wait(lambda: abs(self.browser.js("return wispTest.playerHeading()") - before) > 5, 2,
                                   "the runner to turn")
        self.assertTrue(turned)
        self.browser.drag(300, 600, 100)
        after_left = self.browser.wait(
            lambda: (lambda h: h if h < before + 5 else None)(self.browser.js("return wispTest.playerHeading()")), 2,
            "the runner to turn back the other way")
        self.assertLess(after_left, before + 5)
        self.assertFalse(self.browser.js("return window.scrollY"), "the page never scrolled")

    def test_autopilot_wins_the_first_level_and_progress_survives_reload_and_closed_tab(self):
        self.open("autopilot=1&trace=1&seed=3")
        self.wait_state("Home", 10)
        launches = self.browser.js("return wispTest.launchCount()")
        self.wait_state("Win", 120)
        # Kept across a reload: the level counter moved on, the launch counted.
        self.browser.wait(lambda: not self.browser.js("return wispTest.flushing()"), 5, "the save to finish")
        self.open()
        home = self.wait_state("Home", 10)
        self.assertEqual(home["state"], "Home")
        self.assertEqual(home["level"], 2)
        self.assertEqual(self.browser.js("return wispTest.launchCount()"), launches + 1)

        # Now the tab closes the moment the second level is won.
        self.open("autopilot=1&trace=1&seed=4")
        self.wait_state("Win", 120)
        first = self.browser.driver.current_window_handle
        self.browser.driver.switch_to.new_window("tab")
        self.browser.driver.switch_to.window(first)
        self.browser.driver.close()
        self.browser.driver.switch_to.window(self.browser.driver.window_handles[0])
        self.open()
        self.assertEqual(self.wait_state("Home", 10)["level"], 3)
        self.assertEqual(self.browser.js("return wispTest.launchCount()"), launches + 3)

    def posts_attempted(self):
        return sum(1 for e in self.browser.trace() if e["event"] == "analytics_post")

    def test_hidden_page_posts_the_session_and_keeps_it_while_the_server_is_down(self):
        capture = webtest.CaptureServer()
        try:
            query = f"trace=1&apiBase={capture.base()}/"
            self.open(query)
            play = self.home()
            self.browser.tap(play["x"], play["y"])
            self.wait_state("Playing", 5)
            page = self.hide_page()
            posted = self.browser.wait(lambda: [d for p, d in capture.documents() if p.endswith("analytics/session")],
                                       10, "the session document at the capture server")
            session_document.check(self, posted[0])
            self.assertEqual(posted[0]["session"]["games"][0]["level"], 1)
            delivered = {d["session"]["key"] for _, d in capture.documents()}

            # Down: the next session's document is posted in vain, kept, and sent at a later start.
            self.browser.driver.switch_to.window(page)
            capture.stop()
            attempts = self.posts_attempted()
            self.hide_page()
            self.browser.driver.switch_to.window(page)
            self.browser.wait(lambda: self.posts_attempted() > attempts, 10, "the post while the server is down")
            self.browser.wait(lambda: not self.browser.js("return wispTest.flushing()"), 5, "the save to finish")
            self.assertEqual(len(capture.documents()), len(delivered))
            capture.start()
            self.open(query)
            resent = self.browser.wait(
                lambda: [d for _, d in capture.documents() if d["session"]["key"] not in delivered], 15,
                "the kept document, sent once the server is back")
            session_document.check(self, resent[0])
        finally:
            capture.stop()


if __name__ == "__main__":
    unittest.main()
