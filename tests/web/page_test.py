#!/usr/bin/python3
"""The web page in headless Chromium: its first rows equal ohmpair-cli best --json and the
command's table, its address round-trips the inputs, a bad value marks its field and keeps
the results, and copying puts the expected line on the clipboard.

  page_test.py SITE_DIR OHMPAIR_CLI                 the tests (exit 77: the page is not built)
  page_test.py SITE_DIR OHMPAIR_CLI --measure       times in the browser, printed
  page_test.py SITE_DIR OHMPAIR_CLI --screenshot F  a picture of the page for the README
"""
import functools
import http.server
import json
import os
import re
import shutil
import socketserver
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import urllib.parse

SKIP = 77

if len(sys.argv) < 3:
    sys.exit(__doc__)
SITE, CLI = sys.argv[1], sys.argv[2]
EXTRA = sys.argv[3:]
if not os.path.exists(os.path.join(SITE, "ohmpair.wasm")):
    print("skipped: the web page is not built (web/build.sh)")
    sys.exit(SKIP)
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    sys.exit("python3-selenium is missing (the test command installs it)")


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm",
                      ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def start_server():
    handler = functools.partial(QuietHandler, directory=SITE)
    server = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def start_browser(profile, width=1200, height=900):
    options = webdriver.ChromeOptions()
    options.binary_location = shutil.which("chromium") or "/usr/bin/chromium"
    # Root in a container needs no sandbox; the rest keep a machine without network quiet.
    for flag in ("--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--no-first-run",
                 "--disable-dev-shm-usage", f"--user-data-dir={profile}", f"--window-size={width},{height}"):
        options.add_argument(flag)
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def cli(*arguments):
    run = subprocess.run([CLI, *arguments], capture_output=True, text=True, check=True)
    return run.stdout


def cli_table_rows(arguments):
    """The cells of the command's plain table, heading and first line left out."""
    lines = cli(*arguments).splitlines()[2:]
    return [re.split(r" {2,}", line.strip()) for line in lines]


class Page:
    def __init__(self, driver, base):
        self.driver, self.base = driver, base

    def open(self, query):
        self.driver.get(self.base + "/index.html" + ("?" + query if query else ""))
        self.settle()

    def settle(self):
        """Waits until the worker has answered the newest input and the page shows it."""
        WebDriverWait(self.driver, 20).until(
            lambda d: d.execute_script("return !!(window.ohmpairIdle && window.ohmpairIdle())"))

    def answer(self):
        self.settle()
        return json.loads(self.driver.execute_script("return window.ohmpairLastText"))

    def cells(self):
        self.settle()
        rows = self.driver.find_elements(By.CSS_SELECTOR, "#rows tr")
        result = []
        for row in rows:
            texts = [c.text for c in row.find_elements(By.CSS_SELECTOR, "th, td")]
            texts[1] = row.find_element(By.CSS_SELECTOR, ".network").text
            result.append(texts)
        return result

    def exact_marks(self):
        self.settle()
        return [bool(row.find_elements(By.CSS_SELECTOR, ".exact"))
                for row in self.driver.find_elements(By.CSS_SELECTOR, "#rows tr")]

    def field(self, name):
        return self.driver.find_element(By.ID, name)


# Targets and ratios: the page's query and the same request on the command line.
CASES = [
    ("target=4321", ["best", "4321"]),
    ("target=4k7&series=E96&parts=3", ["best", "4k7", "--series", "E96", "--parts", "3"]),
    ("target=4.7+k%CE%A9&series=E192&parts=3", ["best", "4.7 kΩ", "--series", "E192", "--parts", "3"]),
    ("target=90&series=E12&topology=parallel", ["best", "90", "--series", "E12", "--topology", "parallel"]),
    ("target=988k&series=E96", ["best", "988k", "--series", "E96"]),
    ("target=0R47&series=E24&parts=3&min=0.1", ["best", "0R47", "--parts", "3", "--min", "0.1"]),
    ("target=9.99M&parts=1", ["best", "9.99M", "--parts", "1"]),
    ("target=750&series=E3&min=100&max=100k&parts=4",
     ["best", "750", "--series", "E3", "--min", "100", "--max", "100k", "--parts", "4"]),
    ("target=1234.5678&series=E48&exclude=1k2%2C+33&tolerance=2",
     ["best", "1234.5678", "--series", "E48", "--exclude", "1k2,33", "--tolerance", "2"]),
    ("mode=divider&ratio=0.275", ["divider", "0.275"]),
    ("mode=divider&ratio=11%2F40&legparts=2&series=E12", ["divider", "11/40", "--parts-per-leg", "2", "--series", "E12"]),
    ("mode=divider&given=vin&vin=12&vout=3.3+V&current=1+mA&series=E96",
     ["divider", "--vin", "12", "--vout", "3.3 V", "--max-current", "1 mA", "--series", "E96"]),
    ("mode=divider&given=vref&vref=0.8&vout=5&totalmin=10k&totalmax=100k",
     ["divider", "--vref", "0.8", "--vout", "5", "--total-min", "10k", "--total-max", "100k"]),
]

# The page's files together: the networks and dividers took 195 KB; the formula search (its
# parser, compiler and exact ordering) and the design readers (KiCad's S-expressions, BOMs as
# CSV) add some 95 KB to the module and 12 KB to the page's own files.
PAGE_BYTES = 310_000

# The examples of ohmpair-cli solve --help, as the page's presets fill them in.
FORMULA_PRESETS = [
    ("gain", ["solve", "1 + Rf/Rg", "11"]),
    ("inverting", ["solve", "Rf/Rin", "4.7"]),
    ("regulator", ["solve", "Vref*(1 + R2/R1) + Iadj*R2", "5", "--let", "Vref=1.25", "--let", "Iadj=50u"]),
    ("loaded", ["solve", "(Rb ‖ RL)/(Rt + (Rb ‖ RL))", "0.33", "--let", "RL=10k"]),
    ("rc", ["solve", "R1*100n", "1m"]),
]
FIXTURES = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "designs", "fixtures"))
DEMOS = "/usr/share/kicad/demos"


class PageTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = start_server()
        cls.profile = tempfile.mkdtemp(prefix="ohmpair-chromium-")
        cls.driver = start_browser(cls.profile)
        cls.page = Page(cls.driver, "http://127.0.0.1:%d" % cls.server.server_address[1])

    @classmethod
    def tearDownClass(cls):
        cls.driver.quit()
        cls.server.shutdown()
        shutil.rmtree(cls.profile, ignore_errors=True)

    def test_first_rows_equal_the_command(self):
        for query, arguments in CASES:
            with self.subTest(query=query):
                self.page.open(query)
                report = self.page.answer()["report"]
                expected = json.loads(cli(*arguments, "--top", "10", "--json"))
                self.assertEqual(report, expected)
                # Every shown digit is the command's table's.
                self.assertEqual(self.page.cells(), cli_table_rows([*arguments, "--top", "10"]))
                exact = "ratio_exact" if arguments[0] == "divider" else "value_exact"
                asked = "ratio_exact" if arguments[0] == "divider" else "target_exact"
                self.assertEqual(self.page.exact_marks(), [r[exact] == expected[asked]
                                                           for r in expected["results"]])

    def test_address_round_trips_the_inputs(self):
        self.page.open("")
        typed = {"target": "2k2", "exclude": "2k, 200", "min": "10", "max": "1M", "tolerance": "1"}
        for name, text in typed.items():
            self.page.field(name).send_keys(text)
        for name, choice in (("series", "E48"), ("parts", "3"), ("topology", "series")):
            Select(self.page.field(name)).select_by_value(choice)
        address = self.driver.current_url
        first = self.page.cells()
        self.page.open(urllib.parse.urlsplit(address).query)
        for name, text in {**typed, "series": "E48", "parts": "3", "topology": "series"}.items():
            self.assertEqual(self.page.field(name).get_attribute("value"), text, name)
        self.assertEqual(self.page.cells(), first)
        self.assertEqual(first[0][1], cli_table_rows(
            ["best", "2k2", "--series", "E48", "--parts", "3", "--topology", "series", "--exclude", "2k,200", "--min", "10",
             "--max", "1M", "--tolerance", "1", "--top", "10"])[0][1])

    def test_bad_parameters_are_ignored_with_a_note(self):
        self.page.open("target=4k7&parts=9&colour=red")
        notes = self.driver.find_element(By.ID, "notes").text
        self.assertIn("Ignored parts: '9' is not 1, 2, 3 or 4.", notes)
        self.assertIn("Ignored the unknown parameter 'colour'.", notes)
        self.assertEqual(self.page.field("parts").get_attribute("value"), "2")
        self.assertEqual(self.page.cells()[0][1], "4k7")

    def test_a_bad_value_marks_its_field_and_keeps_the_results(self):
        self.page.open("target=4321")
        before = self.page.cells()
        target = self.page.field("target")
        target.send_keys("x")
        self.page.settle()
        self.assertEqual(target.get_attribute("aria-invalid"), "true")
        problem = self.driver.find_element(By.ID, "target-problem").text
        self.assertEqual(problem, "'4321x' is not a value (for example 4321, 4k7, 4.7e3, 0R47 or \"4.7 kΩ\")")
        self.assertEqual(self.page.cells(), before)
        target.send_keys(Keys.BACKSPACE)
        self.page.settle()
        self.assertIsNone(target.get_attribute("aria-invalid"))
        self.assertEqual(self.driver.find_element(By.ID, "target-problem").text, "")

    def test_the_page_loads_only_its_own_files_within_310_kb(self):
        self.page.open("target=4k7&series=E192&parts=3")
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(
            "return performance.getEntriesByType('navigation')[0].loadEventEnd > 0"
            " && window.ohmpairTimings.workerResources !== null"))
        entries = self.driver.execute_script(
            "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".map(e => [e.name, e.transferSize]).concat(window.ohmpairTimings.workerResources)")
        names = sorted(urllib.parse.urlsplit(name).path for name, _ in entries)
        self.assertEqual(names, ["/app.js", "/index.html", "/ohmpair.js", "/ohmpair.wasm", "/style.css", "/worker.js"])
        self.assertTrue(all(name.startswith(self.page.base + "/") for name, _ in entries), entries)
        self.assertLessEqual(sum(size for _, size in entries), PAGE_BYTES, entries)
        # What a first visit downloads, whatever the browser kept from the tests before.
        on_disk = {name: os.path.getsize(os.path.join(SITE, name.lstrip("/"))) for name in names}
        self.assertLessEqual(sum(on_disk.values()), PAGE_BYTES, on_disk)
        # Since the browser started: a browser asks for a favicon once, the first page it opens.
        self.assertEqual([e for e in self.driver.get_log("browser") if e["level"] == "SEVERE"], [])

    def test_a_choice_in_a_list_searches_once(self):
        self.page.open("target=4321")
        searches = len(self.driver.execute_script("return window.ohmpairTimings.searches"))
        Select(self.page.field("parts")).select_by_value("3")
        self.page.settle()
        self.assertEqual(len(self.driver.execute_script("return window.ohmpairTimings.searches")), searches + 1)
        self.assertEqual(self.page.cells()[0][1], cli_table_rows(["best", "4321", "--parts", "3", "--top", "10"])[0][1])

    def test_copy_puts_the_chosen_line_on_the_clipboard(self):
        self.page.open("target=4321")
        origin = self.page.base
        self.driver.execute_cdp_cmd("Browser.grantPermissions", {
            "origin": origin, "permissions": ["clipboardReadWrite", "clipboardSanitizedWrite"]})
        rows = cli_table_rows(["best", "4321", "--top", "10"])
        # The second row, chosen by keyboard: arrow keys move within the radio group.
        first_radio = self.driver.find_element(By.CSS_SELECTOR, "#rows input[type=radio]")
        first_radio.send_keys(Keys.ARROW_DOWN)
        self.driver.find_element(By.ID, "copy-line").send_keys(Keys.ENTER)
        WebDriverWait(self.driver, 5).until(lambda d: d.find_element(By.ID, "copied").text == "Copied.")
        clipboard = self.driver.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(done, e => done('error: ' + e));")
        rank, network, value, error, band, spread = rows[1]
        self.assertEqual(clipboard, f"{network} = {value} Ω, error {error} %, worst case {band} Ω, spread {spread} %")
        self.driver.find_element(By.ID, "copy-table").click()
        WebDriverWait(self.driver, 5).until(lambda d: d.execute_async_script(
            "const done = arguments[0]; navigator.clipboard.readText().then(t => done(t.startsWith('rank\\t')));"))

    # Formula mode and a design's files.
    def test_formula_presets_equal_solve_and_round_trip_the_address(self):
        self.page.open("mode=formula")
        for preset, arguments in FORMULA_PRESETS:
            with self.subTest(preset=preset):
                Select(self.page.field("preset")).select_by_value(preset)
                report = self.page.answer()["report"]
                self.assertEqual(report, json.loads(cli(*arguments, "--top", "10", "--json")))
                self.assertEqual(self.page.cells(), cli_table_rows([*arguments, "--top", "10"]))
                self.assertEqual(self.page.exact_marks(), [r["error_exact"] == "0" for r in report["results"]])
        Select(self.page.field("preset")).select_by_value("regulator")
        first = self.page.cells()
        address = urllib.parse.urlsplit(self.driver.current_url).query
        self.assertIn("let=Vref:1.25,Iadj:50u", address)
        self.assertEqual(urllib.parse.parse_qs(address)["f"], ["Vref*(1 + R2/R1) + Iadj*R2"])
        self.assertEqual(urllib.parse.parse_qs(address)["target"], ["5"])
        self.page.open(address)
        self.assertEqual(self.page.field("let-Vref").get_attribute("value"), "1.25")
        self.assertEqual(self.page.field("let-Iadj").get_attribute("value"), "50u")
        self.assertEqual(self.page.cells(), first)

    def test_a_bad_formula_or_constant_is_marked_at_its_field_and_the_results_stay(self):
        self.page.open("mode=formula&f=Vref*(1%2BR2/R1)%2BIadj*R2&let=Vref:1.25,Iadj:50u&target=5")
        before = self.page.cells()
        self.assertEqual(before, cli_table_rows(["solve", "Vref*(1+R2/R1)+Iadj*R2", "5", "--let", "Vref=1.25",
                                                 "--let", "Iadj=50u", "--top", "10"]))
        formula = self.page.field("f")
        formula.send_keys(")")
        self.page.settle()
        self.assertEqual(formula.get_attribute("aria-invalid"), "true")
        self.assertEqual(self.driver.find_element(By.ID, "f-problem").text, "unexpected ')' at 23")
        self.assertEqual(self.page.cells(), before)
        formula.send_keys(Keys.BACKSPACE)
        constant = self.page.field("let-Iadj")
        constant.send_keys("x")
        self.page.settle()
        self.assertIsNone(formula.get_attribute("aria-invalid"))
        self.assertEqual(constant.get_attribute("aria-invalid"), "true")
        self.assertEqual(self.driver.find_element(By.ID, "let-Iadj-problem").text,
                         "'50ux' is not a number (for example 11, -0.5, 3.3, 50u or 4k7)")
        self.assertEqual(self.page.cells(), before)
        # A new name asks for its value in a field of its own.
        constant.send_keys(Keys.BACKSPACE)
        formula.send_keys(Keys.END, "*k")
        self.page.settle()
        self.assertEqual(self.driver.find_element(By.ID, "status").text, "give k a value")
        self.page.field("let-k").send_keys("2")
        self.assertEqual(self.page.cells(), cli_table_rows(
            ["solve", "Vref*(1+R2/R1)+Iadj*R2*k", "5", "--let", "Vref=1.25", "--let", "Iadj=50u", "--let", "k=2",
             "--top", "10"]))

    def pick(self, *paths):
        """Chooses files in the design field and waits for the page to have read them."""
        before = (self.page.field("design-shown").text, self.page.field("design-problem").text)
        # A file input that takes several files adds those sent to those it holds.
        self.driver.execute_script("arguments[0].value = ''", self.page.field("design"))
        self.page.field("design").send_keys("\n".join(paths))
        WebDriverWait(self.driver, 20).until(lambda d: (
            self.page.field("design-shown").text, self.page.field("design-problem").text) != before)
        self.page.settle()

    def test_a_designs_files_give_the_values_and_a_bad_one_leaves_them_in_use(self):
        self.page.open("series=design&target=3k3&parts=3")
        self.pick(os.path.join(FIXTURES, "amplifier.kicad_sch"), os.path.join(FIXTURES, "sub", "filter.kicad_sch"))
        self.assertEqual(self.page.field("design-shown").text, "amplifier.kicad_sch: 5 values")
        expected = ["best", "3k3", "--design", os.path.join(FIXTURES, "amplifier.kicad_sch"), "--parts", "3"]
        self.assertEqual(self.page.answer()["report"], json.loads(cli(*expected, "--top", "10", "--json")))
        before = self.page.cells()
        self.assertEqual(before, cli_table_rows([*expected, "--top", "10"]))
        self.assertEqual(urllib.parse.urlsplit(self.driver.current_url).query, "mode=network&target=3k3&parts=3&series=design")
        with tempfile.TemporaryDirectory() as folder:
            binary = os.path.join(folder, "photo.kicad_sch")
            with open(binary, "wb") as out:
                out.write(b"\x89PNG\r\n\x1a\n\x00\x01")
            self.pick(binary)
            self.assertEqual(self.page.field("design-problem").text, "'photo.kicad_sch': a binary file, not text")
            self.assertEqual(self.page.field("design").get_attribute("aria-invalid"), "true")
            large = os.path.join(folder, "large.csv")
            with open(large, "wb") as out:
                out.truncate(4 * 1024 * 1024 + 1)
            self.pick(large)
            self.assertEqual(self.page.field("design-problem").text, "'large.csv' is larger than 4 MiB")
            # The last design that read well is still searched.
            Select(self.page.field("parts")).select_by_value("2")
            self.assertEqual(self.page.cells(), cli_table_rows([*expected[:-1], "2", "--top", "10"]))
            self.assertEqual(self.page.field("design-shown").text, "amplifier.kicad_sch: 5 values")
        # A sheet left out is named.
        self.pick(os.path.join(FIXTURES, "amplifier.kicad_sch"))
        self.assertEqual(self.page.field("design-problem").text,
                         "'sub/filter.kicad_sch' (a sheet named in 'amplifier.kicad_sch'): cannot read this sheet: "
                         "it is not among the chosen files; choose it together with the design")
        if os.path.isdir(DEMOS):
            self.page.open("mode=formula&f=1+%2B+Rf/Rg&target=7&series=design")
            folder = os.path.join(DEMOS, "complex_hierarchy")
            self.pick(os.path.join(folder, "complex_hierarchy.kicad_sch"), os.path.join(folder, "ampli_ht.kicad_sch"))
            self.assertEqual(self.page.cells(), cli_table_rows(
                ["solve", "1 + Rf/Rg", "7", "--design", os.path.join(folder, "complex_hierarchy.kicad_sch"), "--top", "10"]))


def figures(times):
    """Median, 90th percentile and max (nearest rank) of a list of milliseconds."""
    times = sorted(times)
    return "median %.2f ms, 90th percentile %.2f ms, max %.2f ms (%d)" % (
        times[len(times) // 2], times[max(0, -(-len(times) * 9 // 10) - 1)], times[-1], len(times))


def measure():
    """First results after the load event, per-keystroke answers for E192 with up to 3
    resistors, and for E96 and E192 with up to 4, timed in the page with performance.now()."""
    server = start_server()
    profile = tempfile.mkdtemp(prefix="ohmpair-chromium-")
    driver = start_browser(profile)
    try:
        page = Page(driver, "http://127.0.0.1:%d" % server.server_address[1])
        after_load = []
        from_start = []
        for _ in range(10):
            page.open("target=4k7&series=E192&parts=3")
            WebDriverWait(driver, 10).until(lambda d: d.execute_script(
                "return window.ohmpairTimings.firstResultsMs !== null"
                " && performance.getEntriesByType('navigation')[0].loadEventEnd > 0"))
            # Results drawn before the load event count as at once.
            after_load.append(max(0.0, driver.execute_script(
                "return window.ohmpairTimings.firstResultsMs"
                " - performance.getEntriesByType('navigation')[0].loadEventStart")))
            from_start.append(driver.execute_script("return window.ohmpairTimings.firstResultsMs"))
        page.open("series=E192&parts=3")
        # A reader starts typing once the page has settled (a page that warms its module up
        # says when it has).
        WebDriverWait(driver, 10).until(lambda d: d.execute_script(
            "const t = window.ohmpairTimings; return !('warmedMs' in t) || t.warmedMs !== null"))
        target = page.field("target")
        for word in ("12345.6", "4k7", "1.2345M", "99.9", "330k", "2k21", "47.5", "0R47"):
            target.send_keys(Keys.CONTROL, "a")
            target.send_keys(word[0])
            for text in word[1:]:
                target.send_keys(text)
            target.send_keys(Keys.BACKSPACE)
        # The first answer is the empty target's.
        answers = driver.execute_script("return window.ohmpairTimings.answers")[1:]
        searches = driver.execute_script("return window.ohmpairTimings.searches")[1:]
        print("first results after the load event: " + figures(after_load))
        print("first results from the start of navigation: " + figures(from_start))
        print("keystrokes (E192, up to 3 resistors), the whole update drawn: " + figures(answers))
        print("keystrokes, the module's search and texts alone: " + figures(searches))
        # Four resistors: each keystroke's answer awaited before the next, so every one is timed.
        for series in ("E96", "E192"):
            page.open("series=%s&parts=4" % series)
            start = len(driver.execute_script("return window.ohmpairTimings.answers"))
            target = page.field("target")
            for word in ("12345.6", "4k7", "99.9", "330k", "0R47"):
                target.send_keys(Keys.CONTROL, "a")
                for text in word:
                    target.send_keys(text)
                    page.settle()
            answers = driver.execute_script("return window.ohmpairTimings.answers")[start:]
            searches = driver.execute_script("return window.ohmpairTimings.searches")[start:]
            print("keystrokes (%s, up to 4 resistors), the whole update drawn: %s" % (series, figures(answers)))
            print("keystrokes (%s, up to 4 resistors), the module alone: %s" % (series, figures(searches)))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


def screenshot(path):
    server = start_server()
    profile = tempfile.mkdtemp(prefix="ohmpair-chromium-")
    driver = start_browser(profile, 1200, 1040)
    try:
        page = Page(driver, "http://127.0.0.1:%d" % server.server_address[1])
        page.open("target=4321&series=E24&parts=3")
        driver.find_elements(By.CSS_SELECTOR, "#rows input[type=radio]")[4].click()
        time.sleep(0.3)
        driver.save_screenshot(path)
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    if EXTRA[:1] == ["--measure"]:
        measure()
    elif EXTRA[:1] == ["--screenshot"]:
        screenshot(EXTRA[1])
    else:
        unittest.main(argv=[sys.argv[0], "-v"])
