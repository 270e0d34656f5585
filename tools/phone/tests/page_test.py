"""The served phone in a real browser: headless Chromium driven by Selenium, as a person uses it.

    /usr/bin/python3 page_test.py --runner RUN_HOST PHONE --drives DATA_DRIVES --artefacts DIR

Boots the runner with --serve on a free loopback port on a copy of the built-in drives, after a
short script that prepares the phone, opens the page and works it with the mouse and the keyboard. Leaves a screenshot of the whole page in
the artefacts folder (to look at, not compared with anything).
"""

import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import unittest

from selenium import webdriver
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.support.ui import Select, WebDriverWait

ARGS = None
WAIT = 30  # seconds for anything the page or the phone should do; much less is normal


class Runner:
    """The runner serving the phone; its standard output is gathered by a reader thread."""

    def __init__(self, drives, script):
        command = ARGS.runner + ["--drives", drives, "--script", script, "--serve", "0", "--log", "keys"]
        self.process = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        self.lines = []
        self.address = None
        self.listening = threading.Event()
        self.reader = threading.Thread(target=self._read, daemon=True)
        self.reader.start()
        if not self.listening.wait(WAIT) or not self.address:
            self.stop()
            raise RuntimeError("the runner did not start serving:\n" + "\n".join(self.lines))

    def _read(self):
        for line in self.process.stdout:
            self.lines.append(line.rstrip("\n"))
            found = re.search(r"serving the phone at (http://\S+/)", line)
            if found:
                self.address = found.group(1)
                self.listening.set()
        self.listening.set()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(WAIT)
        self.reader.join(WAIT)


def chromium():
    options = webdriver.ChromeOptions()
    for binary in ("/usr/lib/chromium/chromium", "/usr/bin/chromium"):
        if os.path.exists(binary):
            options.binary_location = binary
            break
    for flag in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage", "--disable-gpu",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync",
                 "--disable-default-apps", "--disable-extensions", "--no-first-run",
                 "--no-default-browser-check", "--metrics-recording-only", "--window-size=1400,1100"):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


class Page(unittest.TestCase):
    """The steps build on each other, in the order of their names."""

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="phone-page-")
        cls.drives = os.path.join(cls.work, "drives")
        shutil.copytree(ARGS.drives, cls.drives)
        cls.downloads = os.path.join(cls.work, "downloads")
        os.mkdir(cls.downloads)
        # The page opens on a phone the script has prepared.
        script = os.path.join(cls.work, "prepare.txt")
        with open(script, "w") as f:
            f.write("start Tallyra\nkey 50\n")
        cls.runner = Runner(cls.drives, script)
        try:
            cls.browser = chromium()
        except Exception:
            cls.runner.stop()
            raise
        cls.browser.execute_cdp_cmd("Page.setDownloadBehavior", {"behavior": "allow", "downloadPath": cls.downloads})
        cls.browser.get(cls.runner.address)
        cls.wait = WebDriverWait(cls.browser, WAIT)
        cls.wait.until(lambda b: b.execute_script("return document.body.dataset.ready === 'yes' && "
                                                  "Number(document.getElementById('screen').dataset.version) > 0"))

    @classmethod
    def tearDownClass(cls):
        try:
            os.makedirs(ARGS.artefacts, exist_ok=True)
            cls.browser.save_screenshot(os.path.join(ARGS.artefacts, "page.png"))
        finally:
            cls.browser.quit()
            cls.runner.stop()
            shutil.rmtree(cls.work, ignore_errors=True)

    # --- what the page shows ---------------------------------------------------------------------

    def log(self):
        return self.browser.execute_script(
            "return Array.from(document.querySelectorAll('#log div'), d => d.textContent)")

    def wait_for_log(self, line, count=1):
        self.wait.until(lambda b: self.log().count(line) >= count, f"the log never showed {line!r}: {self.log()}")

    def screen(self):
        """The screen's version and pixels as the page shows them."""
        return self.browser.execute_script(
            "const c = document.getElementById('screen');"
            "return [Number(c.dataset.version),"
            "        Array.from(c.getContext('2d').getImageData(0, 0, c.width, c.height).data)];")

    def run_command(self, line):
        """Types a command into the command box; returns what it printed."""
        before = self.browser.find_element(By.ID, "command-output").text
        box = self.browser.find_element(By.ID, "command")
        box.send_keys(line + "\n")
        self.wait.until(lambda b: b.find_element(By.ID, "command-output").text != before)
        return self.browser.find_element(By.ID, "command-output").text[len(before):]

    def key(self, code):
        return self.browser.find_element(By.CSS_SELECTOR, f'.key[data-key="{code}"]')

    def texts(self):
        return self.run_command("texts").strip().split("\n")[1:]

    def start(self, program, file=""):
        Select(self.browser.find_element(By.ID, "program")).select_by_visible_text(program)
        field = self.browser.find_element(By.ID, "start-file")
        field.clear()
        if file:
            field.send_keys(file)
        started = self.log().count(f"START {program}")
        self.browser.find_element(By.CSS_SELECTOR, "#launcher button").click()
        self.wait_for_log(f"START {program}", started + 1)

    def open_folder(self, path):
        self.browser.execute_async_script("showFolder(arguments[0]).then(arguments[1])", path)
        self.assertEqual(self.browser.find_element(By.ID, "folder-path").text.lower(), path.lower())

    def upload(self, path, folder):
        """Sends a file of the computer into a folder of the phone, as a person does."""
        self.open_folder(folder)
        self.browser.find_element(By.ID, "upload-file").send_keys(path)
        self.browser.find_element(By.ID, "upload").click()
        sent = folder + os.path.basename(path)
        self.wait.until(lambda b: b.find_element(By.ID, "drive-status").text == f"sent: {sent}")
        self.assertTrue(self.browser.find_elements(By.XPATH, f"//tr[@data-path='{sent}']"), "not in the listing")

    def downloaded(self, name):
        path = os.path.join(self.downloads, name)
        self.wait.until(lambda b: os.path.exists(path) and not os.path.exists(path + ".crdownload"),
                        f"{name} was not downloaded")
        with open(path, "rb") as f:
            return f.read()

    # --- the steps --------------------------------------------------------------------------------

    def test_0_the_page_opens_on_the_phone_the_script_prepared(self):
        self.assertEqual([line for line in self.log() if line.startswith("START")], ["START Tallyra"])
        self.assertIn("KEY release 50", self.log())
        self.assertIn("2", self.texts())

    def test_1_upload_then_see_it_in_lookwise_moved_by_clicks(self):
        upload = os.path.join(self.work, "aloha.txt")
        with open(upload, "w") as f:
            f.write("sent from the computer\n")
        self.upload(upload, "4:\\")
        with open(os.path.join(self.drives, "4", "aloha.txt")) as f:
            self.assertEqual(f.read(), "sent from the computer\n")

        self.start("Lookwise")
        self.assertEqual(self.texts(), ["0:", "4:"])
        version, before = self.screen()
        self.key(60).click()
        self.key(26).click()
        self.wait_for_log("KEY release 26")
        self.assertEqual(self.log()[-4:], ["KEY press 60", "KEY release 60", "KEY press 26", "KEY release 26"])
        self.wait.until(lambda b: self.screen()[0] > version)
        self.assertNotEqual(self.screen()[1], before, "the listing did not change on the screen")
        self.assertIn("aloha.txt", self.texts())
        # The page shows exactly what the phone's own screenshot holds.
        same = self.browser.execute_async_script(
            "const done = arguments[0];"
            "const image = new Image();"
            "image.onload = () => {"
            "  const c = document.createElement('canvas'); c.width = image.width; c.height = image.height;"
            "  const g = c.getContext('2d'); g.drawImage(image, 0, 0);"
            "  const shot = g.getImageData(0, 0, c.width, c.height).data;"
            "  const s = document.getElementById('screen');"
            "  const shown = s.getContext('2d').getImageData(0, 0, s.width, s.height).data;"
            "  done(shot.length === shown.length && shot.every((v, i) => v === shown[i]));"
            "};"
            "image.src = '/api/screen.png?' + Date.now();")
        self.assertTrue(same, "the page's screen differs from the phone's screenshot")
        width = self.browser.execute_script("return document.getElementById('screen').clientWidth")
        self.assertEqual(round(width), 3 * 132)

    def test_2_holding_a_key_gives_one_long_press(self):
        button = self.key(99)
        ActionChains(self.browser).click_and_hold(button).perform()
        self.wait_for_log("KEY long 99 (439 1)")
        ActionChains(self.browser).release(button).perform()
        self.wait_for_log("KEY release 99 (439 2)")
        keys = [line for line in self.log() if line.startswith("KEY") and " 99 " in line]
        self.assertEqual(keys, ["KEY long 99 (439 1)", "KEY release 99 (439 2)"])

    def test_3_a_digit_typed_on_the_keyboard(self):
        self.start("Tallyra")
        self.browser.find_element(By.TAG_NAME, "body").send_keys("7")
        self.wait_for_log("KEY release 55")
        self.assertIn("KEY press 55", self.log())
        self.assertIn("7", self.texts())

    def test_4_upload_an_archive_and_download_what_unrollo_extracted(self):
        archive = os.path.join(self.work, "sent.rar")
        shutil.copy(os.path.join(ARGS.drives, "4", "Archives", "notes.rar"), archive)
        self.upload(archive, "4:\\")
        self.browser.find_element(By.XPATH, "//tr[@data-path='4:\\sent.rar']/td[1]").click()
        self.assertEqual(self.browser.find_element(By.ID, "start-file").get_attribute("value"), "4:\\sent.rar")
        Select(self.browser.find_element(By.ID, "program")).select_by_visible_text("Unrollo")
        self.browser.find_element(By.CSS_SELECTOR, "#launcher button").click()
        self.wait_for_log("END Unrollo")
        self.open_folder("4:\\sent")
        self.browser.find_element(By.XPATH, "//tr[@data-path='4:\\sent\\Start menu.txt']//a").click()
        got = self.downloaded("Start menu.txt")
        oracle = os.path.join(self.work, "oracle")
        os.mkdir(oracle)
        subprocess.run(["bsdtar", "-xf", archive, "-C", oracle], check=True)
        with open(os.path.join(oracle, "Start menu.txt"), "rb") as f:
            self.assertEqual(got, f.read())

    def test_5_screenshot_and_a_wrong_command(self):
        self.browser.find_element(By.ID, "screenshot").click()
        png = self.downloaded("phone-screen.png")
        self.assertEqual(png[1:4], b"PNG")
        self.assertEqual(int.from_bytes(png[16:20], "big"), 132)
        self.assertEqual(int.from_bytes(png[20:24], "big"), 176)
        self.assertIn("error: unknown command frobnicate", self.run_command("frobnicate"))
        self.assertNotIn("FAULT", " ".join(self.log()))

    def test_6_a_fault_is_shown_plainly_and_the_phone_goes_on(self):
        self.run_command("start Probe flash")
        banner = self.browser.find_element(By.ID, "fault")
        self.wait.until(lambda b: banner.is_displayed(), "no fault shown")
        self.assertTrue(banner.find_element(By.ID, "fault-text").text.startswith("FAULT Probe"))
        self.browser.find_element(By.ID, "fault-close").click()
        self.assertFalse(banner.is_displayed())
        self.start("Lookwise")
        self.assertEqual(self.texts(), ["0:", "4:"])

    def test_7_every_key_of_the_keyboard_legend(self):
        keys = [(Keys.ARROW_UP, 59), (Keys.ARROW_DOWN, 60), (Keys.ARROW_LEFT, 61), (Keys.ARROW_RIGHT, 62),
                (Keys.ENTER, 26), (Keys.F1, 1), (Keys.F2, 4), (Keys.F3, 11), (Keys.ESCAPE, 12), ("*", 42),
                ("#", 35), ("0", 48), (Keys.PAGE_UP, 13), (Keys.PAGE_DOWN, 14), (Keys.HOME, 20), (Keys.END, 21),
                (Keys.F6, 17), (Keys.F7, 39)]
        body = self.browser.find_element(By.TAG_NAME, "body")
        for key, code in keys:
            with self.subTest(code=code):
                released = self.log().count(f"KEY release {code}")
                body.send_keys(key)
                self.wait_for_log(f"KEY release {code}", released + 1)
        body.send_keys(Keys.F4)
        self.wait_for_log("KEY release 99 (439 2)", 2)

    def test_8_phone_state_controls(self):
        self.browser.find_element(By.XPATH, "//summary[text()='Phone state']").click()
        status = self.browser.find_element(By.ID, "state-status")
        self.browser.find_element(By.CSS_SELECTOR, 'button[data-set="lock on"]').click()
        self.wait.until(lambda b: status.text == "set lock on")
        self.assertNotIn("error", status.get_attribute("class"))
        field = self.browser.find_element(By.CSS_SELECTOR, 'input[aria-label="battery"]')
        for value, ok in (("lots", False), ("3900", True)):
            with self.subTest(value=value):
                before = status.text
                field.clear()
                field.send_keys(value + "\n")
                self.wait.until(lambda b: status.text != before)
                self.assertEqual(status.text == f"set battery {value}", ok, status.text)
                self.assertEqual("error" in status.get_attribute("class"), not ok, status.text)
        self.browser.find_element(By.CSS_SELECTOR, 'button[data-set="lock off"]').click()
        self.wait.until(lambda b: status.text == "set lock off")

    def test_9_a_phone_no_longer_served_is_reported(self):
        self.runner.stop()
        self.key(26).click()
        output = self.browser.find_element(By.ID, "command-output")
        self.wait.until(lambda b: output.text.endswith("error: the phone does not answer: is the runner still serving it?"))


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--runner", nargs="+", required=True, help="the command that runs the runner")
    parser.add_argument("--drives", required=True, help="the drives to copy")
    parser.add_argument("--artefacts", required=True, help="where the page's screenshot goes")
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
