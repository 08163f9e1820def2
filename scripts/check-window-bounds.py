#!/usr/bin/env python3
"""The main window's outer bounds under a real X server and window manager.

Starts PROGRAM on a display of its own (Xvfb picks a free one) with openbox, five times in a
row, and checks that the window's frame comes back where and as large as it was, and that the
ini file keeps those outer bounds; then bounds set by hand, and bounds off every screen, which
must come up on the screen. Exits 77 (skipped) when Xvfb, openbox, xdotool, xwininfo or xprop
is missing.

    check-window-bounds.py PROGRAM [SCREENSHOT_FOLDER]
"""
import configparser
import os
import re
import select
import shutil
import subprocess
import sys
import tempfile
import time

SKIPPED = 77
SCREEN = (1280, 1024)
DESIGNED = (12, 11, 498, 432)  # left, top, width, height of a first start
TOOLS = ("Xvfb", "openbox", "xdotool", "xwininfo", "xprop")


class CheckFailed(Exception):
    pass


def run(command, env):
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=20).stdout


def wait_for(what, probe, timeout=30.0):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        value = probe()
        if value:
            return value
        time.sleep(0.05)
    raise CheckFailed("timed out waiting for " + what)


def start_display(folder):
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % SCREEN,
         "-nolisten", "tcp", "-noreset"],
        pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
        cwd=folder)
    os.close(write_end)
    number = b""
    deadline = time.monotonic() + 30
    while not number.endswith(b"\n") and time.monotonic() < deadline:
        ready, _, _ = select.select([read_end], [], [], 1.0)
        if ready:
            chunk = os.read(read_end, 64)
            if not chunk:
                break
            number += chunk
    os.close(read_end)
    if not number.strip():
        xvfb.kill()
        raise CheckFailed("Xvfb named no display")
    return xvfb, ":" + number.decode().strip()


def client_window(pid, env):
    """The program's visible top-level window, found by its process and title."""
    out = run(["xdotool", "search", "--onlyvisible", "--pid", str(pid), "--name", "^Quillmere"],
              env)
    ids = out.split()
    return ids[0] if ids else None


def outer_bounds(window, env):
    """Left, top, width, height of the frame: the client area and the frame's extents."""
    extents = run(["xprop", "-id", window, "_NET_FRAME_EXTENTS"], env)
    found = re.search(r"=\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)", extents)
    if not found:
        return None
    left, right, top, bottom = map(int, found.groups())
    info = run(["xwininfo", "-id", window], env)
    values = {}
    for key, label in (("x", "Absolute upper-left X"), ("y", "Absolute upper-left Y"),
                       ("w", "Width"), ("h", "Height")):
        match = re.search(r"^\s*%s:\s*(-?\d+)" % label, info, re.M)
        if not match:
            return None
        values[key] = int(match.group(1))
    return (values["x"] - left, values["y"] - top, values["w"] + left + right,
            values["h"] + top + bottom)


def settled_bounds(window, env):
    """The outer bounds once they have stayed the same for half a second."""
    last, same_since = None, None
    deadline = time.monotonic() + 20
    while time.monotonic() < deadline:
        bounds = outer_bounds(window, env)
        now = time.monotonic()
        if bounds is not None and bounds == last:
            if now - same_since >= 0.5:
                return bounds
        else:
            last, same_since = bounds, now
        time.sleep(0.05)
    raise CheckFailed("the window's bounds did not settle: %s" % (last,))


def stored_bounds(ini):
    parser = configparser.ConfigParser(strict=False, interpolation=None)
    parser.optionxform = str
    with open(ini, encoding="latin-1") as f:
        parser.read_string(f.read())
    general = parser["General"]
    return tuple(int(general[key]) for key in ("Left", "Top", "Width", "Height"))


def store_bounds(ini, bounds):
    with open(ini, encoding="latin-1") as f:
        text = f.read()
    for key, value in zip(("Left", "Top", "Width", "Height"), bounds):
        text = re.sub(r"(?m)^%s=.*$" % key, "%s=%d" % (key, value), text)
    with open(ini, "w", encoding="latin-1") as f:
        f.write(text)


def one_start(program, env, folder, screenshot):
    """Starts the program, returns its window's settled outer bounds, quits it with Ctrl+Q."""
    process = subprocess.Popen([program], env=env, cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.PIPE, text=True)
    def window_or_end():
        if process.poll() is not None:
            raise CheckFailed("the program ended with %d before its window showed: %s"
                              % (process.returncode, process.stderr.read()[-3000:]))
        return client_window(process.pid, env)

    try:
        window = wait_for("the window", window_or_end)
        bounds = settled_bounds(window, env)
        if screenshot:
            subprocess.run(["import", "-window", "root", screenshot], env=env, timeout=30,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        run(["xdotool", "windowactivate", "--sync", window], env)
        run(["xdotool", "key", "--clearmodifiers", "ctrl+q"], env)
        try:
            status = process.wait(timeout=20)
        except subprocess.TimeoutExpired:
            raise CheckFailed("Ctrl+Q did not end the program")
        if status != 0:
            raise CheckFailed("the program ended with %d: %s" % (status, process.stderr.read()))
        return bounds
    finally:
        if process.poll() is None:
            process.kill()
            process.wait()


def check(program, folder, shots):
    xvfb, display = start_display(folder)
    wm = None
    try:
        home = os.path.join(folder, "home")
        os.makedirs(home)
        ini = os.path.join(folder, "quillmere.ini")
        env = {key: value for key, value in os.environ.items()
               if key not in ("WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XAUTHORITY",
                              "SESSION_MANAGER")}
        env.update(DISPLAY=display, QT_QPA_PLATFORM="xcb", HOME=home, QUILLMERE_INI=ini,
                   XDG_CONFIG_HOME=os.path.join(home, ".config"),
                   XDG_RUNTIME_DIR=folder)
        if "ASAN_OPTIONS" in env:
            # libxkbcommon-x11 hands strndup names without a terminating NUL, which strict
            # string checks report as an overflow in the X11 platform's start-up.
            env["ASAN_OPTIONS"] += ":strict_string_checks=0"
        wm = subprocess.Popen(["openbox"], env=env, cwd=folder, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL)
        wait_for("openbox", lambda: "window id" in run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env))

        failures = []
        shot = lambda name: os.path.join(shots, name + ".png") if shots else None

        def expect(what, got, wanted):
            if got != wanted:
                failures.append("%s: %s, expected %s" % (what, got, wanted))
            print("%s: %s" % (what, got))

        for start in range(1, 6):
            bounds = one_start(program, env, folder, shot("start%d" % start))
            expect("start %d, the frame" % start, bounds, DESIGNED)
            expect("start %d, the ini" % start, stored_bounds(ini), DESIGNED)

        # Bounds the user left: the frame as they were, the inner size smaller.
        chosen = (300, 200, 640, 480)
        store_bounds(ini, chosen)
        expect("bounds in the ini, the frame", one_start(program, env, folder, shot("chosen")),
               chosen)
        expect("bounds in the ini, stored again", stored_bounds(ini), chosen)

        # Off every screen: on the screen, at the edge nearest to where they were.
        store_bounds(ini, (4000, 200, 640, 480))
        moved = one_start(program, env, folder, shot("off-screen"))
        expect("bounds off the screen, the frame", moved,
               (SCREEN[0] - 640, 200, 640, 480))
        return failures
    finally:
        for process in (wm, xvfb):
            if process and process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()


def main():
    if len(sys.argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    missing = [tool for tool in TOOLS if not shutil.which(tool)]
    if missing:
        print("skipped: not installed: " + ", ".join(missing))
        return SKIPPED
    program = os.path.abspath(sys.argv[1])
    shots = os.path.abspath(sys.argv[2]) if len(sys.argv) == 3 else None
    if shots:
        os.makedirs(shots, exist_ok=True)
        if not shutil.which("import"):
            shots = None
    with tempfile.TemporaryDirectory(prefix="qm-bounds-") as folder:
        try:
            failures = check(program, folder, shots)
        except CheckFailed as failure:
            failures = [str(failure)]
    for failure in failures:
        print("check-window-bounds: FAILED: " + failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
