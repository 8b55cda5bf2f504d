#!/usr/bin/env python3
"""Runs the real game on a private X server and measures each screen a player
sits on: CPU share, wake-ups per second and peak resident memory (VmHWM), and
the time from start to the first logo frame next to a bare SDL window's first
frame on the same display.

  bench/screens/measure_screens.py [--build BUILD] [--display :N] [--seconds S]
                                   [--runs R] [--network] [--size WxH]

BUILD is the build folder (default: build). The game runs from a copy of
BUILD/game, so no settings or saved games are left behind. Figures come from
/proc: CPU from the process's own run time (all threads), wake-ups from its
voluntary context switches (each one is a sleep that ended), memory from
VmHWM; a thread that ends while a screen is measured (the sound device's,
after a quiet spell) adds nothing to that screen's figures. The machine's
other work does not count in them, but a busy machine still slows everything
down; repeat runs and compare medians. On a machine without sound,
SDL_AUDIODRIVER=dummy stands in for a sound device.

--size gives the private screen's size (default 800x600: the game's picture
one to one); larger, the game scales its picture up and writes its texts
again at the screen's size, and the clicks land where the picture shows.

With --network the network screens are measured instead: the list of games
(which searches the local network every two seconds) and a host's lobby. The
whole run then happens in a network namespace of its own with loopback only
(the script makes it with unshare, as root), so no search or router request
leaves the machine.
"""

import argparse
import os
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time

def per_thread(pid, read):
    """{thread id: read(thread id)} for the threads alive now."""
    out = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            out[tid] = read(pid, tid)
        except (OSError, ValueError):
            pass
    return out


def cpu_ns(pid, tid):
    """A thread's run time from the scheduler's nanosecond counters."""
    with open(f"/proc/{pid}/task/{tid}/schedstat") as f:
        return int(f.read().split()[0])


def voluntary(pid, tid):
    with open(f"/proc/{pid}/task/{tid}/status") as f:
        for line in f:
            if line.startswith("voluntary_ctxt_switches"):
                return int(line.split()[1])
    return 0


def grown(before, after):
    """What the threads added between two looks: a thread that ended in
    between adds nothing (what it did before it ended is lost, and is little:
    the sound device's thread ends after a quiet spell); one that started adds
    all it did."""
    return sum(v - before.get(tid, 0) for tid, v in after.items())


def vm_hwm_kb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmHWM"):
                return int(line.split()[1])
    return 0


def sample(pid, seconds):
    """CPU share (percent of one core) and wake-ups per second over `seconds`."""
    c0, s0, t0 = per_thread(pid, cpu_ns), per_thread(pid, voluntary), time.monotonic()
    time.sleep(seconds)
    c1, s1, t1 = per_thread(pid, cpu_ns), per_thread(pid, voluntary), time.monotonic()
    wall = t1 - t0
    return 100.0 * grown(c0, c1) / 1e9 / wall, grown(s0, s1) / wall


def xdo(display, *args):
    subprocess.run(["xdotool", *args], env={**os.environ, "DISPLAY": display}, check=False,
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


# Where the game's 800 x 600 picture lies on the screen: left, top, scale.
PLACE = (0, 0, 1.0)


def on_screen(x, y):
    left, top, scale = PLACE
    return str(int(left + (x + 0.5) * scale)), str(int(top + (y + 0.5) * scale))


def click(display, x, y):
    xdo(display, "mousemove", *on_screen(x, y), "click", "1")


def park(display):
    # Over the middle of the board, away from the dice and every button.
    xdo(display, "mousemove", *on_screen(400, 250))


def first_frame(log_path, start, min_width):
    """Seconds from `start` to the first frame shown in a window at least
    `min_width` wide (the splash is smaller) after a full frame was uploaded,
    or drawn straight into the window."""
    uploaded = False
    try:
        with open(log_path) as f:
            for line in f:
                t, what, size = line.split()
                w, h = (int(v) for v in size.split("x"))
                if what == "upload" and w >= 800 and h >= 600:
                    uploaded = True
                elif what == "surface" and w >= min_width:
                    return float(t) - start
                elif what == "present" and w >= min_width and uploaded:
                    return float(t) - start
    except FileNotFoundError:
        pass
    return None


def bare_first_frame(build, display, probe):
    log = tempfile.mktemp(prefix="kelvaro-bare-")
    env = {**os.environ, "DISPLAY": display, "LD_PRELOAD": probe, "KELVARO_PRESENT_LOG": log}
    start = time.monotonic()
    subprocess.run([os.path.join(build, "bench/screens/kelvaro-bare-window")], env=env,
                   check=False)
    t = None
    with open(log) as f:
        for line in f:
            stamp, what, _ = line.split()
            if what in ("present", "surface"):
                t = float(stamp) - start
                break
    os.unlink(log)
    return t


class Game:
    def __init__(self, build, display, probe):
        self.folder = tempfile.mkdtemp(prefix="kelvaro-measure-")
        shutil.copytree(os.path.join(build, "game"), self.folder, dirs_exist_ok=True)
        ini = os.path.join(self.folder, "kelvaro.ini")
        if os.path.exists(ini):
            os.unlink(ini)
        self.log = os.path.join(self.folder, "present.log")
        env = {**os.environ, "DISPLAY": display, "LD_PRELOAD": probe,
               "KELVARO_PRESENT_LOG": self.log}
        self.start = time.monotonic()
        self.proc = subprocess.Popen([os.path.join(self.folder, "kelvaro-game")],
                                     cwd=self.folder, env=env, stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL)
        self.pid = self.proc.pid

    def first_logo_frame(self):
        for _ in range(100):
            t = first_frame(self.log, self.start, 500)
            if t is not None:
                return t
            time.sleep(0.05)
        return None

    def stop(self):
        if self.proc.poll() is None:
            self.proc.send_signal(signal.SIGTERM)
            try:
                self.proc.wait(5)
            except subprocess.TimeoutExpired:
                self.proc.kill()
                self.proc.wait()
        shutil.rmtree(self.folder, ignore_errors=True)


SHOTS = None


def shot(display, name):
    """With --shots, a picture of the screen as it is measured."""
    if SHOTS:
        subprocess.run(["import", "-window", "root", os.path.join(SHOTS, name + ".png")],
                       env={**os.environ, "DISPLAY": display}, check=False)


def measure_once(build, display, probe, seconds):
    rows = {}
    # The bare window first: a window opened later would take the game's focus,
    # and the game stops its timers in the background.
    bare = bare_first_frame(build, display, probe)
    time.sleep(0.3)
    game = Game(build, display, probe)
    try:
        time.sleep(0.3)
        logo = game.first_logo_frame()
        rows["first frame"] = (logo, bare)
        park(display)
        # The skin, the menus and the click sound load behind the first logo
        # frame: that second is start-up's, shown on its own row; the logo's
        # idle figure is taken after it. The logo moves on to the main menu by
        # itself six seconds after it is first shown (there is no intro video
        # to play).
        rows["logo, its first second"] = (*sample(game.pid, 1.0), vm_hwm_kb(game.pid))
        rows["logo"] = (*sample(game.pid, min(seconds, 4.0)), vm_hwm_kb(game.pid))
        shot(display, "logo")
        time.sleep(max(0.0, game.start + (logo or 0) + 7.0 - time.monotonic()))
        click(display, 60, 60)  # skips an intro video; nothing on the main menu
        time.sleep(0.5)
        park(display)
        rows["main menu"] = (*sample(game.pid, seconds), vm_hwm_kb(game.pid))
        shot(display, "main_menu")
        click(display, 375, 215)  # New game
        time.sleep(0.5)
        park(display)
        shot(display, "new_game")
        rows["new game"] = (*sample(game.pid, seconds), vm_hwm_kb(game.pid))
        click(display, 170, 260)  # One player against the computer
        time.sleep(0.5)
        click(display, 500, 215)  # four players
        time.sleep(0.3)
        click(display, 375, 485)  # Start
        time.sleep(1.0)
        park(display)
        shot(display, "board_human")
        rows["board, waiting for a human"] = (*sample(game.pid, seconds), vm_hwm_kb(game.pid))
        click(display, 170, 530)  # dice
        time.sleep(5.0)
        click(display, 600, 545)  # a card's OK, when one is shown
        time.sleep(0.5)
        click(display, 30, 580)  # end the turn: the computers play
        park(display)
        time.sleep(0.5)
        shot(display, "board_computers")
        rows["board, computers moving"] = (*sample(game.pid, seconds), vm_hwm_kb(game.pid))
    finally:
        game.stop()
    return rows


def park_aside(display):
    # Below the list of games and away from every button.
    xdo(display, "mousemove", *on_screen(700, 480))


def measure_network_once(build, display, probe, seconds):
    rows = {}
    game = Game(build, display, probe)
    try:
        time.sleep(0.3)
        logo = game.first_logo_frame()
        time.sleep(max(0.0, game.start + (logo or 0) + 7.0 - time.monotonic()))
        click(display, 60, 60)
        time.sleep(0.5)
        click(display, 375, 215)  # New game
        time.sleep(0.5)
        click(display, 540, 255)  # Network game
        time.sleep(0.5)
        click(display, 140, 215)  # TCP/IP: the list of games
        time.sleep(2.0)
        park_aside(display)
        rows["list of games"] = (*sample(game.pid, seconds), vm_hwm_kb(game.pid))
        shot(display, "list_of_games")
        click(display, 600, 210)  # Host
        time.sleep(0.5)
        click(display, 375, 425)  # Connect: the lobby
        time.sleep(2.0)
        park_aside(display)
        rows["lobby, hosting"] = (*sample(game.pid, seconds), vm_hwm_kb(game.pid))
        shot(display, "lobby")
    finally:
        game.stop()
    return rows


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default="build")
    ap.add_argument("--display", default=":15")
    ap.add_argument("--seconds", type=float, default=20.0)
    ap.add_argument("--runs", type=int, default=1)
    ap.add_argument("--shots", help="folder for a screenshot of each screen")
    ap.add_argument("--size", default="800x600", help="the private screen's size, WxH")
    ap.add_argument("--network", action="store_true",
                    help="measure the network screens, in a network namespace of their own")
    a = ap.parse_args()
    if a.network and os.environ.get("KELVARO_MEASURE_NETNS") != "1":
        # Again, inside a namespace with loopback only.
        os.execvpe("unshare", ["unshare", "--net", sys.executable, *sys.argv],
                   {**os.environ, "KELVARO_MEASURE_NETNS": "1"})
    if a.network:
        subprocess.run(["ip", "link", "set", "lo", "up"], check=True)
    global SHOTS, PLACE
    SHOTS = a.shots
    sw, sh = (int(v) for v in a.size.split("x"))
    scale = min(sw / 800, sh / 600)
    PLACE = ((sw - 800 * scale) / 2, (sh - 600 * scale) / 2, scale)
    build = os.path.abspath(a.build)
    probe = os.path.join(build, "bench/screens/kelvaro_present_probe.so")
    for need in (probe, os.path.join(build, "game/kelvaro-game")):
        if not os.path.exists(need):
            sys.exit(f"missing {need}: build the project first")
    if not shutil.which("xdotool"):
        sys.exit("xdotool is needed (apt-get install xdotool)")

    xvfb = subprocess.Popen(["Xvfb", a.display, "-screen", "0", f"{sw}x{sh}x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        time.sleep(1.0)
        once = measure_network_once if a.network else measure_once
        runs = [once(build, a.display, probe, a.seconds) for _ in range(a.runs)]
    finally:
        xvfb.terminate()
        xvfb.wait()

    def med(values):
        values = [v for v in values if v is not None]
        return statistics.median(values) if values else float("nan")

    if a.network:
        print(f"runs: {a.runs}, {a.seconds:.0f} s a screen, in a network namespace of their own")
        print(f"{'screen':30} {'CPU %':>7} {'wake-ups/s':>11} {'VmHWM MB':>9}")
        for screen in ("list of games", "lobby, hosting"):
            cpu = med([r[screen][0] for r in runs])
            wake = med([r[screen][1] for r in runs])
            hwm = max(r[screen][2] for r in runs) / 1024
            print(f"{screen:30} {cpu:7.2f} {wake:11.1f} {hwm:9.1f}")
        return
    logo = med([r["first frame"][0] for r in runs]) * 1000
    bare = med([r["first frame"][1] for r in runs]) * 1000
    print(f"runs: {a.runs}, {a.seconds:.0f} s a screen (the logo: at most 4 s, from 1 s after "
          f"its first frame), screen {a.size}")
    print(f"first logo frame: {logo:.0f} ms after start; bare SDL window: {bare:.0f} ms; "
          f"beyond it: {logo - bare:+.0f} ms")
    print(f"{'screen':30} {'CPU %':>7} {'wake-ups/s':>11} {'VmHWM MB':>9}")
    for screen in ("logo, its first second", "logo", "main menu", "new game", "board, waiting for a human",
                   "board, computers moving"):
        cpu = med([r[screen][0] for r in runs if screen in r])
        wake = med([r[screen][1] for r in runs if screen in r])
        hwm = max(r[screen][2] for r in runs if screen in r) / 1024
        print(f"{screen:30} {cpu:7.2f} {wake:11.1f} {hwm:9.1f}")


if __name__ == "__main__":
    main()
