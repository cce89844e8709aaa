#!/usr/bin/env python3
"""The report in headless Chromium, timed through the DevTools protocol.

    bench/report_browser.py [--chromium PATH] [--runs N] REPORT...

For each report: its size, the time until the page is ready (DOMContentLoaded
and the next painted frame, from the navigation's start), and the time from
the event to the next painted frame of a click on headers, of a keystroke in
the search box and of a click on the next page, best of N (3). A report
without a search box or pages says so. Talks to Chromium over
--remote-debugging-pipe, so that nothing beyond the standard library is needed.
"""

import argparse
import json
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile

HEADERS = ["Date", "Match", "Surprise", "Index (goal order)"]

# Runs in the page before its own scripts: the time of the first frame after
# DOMContentLoaded, and a promise for the time from the next event of a kind
# to the frame painted after it.
PAGE_HOOKS = """
document.addEventListener("DOMContentLoaded", function () {
  requestAnimationFrame(function () {
    setTimeout(function () { window.__ready = performance.now(); }, 0);
  });
});
window.__measure = function (kind) {
  return new Promise(function (resolve) {
    document.addEventListener(kind, function seen(event) {
      document.removeEventListener(kind, seen, true);
      var start = event.timeStamp;
      requestAnimationFrame(function () {
        setTimeout(function () { resolve(performance.now() - start); }, 0);
      });
    }, true);
  });
};
"""


class Browser:
    """Chromium with its DevTools protocol on fds 3 (commands) and 4 (answers)."""

    def __init__(self, chromium):
        self.profile = tempfile.mkdtemp(prefix="napinavost-bench-")
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        # Copies first, so that neither pipe end is overwritten by the other.
        def pipes():
            commands, answers = os.dup(to_browser_read), os.dup(from_browser_write)
            os.dup2(commands, 3)
            os.dup2(answers, 4)

        self.process = subprocess.Popen(
            [chromium, "--headless", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-component-update", "--disable-sync",
             "--disable-extensions", "--window-size=1400,1000", "--remote-debugging-pipe",
             "--user-data-dir=" + self.profile, "about:blank"],
            close_fds=False, preexec_fn=pipes,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.session = None

    def send(self, method, params=None, session=True):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session and self.session:
            message["sessionId"] = self.session
        os.write(self.to_browser, json.dumps(message).encode() + b"\0")
        while True:
            answer = self.receive()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError(f"{method}: {answer['error']}")
                return answer.get("result", {})

    def receive(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 20)
            if not chunk:
                raise RuntimeError("chromium ended")
            self.buffer += chunk
        message, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(message)

    def open_page(self):
        target = self.send("Target.createTarget", {"url": "about:blank"}, session=False)
        attached = self.send("Target.attachToTarget",
                             {"targetId": target["targetId"], "flatten": True}, session=False)
        self.session = attached["sessionId"]
        self.send("Page.enable")
        self.send("Runtime.enable")
        self.send("Page.addScriptToEvaluateOnNewDocument", {"source": PAGE_HOOKS})

    def evaluate(self, expression, wait=False):
        result = self.send("Runtime.evaluate", {"expression": expression, "awaitPromise": wait,
                                                "returnByValue": True, "timeout": 600000})
        if "exceptionDetails" in result:
            raise RuntimeError(f"{expression}: {result['exceptionDetails']}")
        return result["result"].get("value")

    def close(self):
        try:
            self.send("Browser.close", session=False)
        except RuntimeError:
            pass
        self.process.wait(timeout=30)
        shutil.rmtree(self.profile, ignore_errors=True)


def load(browser, url):
    """Milliseconds from the navigation's start to the frame after DOMContentLoaded."""
    browser.send("Page.navigate", {"url": url})
    return browser.evaluate(
        "new Promise(function (done) { (function wait() {"
        " if (window.__ready !== undefined && document.readyState !== 'loading') done(window.__ready);"
        " else setTimeout(wait, 20); })(); })", wait=True)


def centre(browser, selector_script):
    """The centre of an element, scrolled into view, or None."""
    return browser.evaluate(
        "(function () { var e = " + selector_script + "; if (!e) return null;"
        " e.scrollIntoView({block: 'center'}); var r = e.getBoundingClientRect();"
        " return [r.left + r.width / 2, r.top + r.height / 2]; })()")


def click_time(browser, selector_script):
    point = centre(browser, selector_script)
    if point is None:
        return None
    browser.evaluate("window.__pending = window.__measure('click'); 0")
    for kind in ("mousePressed", "mouseReleased"):
        browser.send("Input.dispatchMouseEvent", {"type": kind, "x": point[0], "y": point[1],
                                                  "button": "left", "clickCount": 1})
    return browser.evaluate("window.__pending", wait=True)


def keystroke_time(browser, character):
    if centre(browser, "document.querySelector('.dataTables_filter input')") is None:
        return None
    browser.evaluate("document.querySelector('.dataTables_filter input').focus();"
                     " window.__pending = window.__measure('input'); 0")
    browser.send("Input.dispatchKeyEvent", {"type": "keyDown", "text": character,
                                            "key": character, "unmodifiedText": character})
    browser.send("Input.dispatchKeyEvent", {"type": "keyUp", "key": character})
    return browser.evaluate("window.__pending", wait=True)


def header(label):
    return ("Array.prototype.find.call(document.querySelectorAll('table.ranking thead th'),"
            " function (h) { return h.textContent.trim() === " + json.dumps(label) + "; })")


def figure(times):
    times = [t for t in times if t is not None]
    if not times:
        return "none"
    return f"{min(times):8.0f} ms (first {times[0]:.0f} ms)"


def measure(browser, report, runs):
    url = pathlib.Path(report).resolve().as_uri()
    print(f"{report}: {os.path.getsize(report) / 1e6:.2f} MB")
    ready = [load(browser, url) for _ in range(runs)]
    print(f"  page ready                 {figure(ready)}")
    rows = browser.evaluate("document.querySelectorAll('table.ranking tbody tr').length")
    print(f"  rows in the page           {rows}")
    for label in HEADERS:
        times = [click_time(browser, header(label)) for _ in range(runs)]
        print(f"  sort {label:<22}{figure(times)}")
    # Letters of a team's name, each keystroke narrowing the search.
    times = [keystroke_time(browser, c) for c in "bra"[:runs]]
    print(f"  search keystroke           {figure(times)}")
    load(browser, url)
    times = [click_time(browser, "document.querySelector('.paginate_button.next')")
             for _ in range(runs)]
    print(f"  next page                  {figure(times)}")
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--chromium", default=shutil.which("chromium") or "/usr/bin/chromium")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("reports", nargs="+")
    arguments = parser.parse_args()
    for report in arguments.reports:
        browser = Browser(arguments.chromium)
        try:
            browser.open_page()
            measure(browser, report, arguments.runs)
        finally:
            browser.close()


if __name__ == "__main__":
    main()
