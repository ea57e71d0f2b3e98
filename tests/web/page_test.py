#!/usr/bin/python3
"""The web page in headless Chromium: its first rows equal ohmpair-cli best --json and the
command's table, its address round-trips the inputs, a bad value marks its field and keeps
the results, and copying puts the expected line on the clipboard. Served as run.sh serves
it (web/serve.py: gzip copies, nothing outside the site), the page transfers under 200 KB.
The page fits narrow windows (pictures of it are saved in page-screenshots/ beside the
site) and axe-core finds no accessibility violation (fetched with npm into test-tools/
beside the site; skipped with a message when it cannot be had).

  page_test.py SITE_DIR OHMPAIR_CLI                 the tests (exit 77: the page is not built)
  page_test.py SITE_DIR OHMPAIR_CLI --measure       times in the browser, printed
  page_test.py SITE_DIR OHMPAIR_CLI --screenshot F  a picture of the page for the README
"""
import gzip
import http.client
import json
import os
import re
import shutil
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
# What the tests make or fetch goes beside the site, never into it.
BUILD = os.path.dirname(os.path.abspath(SITE))
AXE_VERSION = "4.14.1"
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
# The server is imported from the sources, which stay free of compiled copies.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web"))
import serve  # noqa: E402  (web/serve.py, found through the path above)


class QuietHandler(serve.Handler):
    def log_message(self, *args):
        pass


def start_server():
    """The page as run.sh --web serves it (web/serve.py), on a free port."""
    server = serve.make_server(SITE, 0, QuietHandler)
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


def generated_stock(lines):
    """A stock list of distinct values, a count on every tenth line."""
    return "\n".join("%d%s" % (100 + 37 * i, " 3" if i % 10 == 0 else "") for i in range(lines)) + "\n"


def axe_source():
    """axe-core's script and None, or None and why it cannot be had."""
    where = os.path.join(BUILD, "test-tools")
    path = os.path.join(where, "node_modules", "axe-core", "axe.min.js")
    if not os.path.exists(path):
        npm = shutil.which("npm")
        if not npm:
            return None, "npm is not installed"
        try:
            run = subprocess.run([npm, "install", "--prefix", where, "--no-save", "--no-package-lock", "--no-audit",
                                  "--no-fund", "axe-core@" + AXE_VERSION], capture_output=True, text=True, timeout=300)
        except subprocess.TimeoutExpired:
            return None, "npm took too long to fetch axe-core"
        if run.returncode != 0 or not os.path.exists(path):
            return None, "npm could not fetch axe-core: " + (run.stderr.strip().splitlines() or ["no message"])[-1]
    with open(path, encoding="utf-8") as file:
        return file.read(), None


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
        """Waits until the worker has answered the newest input and the page shows it (a loaded
        machine, such as one running the sanitizer build beside it, may take long)."""
        WebDriverWait(self.driver, 90).until(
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

    def text(self, element_id):
        return self.driver.find_element(By.ID, element_id).get_attribute("textContent")

    def paste(self, name, text):
        """Puts a long text into a field at once, as pasting it does (typing it would take hours)."""
        self.driver.execute_script(
            "const field = document.getElementById(arguments[0]); field.value = arguments[1];"
            "field.dispatchEvent(new Event('input', { bubbles: true }));", name, text)

    def width(self, width, height):
        """The window's inner size, as on a phone or a tablet; None: the browser's own again."""
        if width is None:
            self.driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})
        else:
            self.driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": False})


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

# The page's files together, as a reader's browser receives them: gzip-compressed, as every
# common static host and web/serve.py send them (some 150 KB).
TRANSFERRED_BYTES = 200_000
# On disk, uncompressed: the networks and dividers took 195 KB; the formula search (its parser,
# compiler and exact ordering) and the design readers (KiCad's S-expressions, BOMs as CSV) add
# some 95 KB to the module and 12 KB to the page's own files; the shortest text of a figure in
# integer arithmetic (a microsecond faster a figure than by big numbers) adds its table of
# powers of ten, 10 KB; a best network's figures in 128-bit words where they fit, and the texts
# a batch keeps of its set's networks, some 3 KB; a formula's constant part taken off the target,
# and the ranking by value on one side of a far target, 7.5 KB. Growth beyond that is noticed here.
PAGE_BYTES = 345_000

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

    def test_the_page_loads_only_its_own_files_compressed_within_200_kb(self):
        # What a first visit transfers: nothing kept from the tests before.
        self.driver.execute_cdp_cmd("Network.clearBrowserCache", {})
        self.page.open("target=4k7&series=E192&parts=3")
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(
            "return performance.getEntriesByType('navigation')[0].loadEventEnd > 0"
            " && window.ohmpairTimings.workerResources !== null"))
        entries = self.driver.execute_script(
            "return performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".map(e => [e.name, e.transferSize, e.encodedBodySize]).concat(window.ohmpairTimings.workerResources)")
        names = sorted(urllib.parse.urlsplit(name).path for name, _, _ in entries)
        self.assertEqual(names, ["/app.js", "/index.html", "/ohmpair.js", "/ohmpair.wasm", "/style.css", "/worker.js"])
        self.assertTrue(all(name.startswith(self.page.base + "/") for name, _, _ in entries), entries)
        transferred = {urllib.parse.urlsplit(name).path: size for name, size, _ in entries}
        self.assertLessEqual(sum(transferred.values()), TRANSFERRED_BYTES, transferred)
        # Each file came compressed: its body as sent is well under its size on disk.
        on_disk = {name: os.path.getsize(os.path.join(SITE, name.lstrip("/"))) for name in names}
        for name, _, body in entries:
            self.assertLess(0, body, name)
            self.assertLess(body, on_disk[urllib.parse.urlsplit(name).path] * 0.8, name)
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

    def test_a_stock_list_stays_out_of_the_address(self):
        # Long enough for an address that servers refuse (over 64 KB); --measure types beside
        # 100,000 lines.
        stock = generated_stock(20_000)
        with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as file:
            file.write(stock)
        self.addCleanup(os.unlink, file.name)
        expected = json.loads(cli("best", "4321", "--stock", file.name, "--top", "10", "--json"))
        self.page.open("target=4321")
        self.driver.execute_script("localStorage.clear()")
        Select(self.page.field("series")).select_by_value("stock")
        self.page.paste("stock", stock)
        self.assertEqual(self.page.answer()["report"], expected)
        address = self.driver.current_url
        self.assertLess(len(address), 200, address[:300])
        parameters = urllib.parse.parse_qs(urllib.parse.urlsplit(address).query)
        self.assertEqual(parameters["series"], ["stock"])
        self.assertNotIn("stock", parameters)
        # The browser keeps the list: the same address opened again uses it.
        WebDriverWait(self.driver, 10).until(lambda d: d.execute_script(
            "return (localStorage.getItem('ohmpair-stock') || '').length") == len(stock))
        self.page.open(urllib.parse.urlsplit(address).query)
        self.assertEqual(len(self.page.field("stock").get_attribute("value")), len(stock))
        self.assertEqual(self.page.answer()["report"], expected)
        self.assertEqual(self.page.text("notes"), "")
        # A browser that keeps none says so at once.
        self.driver.execute_script("localStorage.clear()")
        self.page.open(urllib.parse.urlsplit(address).query)
        self.assertIn("does not keep", self.page.text("notes"))
        self.assertEqual(self.page.field("stock").get_attribute("value"), "")
        self.assertIsNone(self.page.answer()["report"])

    def test_a_long_stock_list_answers_and_one_too_long_is_refused_at_its_field(self):
        # 200,000 lines (1.4 MB) once broke the module for good; the bound is a stock file's.
        self.page.open("target=4321")
        Select(self.page.field("series")).select_by_value("stock")
        self.page.paste("stock", generated_stock(200_000))
        answer = self.page.answer()
        self.assertEqual(answer["problems"], {})
        self.assertEqual(len(answer["report"]["results"]), 10)
        self.page.paste("stock", "1k\n#" + "x" * (4 * 1024 * 1024) + "\n")
        self.page.settle()
        self.assertEqual(self.page.text("stock-problem"), "is larger than 4 MiB")
        # The module still answers what comes next.
        self.page.paste("stock", "1k\n3k3\n")
        answer = self.page.answer()
        self.assertEqual(answer["problems"], {})
        self.assertEqual(answer["report"]["results"][0]["network"], "1k + 3k3")

    def test_an_address_without_given_reads_its_voltages(self):
        for query, arguments, given in (
                ("mode=divider&vin=12&vout=3.3&series=E96", ["--vin", "12", "--vout", "3.3", "--series", "E96"], "vin"),
                ("mode=divider&vref=0.8&vout=5&series=E12", ["--vref", "0.8", "--vout", "5", "--series", "E12"], "vref"),
                ("mode=divider&ratio=0.275", ["0.275"], "ratio")):
            with self.subTest(query=query):
                self.page.open(query)
                self.assertEqual(self.page.answer()["report"],
                                 json.loads(cli("divider", *arguments, "--top", "10", "--json")))
                self.assertEqual(self.page.field("given").get_attribute("value"), given)
                # The address the page writes says what is given.
                self.assertIn("given=" + given, self.driver.current_url)

    def test_many_unknown_keys_make_one_note(self):
        self.page.open("target=4k7&" + "&".join("k%d=1" % i for i in range(5000)))
        notes = self.driver.find_elements(By.CSS_SELECTOR, "#notes li")
        self.assertEqual([note.text for note in notes], ["Ignored 5,000 unknown parameters: 'k0', 'k1', 'k2', …."])
        self.assertEqual(self.page.cells()[0][1], "4k7")

    def test_a_value_typed_with_its_unit_is_shown_with_one_unit(self):
        for query, shown in (("target=4.7+k%CE%A9&series=E192", "4.7 kΩ"), ("target=4k7+ohms", "4k7 ohms"),
                             ("target=4k7", "4k7 Ω")):
            with self.subTest(query=query):
                self.page.open(query)
                self.assertTrue(self.page.text("status").startswith("Best for %s (" % shown), self.page.text("status"))
                self.assertTrue(self.page.text("bar-title").startswith("Target %s, " % shown),
                                self.page.text("bar-title"))

    def test_a_fields_problem_is_announced_once_when_it_appears(self):
        self.page.open("target=4321")
        announcer = self.driver.find_element(By.CSS_SELECTOR, "[aria-live=polite]:not(#status):not(#notes):not(#copied)")
        self.driver.execute_script(
            "window.announced = 0; new MutationObserver(() => ++window.announced)"
            ".observe(arguments[0], { childList: true, characterData: true, subtree: true });", announcer)
        target = self.page.field("target")
        for key in "xyz":
            target.send_keys(key)
            self.page.settle()
        self.assertEqual(announcer.get_attribute("textContent"),
                         "Target resistance: '4321x' is not a value (for example 4321, 4k7, 4.7e3, 0R47 or \"4.7 kΩ\")")
        self.assertEqual(self.driver.execute_script("return window.announced"), 1)
        self.assertEqual(target.get_attribute("aria-invalid"), "true")
        self.assertEqual(target.get_attribute("aria-describedby"), "target-problem")
        self.assertIn("'4321xyz' is not a value", self.page.text("target-problem"))
        # Mended, then wrong again: announced again.
        for _ in range(3):
            target.send_keys(Keys.BACKSPACE)
        self.page.settle()
        self.assertIsNone(target.get_attribute("aria-invalid"))
        target.send_keys("q")
        self.page.settle()
        self.assertEqual(self.driver.execute_script("return window.announced"), 2)

    def test_stale_results_are_dimmed_and_named_for_their_input(self):
        for query, field, bad, named in (
                ("target=4321", "target", "x", "Results for 4321 Ω (E24, up to 2)"),
                ("mode=divider&given=vin&vin=12&vout=3.3", "vout", "q",
                 "Results for 12 V → 3.3 V, ratio 11/40 (E24)")):
            with self.subTest(query=query):
                self.page.open(query)
                before = self.page.cells()
                fresh = self.driver.execute_script("return getComputedStyle(document.querySelector('#rows td')).color")
                self.page.field(field).send_keys(bad)
                self.page.settle()
                self.assertEqual(self.page.cells(), before)
                self.assertTrue(self.page.text("status").startswith(named), self.page.text("status"))
                # For screen readers the table's caption says it too.
                self.assertTrue(self.page.text("caption").startswith(named), self.page.text("caption"))
                dimmed = self.driver.execute_script("return getComputedStyle(document.querySelector('#rows td')).color")
                self.assertNotEqual(dimmed, fresh)
                self.page.field(field).send_keys(Keys.BACKSPACE)
                self.page.settle()
                self.assertTrue(self.page.text("status").startswith("Best for "), self.page.text("status"))
                self.assertEqual(self.driver.execute_script(
                    "return getComputedStyle(document.querySelector('#rows td')).color"), fresh)

    def test_a_stock_list_problem_shows_at_its_field(self):
        self.page.open("target=4321&series=stock")
        self.page.paste("stock", "1k\n3k3\n")
        before = self.page.cells()
        self.assertEqual(before[0][1], "1k + 3k3")
        stock = self.page.field("stock")
        stock.send_keys("banana")
        self.page.settle()
        self.assertEqual(stock.get_attribute("aria-invalid"), "true")
        self.assertTrue(self.page.text("stock-problem").startswith("line 3: "), self.page.text("stock-problem"))
        self.assertEqual(self.page.cells(), before)
        self.assertEqual(self.page.text("status"),
                         "Results for 4321 \u03a9 (stock, up to 2), kept. Does not read: Stock list.")

    def test_small_screens_never_widen_the_page(self):
        pictures = os.path.join(BUILD, "page-screenshots")
        os.makedirs(pictures, exist_ok=True)
        self.addCleanup(self.page.width, None, None)
        divider = "mode=divider&given=vin&vin=12&vout=3.3&current=1+mA&legparts=2&totalmin=1k&totalmax=1M&series=E96"
        for width, height in ((375, 740), (768, 1024), (1280, 900)):
            self.page.width(width, height)
            for name, query in (("network", "target=4321&series=E96&parts=3"), ("divider", divider)):
                with self.subTest(width=width, mode=name):
                    self.page.open(query)
                    if name == "network":
                        # A long text that does not read, with the results of the last one kept.
                        self.page.paste("target", "4321" + "q" * 300)
                        self.page.settle()
                    self.driver.save_screenshot(os.path.join(pictures, "%s-%d.png" % (name, width)))
                    self.assertLessEqual(*self.driver.execute_script(
                        "return [document.scrollingElement.scrollWidth, window.innerWidth]"))
                    self.assertEqual(self.driver.execute_script(r"""
                        const cut = [];
                        const context = document.createElement('canvas').getContext('2d');
                        for (const label of document.querySelectorAll('label')) {
                          if (label.offsetParent && label.scrollWidth > label.clientWidth + 1) cut.push(label.textContent);
                        }
                        // A list shows its choice whole: the text, its padding and the arrow fit.
                        for (const list of document.querySelectorAll('select')) {
                          if (!list.offsetParent) continue;
                          const style = getComputedStyle(list);
                          context.font = style.font;
                          const room = list.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight) - 16;
                          for (const option of list.options) {
                            if (context.measureText(option.text).width > room) cut.push(option.text);
                          }
                        }
                        return cut;"""), [])
                    # The controls of a row stand in line, whatever their labels' lengths.
                    tops = self.driver.execute_script(
                        "return Array.from(document.querySelectorAll('.row')).filter(r => r.offsetParent).map("
                        "r => Array.from(r.querySelectorAll('input, select')).filter(c => c.offsetParent)"
                        ".map(c => Math.round(c.getBoundingClientRect().top)))")
                    for row in tops:
                        self.assertEqual(len(set(row)), 1, tops)
                    # The table scrolls in its box; its rank and network stay in view.
                    box = self.driver.execute_script("""
                        const wrap = document.querySelector('.table-wrap');
                        wrap.scrollLeft = wrap.scrollWidth;
                        const cells = document.querySelectorAll('#rows tr:first-child > *');
                        const r = (e) => e.getBoundingClientRect();
                        return { scrolls: wrap.scrollWidth > wrap.clientWidth, left: r(wrap).left, right: r(wrap).right,
                                 rank: r(cells[0]).left, rankEnd: r(cells[0]).right,
                                 network: r(cells[1]).left, networkEnd: r(cells[1]).right };""")
                    if width < 1280 or name == "divider":
                        self.assertTrue(box["scrolls"], box)
                    self.assertGreaterEqual(box["rank"], box["left"] - 1, box)
                    self.assertLessEqual(abs(box["network"] - box["rankEnd"]), 1, box)
                    self.assertLessEqual(box["networkEnd"], box["right"] + 1, box)

    def test_axe_core_finds_no_violation(self):
        source, why = axe_source()
        if source is None:
            self.skipTest("axe-core cannot be had (%s): the accessibility check did not run" % why)
        self.addCleanup(self.driver.execute_cdp_cmd, "Emulation.setEmulatedMedia", {"features": []})
        for scheme in ("light", "dark"):
            self.driver.execute_cdp_cmd("Emulation.setEmulatedMedia", {
                "features": [{"name": "prefers-color-scheme", "value": scheme}]})
            for query, typed in (("target=4k7&series=E24", ""), ("target=4321&series=E96&parts=3", "x"),
                                 ("mode=divider&given=vin&vin=12&vout=3.3&legparts=2&series=E96", ""),
                                 ("mode=divider&ratio=0.275&series=E12", "q")):
                with self.subTest(scheme=scheme, query=query, typed=typed):
                    self.page.open(query)
                    if typed:
                        self.page.field("target" if "target" in query else "ratio").send_keys(typed)
                        self.page.settle()
                    # The chosen row carries the exact mark where there is one.
                    self.driver.execute_script(source)
                    violations = self.driver.execute_async_script(
                        "const done = arguments[0];"
                        "axe.run(document, { resultTypes: ['violations'] })"
                        ".then(r => done(r.violations.map(v => [v.id, v.impact, v.nodes.map(n => n.target.join(' '))])),"
                        " e => done([['axe failed', String(e), []]]));")
                    self.assertEqual(violations, [])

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
        # The last results stay, said to be kept, beside what is asked for.
        self.assertTrue(self.driver.find_element(By.ID, "status").text.endswith("kept. give k a value"),
                        self.driver.find_element(By.ID, "status").text)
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


class ServerTest(unittest.TestCase):
    """web/serve.py: the gzip copy only to who accepts it, with the file's type, and nothing
    outside the site (the build folder beside it holds CMakeCache.txt)."""

    @classmethod
    def setUpClass(cls):
        cls.server = start_server()

    @classmethod
    def tearDownClass(cls):
        cls.server.shutdown()
        cls.server.server_close()

    def fetch(self, path, accept, method="GET"):
        connection = http.client.HTTPConnection("127.0.0.1", self.server.server_address[1], timeout=10)
        try:
            connection.request(method, path, headers={"Accept-Encoding": accept} if accept else {})
            response = connection.getresponse()
            return response.status, dict(response.getheaders()), response.read()
        finally:
            connection.close()

    def test_a_file_is_sent_gzip_compressed_only_to_a_browser_that_accepts_it(self):
        rows = [
            # path, Accept-Encoding, file on disk, Content-Type, compressed
            ("/ohmpair.wasm", "gzip, deflate, br", "ohmpair.wasm", "application/wasm", True),
            ("/ohmpair.wasm", None, "ohmpair.wasm", "application/wasm", False),
            ("/ohmpair.wasm", "gzip;q=0, identity", "ohmpair.wasm", "application/wasm", False),
            ("/ohmpair.wasm", "br", "ohmpair.wasm", "application/wasm", False),
            ("/ohmpair.js", "*", "ohmpair.js", "text/javascript; charset=utf-8", True),
            ("/worker.js?v=2", "GZIP", "worker.js", "text/javascript; charset=utf-8", True),
            ("/", "gzip", "index.html", "text/html; charset=utf-8", True),
            ("/style.css", "deflate, gzip;q=0.5", "style.css", "text/css; charset=utf-8", True),
        ]
        for path, accept, name, content_type, compressed in rows:
            with self.subTest(path=path, accept=accept):
                status, headers, body = self.fetch(path, accept)
                self.assertEqual(status, 200)
                self.assertEqual(headers["Content-Type"], content_type)
                self.assertEqual(headers.get("Content-Encoding"), "gzip" if compressed else None)
                self.assertEqual(int(headers["Content-Length"]), len(body))
                with open(os.path.join(SITE, name), "rb") as file:
                    self.assertEqual(gzip.decompress(body) if compressed else body, file.read())
        status, headers, body = self.fetch("/ohmpair.wasm", "gzip", "HEAD")
        self.assertEqual((status, headers["Content-Encoding"], body), (200, "gzip", b""))
        self.assertEqual(int(headers["Content-Length"]), os.path.getsize(os.path.join(SITE, "ohmpair.wasm.gz")))

    def test_nothing_outside_the_site_is_sent(self):
        for path in ["/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt", "/..%2fCMakeCache.txt", "/%2E%2E%5CCMakeCache.txt",
                     "/site/../../CMakeCache.txt", "//etc/passwd", "/%00index.html", "/%ff", "/.hidden", "/missing.js",
                     "/" + os.path.abspath(SITE) + "/index.html"]:
            with self.subTest(path=path):
                status, _, body = self.fetch(path, "gzip")
                self.assertEqual(status, 404)
                self.assertNotIn(b"CMAKE", body)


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
        # A pasted stock list of 100,000 lines: the page's own work on its thread for each
        # keystroke and each answer, the browser's event timing of each keystroke, and the tasks
        # over 50 ms while typing.
        page.open("series=stock")
        driver.execute_script("localStorage.clear()")
        start = len(driver.execute_script("return window.ohmpairTimings.handlers"))
        page.paste("stock", generated_stock(100_000))
        page.settle()
        pasted = driver.execute_script("return window.ohmpairTimings.handlers")[start:]
        time.sleep(1)
        driver.execute_script("""
            window.keystrokes = []; window.longTasks = [];
            new PerformanceObserver((list) => { for (const e of list.getEntries())
              if (e.name === 'keydown' || e.name === 'keypress' || e.name === 'input') window.keystrokes.push(e.duration);
            }).observe({ type: 'event', durationThreshold: 16 });
            new PerformanceObserver((list) => { for (const e of list.getEntries()) window.longTasks.push(e.duration);
            }).observe({ type: 'longtask' });""")
        start = len(driver.execute_script("return window.ohmpairTimings.handlers"))
        answers_start = len(driver.execute_script("return window.ohmpairTimings.answers"))
        target = page.field("target")
        for word in ("4k7", "12345.6", "99.9"):
            target.send_keys(Keys.CONTROL, "a")
            for text in word:
                target.send_keys(text)
                page.settle()
        time.sleep(0.5)
        handlers = driver.execute_script("return window.ohmpairTimings.handlers")[start:]
        answers = driver.execute_script("return window.ohmpairTimings.answers")[answers_start:]
        slow_events = driver.execute_script("return window.keystrokes")
        long_tasks = driver.execute_script("return window.longTasks")
        print("100,000-line stock: pasting it, the page's thread: " + figures(pasted))
        print("100,000-line stock, keystrokes: the page's thread per input and per answer: " + figures(handlers))
        print("100,000-line stock, keystrokes: event timing over 16 ms: %d%s; tasks over 50 ms: %d%s" % (
            len(slow_events), " (max %.0f ms)" % max(slow_events) if slow_events else "",
            len(long_tasks), " (max %.0f ms)" % max(long_tasks) if long_tasks else ""))
        print("100,000-line stock, keystrokes: the whole update drawn (the search in the worker): " + figures(answers))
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
