#!/usr/bin/env python3
"""The web console in a real headless browser under the server's Content-Security-Policy: log in,
see the next bell and today's count of rung bells, add a plan through the form, see it listed with
the paging line under the list, see an invalid time refused in the editors' words, see no earlier
message over a plan opened afterwards (also when the answer to the earlier action comes late),
use the page at a phone's width and at a desktop's (nothing wider than the screen, a plan added
with the time input, its buttons in reach, disabled or deleted), and find no policy violation in
the browser's console.

usage: web_browser_test.py PROGRAM TEMPLATE_DATA_DIR
Exits 77 (skipped) when no browser is installed."""

import base64
import os
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import urllib.request

SKIP = 77
CHROMIUM = shutil.which("chromium")
DRIVER = shutil.which("chromedriver")
if not CHROMIUM or not DRIVER:
    print("skipped: chromium and chromedriver are not installed")
    sys.exit(SKIP)
try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.common.exceptions import StaleElementReferenceException
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support import expected_conditions as ec
    from selenium.webdriver.support.ui import Select, WebDriverWait
except ImportError:
    print("skipped: python3-selenium is not installed")
    sys.exit(SKIP)

PROGRAM, TEMPLATE = sys.argv[1], sys.argv[2]
PASSWORD = "Glocke 钟声 7"
END_NOT_AFTER_BEGIN = "提示: 【结束时间】必须大于【开始时间】！"
POLICY = "default-src 'self'"


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def run(args, **kwargs):
    return subprocess.run(args, check=True, capture_output=True, **kwargs)


def assert_fits(driver, width):
    """Nothing on the page reaches past the screen's right edge, nor scrolls sideways in its card."""
    overflow = driver.execute_script(
        "const width = window.innerWidth, wide = [];"
        "if (document.documentElement.scrollWidth > width)"
        "  wide.push('page ' + document.documentElement.scrollWidth);"
        "for (const el of document.querySelectorAll('#console-view *')) {"
        "  if (!el.getClientRects().length) continue;"
        "  const box = el.getBoundingClientRect();"
        "  if (box.right > width + 0.5 || el.scrollWidth > el.clientWidth + 1 && el.clientWidth > 0"
        "      && getComputedStyle(el).overflowX !== 'visible')"
        "    wide.push((el.id || el.tagName) + ' ' + Math.round(box.right));"
        "}"
        "return wide;")
    assert not overflow, "wider than %d px: %s" % (width, overflow)


def type_time(driver, element, text):
    """Types "HH:mm" or "HH:mm:ss" into a time input the way a person would, in the browser's own
    clock: hour, minute, second and, on a 12-hour clock, AM or PM."""
    assert element.get_attribute("type") == "time"
    hour, minute, *second = text.split(":")
    twelve = driver.execute_script(
        "return ['h11', 'h12'].includes("
        "new Intl.DateTimeFormat(undefined, {hour: 'numeric'}).resolvedOptions().hourCycle);")
    shown = "%02d" % ((int(hour) % 12 or 12) if twelve else int(hour))
    element.clear()
    # Without seconds the seconds field is passed over and left empty.
    element.send_keys(shown + minute + (second[0] if second else Keys.ARROW_RIGHT)
                      + (("P" if int(hour) >= 12 else "A") if twelve else ""))
    assert element.get_attribute("value") == text, (text, element.get_attribute("value"))


def type_date(driver, element, text):
    """Types "yyyy-MM-dd" into a date input field by field, in the browser's own order."""
    assert element.get_attribute("type") == "date"
    year, month, day = text.split("-")
    order = driver.execute_script(
        "return new Intl.DateTimeFormat(undefined, {year: 'numeric', month: '2-digit', day: '2-digit'})"
        ".formatToParts(new Date(2000, 0, 2)).map((p) => p.type)"
        ".filter((t) => ['year', 'month', 'day'].includes(t));")
    element.clear()
    element.send_keys("".join({"year": year, "month": month, "day": day}[part] for part in order))
    assert element.get_attribute("value") == text, (text, element.get_attribute("value"))


# A list's rows are found by the text in one column; the list is rebuilt as it reloads, so
# buttons are looked up again for each use.
def row_buttons(driver, table, column, name):
    return driver.execute_script(
        "for (const row of document.querySelectorAll('#' + arguments[0] + ' tbody tr'))"
        "  if (row.cells[arguments[1]].textContent === arguments[2])"
        "    return [...row.querySelectorAll('button')];"
        "return [];", table, column, name)


def buttons_in_reach(driver, table, column, name):
    """The row's buttons, each with whether all of it is on the screen once the row is shown."""
    return driver.execute_script(
        "for (const row of document.querySelectorAll('#' + arguments[0] + ' tbody tr')) {"
        "  if (row.cells[arguments[1]].textContent !== arguments[2]) continue;"
        "  row.scrollIntoView({block: 'center'});"
        "  return [...row.querySelectorAll('button')].map((b) => {"
        "    const box = b.getBoundingClientRect();"
        "    return [b.textContent, box.left >= 0 && box.right <= innerWidth"
        "            && box.top >= 0 && box.bottom <= innerHeight && box.width > 0];"
        "  });"
        "}"
        "return [];", table, column, name)


def press(driver, table, column, name, text):
    def attempt(_):
        pressed = next((b for b in row_buttons(driver, table, column, name) if b.text == text), None)
        if pressed:
            pressed.click()
        return pressed is not None
    WebDriverWait(driver, 30, ignored_exceptions=[StaleElementReferenceException]).until(attempt)


def main():
    work = tempfile.mkdtemp(prefix="zvweb")
    data = os.path.join(work, "Data")
    shutil.copytree(TEMPLATE, data)
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    # A long name, which has to wrap inside the lists at a phone's width.
    music = os.path.join(work, "morning-bell-for-the-first-lesson-of-the-day-in-the-east-building.mp3")
    run(["sox", "-n", "-r", "44100", "-c", "2", music + ".wav", "synth", "1", "sine", "440"])
    run(["lame", "--quiet", music + ".wav", music])
    run([PROGRAM, "web-password", "--data-dir", data], input=(PASSWORD + "\n").encode(), env=env)
    plans = os.path.join(work, "plans.csv")
    with open(plans, "w", encoding="utf-8") as f:
        f.write("Kind,PlanType,Status,Name,PlayDate,BeginTime,EndTime,MusicUrl,"
                "LimitBeginDate,LimitEndDate,BeginDate,EndDate\r\n")
        f.write("plan,每天定时播放,已启用,早读,每天,03:00:00,03:10:00,%s,不限制,不限制,,\r\n" % music)
    run([PROGRAM, "import", plans, "--data-dir", data], env=env)

    port = free_port()
    scheduler = subprocess.Popen([PROGRAM, "--headless", "--data-dir", data, "--web",
                                  "127.0.0.1:%d" % port],
                                 env=env, stderr=subprocess.PIPE, text=True)
    driver = None
    try:
        # It says where it listens once it does.
        for line in scheduler.stderr:
            sys.stderr.write(line)
            if "网页控制台" in line:
                break
        else:
            raise AssertionError("the web console never started")
        # The rest of its journal, so that it never waits on a full pipe.
        threading.Thread(target=lambda: [sys.stderr.write(rest) for rest in scheduler.stderr],
                         daemon=True).start()

        # The page is served under the policy, or a clean console below would prove nothing.
        with urllib.request.urlopen("http://127.0.0.1:%d/" % port, timeout=30) as response:
            policy = response.headers.get("Content-Security-Policy", "")
        assert POLICY in policy, "the page comes without the policy: %r" % policy

        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for argument in ("--headless=new", "--no-sandbox", "--disable-dev-shm-usage",
                         "--disable-gpu"):
            options.add_argument(argument)
        # Policy violations are reported in the console; keep all of it for the check at the end.
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        driver = webdriver.Chrome(service=Service(DRIVER), options=options)
        wait = WebDriverWait(driver, 30)
        driver.get("http://127.0.0.1:%d/" % port)

        # Log in; a wrong password first is refused.
        field = wait.until(ec.visibility_of_element_located((By.ID, "password")))
        field.send_keys("falsch")
        driver.find_element(By.ID, "login-button").click()
        wait.until(ec.text_to_be_present_in_element((By.ID, "login-error"), "密码错误"))
        driver.find_element(By.ID, "password").send_keys(PASSWORD)
        driver.find_element(By.ID, "login-button").click()

        # The next bell, with its countdown.
        wait.until(ec.text_to_be_present_in_element((By.ID, "next-name"), "早读"))
        wait.until(ec.text_to_be_present_in_element((By.ID, "next-countdown"), "还有"))
        wait.until(ec.text_to_be_present_in_element((By.ID, "timeline-rung"), "今日已响"))
        wait.until(ec.invisibility_of_element_located((By.ID, "scheduler-warning")))

        # A plan added through the form shows in the list.
        def fill(name, begin, end):
            for element_id, text in (("plan-name", name), ("plan-music", music)):
                element = driver.find_element(By.ID, element_id)
                element.clear()
                element.send_keys(text)
            type_time(driver, driver.find_element(By.ID, "plan-begin"), begin)
            type_time(driver, driver.find_element(By.ID, "plan-end"), end)

        Select(driver.find_element(By.ID, "plan-type")).select_by_visible_text("每天定时播放")
        fill("课间操", "10:00:00", "10:20:00")
        driver.find_element(By.ID, "plan-save").click()
        wait.until(ec.text_to_be_present_in_element((By.ID, "plan-message"), "添加成功"))
        wait.until(ec.text_to_be_present_in_element((By.ID, "plans"), "课间操"))

        # Under the list, the line telling which rows of how many are shown.
        wait.until(ec.text_to_be_present_in_element((By.ID, "plans-range"), "第 1-2 条，共 2 条"))
        table = driver.find_element(By.ID, "plans")
        paging = driver.find_element(By.ID, "plans-range")
        assert paging.is_displayed()
        assert paging.location["y"] >= table.location["y"] + table.size["height"], \
            "the paging line is not under the plans list"

        # An end before the begin is refused with the editors' message, and nothing is listed.
        fill("坏时间", "11:00:00", "10:50:00")
        driver.find_element(By.ID, "plan-save").click()
        wait.until(ec.text_to_be_present_in_element((By.ID, "plan-message"), END_NOT_AFTER_BEGIN))
        assert "坏时间" not in driver.find_element(By.ID, "plans").text

        # Opening another plan's form clears what the refused save said.
        def open_plan(name):
            # Found and pressed in one step: the list is rebuilt as it reloads.
            opened = driver.execute_script(
                "for (const row of document.querySelectorAll('#plans tbody tr')) {"
                "  if (row.cells[3].textContent !== arguments[0]) continue;"
                "  for (const b of row.querySelectorAll('button'))"
                "    if (b.textContent === '修改') { b.click(); return true; }"
                "}"
                "return false;", name)
            assert opened, "no row of plan %s to open" % name

        def form_state():
            message = driver.find_element(By.ID, "plan-message")
            return (driver.find_element(By.ID, "plan-name").get_attribute("value"),
                    driver.find_element(By.ID, "plan-save").text, message.text,
                    "error" in (message.get_attribute("class") or ""))

        open_plan("早读")
        assert form_state() == ("早读", "修改", "", False), form_state()

        # An answer that comes after another plan was opened is not shown over it, nor does a
        # late success reset the form the operator is now working in.
        def saves_answered():
            return driver.execute_script(
                "return performance.getEntriesByType('resource').filter((e) =>"
                " e.initiatorType === 'fetch' && /\\/api\\/plans(\\/\\d+)?$/.test(e.name)).length;")

        driver.execute_cdp_cmd("Network.enable", {})
        for name, begin, end, reopened in (("坏时间", "11:00:00", "10:50:00", "课间操"),
                                           ("午休", "12:00:00", "12:30:00", "早读")):
            driver.find_element(By.ID, "plan-cancel").click()
            fill(name, begin, end)
            answered = saves_answered()
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 1500, "downloadThroughput": -1, "uploadThroughput": -1})
            driver.find_element(By.ID, "plan-save").click()
            open_plan(reopened)
            wait.until(lambda _: saves_answered() > answered)
            driver.execute_cdp_cmd("Network.emulateNetworkConditions", {
                "offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
            # The answer's handler runs right after its body has come.
            driver.execute_async_script("setTimeout(arguments[arguments.length - 1], 200);")
            assert form_state() == (reopened, "修改", "", False), (name, form_state())
        wait.until(ec.text_to_be_present_in_element((By.ID, "plans"), "午休"))
        assert "坏时间" not in driver.find_element(By.ID, "plans").text

        # The page at a phone's size and at a desktop's: nothing wider than the screen, and a
        # plan added with the time input (seconds left at zero) and a holiday with the date
        # inputs show with their buttons in reach.
        driver.find_element(By.ID, "plan-cancel").click()
        for width, height, name, begin, command in ((390, 844, "手机铃", "16:00", "禁用"),
                                                    (1280, 800, "宽屏铃", "17:00", "删除")):
            driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": width, "height": height, "deviceScaleFactor": 1, "mobile": width < 600})
            driver.refresh()
            wait.until(ec.text_to_be_present_in_element((By.ID, "plans"), "早读"))
            assert_fits(driver, width)

            fill(name, begin, begin + ":30")
            driver.find_element(By.ID, "plan-save").click()
            wait.until(ec.text_to_be_present_in_element((By.ID, "plan-message"), "添加成功"))
            wait.until(lambda _: row_buttons(driver, "plans", 3, name))
            cells = driver.execute_script(
                "for (const row of document.querySelectorAll('#plans tbody tr'))"
                "  if (row.cells[3].textContent === arguments[0])"
                "    return [row.cells[5].textContent, row.cells[6].textContent];", name)
            assert cells == [begin + ":00", begin + ":30"], (width, cells)
            buttons = buttons_in_reach(driver, "plans", 3, name)
            assert buttons == [["修改", True], ["禁用", True], ["删除", True]], (width, buttons)
            assert_fits(driver, width)
            driver.save_screenshot("/tmp/zivevediza-web-%d.png" % width)
            # And the whole page, to look at by eye.
            whole = driver.execute_cdp_cmd("Page.captureScreenshot", {"captureBeyondViewport": True})
            with open("/tmp/zivevediza-web-%d-page.png" % width, "wb") as f:
                f.write(base64.b64decode(whole["data"]))

            press(driver, "plans", 3, name, command)
            if command == "删除":
                wait.until(ec.alert_is_present()).accept()
                wait.until(lambda _: name not in driver.find_element(By.ID, "plans").text)
            else:
                WebDriverWait(driver, 30, ignored_exceptions=[StaleElementReferenceException]).until(
                    lambda _: [b.text for b in row_buttons(driver, "plans", 3, name)]
                    == ["修改", "启用", "删除"])
            assert_fits(driver, width)

            # A holiday through the date inputs, its row's buttons in reach too, then deleted.
            holiday = name + "假"
            driver.find_element(By.ID, "holiday-name").send_keys(holiday)
            type_date(driver, driver.find_element(By.ID, "holiday-begin"), "2027-05-01")
            type_date(driver, driver.find_element(By.ID, "holiday-end"), "2027-05-03")
            driver.find_element(By.ID, "holiday-save").click()
            wait.until(ec.text_to_be_present_in_element((By.ID, "holiday-message"), "添加成功"))
            wait.until(lambda _: row_buttons(driver, "holidays", 2, holiday))
            buttons = buttons_in_reach(driver, "holidays", 2, holiday)
            assert buttons == [["修改", True], ["禁用", True], ["删除", True]], (width, buttons)
            assert_fits(driver, width)
            press(driver, "holidays", 2, holiday, "删除")
            wait.until(ec.alert_is_present()).accept()
            wait.until(lambda _: holiday not in driver.find_element(By.ID, "holidays").text)
        driver.execute_cdp_cmd("Emulation.clearDeviceMetricsOverride", {})

        violations = [entry["message"] for entry in driver.get_log("browser")
                      if "Content Security Policy" in entry.get("message", "")]
        assert not violations, "policy violations:\n" + "\n".join(violations)
        print("ok")
    finally:
        if driver:
            driver.quit()
        scheduler.send_signal(signal.SIGTERM)
        try:
            scheduler.wait(timeout=30)
        except subprocess.TimeoutExpired:
            scheduler.kill()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
