#!/usr/bin/python3
"""Frame rate of a run in the browser, next to the desktop's: a developer's measurement, not a test.

  /usr/bin/python3 tools/web-fps.py [--site build/web/app/web] [--scale 2.625 --scale 1] [--seconds 10]
                           [--desktop build/release/app/wisprun]

Serves the web build, opens ?autopilot=1 in Debian's headless Chromium with software GL at the
phone's size (412 x 915 CSS px, touch) at each device scale, waits for the run to start, then
lets it play and prints the average and worst interval between display frames (the page's
requestAnimationFrame timestamps) and the game's own work per frame. With --desktop it also runs
the desktop build for as long under Xvfb in its default 540 x 1170 window and prints its summary.
"""

import argparse
import os
import shutil
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tests", "web"))
import webtest  # noqa: E402

# Collects the page's frame timestamps for `seconds`, then hands them back.
SAMPLE = """
const done = arguments[arguments.length - 1];
const seconds = arguments[0];
const stamps = [];
const workBefore = wispTest.averageWorkMs(), framesBefore = wispTest.frames();
function frame(now) {
  stamps.push(now);
  if (now - stamps[0] < seconds * 1000) { requestAnimationFrame(frame); return; }
  const frames = wispTest.frames();
  // The game's average work over just these frames.
  const work = (wispTest.averageWorkMs() * frames - workBefore * framesBefore) / Math.max(frames - framesBefore, 1);
  done({stamps: stamps, work: work, scene: wispTest.sceneSize ? wispTest.sceneSize() : null,
        canvas: [canvas.width, canvas.height]});
}
requestAnimationFrame(frame);
"""


def playing(browser):
    return any(e["event"] == "state" and e["state"] == "Playing" for e in browser.trace())


def measure_browser(site, scale, seconds):
    browser = webtest.Browser(pixel_ratio=scale)
    try:
        browser.driver.set_script_timeout(seconds + 30)
        browser.driver.get(site.url("autopilot=1&trace=1&seed=3"))
        browser.wait(lambda: playing(browser), 30, "the run to start")
        time.sleep(1)  # past the first frames of the run, which load its content
        result = browser.driver.execute_async_script(SAMPLE, seconds)
    finally:
        browser.close()
    stamps = result["stamps"]
    intervals = [b - a for a, b in zip(stamps, stamps[1:])]
    average = sum(intervals) / len(intervals)
    scene = result["scene"]
    return (f"browser at scale {scale:g} (canvas {result['canvas'][0]} x {result['canvas'][1]}"
            + (f", scene {scene[0]} x {scene[1]}" if scene else "") + f"): {len(intervals)} frames in "
            f"{(stamps[-1] - stamps[0]) / 1000:.1f} s, frame time {average:.1f} ms average "
            f"(worst {max(intervals):.1f} ms), {1000 / average:.1f} fps; game work {result['work']:.1f} ms a frame")


def measure_desktop(program, seconds):
    if not shutil.which("xvfb-run"):
        return "desktop: xvfb-run is not installed"
    data = os.path.join(ROOT, "build", "web-fps-desktop-data")
    run = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x1400x24", program, "--autopilot", "--seed", "3",
                          "--seconds", str(seconds), "--data-dir", data],
                         capture_output=True, text=True, timeout=seconds + 120)
    shutil.rmtree(data, ignore_errors=True)
    summary = [line for line in run.stdout.splitlines() if "in a window" in line]
    return "desktop under Xvfb (540 x 1170): " + (summary[-1] if summary else f"no summary\n{run.stdout}{run.stderr}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--site", default=os.path.join(ROOT, "build", "web", "app", "web"))
    parser.add_argument("--scale", type=float, action="append", help="device scale (repeatable; default 2.625)")
    parser.add_argument("--seconds", type=float, default=10)
    parser.add_argument("--desktop", help="the desktop program to measure under Xvfb as well")
    args = parser.parse_args()
    problem = webtest.chromium_problem()
    if problem:
        print(f"web-fps: {problem}", file=sys.stderr)
        return 1
    if not os.path.isfile(os.path.join(args.site, "index.html")):
        print(f"web-fps: no web build in {args.site} (bash tools/web-build.sh)", file=sys.stderr)
        return 1
    print("load:", os.getloadavg())
    site = webtest.StaticServer(args.site)
    try:
        for scale in args.scale or [webtest.PHONE["pixelRatio"]]:
            print(measure_browser(site, scale, args.seconds), flush=True)
    finally:
        site.close()
    if args.desktop:
        print(measure_desktop(args.desktop, args.seconds))
    return 0


if __name__ == "__main__":
    sys.exit(main())
