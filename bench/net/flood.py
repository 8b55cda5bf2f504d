#!/usr/bin/env python3
"""Measures a network host (`kelvaro-sim net host`) under connections that
never become players, and out of file handles. Loopback only.

  bench/net/flood.py [--build BUILD] [--connections N] [--turns T] [--out-of-files]

Flood (the default): a host and two joiners start a game of T turns (default
60000, some 20 s here); once all three play, N connections (default 1500) come
from the loopback addresses 127.0.0.2 and up: a third send nothing, a third a
frame header announcing 60 000 bytes and never the rest, a third random bytes.
It prints the host's resident memory (largest seen while they were open, and
VmHWM at the end), how many the host closed and how long the last one took,
and whether the three saved games are byte-identical, to each other and to
the same game played without the flood.

--out-of-files: a host waits for players while it may open no file at all
(its limit lowered to the file numbers it uses, with prlimit) and one
connection waits to be taken; prints the host's CPU share over 5 s.

BUILD is the build folder (default: build); its game/kelvaro-sim is run.
"""

import argparse
import os
import resource
import selectors
import shutil
import socket
import subprocess
import sys
import tempfile
import time


def status_kb(pid, field):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1])
    return 0


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")


def await_line(path, prefix, proc, seconds=60):
    until = time.time() + seconds
    while time.time() < until:
        with open(path) as f:
            for line in f:
                if line.startswith(prefix):
                    return line[len(prefix):].strip()
        if proc.poll() is not None:
            break
        time.sleep(0.02)
    sys.exit(f"flood.py: no '{prefix}' line from {path}")


class Game:
    """A host and two joiners of kelvaro-sim net in `folder`."""

    def __init__(self, sim, folder, turns):
        self.folder = folder
        os.makedirs(folder)
        self.procs = {}
        self.start("host", [sim, "net", "host", "--port", "0", "--players", "3", "--seed", "11",
                            "--max-turns", str(turns)])
        self.port = int(await_line(self.out("host"), "port ", self.procs["host"]))
        for name, seed in (("Bo", "12"), ("Cy", "13")):
            self.start(name, [sim, "net", "join", "--address", f"127.0.0.1:{self.port}",
                              "--name", name, "--seed", seed])
            # One after the other, so that Bo has seat 2 in every game.
            time.sleep(1)

    def out(self, name):
        return os.path.join(self.folder, name + ".out")

    def start(self, name, args):
        args += ["--save", os.path.join(self.folder, name + ".sav")]
        self.procs[name] = subprocess.Popen(args, stdout=open(self.out(name), "w"),
                                            stderr=open(os.path.join(self.folder, name + ".err"), "w"))

    def await_playing(self):
        for name, p in self.procs.items():
            await_line(self.out(name), "playing as ", p)

    def finish(self):
        for name, p in self.procs.items():
            if p.wait(timeout=600) != 0:
                sys.exit(f"flood.py: {name} ended with {p.returncode}")
        saves = [open(os.path.join(self.folder, n + ".sav"), "rb").read() for n in self.procs]
        return saves[0], all(s == saves[0] for s in saves)


def flood(port, count):
    """Opens `count` connections; returns the selector and {socket: opened at}."""
    sel = selectors.DefaultSelector()
    opened = {}
    for i in range(count):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.bind((f"127.0.{1 + i // 250}.{2 + i % 250}", 0))
        s.setblocking(False)
        try:
            s.connect(("127.0.0.1", port))
        except BlockingIOError:
            pass
        kind = i % 3
        if kind == 1:
            data = (60000).to_bytes(4, "little") + os.urandom(100)
        elif kind == 2:
            data = os.urandom(64)
        else:
            data = b""
        if data:
            sel.register(s, selectors.EVENT_WRITE, data)
        else:
            sel.register(s, selectors.EVENT_READ, None)
        opened[s] = time.time()
    return sel, opened


def run_flood(sim, args):
    work = tempfile.mkdtemp(prefix="kelvaro-flood-")
    try:
        soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
        resource.setrlimit(resource.RLIMIT_NOFILE, (max(soft, min(hard, args.connections + 256)), hard))
        print(f"reference game of {args.turns} turns without connections beside it ...")
        ref = Game(sim, os.path.join(work, "ref"), args.turns)
        ref.await_playing()
        ref_save, ref_same = ref.finish()

        game = Game(sim, os.path.join(work, "flood"), args.turns)
        game.await_playing()
        host = game.procs["host"].pid
        print(f"the game plays; {args.connections} connections ...")
        start = time.time()
        sel, opened = flood(game.port, args.connections)
        closed = {}
        peak_rss = status_kb(host, "VmRSS")
        hwm = 0
        while len(closed) < len(opened) and time.time() - start < 30:
            for key, events in sel.select(timeout=0.1):
                s = key.fileobj
                if events & selectors.EVENT_WRITE:
                    try:
                        s.send(key.data)
                    except OSError:
                        pass
                    sel.modify(s, selectors.EVENT_READ, None)
                    continue
                try:
                    gone = s.recv(4096) == b""
                except ConnectionError:
                    gone = True
                except BlockingIOError:
                    gone = False
                if gone:
                    closed[s] = time.time() - opened[s]
                    sel.unregister(s)
            try:
                peak_rss = max(peak_rss, status_kb(host, "VmRSS"))
                hwm = status_kb(host, "VmHWM")
            except OSError:
                pass
        if game.procs["host"].poll() is not None:
            print("flood.py: the game ended before the connections did: give it more --turns")
        last = max(closed.values()) if closed else float("nan")
        print(f"host resident memory: largest seen {peak_rss / 1024:.1f} MB, VmHWM {hwm / 1024:.1f} MB")
        print(f"closed by the host: {len(closed)} of {len(opened)}, the last after {last:.1f} s; "
              f"within 15 s: {sum(1 for t in closed.values() if t <= 15)}")
        for s in opened:
            s.close()
        save, same = game.finish()
        print(f"the three saved games byte-identical: {'yes' if same else 'NO'}; "
              f"the same as without the connections: {'yes' if same and ref_same and save == ref_save else 'NO'}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def run_out_of_files(sim, args):
    work = tempfile.mkdtemp(prefix="kelvaro-nofiles-")
    host = subprocess.Popen([sim, "net", "host", "--port", "0", "--players", "2"],
                            stdout=open(os.path.join(work, "host.out"), "w"),
                            stderr=subprocess.DEVNULL)
    try:
        port = int(await_line(os.path.join(work, "host.out"), "port ", host))
        used = {int(n) for n in os.listdir(f"/proc/{host.pid}/fd")}
        lowest_free = next(n for n in range(len(used) + 1) if n not in used)
        _, hard = resource.prlimit(host.pid, resource.RLIMIT_NOFILE)
        resource.prlimit(host.pid, resource.RLIMIT_NOFILE, (lowest_free, hard))
        waiting = socket.create_connection(("127.0.0.1", port))
        time.sleep(0.5)
        before, t0 = cpu_seconds(host.pid), time.time()
        time.sleep(5)
        share = (cpu_seconds(host.pid) - before) / (time.time() - t0)
        print(f"host out of file handles, one connection waiting: {100 * share:.1f} % of a core")
        resource.prlimit(host.pid, resource.RLIMIT_NOFILE, (1024, hard))
        waiting.settimeout(5)
        # An empty frame: once the host takes the connection, it answers or closes it.
        waiting.send((0).to_bytes(4, "little"))
        try:
            waiting.recv(16)
            taken = True
        except ConnectionError:
            taken = True
        except socket.timeout:
            taken = False
        print(f"with handles again the waiting connection is taken: {'yes' if taken else 'NO'}")
        waiting.close()
    finally:
        host.kill()
        host.wait()
        shutil.rmtree(work, ignore_errors=True)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", default="build")
    p.add_argument("--connections", type=int, default=1500)
    p.add_argument("--turns", type=int, default=60000)
    p.add_argument("--out-of-files", action="store_true")
    args = p.parse_args()
    sim = os.path.abspath(os.path.join(args.build, "game", "kelvaro-sim"))
    if not os.access(sim, os.X_OK):
        sys.exit(f"flood.py: no {sim}")
    if args.out_of_files:
        run_out_of_files(sim, args)
    else:
        run_flood(sim, args)


if __name__ == "__main__":
    main()
