# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition in headless Chromium, opened from the disk: the
worked examples typed key by key give the command line's reports byte for
byte, a refused input gets its warning beside it and the focus, the
sample's statistics survive a reload (a case's scores do not), a batch
gives the command line's bytes, nothing goes to the network, and the page
is quick enough.

Run: /usr/bin/python3 tests/web/page_test.py [-v]
(QUILLMAR_PAGE names the page, QUILLMAR_CLI the Linux command-line tool.)"""
import json
import os
import pathlib
import re
import statistics
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from browser import PAGE_URL, ROOT, Browser  # noqa: E402
from selenium.common.exceptions import NoAlertPresentException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

GOLDEN = ROOT / "tests" / "cli" / "golden"
CLI = pathlib.Path(os.environ.get("QUILLMAR_CLI", ROOT / "build" / "cli" / "quillmar-es")).resolve()

# The worked examples as the desktop programs' smoke tests type them: the
# worksheet's inputs by index, and on several predictors the grid's rows
# (name, mean, SD, the case's score) and the correlations by the kept
# matrix's variables (1 the criterion, 2.. the predictors).
ONE = {0: "100", 1: "15", 2: "50", 3: "10", 4: ".6", 5: "100", 6: "110", 7: "41"}
PAIRED = {0: "100", 1: "15", 2: "95", 3: "14", 4: "3.2", 5: "40", 6: "110", 7: "90"}
SEVERAL = {0: "50", 1: "10", 2: "200", 5: "40"}
SEVERAL_ROWS = [("Age", "50", "15", "60"), ("Education", "12", "3", "14"), ("Reasoning", "100", "15", "110")]
SEVERAL_MATRIX = {"2-1": ".3", "3-1": ".4", "4-1": ".5", "3-2": ".2", "4-2": ".3", "4-3": ".5"}
# Each golden file is what a desktop program's smoke test prints of its
# results window; the one on several predictors prints a line feed after
# the window's text, which is not the report's.
EXAMPLES = [
    ("one", ONE, None, None, ("example_two_sided.txt", 0)),
    ("paired", PAIRED, None, None, ("paired_t_worked_check.txt", 0)),
    ("several", SEVERAL, SEVERAL_ROWS, SEVERAL_MATRIX, ("regression_three_predictors.txt", 1)),
]


def golden_report(golden):
    name, added_line_feeds = golden
    text = (GOLDEN / name).read_text(encoding="utf-8")
    assert text.endswith("\n" * (added_line_feeds + 1))
    return text[:len(text) - added_line_feeds]
LAST_INPUT = {"one": 7, "paired": 7, "several": 5}


class Page:
    """The page as a user drives it, through the keyboard where typing."""

    def __init__(self, browser):
        self.browser = browser
        self.driver = browser.driver

    def open(self):
        self.driver.get(PAGE_URL)
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script("return document.documentElement.dataset.ready"))

    def by_id(self, name):
        return self.driver.find_element(By.ID, name)

    def tab(self, program):
        self.by_id(f"tab-{program}").click()

    def type(self, inputs, rows=None, matrix=None, program="one"):
        if rows:
            for r, row in enumerate(rows):
                for c, text in enumerate(row):
                    self.retype(f"g-{r}-{c}", text)
        if matrix:
            for key, text in matrix.items():
                self.retype(f"m-{key}", text)
        last = LAST_INPUT[program]
        for index, text in sorted(inputs.items()):
            if index != last:
                self.retype(f"in-{index}", text)
        self.retype(f"in-{last}", inputs[last])

    def retype(self, name, text):
        field = self.by_id(name)
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(Keys.DELETE)
        field.send_keys(text)

    def compute_by_enter(self, last):
        before = self.results()
        self.by_id(f"in-{last}").send_keys(Keys.ENTER)
        return before

    def results(self):
        return self.driver.execute_script("return document.getElementById('results').textContent")

    def wait_for_results_beyond(self, before):
        WebDriverWait(self.driver, 10).until(lambda d: len(self.results()) > len(before))
        return self.results()[len(before):]

    def clear_results(self):
        self.by_id("clear-results").click()
        try:
            self.driver.switch_to.alert.accept()  # asked when the results are not saved
        except NoAlertPresentException:
            pass

    def downloaded(self, name, timeout=30):
        path = self.browser.downloads / name
        end = time.monotonic() + timeout
        while time.monotonic() < end:
            if path.exists() and not (self.browser.downloads / (name + ".crdownload")).exists():
                data = path.read_bytes()
                path.unlink()
                return data
            time.sleep(0.05)
        raise AssertionError(f"no download {name}")


class PageCase(unittest.TestCase):
    """One browser for a class's tests; each test starts on the page opened
    afresh with nothing stored."""
    page_class = Page

    @classmethod
    def setUpClass(cls):
        cls.browser = Browser()
        cls.page = cls.page_class(cls.browser)

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def setUp(self):
        self.page.open()
        self.page.driver.execute_script("localStorage.clear()")
        self.page.open()


class BrowserEdition(PageCase):

    def tearDown(self):
        # Results not saved would ask before the next page load.
        if self.page.results():
            self.page.clear_results()

    def test_worked_examples_typed_give_the_reports_byte_for_byte(self):
        for program, inputs, rows, matrix, golden in EXAMPLES:
            with self.subTest(program=program):
                page = self.page
                page.tab(program)
                page.type(inputs, rows, matrix, program)
                before = page.compute_by_enter(LAST_INPUT[program])
                expected = golden_report(golden)
                self.assertEqual(page.wait_for_results_beyond(before), expected)
                self.assertTrue(page.by_id("plot").find_elements(By.TAG_NAME, "svg"), "no plot")
                # Saved as the results pane holds it.
                page.by_id("save-results").click()
                self.assertEqual(page.downloaded("quillmar_results.txt").decode("utf-8"), expected)
                # A second Compute adds the report after the first, with the
                # separator the desktop results window puts between them.
                before = page.compute_by_enter(LAST_INPUT[program])
                second = page.wait_for_results_beyond(before)
                self.assertTrue(second.endswith(expected[1:]), second[:200])
                page.clear_results()

    def test_refused_input_gets_its_warning_beside_it_and_the_focus(self):
        # Each row: the program, the worked example with one text changed,
        # the field that must get the focus, the element showing the
        # warning, and a text the warning must hold.
        cases = [
            ("one", {**ONE, 1: "0"}, None, None, "in-1", "warn-1", "positive value"),
            ("one", {**ONE, 0: "1OO"}, None, None, "in-0", "warn-0", "1OO"),
            ("one", {**ONE, 7: ""}, None, None, "in-7", "warn-7", "INPUT ERROR"),
            ("paired", {**PAIRED, 5: "1"}, None, None, "in-5", "warn-5", "INPUT ERROR"),
            ("several", SEVERAL, [SEVERAL_ROWS[0], ("Education", "12", "0", "14"), SEVERAL_ROWS[2]], SEVERAL_MATRIX,
             "g-1-2", "grid-warning", "Education"),
            ("several", SEVERAL, SEVERAL_ROWS, {**SEVERAL_MATRIX, "4-3": "1.5"}, "m-4-3", "matrix-warning", "1.5"),
            ("several", SEVERAL, SEVERAL_ROWS, {**SEVERAL_MATRIX, "3-2": ".99", "4-2": "-.99", "4-3": ".99"},
             None, "matrix-warning", ""),
        ]
        page = self.page
        for program, inputs, rows, matrix, focus, warning, holds in cases:
            with self.subTest(program=program, focus=focus, holds=holds):
                page.tab(program)
                page.type(inputs, rows, matrix, program)
                page.compute_by_enter(LAST_INPUT[program])
                WebDriverWait(page.driver, 10).until(lambda d: page.by_id(warning).text != "")
                shown = page.by_id(warning).text
                self.assertIn(holds, shown)
                self.assertEqual(page.results(), "", "a refused case gave a report")
                active = page.driver.switch_to.active_element
                if focus:
                    self.assertEqual(active.get_attribute("id"), focus)
                else:
                    self.assertTrue(active.get_attribute("id").startswith("m-"), active.get_attribute("id"))
                self.assertEqual(active.get_attribute("aria-invalid"), "true")
                self.assertEqual(active.get_attribute("aria-describedby"), warning)
                if warning.startswith("warn-"):
                    # Beside its input: the next element in the worksheet.
                    self.assertEqual(
                        page.driver.execute_script("return arguments[0].nextElementSibling.id", active), warning)

    def test_sample_statistics_survive_a_reload_and_a_case_s_scores_do_not(self):
        page = self.page
        for program, inputs, rows, matrix, _ in EXAMPLES:
            with self.subTest(program=program):
                page.tab(program)
                page.type(inputs, rows, matrix, program)
                before = page.compute_by_enter(LAST_INPUT[program])
                page.wait_for_results_beyond(before)
                page.clear_results()
                page.open()
                page.tab(program)
                last = LAST_INPUT[program]
                for index, text in inputs.items():
                    self.assertEqual(page.by_id(f"in-{index}").get_attribute("value"), "" if index >= last or
                                     (program != "several" and index >= 6) else text, f"input {index}")
                for r, row in enumerate(rows or []):
                    for c, text in enumerate(row):
                        self.assertEqual(page.by_id(f"g-{r}-{c}").get_attribute("value"), "" if c == 3 else text)
                for key, text in (matrix or {}).items():
                    self.assertEqual(page.by_id(f"m-{key}").get_attribute("value"), text)
                stored = page.driver.execute_script(f"return localStorage.getItem('quillmar-es:{program}')")
                self.assertNotIn('"110"', stored)
                # Clear Data forgets them.
                page.by_id("clear-data").click()
                page.open()
                page.tab(program)
                self.assertEqual(page.by_id("in-0").get_attribute("value"), "")
                self.assertIsNone(page.driver.execute_script(
                    f"return localStorage.getItem('quillmar-es:{program}')"))

    def run_batch(self, path):
        page = self.page
        page.by_id("batch-file").send_keys(str(path))
        # The button stays enabled until the page has read the file: the
        # batch is done when its status is set and the button back.
        page.driver.execute_script("delete document.getElementById('batch-part').dataset.status")
        page.by_id("batch-run").click()
        WebDriverWait(page.driver, 120).until(
            lambda d: page.by_id("batch-part").get_attribute("data-status") is not None and page.by_id("batch-run").is_enabled())
        status = int(page.by_id("batch-part").get_attribute("data-status"))
        messages = page.by_id("batch-messages").text.split("\n")[1:]
        return status, page.downloaded(path.stem + "_results.csv"), messages

    def test_batch_gives_the_command_line_s_bytes(self):
        self.assertTrue(CLI.exists(), f"no command-line tool at {CLI}")
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            for maker, count, seed in (("generate_cases.py", 1000, 11), ("regression_cases.py", 300, 13)):
                with self.subTest(maker=maker):
                    path = work / f"{pathlib.Path(maker).stem}.csv"
                    path.write_bytes(subprocess.run([sys.executable, ROOT / "bench" / maker, str(count), str(seed)],
                                                    check=True, capture_output=True).stdout)
                    line = subprocess.run([CLI, "--batch", path.name, "--format", "csv"], cwd=work, capture_output=True)
                    status, output, messages = self.run_batch(path)
                    self.assertEqual(output, line.stdout)
                    self.assertEqual(status, line.returncode)
                    self.assertEqual(messages, line.stderr.decode("utf-8").splitlines())
                    print(f"\nbatch {maker} {count}: {len(output.splitlines()) - 1} rows, "
                          f"{output.count(b',')} commas, the same bytes", file=sys.stderr)

    def test_batch_cancel_stops_the_worker(self):
        with tempfile.TemporaryDirectory() as work:
            path = pathlib.Path(work) / "long.csv"
            path.write_bytes(subprocess.run([sys.executable, ROOT / "bench" / "generate_cases.py", "200000", "5"],
                                            check=True, capture_output=True).stdout)
            page = self.page
            page.by_id("batch-file").send_keys(str(path))
            page.by_id("batch-run").click()
            WebDriverWait(page.driver, 30).until(
                lambda d: float(page.by_id("batch-progress").get_attribute("value")) > 0)
            # The page answers while the batch runs.
            page.type(ONE)
            before = page.compute_by_enter(7)
            page.wait_for_results_beyond(before)
            page.by_id("batch-cancel").click()
            self.assertEqual(page.by_id("batch-messages").text, "Cancelled.")
            self.assertTrue(page.by_id("batch-run").is_enabled())
            time.sleep(0.5)
            self.assertFalse((self.browser.downloads / "long_results.csv").exists())

    def test_no_network_request(self):
        page = self.page
        page.driver.get_log("performance")
        page.open()
        page.type(ONE)
        page.wait_for_results_beyond(page.compute_by_enter(7))
        page.by_id("save-results").click()
        page.downloaded("quillmar_results.txt")
        page.by_id("save-svg").click()
        svg = page.downloaded("quillmar_plot.svg").decode("utf-8")
        # The PNG is the plot drawn at twice its size.
        page.by_id("save-png").click()
        png = page.downloaded("quillmar_plot.png")
        self.assertEqual(png[:8], b"\x89PNG\r\n\x1a\n")
        width, height = int.from_bytes(png[16:20], "big"), int.from_bytes(png[20:24], "big")
        size = re.search(r'<svg[^>]* width="([0-9.]+)"[^>]* height="([0-9.]+)"', svg)
        self.assertEqual((width, height), (round(2 * float(size[1])), round(2 * float(size[2]))))
        requests = []
        for entry in page.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] in ("Network.requestWillBeSent", "Network.webSocketCreated"):
                requests.append(message["params"].get("request", {}).get("url", message["params"].get("url", "")))
        self.assertTrue(requests, "the log shows no request at all: is it on?")
        outside = [url for url in requests if not url.startswith(("file:", "blob:", "data:"))]
        self.assertEqual(outside, [])
        self.assertEqual([e for e in page.driver.get_log("browser") if e["level"] == "SEVERE"], [])

    def test_speed(self):
        page = self.page
        ready = [float(page.driver.execute_script("return document.documentElement.dataset.ready"))]
        for _ in range(4):
            page.open()
            ready.append(float(page.driver.execute_script("return document.documentElement.dataset.ready")))
        page.type(ONE)
        # From Compute to the report shown, as the page's own clock sees it.
        times = page.driver.execute_async_script("""
            const done = arguments[0];
            const results = document.getElementById('results');
            const times = [];
            const once = () => new Promise((resolve) => {
              const observer = new MutationObserver(() => { observer.disconnect(); resolve(); });
              observer.observe(results, { childList: true });
              const start = performance.now();
              document.getElementById('compute').click();
              return start;
            });
            (async () => {
              for (let i = 0; i < 20; ++i) {
                const start = performance.now();
                await once();
                times.push(performance.now() - start);
              }
              done(times);
            })();
        """)
        median = statistics.median(times)
        print(f"\nready {statistics.median(ready):.0f} ms (of {', '.join(f'{r:.0f}' for r in ready)}); "
              f"Compute to report median {median:.1f} ms (of 20, {min(times):.1f} to {max(times):.1f})",
              file=sys.stderr)
        self.assertLessEqual(max(ready), 1000)
        self.assertLessEqual(median, 20)


if __name__ == "__main__":
    unittest.main()
