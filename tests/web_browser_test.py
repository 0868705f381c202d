#!/usr/bin/env python3
"""The web console in a real headless browser under the server's Content-Security-Policy: log in,
see the next bell and today's count of rung bells, add a plan through the form, see it listed with
the paging line under the list, see an invalid time refused in the editors' words, see no earlier
message over a plan opened afterwards (also when the answer to the earlier action comes late),
and find no policy violation in the browser's console.

usage: web_browser_test.py PROGRAM TEMPLATE_DATA_DIR
Exits 77 (skipped) when no browser is installed."""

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
    from selenium.webdriver.common.by import By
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


def main():
    work = tempfile.mkdtemp(prefix="zvweb")
    data = os.path.join(work, "Data")
    shutil.copytree(TEMPLATE, data)
    env = dict(os.environ)
    for name in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"):
        env.pop(name, None)
    music = os.path.join(work, "bell.mp3")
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
            for element_id, text in (("plan-name", name), ("plan-begin", begin),
                                     ("plan-end", end), ("plan-music", music)):
                element = driver.find_element(By.ID, element_id)
                element.clear()
                element.send_keys(text)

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
