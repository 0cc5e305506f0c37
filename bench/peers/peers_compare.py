#!/usr/bin/env python3
"""The game beside a one-image LÖVE program and a one-sprite Godot 3 project (bench/peers/),
and the bare SDL window, under one Xvfb screen with Mesa's software GL, in turns.

  xvfb-run -a -s "-screen 0 1080x1920x24" python3 bench/peers/peers_compare.py \\
      [--build BUILD_DIR] [--pairs N] [--seconds S]

(bench/peers/run.sh does that.) A peer whose program is not installed (Debian's `love`,
`godot3`) is left out. For each program, each round:
  start   process start to its first presented frame, to its exit after a few frames, and
          the peak resident memory of the process (the game: --scene GamePlay, its caches
          filled by an earlier run);
  play    processor time (user + system) a frame and frames a second over S seconds,
          resident memory at the end (the game playing level 1 as window_compare.py does).
Prints each run and the medians.
"""
import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.dirname(here))
import window_compare as wc  # noqa: E402


def start_once(cmd, env):
    """(seconds to the first presented frame, seconds to the exit, peak MiB)."""
    wall0 = time.time()
    mono0 = time.clock_gettime(time.CLOCK_MONOTONIC)
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = p.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.clock_gettime(time.CLOCK_MONOTONIC) - mono0
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{' '.join(cmd)} failed:\n{out}")
    m = re.search(r"first frame presented at ([0-9.]+) s \(monotonic clock\)", out)
    if m:
        first = float(m.group(1)) - mono0
    else:
        m = re.search(r"first frame presented at wall ([0-9.]+) s", out)
        if not m:
            sys.exit(f"{' '.join(cmd)} did not say when its first frame was presented:\n{out}")
        first = float(m.group(1)) - wall0
    return first, wall, usage.ru_maxrss / 1024


def play_program(cmd, env, seconds, warm=2.0):
    p = subprocess.Popen(cmd + ["--seconds", str(seconds + warm + 0.5)], env=env, stdout=subprocess.PIPE,
                         stderr=subprocess.DEVNULL, text=True)
    time.sleep(warm)
    cpu0, t0 = wc.cpu_seconds(p.pid), time.perf_counter()
    time.sleep(seconds)
    cpu1, t1 = wc.cpu_seconds(p.pid), time.perf_counter()
    rss = wc.rss_mib(p.pid)
    out, _ = p.communicate(timeout=30)
    m = re.search(r"frames (\d+) in ([0-9.]+) s", out)
    fps = int(m.group(1)) / float(m.group(2)) if m else float("nan")
    return (cpu1 - cpu0) / (t1 - t0), fps, rss


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    ap.add_argument("--pairs", type=int, default=3)
    ap.add_argument("--seconds", type=float, default=10.0)
    args = ap.parse_args()
    env = dict(os.environ)
    env.setdefault("STACKHOUSE_WINDOW_SIZE", "1080x1920")
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    w, h = env["STACKHOUSE_WINDOW_SIZE"].split("x")
    env["PEER_WIDTH"], env["PEER_HEIGHT"] = w, h
    game = args.game = os.path.join(args.build, "stackhouse")
    programs = {"bare": ([os.path.join(args.build, "bare_window")], [])}
    if shutil.which("love"):
        programs["love"] = (["love", os.path.join(here, "love")], ["--frames", "1"])
    else:
        print("love is not installed (apt-get install love): left out")
    if shutil.which("godot3"):
        programs["godot"] = (["godot3", "--path", os.path.join(here, "godot"), "--"], ["--frames", "1"])
    else:
        print("godot3 is not installed (apt-get install godot3): left out")
    scratch = tempfile.mkdtemp(prefix="peers-compare-")
    rows = {}
    try:
        data = os.path.join(scratch, "data")
        genv = dict(env, XDG_CACHE_HOME=os.path.join(scratch, "cache"))
        start_once([game, "--scene", "GamePlay", "--frames", "1", "--verbose", "--data-dir", data], genv)  # caches
        for i in range(args.pairs):
            for name, (cmd, one) in programs.items():
                r = start_once(cmd + one, env)
                c, fps, rss = play_program(cmd, env, args.seconds)
                rows.setdefault(name, []).append(r + (c / fps * 1000, fps, rss))
                print(f"round {i + 1} {name}: first frame {r[0]:.3f} s, exit {r[1]:.3f} s, peak {r[2]:.1f} MiB; "
                      f"{c / fps * 1000:.2f} ms CPU a frame at {fps:.1f} fps, {rss:.1f} MiB", flush=True)
            r = start_once([game, "--scene", "GamePlay", "--frames", "1", "--verbose", "--data-dir", data], genv)
            c, fps, rss = wc.play_game(args, genv, data)
            rows.setdefault("game", []).append(r + (c / fps * 1000, fps, rss))
            print(f"round {i + 1} game: first frame {r[0]:.3f} s, exit {r[1]:.3f} s, peak {r[2]:.1f} MiB; "
                  f"{c / fps * 1000:.2f} ms CPU a frame at {fps:.1f} fps, {rss:.1f} MiB", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print(f"\nmedians of {args.pairs} rounds, {env['STACKHOUSE_WINDOW_SIZE']} window")
    for name, rs in rows.items():
        med = [statistics.median(r[k] for r in rs) for k in range(6)]
        print(f"{name:6s} first frame {med[0]:.3f} s, exit {med[1]:.3f} s, peak {med[2]:.1f} MiB, "
              f"{med[3]:.2f} ms CPU a frame at {med[4]:.1f} fps, {med[5]:.1f} MiB in play")


if __name__ == "__main__":
    main()
