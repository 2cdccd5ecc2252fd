"""Runs the browser tests against a web build: python3 tests/web/run.py <site folder> [artefacts folder].
Skips, saying why, only where headless Chromium cannot start; ends with 'web: N passed, N failed'."""

import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webtest  # noqa: E402


def main():
    if len(sys.argv) < 2 or not os.path.isfile(os.path.join(sys.argv[1], "index.html")):
        print("usage: run.py <folder with the web build's index.html> [artefacts folder]", file=sys.stderr)
        return 2
    os.environ["WISP_WEB_BUILD"] = sys.argv[1]
    if len(sys.argv) > 2:
        os.makedirs(sys.argv[2], exist_ok=True)
        os.environ["WISP_WEB_ARTEFACTS"] = sys.argv[2]
    problem = webtest.chromium_problem()
    if problem is None:
        try:
            webtest.Browser().close()
        except Exception as e:  # whatever keeps the browser from starting
            problem = f"Chromium does not start: {e}".splitlines()[0]
    if problem:
        print(f"web: browser tests skipped: {problem}")
        return 0
    suite = unittest.defaultTestLoader.loadTestsFromName("test_browser")
    result = unittest.TextTestRunner(verbosity=2).run(suite)
    failed = len(result.failures) + len(result.errors)
    print(f"web: {result.testsRun - failed} passed, {failed} failed")
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
