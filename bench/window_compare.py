#!/usr/bin/env python3
"""The game's window beside a bare SDL window, in paired runs (see window_compare.sh).

For each pair, in turn:
  start   bare_window (its first frame shows one full-screen picture), `bare_window
          --clear` (its first frame is only cleared: the GL never draws a texture) and
          `stackhouse --scene GamePlay --frames 1 --verbose`: wall time from starting the
          process to its first presented frame (each says when, on the monotonic clock)
          and to its exit, and the peak resident memory of the whole process (getrusage
          of the child). The game runs twice: with an empty sprite cache (cold) and with
          the cache the cold run left (warm). Its ratios are to the bare window showing a
          picture, the cleared one's in brackets.
  end     how long each process takes to end after its last word: the bare window after
          its one frame, the game after its quit save ("progress saved at quit at ..."),
          quitting 20 frames into a first start while its background work is under way.
  play    bare_window presenting one full-screen texture per frame, and the game
          playing level 1 (the goal pop-up's PLAY, then an order served every 1.5 s
          and the tips collected): processor time (user + system, /proc/PID/stat)
          over the measured seconds, frames presented, resident memory at the end, and
          the peak resident memory of the whole run (VmHWM: the curtain and the pop-ups).
Prints each run, then the medians and the game's figures over the bare window's.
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

CLK = os.sysconf("SC_CLK_TCK")


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLK


def rss_mib(pid, field="VmRSS"):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith(field + ":"):
                return int(line.split()[1]) / 1024
    return 0.0


def run_once(cmd, env):
    """Runs a program to its exit: (seconds from the start to its first presented frame,
    seconds to its exit, peak resident MiB)."""
    start = time.clock_gettime(time.CLOCK_MONOTONIC)
    p = subprocess.Popen(cmd, env=env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    out = p.stdout.read().decode(errors="replace")
    _, status, usage = os.wait4(p.pid, 0)
    wall = time.clock_gettime(time.CLOCK_MONOTONIC) - start
    p.stdout.close()
    p.returncode = os.waitstatus_to_exitcode(status)
    if p.returncode != 0:
        sys.exit(f"{' '.join(cmd)} failed ({p.returncode}):\n{out}")
    m = re.search(r"first frame presented at ([0-9.]+) s", out)
    if not m:
        sys.exit(f"{' '.join(cmd)} did not say when its first frame was presented:\n{out}")
    # How long the process took to end after its last word: the game's quit save, the bare
    # window's one frame.
    saved = re.search(r"progress saved at quit at ([0-9.]+) s", out)
    last = float(saved.group(1)) if saved else float(m.group(1))
    run_once.ending = start + wall - last
    return float(m.group(1)) - start, wall, usage.ru_maxrss / 1024


class Console:
    def __init__(self, cmd, env):
        self.p = subprocess.Popen(cmd, env=env, stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                  stderr=subprocess.DEVNULL, text=True, bufsize=1)

    def __call__(self, line):
        self.p.stdin.write(line + "\n")
        self.p.stdin.flush()
        return self.p.stdout.readline().strip()

    def close(self):
        try:
            self("quit")
        except BrokenPipeError:
            pass
        self.p.wait(timeout=10)


def numbers(answer):
    body = answer[3:] if answer.startswith("ok ") else ""
    return [int(x) for x in body.split("|") if x.strip().lstrip("-").isdigit()]


def play_game(args, env, data):
    c = Console([args.game, "--scene", "GamePlay", "--console", "--quiet", "--data-dir", data,
                 "--set", "GlobalVariables.tutorialPassed=1"], env)
    time.sleep(2.5)  # the set-up, then the start pop-up
    if c("tap PopUpGoal/AnimationHolder/Body/ButtonPlay") != "ok":
        sys.exit("the goal pop-up's PLAY did not take the tap")
    time.sleep(1.6)

    def serve():
        for s in numbers(c("get LevelGenerator LevelGenerator sideFoodOrders")):
            c(f"tap SideFoodsHolder/#{s - 1}/#0")
        for n in numbers(c("get LevelGenerator LevelGenerator ingredientsList")):
            c(f"tap IngredientsHolder/#{n - 1}/#0")
        c("tap Canvas/MainMenu/AnimationHolder/RestorantHolder/Tips/#0")

    frames0 = int(c("time").split()[2])
    cpu0, t0 = cpu_seconds(c.p.pid), time.perf_counter()
    while time.perf_counter() - t0 < args.seconds:
        serve()
        time.sleep(1.5)
    cpu1, t1 = cpu_seconds(c.p.pid), time.perf_counter()
    frames1 = int(c("time").split()[2])
    rss, hwm = rss_mib(c.p.pid), rss_mib(c.p.pid, "VmHWM")
    c.close()
    return (cpu1 - cpu0) / (t1 - t0), (frames1 - frames0) / (t1 - t0), rss, hwm


def play_bare(args, env):
    warm = 2.0
    p = subprocess.Popen([args.bare, "--seconds", str(args.seconds + warm + 0.5)], env=env,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    time.sleep(warm)
    cpu0, t0 = cpu_seconds(p.pid), time.perf_counter()
    time.sleep(args.seconds)
    cpu1, t1 = cpu_seconds(p.pid), time.perf_counter()
    rss, hwm = rss_mib(p.pid), rss_mib(p.pid, "VmHWM")
    out, _ = p.communicate(timeout=10)
    frames, wall = out.split()[1], out.split()[3]
    return (cpu1 - cpu0) / (t1 - t0), int(frames) / float(wall), rss, hwm


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--bare", required=True)
    ap.add_argument("--game", required=True)
    ap.add_argument("--pairs", type=int, default=5)
    ap.add_argument("--seconds", type=float, default=10.0)
    ap.add_argument("--no-play", action="store_true")
    args = ap.parse_args()

    env = dict(os.environ)
    env.setdefault("STACKHOUSE_WINDOW_SIZE", "1080x1920")
    env["LIBGL_ALWAYS_SOFTWARE"] = "1"
    scratch = tempfile.mkdtemp(prefix="window-compare-")
    mesa_cache = env.get("MESA_SHADER_CACHE_DIR") or os.path.join(
        env.get("XDG_CACHE_HOME") or os.path.expanduser("~/.cache"), "mesa_shader_cache")
    rows = {k: [] for k in ("bare_s", "bare_mib", "clear_s", "clear_mib", "cold_s", "cold_mib", "warm_s", "warm_mib",
                            "bare_exit", "clear_exit", "cold_exit", "warm_exit",
                            "bare_end", "busy_end",
                            "bare_cores", "bare_fps", "bare_rss", "bare_hwm", "game_cores", "game_fps", "game_rss",
                            "game_hwm")}
    try:
        for i in range(args.pairs):
            data = os.path.join(scratch, f"data{i}")
            cache = os.path.join(scratch, f"cache{i}")
            # The game's own caches start empty ("cold"); Mesa's compiled shaders stay where
            # the bare window finds them, so both programs start with the same driver cache.
            genv = dict(env, XDG_CACHE_HOME=cache, MESA_SHADER_CACHE_DIR=mesa_cache)
            game = [args.game, "--scene", "GamePlay", "--frames", "1", "--verbose", "--data-dir", data]
            for name, cmd, e in (("bare", [args.bare], env), ("clear", [args.bare, "--clear"], env),
                                 ("cold", game, genv), ("warm", game, genv)):
                first, wall, mib = run_once(cmd, e)
                rows[name + "_s"].append(first), rows[name + "_exit"].append(wall), rows[name + "_mib"].append(mib)
                if name == "bare":
                    rows["bare_end"].append(run_once.ending)
            # Quitting while work is under way: 20 frames into a first start, as the curtain
            # lifts, the sprite workers rasterising and the sounds being made.
            busy = dict(genv, XDG_CACHE_HOME=cache + "-busy")
            run_once([args.game, "--scene", "GamePlay", "--frames", "20", "--verbose", "--data-dir", data], busy)
            rows["busy_end"].append(run_once.ending)
            print(f"pair {i + 1}: start bare {rows['bare_s'][-1]:.3f} s {rows['bare_mib'][-1]:.0f} MiB "
                  f"(cleared only {rows['clear_s'][-1]:.3f} s {rows['clear_mib'][-1]:.0f} MiB), "
                  f"game cold {rows['cold_s'][-1]:.3f} s {rows['cold_mib'][-1]:.0f} MiB, "
                  f"warm {rows['warm_s'][-1]:.3f} s {rows['warm_mib'][-1]:.0f} MiB", flush=True)
            if args.no_play:
                continue
            cores, fps, rss, hwm = play_bare(args, env)
            rows["bare_cores"].append(cores), rows["bare_fps"].append(fps), rows["bare_rss"].append(rss)
            rows["bare_hwm"].append(hwm)
            cores, fps, rss, hwm = play_game(args, genv, data)
            rows["game_cores"].append(cores), rows["game_fps"].append(fps), rows["game_rss"].append(rss)
            rows["game_hwm"].append(hwm)
            print(f"pair {i + 1}: play bare {rows['bare_cores'][-1]:.2f} cores {rows['bare_fps'][-1]:.1f} fps "
                  f"{rows['bare_rss'][-1]:.0f} MiB (peak {rows['bare_hwm'][-1]:.1f}), game {cores:.2f} cores {fps:.1f} fps "
                  f"{rss:.0f} MiB (peak {hwm:.1f})", flush=True)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)

    med = {k: statistics.median(v) for k, v in rows.items() if v}
    print(f"\nmedians of {args.pairs} pairs, {env['STACKHOUSE_WINDOW_SIZE']} window")
    def ratio(key, game):
        return f"{med[game + '_' + key] / med['bare_' + key]:.2f}x [{med[game + '_' + key] / med['clear_' + key]:.2f}x]"

    def above(game):
        return f"+{med[game + '_mib'] - med['bare_mib']:.1f} [+{med[game + '_mib'] - med['clear_mib']:.1f}]"

    print(f"start to the first presented frame: bare {med['bare_s']:.3f} s [cleared only {med['clear_s']:.3f} s], "
          f"game cold {med['cold_s']:.3f} s ({ratio('s', 'cold')}), warm {med['warm_s']:.3f} s ({ratio('s', 'warm')})")
    print(f"start to exit after that frame: bare {med['bare_exit']:.3f} s [{med['clear_exit']:.3f} s], "
          f"game cold {med['cold_exit']:.3f} s ({ratio('exit', 'cold')}), warm {med['warm_exit']:.3f} s "
          f"({ratio('exit', 'warm')})")
    print(f"the process's end after its last frame: bare {med['bare_end'] * 1000:.1f} ms; the game after its quit "
          f"save, quitting 20 frames into a first start, {med['busy_end'] * 1000:.1f} ms")
    print(f"peak resident memory: bare {med['bare_mib']:.1f} MiB [{med['clear_mib']:.1f} MiB], "
          f"game cold {med['cold_mib']:.1f} MiB ({above('cold')}), warm {med['warm_mib']:.1f} MiB ({above('warm')})")
    if not args.no_play:
        bare_ms = med["bare_cores"] / med["bare_fps"] * 1000
        game_ms = med["game_cores"] / med["game_fps"] * 1000
        print(f"playing {args.seconds:.0f} s: bare {med['bare_cores']:.2f} cores at {med['bare_fps']:.1f} fps "
              f"({bare_ms:.2f} ms CPU a frame), game {med['game_cores']:.2f} cores at {med['game_fps']:.1f} fps "
              f"({game_ms:.2f} ms CPU a frame, {game_ms / bare_ms:.2f}x)")
        print(f"resident memory after {args.seconds:.0f} s: bare {med['bare_rss']:.1f} MiB, game {med['game_rss']:.1f} MiB "
              f"(+{med['game_rss'] - med['bare_rss']:.1f})")
        print(f"peak resident memory of the play, from its start: bare {med['bare_hwm']:.1f} MiB, game "
              f"{med['game_hwm']:.1f} MiB (+{med['game_hwm'] - med['bare_hwm']:.1f})")


if __name__ == "__main__":
    main()
