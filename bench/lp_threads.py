#!/usr/bin/env python3
"""Mesa's rendering threads: level 1 played as window_compare.py plays it, with each
LP_NUM_THREADS setting in turn ("default": Mesa's own count), after a warming run each:
processor time a frame, frames a second, and frames over 16.7 ms from the game's frame log.
  xvfb-run -a -s "-screen 0 1080x1920x24" python3 bench/lp_threads.py SECONDS PAIRS SETTING...
"""
import os, sys, tempfile, shutil, statistics
here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import window_compare as wc
class A: pass
args = A(); args.game = os.environ.get("GAME", os.path.join(here, "..", "build", "stackhouse")); args.seconds = float(sys.argv[1])
settings = sys.argv[3:]
pairs = int(sys.argv[2])
env = dict(os.environ, STACKHOUSE_WINDOW_SIZE="1080x1920", LIBGL_ALWAYS_SOFTWARE="1")
res = {s: [] for s in settings}
for i in range(pairs):
    for s in settings:
        d = tempfile.mkdtemp()
        e = dict(env, XDG_CACHE_HOME=d + "/c", STACKHOUSE_FRAME_LOG=d + "/frames.txt")
        if s != "default": e["LP_NUM_THREADS"] = s
        wc.play_game(args, e, d + "/data")  # cold run fills the caches
        cores, fps, rss = wc.play_game(args, e, d + "/data")
        ms = [float(x) for x in open(d + "/frames.txt")]
        slow = sum(1 for x in ms if x > 16.7)
        res[s].append((cores / fps * 1000, fps, slow, len(ms), rss))
        print(f"pair {i+1} LP_NUM_THREADS={s}: {cores/fps*1000:.2f} ms CPU a frame, {fps:.1f} fps, {slow} of {len(ms)} frames over 16.7 ms, {rss:.0f} MiB", flush=True)
        shutil.rmtree(d, ignore_errors=True)
for s in settings:
    r = res[s]
    print(f"median LP_NUM_THREADS={s}: {statistics.median(x[0] for x in r):.2f} ms CPU a frame, {statistics.median(x[1] for x in r):.1f} fps, slow {statistics.median(x[2] for x in r)} of {statistics.median(x[3] for x in r)}")
