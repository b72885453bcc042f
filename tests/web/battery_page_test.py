# SPDX-License-Identifier: GPL-3.0-or-later
"""The browser edition's Battery view in headless Chromium, opened from the
disk: a norm library opened from a file, a patient typed key by key, and
the table, the saved CSV and the saved text equal to the command line's
output for the same patient byte for byte; a damaged library refused with
its path as the command line refuses it; an answer overtaken by a newer key
never shown; a library built in the page kept and saved; no network
request; and the time per update on a battery of 20 tests.

Run: /usr/bin/python3 tests/web/battery_page_test.py [-v]
(QUILLMAR_PAGE names the page, QUILLMAR_CLI the Linux command-line tool.)"""
import csv
import io
import json
import pathlib
import statistics
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from browser import ROOT  # noqa: E402
from page_test import CLI, Page, PageCase  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.support.ui import WebDriverWait  # noqa: E402

FIXTURES = ROOT / "tests" / "cli" / "battery"
LIBRARY = FIXTURES / "norms.json"
PREDICTORS = ["age", "education", "reading"]
NORMS = ["Naming", "Word recall", "Trail making B", "Fluency"]
LIMITS = {0: "two-sided", 1: "lower", 2: "upper"}

# Patients as a clinician types them: id, the predictors, the obtained
# scores (empty: not tested), the cut-off and the limits.
PATIENTS = [
    ("P1", ["70", "10", "95"], ["-2", "40", "140", "30"], "5", 0),
    # Not tested on Trail making B, so no reading score; an id that the CSV
    # must quote and the file name must tame.
    ("P 3, north", ["80", "8", ""], ["-1", "35", "", "25"], "10", 1),
    # A refused predictor: the test that needs it is left out and the
    # others are counted.
    ("P4", ["70", "ten", "95"], ["0.5", "", "80", "44"], "5", 2),
]


def twenty_test_library():
    """20 norms of the three kinds on age and education, equicorrelated
    discrepancies (rho .3), so that every new set of tests taken costs a
    base rate of its own."""
    norms = []
    for i in range(20):
        norm = {"name": f"Test {i + 1}", "source": f"Example norm {i + 1}", "abnormal": "high" if i % 4 == 0 else "low",
                "n": 40 + 5 * i}
        if i % 3 == 0:
            norm["criterion"] = {"mean": 50 + i, "sd": 10}
        else:
            norm["predictors"] = [{"name": "age", "mean": 60, "sd": 12}, {"name": "education", "mean": 12, "sd": 3}]
            norm["correlations"] = {"predictors": [[1, -0.2], [-0.2, 1]]}
            if i % 3 == 1:
                norm["criterion"] = {"mean": 50, "sd": 10}
                norm["correlations"]["criterion"] = [-0.3, 0.4]
            else:
                norm["equation"] = {"intercept": 40, "weights": [-0.1, 1.1], "see": 9}
        norms.append(norm)
    correlations = [[1 if a == b else 0.3 for b in range(20)] for a in range(20)]
    return {"norms": norms, "battery": {"correlations": correlations}}


def run_cli(work, library, patient_rows, header, *options):
    patients = work / "patients.csv"
    with patients.open("w", newline="", encoding="utf-8") as out:
        writer = csv.writer(out, lineterminator="\n")
        writer.writerow(header)
        writer.writerows(patient_rows)
    return subprocess.run([CLI, "--norms", library, "--battery", patients.name, *options], cwd=work, capture_output=True)


class BatteryPage(Page):
    def open_battery(self, library_path):
        self.by_id("tab-battery").click()
        self.by_id("library-file").send_keys(str(library_path))
        WebDriverWait(self.driver, 10).until(lambda d: d.find_elements(By.ID, "patient-s-0"))

    def type_patient(self, patient_id, predictors, obtained, cutoff="5", limits=0):
        self.driver.find_element(By.CSS_SELECTOR, f'input[name="battery-limits"][value="{limits}"]').click()
        self.retype("patient-cutoff", cutoff)
        for i, text in enumerate(predictors):
            self.retype(f"patient-p-{i}", text)
        for i, text in enumerate(obtained):
            self.retype(f"patient-s-{i}", text)
        self.retype("patient-id", patient_id)

    def wait_for_profile(self, patient_id, obtained, timeout=120):
        def shown(driver):
            part = self.by_id("profile-part")
            if part.get_attribute("data-complete") != "true" or not part.get_attribute("data-patient"):
                return False
            asked = json.loads(part.get_attribute("data-patient"))
            return asked["id"] == patient_id and asked["obtained"] == obtained
        WebDriverWait(self.driver, timeout).until(shown)

    def table(self, whole=True):
        """The profile table's cells: each figure's whole value (as the CSV
        holds it) or, with whole=False, as shown (rounded)."""
        return self.driver.execute_script("""
            const whole = arguments[0];
            const cells = (row) => [...row.children].map((cell) => (whole && cell.dataset.value) || cell.textContent);
            return [cells(document.getElementById('profile-head')),
                    ...[...document.getElementById('profile-body').children].map(cells)];""", whole)


class BatteryView(PageCase):
    page_class = BatteryPage

    def setUp(self):
        super().setUp()
        self.page.driver.get_log("performance")

    def test_typed_patients_give_the_command_line_s_table_csv_and_text(self):
        page = self.page
        page.open_battery(LIBRARY)
        listed = [[cell.text for cell in row.find_elements(By.CSS_SELECTOR, "th, td")][:4]
                  for row in page.by_id("library-body").find_elements(By.TAG_NAME, "tr")]
        self.assertEqual(listed, [
            ["Naming", "A control sample of 15 healthy adults (example)", "control sample", "low"],
            ["Word recall", "Summary data on age (example)", "summary data", "low"],
            ["Trail making B", "Summary data on age, education and a reading test (example)", "summary data", "high"],
            ["Fluency", "A published equation on age and education (example)", "published equation", "low"],
        ])
        header = ["id", *PREDICTORS, *NORMS]
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            for patient_id, predictors, obtained, cutoff, limits in PATIENTS:
                with self.subTest(patient=patient_id):
                    page.type_patient(patient_id, predictors, obtained, cutoff, limits)
                    page.wait_for_profile(patient_id, obtained)
                    options = ["--cutoff", cutoff, "--limits", LIMITS[limits]]
                    row = [patient_id, *predictors, *obtained]
                    line_csv = run_cli(work, LIBRARY, [row], header, *options)
                    line_text = run_cli(work, LIBRARY, [row], header, *options, "--format", "report")
                    self.assertEqual(page.table(), list(csv.reader(io.StringIO(line_csv.stdout.decode("utf-8")))))
                    # What the eye reads is the text report's rounding of the same figures.
                    shown = page.table(whole=False)
                    for test_row in shown[1:-1]:
                        for figure in (f" {test_row[2]} ", f" {test_row[7]} (", f" {test_row[6]} "):
                            self.assertIn(figure, line_text.stdout.decode("utf-8"), test_row)
                    stem = "".join(ch if ch.isalnum() or ch in "._-" else "_" for ch in patient_id)
                    page.by_id("profile-save-csv").click()
                    self.assertEqual(page.downloaded(f"{stem}_profile.csv"), line_csv.stdout)
                    page.by_id("profile-save-text").click()
                    self.assertEqual(page.downloaded(f"{stem}_profile.txt"), line_text.stdout)
                    # The count and the base rate as the report gives them.
                    summary = page.by_id("battery-summary").text
                    report = line_text.stdout.decode("utf-8")
                    self.assertIn(summary.split(". ", 1)[1], report)
                    # A refusal beside the input it names, as the command line
                    # names the column.
                    messages = line_csv.stderr.decode("utf-8").splitlines()
                    self.assertEqual(len(messages), 2 if patient_id == "P4" else 0, messages)
                    for message in messages:
                        # "quillmar-es: patients.csv:2: TEST: [PREDICTOR: ]rule"
                        test, said = message.split(": ", 2)[2].split(": ", 1)
                        column, rule = said.split(": ", 1) if said.split(": ", 1)[0] in PREDICTORS else (test, said)
                        field = (f"patient-p-{PREDICTORS.index(column)}" if column in PREDICTORS
                                 else f"patient-s-{NORMS.index(column)}")
                        self.assertIn(rule, page.by_id(f"{field}-warning").text)
                        self.assertEqual(page.by_id(field).get_attribute("aria-invalid"), "true")
                    # The plot: a marker per test computed, the abnormal ones
                    # marked, the cut-off drawn on both sides, every name.
                    computed = len(page.table()) - 2
                    abnormal = int(page.table()[-1][-2])
                    plot = page.by_id("profile-plot")
                    self.assertEqual(len(plot.find_elements(By.CSS_SELECTOR, "circle.marker")), computed)
                    self.assertEqual(len(plot.find_elements(By.CSS_SELECTOR, "circle.abnormal")), abnormal)
                    self.assertEqual(len(plot.find_elements(By.CSS_SELECTOR, "line.cutoff")), 2)
                    names = plot.text
                    for name, score in zip(NORMS, obtained):
                        if score:
                            self.assertIn(name, names)
        # Printed, the profile shows (the command line's text in place of
        # the wide table, and the plot) and the controls do not.
        page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": "print"})
        try:
            shown = page.driver.execute_script("""
                return ['profile-text', 'profile-plot', 'profile-table', 'patient-form', 'library-table', 'tabs',
                        'profile-print'].map((id) => document.getElementById(id).getClientRects().length > 0);""")
            self.assertEqual(shown, [True, True, False, False, False, False, False])
            self.assertEqual(page.by_id("profile-text").get_attribute("textContent"), line_text.stdout.decode("utf-8"))
        finally:
            page.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {"media": ""})
        self.assert_no_network_request()

    def assert_no_network_request(self):
        requests = []
        for entry in self.page.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] in ("Network.requestWillBeSent", "Network.webSocketCreated"):
                requests.append(message["params"].get("request", {}).get("url", message["params"].get("url", "")))
        self.assertTrue(requests, "the log shows no request at all: is it on?")
        self.assertEqual([url for url in requests if not url.startswith(("file:", "blob:"))], [])
        self.assertEqual([e for e in self.page.driver.get_log("browser") if e["level"] == "SEVERE"], [])

    def test_a_damaged_library_is_refused_with_its_path(self):
        good = json.loads(LIBRARY.read_text(encoding="utf-8"))

        def changed(change):
            library = json.loads(json.dumps(good))
            change(library)
            return json.dumps(library, indent=2)

        # Each row: the file's text and the path its refusal must name.
        cases = [
            (changed(lambda d: d["norms"][2]["correlations"]["predictors"][1].__setitem__(0, 0.9)),
             "norms[2].correlations.predictors[1][0]"),
            (changed(lambda d: d["norms"][0]["criterion"].__setitem__("sd", 0)), "norms[0].criterion.sd"),
            (changed(lambda d: d["norms"][3]["equation"].pop("see")), "norms[3].equation"),
            (changed(lambda d: d["battery"]["correlations"][0].pop()), "battery.correlations[0]"),
            (LIBRARY.read_text(encoding="utf-8")[:300], "(file)"),
        ]
        page = self.page
        page.open_battery(LIBRARY)
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            for n, (text, path) in enumerate(cases):
                with self.subTest(path=path):
                    damaged = work / f"damaged{n}.json"
                    damaged.write_text(text, encoding="utf-8")
                    line = run_cli(work, damaged.name, [["P1", "-2"]], ["id", "Naming"])
                    self.assertEqual(line.returncode, 2)
                    expected = line.stderr.decode("utf-8").strip().removeprefix("quillmar-es: ")
                    self.assertIn(path, expected)
                    page.by_id("library-file").send_keys(str(damaged))
                    WebDriverWait(page.driver, 10).until(lambda d: page.by_id("library-warning").text != "")
                    self.assertEqual(page.by_id("library-warning").text, expected)
                    self.assertEqual(page.by_id("library-file").get_attribute("aria-invalid"), "true")
                    # Never half-loaded: the library before stays whole.
                    self.assertEqual(len(page.by_id("library-body").find_elements(By.TAG_NAME, "tr")), 4)
                    page.driver.execute_script("document.getElementById('library-file').value = ''")

    def test_an_answer_overtaken_by_a_newer_key_is_never_shown(self):
        page = self.page
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            library = work / "twenty.json"
            library.write_text(json.dumps(twenty_test_library()), encoding="utf-8")
            page.open_battery(library)
            # Every answer shown is checked against the inputs at the moment
            # it is shown.
            page.driver.execute_script("""
                window.stale = [];
                new MutationObserver(() => {
                  const part = document.getElementById('profile-part');
                  const asked = JSON.parse(part.dataset.patient || 'null');
                  if (!asked) return;
                  const now = [...document.querySelectorAll('#patient-scores input')].map((input) => input.value);
                  if (JSON.stringify(asked.obtained) !== JSON.stringify(now)) window.stale.push([asked.obtained, now]);
                }).observe(document.getElementById('profile-part'), { attributes: true, attributeFilter: ['data-shown'] });""")
            page.retype("patient-p-0", "70")
            page.retype("patient-p-1", "10")
            # Fast keys, each new test a new set for the base rate.
            obtained = [""] * 20
            for i in range(20):
                obtained[i] = "31" if i % 2 else "62"
                page.by_id(f"patient-s-{i}").send_keys(obtained[i])
            page.retype("patient-id", "fast")
            page.wait_for_profile("fast", obtained, timeout=300)
            self.assertEqual(page.driver.execute_script("return window.stale"), [])
            header = ["id", "age", "education", *[f"Test {i + 1}" for i in range(20)]]
            line = run_cli(work, library.name, [["fast", "70", "10", *obtained]], header)
            self.assertEqual(page.table(), list(csv.reader(io.StringIO(line.stdout.decode("utf-8")))))

    def test_a_library_built_in_the_page_is_kept_and_saved(self):
        page = self.page
        page.by_id("tab-battery").click()
        page.by_id("norm-builder").find_element(By.TAG_NAME, "summary").click()

        def add(kind, fields, rows=(), matrix=""):
            page.driver.find_element(By.CSS_SELECTOR, f'input[name="norm-kind"][value="{kind}"]').click()
            for name, text in fields.items():
                page.retype(name, text)
            for r, row in enumerate(rows):
                if not page.driver.find_elements(By.ID, f"nb-p-{r}-name"):
                    page.by_id("norm-add-predictor").click()
                for key, text in row.items():
                    page.retype(f"nb-p-{r}-{key}", text)
            if matrix:
                page.retype("nb-matrix", matrix)
            page.by_id("norm-add").click()

        count = lambda: len(page.by_id("library-body").find_elements(By.TAG_NAME, "tr"))  # noqa: E731
        add("control", {"nb-name": "Naming", "nb-source": "Controls", "nb-n": "15", "nb-mean": "0", "nb-sd": "1"})
        WebDriverWait(page.driver, 10).until(lambda d: count() == 1)
        # A refused field gets the core's reason beside it, and the library
        # is left as it was.
        add("summary", {"nb-name": "Word recall", "nb-source": "Age", "nb-n": "30", "nb-mean": "50", "nb-sd": "-10"},
            [{"name": "age", "mean": "100", "sd": "15", "r": ".6"}])
        WebDriverWait(page.driver, 10).until(lambda d: page.by_id("nb-sd-warning").text != "")
        self.assertIn("norms[1].criterion.sd", page.by_id("nb-sd-warning").text)
        self.assertEqual(page.driver.switch_to.active_element.get_attribute("id"), "nb-sd")
        self.assertEqual(count(), 1)
        page.retype("nb-sd", "10")
        page.by_id("norm-add").click()
        WebDriverWait(page.driver, 10).until(lambda d: count() == 2)
        add("equation", {"nb-name": "Fluency", "nb-source": "Equation", "nb-n": "200", "nb-intercept": "40.5",
                         "nb-see": "9.75"},
            [{"name": "age", "mean": "62", "sd": "10", "w": "-0.15"},
             {"name": "Education", "mean": "12", "sd": "3.5", "w": "1.2"}], "1 -0.25\n-0.25 1")
        WebDriverWait(page.driver, 10).until(lambda d: count() == 3)
        # Kept between visits.
        page.open()
        page.by_id("tab-battery").click()
        WebDriverWait(page.driver, 10).until(lambda d: count() == 3)
        # Saved, it is a library the command line reads, giving the page's
        # profile of the same patient.
        page.by_id("library-save").click()
        saved = page.downloaded("norms.json")
        page.type_patient("B1", ["70", "10"], ["-2", "40", "30"])
        page.wait_for_profile("B1", ["-2", "40", "30"])
        with tempfile.TemporaryDirectory() as work:
            work = pathlib.Path(work)
            (work / "norms.json").write_bytes(saved)
            line = run_cli(work, "norms.json", [["B1", "70", "10", "-2", "40", "30"]],
                           ["id", "age", "Education", "Naming", "Word recall", "Fluency"])
            self.assertEqual(line.returncode, 0, line.stderr)
            self.assertEqual(page.table(), list(csv.reader(io.StringIO(line.stdout.decode("utf-8")))))
            # Without the battery's correlations the page says why there is
            # no base rate, as the report does.
            report = run_cli(work, "norms.json", [["B1", "70", "10", "-2", "40", "30"]],
                             ["id", "age", "Education", "Naming", "Word recall", "Fluency"], "--format", "report")
            reason = page.by_id("battery-summary").text.split(". ", 1)[1]
            self.assertIn("base rate", reason.lower())
            self.assertIn(" " + reason + "\n", report.stdout.decode("utf-8"))
        # A norm removed leaves the others and the patient's scores for them.
        page.by_id("library-remove-1").click()
        WebDriverWait(page.driver, 10).until(lambda d: count() == 2)
        self.assertEqual([page.by_id(f"patient-s-{i}").get_attribute("value") for i in range(2)], ["-2", "30"])

    def test_time_per_update_on_twenty_tests(self):
        page = self.page
        with tempfile.TemporaryDirectory() as work:
            library = pathlib.Path(work) / "twenty.json"
            library.write_text(json.dumps(twenty_test_library()), encoding="utf-8")
            page.open_battery(library)
            page.retype("patient-p-0", "70")
            page.retype("patient-p-1", "10")
            # Each score typed as one key's input event, waiting for the
            # profile shown; meanwhile the longest gap between the page's
            # own timer ticks says whether it ever froze.
            figures = page.driver.execute_async_script("""
                const done = arguments[0];
                const part = document.getElementById('profile-part');
                const next = () => new Promise((resolve) => {
                  const before = part.dataset.shown;
                  const observer = new MutationObserver(() => {
                    if (part.dataset.shown === before) return;
                    observer.disconnect();
                    resolve();
                  });
                  observer.observe(part, { attributes: true });
                });
                let last = performance.now();
                let longest = 0;
                const ticker = setInterval(() => {
                  const now = performance.now();
                  longest = Math.max(longest, now - last);
                  last = now;
                }, 5);
                (async () => {
                  const updates = [];
                  for (let i = 0; i < 20; ++i) {
                    const input = document.getElementById('patient-s-' + i);
                    input.value = i % 5 === 1 ? '20' : String(45 + i);  // Tests 2, 7, 12, 17 abnormal
                    const shown = next();
                    const start = performance.now();
                    input.dispatchEvent(new Event('input', { bubbles: true }));
                    await shown;
                    updates.push(performance.now() - start);
                  }
                  const start = performance.now();
                  while (part.dataset.complete !== 'true') await new Promise((r) => setTimeout(r, 20));
                  const whole = performance.now() - start;
                  clearInterval(ticker);
                  done({ updates, whole, longest });
                })();""")
        updates = figures["updates"]
        print(f"\nbattery of 20 tests: update median {statistics.median(updates):.1f} ms "
              f"(of 20, {min(updates):.1f} to {max(updates):.1f}); the new set's base rate "
              f"{figures['whole'] / 1000:.2f} s later; longest stall of the page {figures['longest']:.0f} ms",
              file=sys.stderr)
        self.assertLessEqual(statistics.median(updates), 50)
        self.assertLessEqual(figures["longest"], 250)


if __name__ == "__main__":
    unittest.main()
