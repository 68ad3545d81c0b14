#!/usr/bin/python3
"""Times `kmo_probe meta DIR --workers N` of two builds side by side on the
folder of 1,000 raw-file links that kmo_bench_meta_folder makes, in
alternating rounds (old first in even rounds, new first in odd ones), with
the benchmark's fixed control computation before each round, so that a
machine shared with other work shows in the control figure rather than in
one build's times.

  python3 bench/metadata/meta_folder_ab.py --old OLD_BUILD --new build [--rounds 7] [--kinds]

--kinds also gives each of the twenty files' processor time per file on
one worker (fifty links to it, less the time of one), before and after. Both builds need
kmo_probe; the new one also kmo_bench_meta_folder (-DKMO_BENCH=ON).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run_probe(build, paths, workers):
    """Wall seconds and processor seconds of one `kmo_probe meta` run."""
    probe = os.path.join(build, "tools", "kmo_probe", "kmo_probe")
    start = time.perf_counter()
    proc = subprocess.Popen([probe, "meta", *paths, "--workers", str(workers)],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit("%s failed" % probe)
    return wall, usage.ru_utime + usage.ru_stime


def control_ms(bench):
    out = subprocess.run([bench, "--benchmark_filter=BM_Control", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True).stdout
    return json.loads(out)["benchmarks"][0]["real_time"]


def summary(values):
    return "median %7.3f  best %7.3f" % (statistics.median(values), min(values))


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--old", required=True, help="the build folder before")
    ap.add_argument("--new", required=True, help="the build folder after")
    ap.add_argument("--rounds", type=int, default=7)
    ap.add_argument("--workers", type=int, default=8)
    ap.add_argument("--kinds", action="store_true", help="also each file on one worker")
    args = ap.parse_args()

    bench = os.path.join(args.new, "bench", "metadata", "kmo_bench_meta_folder")
    work = tempfile.mkdtemp(prefix="meta-ab-", dir=os.path.dirname(bench))
    folder = os.path.join(work, "folder")
    made = subprocess.run([bench, "--make-folder", folder], capture_output=True, text=True)
    if made.returncode != 0:
        sys.exit("%s --make-folder failed: %s" % (bench, made.stderr.strip()))
    kinds = made.stdout.split()
    builds = {"old": args.old, "new": args.new}
    for build in builds.values():  # the page cache warm for both
        run_probe(build, [folder], args.workers)

    walls = {name: [] for name in builds}
    cpus = {name: [] for name in builds}
    controls = []
    for r in range(args.rounds):
        controls.append(control_ms(bench))
        order = ["old", "new"] if r % 2 == 0 else ["new", "old"]
        line = "round %d: control %6.1f ms" % (r + 1, controls[-1])
        for name in order:
            wall, cpu = run_probe(builds[name], [folder], args.workers)
            walls[name].append(wall)
            cpus[name].append(cpu)
            line += "  %s %.3f s (cpu %.2f s)" % (name, wall, cpu)
        print(line, flush=True)

    print("\n1,000 files, %d workers, %d rounds (seconds)" % (args.workers, args.rounds))
    for name in builds:
        print("  %s wall %s   cpu %s" % (name, summary(walls[name]), summary(cpus[name])))
    print("  control (ms)   %s" % summary(controls))
    print("  new / old wall, medians: %.3f" % (statistics.median(walls["new"]) / statistics.median(walls["old"])))

    if args.kinds:
        print("\nprocessor ms per file, one worker, 50 links each, the program's start taken out (old -> new)")
        for i, kind in enumerate(kinds):
            one = os.path.join(work, "kind%d" % i)
            os.makedirs(one)
            for n in range(50):
                os.link(kind, os.path.join(one, "%02d-%s" % (n, os.path.basename(kind))))
            links = sorted(os.path.join(one, n) for n in os.listdir(one))
            per = {}
            for name in builds:
                # The program's own start is taken out: fifty files less one.
                many = min(run_probe(builds[name], links, 1)[1] for _ in range(3))
                single = min(run_probe(builds[name], links[:1], 1)[1] for _ in range(3))
                per[name] = (many - single) * 1000 / (len(links) - 1)
            print("  %-36s %7.2f -> %7.2f" % (os.path.basename(kind), per["old"], per["new"]))
    shutil.rmtree(work)


if __name__ == "__main__":
    main()
