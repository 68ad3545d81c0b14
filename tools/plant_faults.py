#!/usr/bin/env python3
"""Plants one-line faults in the product sources and tells which the tests catch.

A measuring tool for the test suite, not part of the program. It draws sites
at random (with a seed) from the product sources, stratified by area:

  raw     rawlib/
  lower   vocab/, exif/ (not exif/widgets/), decode/, processing/, metadata/,
          xmp/, resources/ and every base/ library
  window  every widget, controller, window and application library

At each site it plants one fault of one of these kinds: a comparison off by
one (< for <=, ...), a comparison turned round (== for !=), && for ||, + for
-, a negated condition (if (x) -> if (!(x))), a removed statement, a wrong
argument or constant (a literal one off, true for false). Comments, logging,
assertions, preprocessor lines and data tables are not drawn.

  plant_faults.py draw --seed 7 --counts raw=20,lower=20,window=30 > sites.json
  plant_faults.py run --tree /tmp/scratch --build /tmp/scratch/build \\
      --sites sites.json --results results.jsonl
  plant_faults.py report --results results.jsonl

`run` plants each site in the scratch tree (a detached worktree of the commit
being measured, built with tests), rebuilds it, runs every test whose program
differs from the clean build (program-run tests also when the program
`kelmora` differs), stops at the first failing test, then takes the plant out
with `git checkout`. The quick GoogleTest cases of a program run together,
in processes of a few seconds each (--one-process-per-case runs every case
alone through ctest, as the suite does); a failure counts only when the
case fails again alone under ctest, and a batch that fails otherwise or
overruns has its cases run by ctest. A site is caught, survived or did-not-compile; a site
already in the results file is not run again, so an interrupted run resumes.
The clean build's program hashes are kept in BUILD/plant_baseline.json
(made on the first run; delete it after the scratch tree moves to a new
commit).
"""

import argparse
import hashlib
import json
import os
import random
import re
import subprocess
import sys
import time

PRODUCT_DIRS = ["rawlib", "vocab", "exif", "decode", "processing", "metadata", "xmp", "render",
                "resources", "app", "browse", "context", "culling", "fileops", "folders", "help",
                "lifecycle", "mainwindow", "panels", "prefs", "services", "shortcuts",
                "thumbnails", "views", "widgets", "window"]
LOWER_DIRS = ["vocab/", "exif/", "decode/", "processing/", "metadata/", "xmp/", "resources/"]


def area_of(path):
    if path.startswith("rawlib/"):
        return "raw"
    if path.startswith("exif/widgets/"):
        return "window"
    if any(path.startswith(d) for d in LOWER_DIRS):
        return "lower"
    if "/base/" in path:
        return "lower"
    return "window"


SKIP_LINE = re.compile(
    r"^\s*(#|//|/\*|\*)|qDebug|qInfo|qWarning|qCritical|qFatal|KMO_LOG|kmo_log|logLine|"
    r"Q_ASSERT|assert\s*\(|static_assert|Q_OBJECT|Q_PROPERTY|Q_DECLARE|Q_ENUM|Q_UNUSED|"
    r"\bdebugPrint|\bstartupLog\(|(^|[\s.>])log\(|\blogMessage\(|fprintf\s*\(\s*stderr|tr\(\"|QStringLiteral\(\"[^\"]*\"\)\s*;\s*$")

# (name, regex, replacement) for the operator plants; each match in a line is
# a separate choice.
OPERATORS = [
    ("lt-le", re.compile(r"(?<=\s)<(?=\s)"), "<="),
    ("le-lt", re.compile(r"(?<=\s)<=(?=\s)"), "<"),
    ("gt-ge", re.compile(r"(?<=\s)>(?=\s)"), ">="),
    ("ge-gt", re.compile(r"(?<=\s)>=(?=\s)"), ">"),
    ("eq-ne", re.compile(r"(?<=\s)==(?=\s)"), "!="),
    ("ne-eq", re.compile(r"(?<=\s)!=(?=\s)"), "=="),
    ("and-or", re.compile(r"(?<=\s)&&(?=\s)"), "||"),
    ("or-and", re.compile(r"(?<=\s)\|\|(?=\s)"), "&&"),
    ("plus-minus", re.compile(r"(?<=\s)\+(?=\s)"), "-"),
    ("minus-plus", re.compile(r"(?<=\s)-(?=\s)"), "+"),
    ("true-false", re.compile(r"\btrue\b"), "false"),
    ("false-true", re.compile(r"\bfalse\b"), "true"),
]
# A delay or time limit one step longer changes no behaviour a test can see.
TIMING = re.compile(r"Ms\b|Msec|Timeout|Interval|Delay|singleShot|msleep|sleep|wait\(|setInterval|"
                    r"\.start\(\d")
LITERAL = re.compile(r"(?<![\w.'\"])(\d+)(?![\w.'\"])")
CONDITION = re.compile(r"\b(if|while)\s*\(")
DECL_START = re.compile(
    r"^\s*(const\s+|static\s+|constexpr\s+|auto\b|int\b|unsigned\b|bool\b|double\b|float\b|"
    r"char\b|short\b|long\b|size_t\b|u?int\d+_t\b|Q[A-Z]\w*\s+\w+\s*[=;({]|std::\w+|"
    r"return\b|using\b|typedef\b|case\b|default\b|public\b|private\b|protected\b|"
    r"template\b|struct\b|class\b|enum\b|namespace\b|friend\b|virtual\b|explicit\b|"
    r"[A-Za-z_][\w:<>,\s\*&]*\s[\*&]?[A-Za-z_]\w*\s*(=|;|\{|\())")


def strip_strings(line):
    return re.sub(r'"(\\.|[^"\\])*"', lambda m: '"' + "_" * (len(m.group(0)) - 2) + '"', line)


def matching_paren(text, start):
    depth = 0
    for i in range(start, len(text)):
        if text[i] == "(":
            depth += 1
        elif text[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def choices_for(line, previous=";"):
    """Every plant that can be made in this line: (kind, new line). `previous`
    is the code line before it: a line that continues a statement is not
    removed on its own."""
    code = strip_strings(line)
    cut = code.find("//")
    if cut >= 0:
        code = code[:cut]
    out = []
    for name, rx, rep in OPERATORS:
        for m in rx.finditer(code):
            out.append((name, line[:m.start()] + rep + line[m.end():]))
    for m in LITERAL.finditer(code if not TIMING.search(code) and not re.search(r"\)\s*(const\s*)?=\s*0;", code)
                              else ""):
        value = int(m.group(1))
        if len(m.group(1)) > 9:
            continue
        # An array's size in a declaration is not an argument.
        if (code[m.start() - 1:m.start()] == "[" and code[m.end():m.end() + 1] == "]"
                and DECL_START.match(code)):
            continue
        new = str(value + 1) if value != 1 else "0"
        out.append(("literal", line[:m.start(1)] + new + line[m.end(1):]))
    for m in CONDITION.finditer(code):
        open_at = m.end() - 1
        close_at = matching_paren(code, open_at)
        if close_at > 0:
            inner = line[open_at + 1:close_at]
            out.append(("negate", line[:open_at + 1] + "!(" + inner + ")" + line[close_at:]))
    stripped = code.strip()
    if (stripped.endswith(";") and not DECL_START.match(code) and stripped.count("(") == stripped.count(")")
            and not stripped.startswith("}") and not stripped.startswith("else")
            and previous.rstrip().endswith((";", "{", "}", ":", ")")) and not stripped.startswith((":", "?"))
            and "~" not in stripped[:2]):
        indent = line[:len(line) - len(line.lstrip())]
        out.append(("remove", indent + ";  // planted: statement removed\n"))
    elif stripped in ("break;", "continue;"):
        indent = line[:len(line) - len(line.lstrip())]
        out.append(("remove", indent + ";  // planted: statement removed\n"))
    return out


def previous_code(lines, index):
    """The last line before `index` with code on it (comments cut off)."""
    for j in range(index - 1, -1, -1):
        code = strip_strings(lines[j])
        cut = code.find("//")
        code = (code[:cut] if cut >= 0 else code).strip()
        if code:
            return code
    return ";"


def is_data_table(lines):
    """A file mostly of initializer rows ({0x1234, 5, "name"},) or bare numbers."""
    rows = sum(1 for l in lines if re.match(r"^\s*\{.*\},?\s*(//.*)?$", l)
               or (re.match(r"^[\s\-\d.,xXa-fA-FuUlL]*,\s*(//.*)?$", l) and re.search(r"\d", l)))
    return len(lines) > 40 and rows > 0.3 * len(lines)


def candidate_lines(root):
    result = {"raw": [], "lower": [], "window": []}
    for top in PRODUCT_DIRS:
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for fn in sorted(filenames):
                if not fn.endswith((".cpp", ".h", ".inc")):
                    continue
                path = os.path.relpath(os.path.join(dirpath, fn), root)
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    lines = f.readlines()
                if is_data_table(lines) or "_data." in fn:
                    continue
                in_block_comment = False
                in_dead = 0
                for i, line in enumerate(lines):
                    s = line.strip()
                    if in_block_comment:
                        if "*/" in s:
                            in_block_comment = False
                        continue
                    if s.startswith("/*") and "*/" not in s:
                        in_block_comment = True
                        continue
                    if re.match(r"#\s*if\s+0\b", s):
                        in_dead = 1
                        continue
                    if in_dead:
                        if re.match(r"#\s*if", s):
                            in_dead += 1
                        elif re.match(r"#\s*endif", s):
                            in_dead -= 1
                        continue
                    if not s or SKIP_LINE.search(line):
                        continue
                    # Continuation lines of logging statements.
                    if s.startswith("<<"):
                        continue
                    if choices_for(line, previous_code(lines, i)):
                        result[area_of(path)].append((path, i + 1))
    return result


def draw(args):
    rng = random.Random(args.seed)
    counts = dict((k, int(v)) for k, v in (p.split("=") for p in args.counts.split(",")))
    lines = candidate_lines(args.root)
    sites = []
    for area in ("raw", "lower", "window"):
        pool = lines[area]
        picked = rng.sample(pool, min(counts.get(area, 0), len(pool)))
        for path, lineno in picked:
            with open(os.path.join(args.root, path), encoding="utf-8", errors="replace") as f:
                all_lines = f.readlines()
            line = all_lines[lineno - 1]
            kind, new = rng.choice(choices_for(line, previous_code(all_lines, lineno - 1)))
            sites.append({"id": "%s-%d-%02d" % (area, args.seed, len(sites)), "area": area,
                          "file": path, "line": lineno, "kind": kind,
                          "old": line, "new": new})
        print("%s: %d candidate lines" % (area, len(pool)), file=sys.stderr)
    # Areas taken in turn, so that a run cut short still measures each.
    by_area = [[s for s in sites if s["area"] == a] for a in ("raw", "lower", "window")]
    order = []
    while any(by_area):
        for group in sorted(by_area, key=len, reverse=True):
            if group:
                order.append(group.pop(0))
    json.dump(order, sys.stdout, indent=1)


def sha(path):
    h = hashlib.sha1()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


GTEST_CASE = "--gtest_filter="
# Properties under which a test is left to ctest: it needs its own
# environment, a lock or the machine to itself.
OWN_RUN_PROPERTIES = {"ENVIRONMENT", "RESOURCE_LOCK", "RUN_SERIAL", "PASS_REGULAR_EXPRESSION",
                      "FAIL_REGULAR_EXPRESSION", "SKIP_RETURN_CODE", "WILL_FAIL"}


def gtest_groups(build):
    """The GoogleTest cases ctest runs one process each, by program: test
    name -> (command without the case, working folder, case). Cases of one
    program run together in one process, which spares a start per case."""
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True, text=True,
                         check=True).stdout
    groups = {}
    for t in json.loads(out)["tests"]:
        cmd = t.get("command") or []
        props = {p["name"]: p.get("value") for p in t.get("properties", [])}
        filters = [c for c in cmd if c.startswith(GTEST_CASE)]
        if len(filters) != 1 or OWN_RUN_PROPERTIES & set(props) or "xvfb_run" in " ".join(cmd):
            continue
        case = filters[0][len(GTEST_CASE):]
        if any(ch in case for ch in "*?:-"):
            continue
        rest = tuple(c for c in cmd if not c.startswith(GTEST_CASE))
        groups[t["name"]] = (rest, props.get("WORKING_DIRECTORY") or build, case)
    return groups


def test_table(build):
    out = subprocess.run(["ctest", "--show-only=json-v1"], cwd=build, capture_output=True, text=True,
                         check=True).stdout
    table = []
    for t in json.loads(out)["tests"]:
        cmd = t.get("command") or []
        exe = next((c for c in cmd if c.startswith(build) and os.access(c, os.X_OK)
                    and not c.endswith(".sh")), None)
        table.append((t["name"], exe))
    return table


def executables(build):
    found = {}
    for dirpath, dirnames, filenames in os.walk(build):
        if "CMakeFiles" in dirpath or "_autogen" in dirpath:
            continue
        for fn in filenames:
            p = os.path.join(dirpath, fn)
            if os.access(p, os.X_OK) and not fn.endswith((".sh", ".py", ".so")) and os.path.isfile(p):
                found[p] = os.stat(p).st_mtime_ns
    return found


def program_run_programs(build):
    """Test programs that start the built program (linked with the program-run kit)."""
    ninja = open(os.path.join(build, "build.ninja"), encoding="utf-8").read()
    progs = set()
    for m in re.finditer(r"^build ([^:]+): CXX_EXECUTABLE_LINKER__\S+ (.*)$", ninja, re.M):
        if "libkmo_program_run_testkit.a" in m.group(2):
            progs.add(os.path.join(build, m.group(1).split()[0]))
        elif "/tests/app/launch/" in "/" + m.group(1):
            # The launcher's tests start the built launcher and program.
            progs.add(os.path.join(build, m.group(1).split()[0]))
    return progs


def build_targets(build, jobs, targets=None):
    cmd = ["nice", "-n", "10", "cmake", "--build", build, "-j%d" % jobs]
    if targets:
        cmd += ["--target"] + sorted(targets)
    # The compiler cache takes paths below the source tree as relative, so a
    # scratch tree shares the objects its other checkouts built.
    tree = os.path.dirname(os.path.abspath(build))
    env = dict(os.environ, CCACHE_BASEDIR=os.environ.get("CCACHE_BASEDIR", tree))
    return subprocess.run(cmd, capture_output=True, text=True, env=env).returncode == 0


def name_regex(names):
    """A ctest -R pattern for these tests, by their programs' prefixes (one
    argument must stay under the kernel's length limit)."""
    prefixes = sorted({n.split(".")[0] for n in names})
    return "^(" + "|".join(re.escape(p) for p in prefixes) + r")(\.|$)"


def test_costs(build):
    """Each test's average time in seconds from ctest's cost data."""
    path = os.path.join(build, "Testing", "Temporary", "CTestCostData.txt")
    costs = {}
    if os.path.exists(path):
        for line in open(path):
            f = line.split()
            if len(f) == 3:
                try:
                    costs[f[0]] = float(f[2])
                except ValueError:
                    pass
    return costs


def slow_tests(build, seconds=15.0):
    """Tests whose last runs took longer than `seconds` (ctest's cost data)."""
    return {name for name, cost in test_costs(build).items() if cost > seconds}


def fails_alone(build, name, args, env, log_path=None):
    """Whether the test fails again run alone by ctest (not for the load)."""
    again = subprocess.run(["nice", "-n", "10", "ctest", "--timeout", str(args.timeout), "-R",
                            "^" + re.escape(name) + "$", "--output-on-failure"], cwd=build,
                           capture_output=True, text=True, env=env)
    if log_path:
        with open(log_path, "a") as f:
            f.write("\n--- alone ---\n" + again.stdout[-20000:])
    return again.returncode != 0


def run_batched(build, names, groups, args, env, log_path=None):
    """Runs the GoogleTest cases among `names` one process per program, up
    to --ctest-jobs at a time. Returns (a failing test confirmed by ctest
    alone or None, the names left to ctest): a program whose failure is not
    confirmed alone, or that stopped without naming a failed case, has its
    cases handed back to ctest, so a case that needs a process of its own
    is still judged as ctest runs it."""
    by_program = {}
    for n in names:
        if n in groups:
            rest, wd, case = groups[n]
            by_program.setdefault((rest, wd), []).append((case, n))
    left = [n for n in names if n not in groups]
    # Many cases wait on timers and events rather than work: a program's
    # cases are cut into pieces of a few seconds (by ctest's cost data) so
    # that the pieces keep --ctest-jobs processes busy.
    cost = test_costs(build)
    jobs = []
    for (rest, wd), cases in by_program.items():
        chunk, size, seconds = [], 0, 0.0
        for case, n in cases:
            if chunk and (size + len(case) > 100000 or seconds > 6.0):
                jobs.append((rest, wd, chunk, seconds))
                chunk, size, seconds = [], 0, 0.0
            chunk.append((case, n))
            size += len(case) + 1
            seconds += cost.get(n, 0.5)
        if chunk:
            jobs.append((rest, wd, chunk, seconds))
    jobs = sorted(jobs, key=lambda j: -j[3])
    running = []
    found = None

    def finish(job, proc, out_path):
        nonlocal found
        rest, wd, chunk, _ = job
        output = open(out_path, encoding="utf-8", errors="replace").read()
        os.unlink(out_path)
        if log_path:
            with open(log_path, "a") as f:
                f.write("\n--- %s (%d cases) rc %s ---\n" % (rest[-2] if len(rest) > 1 else rest[0],
                                                           len(chunk), proc.returncode) + output[-6000:])
        if proc.returncode == 0:
            return
        by_case = dict(chunk)
        failed = [by_case[c] for c in re.findall(r"^\[  FAILED  \] (\S+) \(", output, re.M) if c in by_case]
        for name in failed[:3]:
            if fails_alone(build, name, args, env, log_path):
                found = found or name
                return
        # Not confirmed, or the program stopped: ctest judges its cases.
        left.extend(n for _, n in chunk)

    while (jobs or running) and not found:
        while jobs and len(running) < args.ctest_jobs:
            job = jobs.pop(0)
            rest, wd, chunk, seconds = job
            out_path = os.path.join(build, "plant_batch_%d.out" % len(running))
            while os.path.exists(out_path):
                out_path += "_"
            # A piece that waits far past its cases' times hangs on something
            # an earlier case left (a box, a timer): ctest then runs its cases.
            limit = int(min(args.timeout, max(60, 8 * seconds)))
            cmd = ["nice", "-n", "10", "timeout", "-k", "10", str(limit)] + list(rest) + \
                [GTEST_CASE + ":".join(c for c, _ in chunk)]
            with open(out_path, "w") as out:
                proc = subprocess.Popen(cmd, cwd=wd, stdout=out, stderr=subprocess.STDOUT, env=env)
            running.append((job, proc, out_path))
        time.sleep(0.2)
        still = []
        for job, proc, out_path in running:
            if proc.poll() is None:
                still.append((job, proc, out_path))
            else:
                finish(job, proc, out_path)
        running = still
    for job, proc, out_path in running:
        proc.kill()
        proc.wait()
        os.unlink(out_path)
    return found, left


def run_tests(build, names, args, env, log_path=None, groups=None):
    """Runs the tests, the quick ones first; the first failing test, or None.
    With `groups` (gtest_groups), the quick GoogleTest cases run one process
    per program first, and ctest runs the rest.
    A survey (--quick) leaves the slow ones out.
    A failure is taken only when the failing test fails again alone: one
    that passes then failed for the load on the machine, and the rest runs
    without it."""
    slow = slow_tests(build) & set(names)
    quick = [n for n in names if n not in slow]
    if groups:
        found, quick = run_batched(build, quick, groups, args, env, log_path)
        if found:
            return found
    flaky = set()
    batches = [(quick, slow)] + ([] if args.quick else [(sorted(slow), set())])
    while batches:
        batch, exclude = batches[0]
        batch = [n for n in batch if n not in flaky]
        if not batch:
            batches.pop(0)
            continue
        cmd = ["nice", "-n", "10", "ctest", "-j%d" % args.ctest_jobs, "--stop-on-failure",
               "--timeout", str(args.timeout), "-R",
               name_regex(batch) if exclude and not groups else "^(" + "|".join(re.escape(n) for n in batch) + ")$"]
        if (exclude and not groups) or flaky:
            cmd += ["-E", "^(" + "|".join(re.escape(n) for n in sorted(exclude | flaky)) + ")$"]
        t = subprocess.run(cmd, cwd=build, capture_output=True, text=True, env=env)
        if log_path:
            with open(log_path, "a") as f:
                f.write(t.stdout[-20000:])
        failed = re.findall(r"^\s*\d+/\d+ Test\s+#\d+: (\S+) \.+\**(Failed|Timeout|Exception|"
                            r"SEGFAULT|Subprocess aborted|Child aborted)", t.stdout, re.M)
        if t.returncode == 0:
            batches.pop(0)
            continue
        if not failed:
            return t.stdout[-300:] + t.stderr[-300:]
        name = failed[0][0]
        if fails_alone(build, name, args, env, log_path):
            return name
        flaky.add(name)
        print("  %s failed under load and passed alone: run without it" % name, file=sys.stderr, flush=True)
    return None


def run(args):
    build = os.path.abspath(args.build)
    tree = os.path.abspath(args.tree)
    sites = json.load(open(args.sites))
    # A plant left behind by a run that was stopped would be measured with
    # every later site: the tree must be clean.
    dirty = subprocess.run(["git", "status", "--porcelain", "--untracked-files=no"], cwd=tree,
                           capture_output=True, text=True, check=True).stdout
    if dirty.strip():
        sys.exit("the scratch tree has changes (a plant of a stopped run?):\n" + dirty)
    done = set()
    if os.path.exists(args.results):
        done = {json.loads(l)["id"] for l in open(args.results) if l.strip()}
    base_file = os.path.join(build, "plant_baseline.json")
    if not os.path.exists(base_file):
        if not build_targets(build, args.jobs):
            sys.exit("the clean tree does not build")
        baseline = {p: sha(p) for p in executables(build)}
        json.dump(baseline, open(base_file, "w"))
    baseline = json.load(open(base_file))
    table = test_table(build)
    groups = None if args.one_process_per_case else gtest_groups(build)
    runners = program_run_programs(build)
    env = dict(os.environ, KMO_SAMPLES=args.samples, KMO_REQUIRE_SAMPLES="1")

    def differing(before):
        after = executables(build)
        # A program rebuilt only because the previous site was taken out is
        # equal to the clean build again and is not counted.
        return {p for p, m in after.items() if before.get(p) != m and sha(p) != baseline.get(p)}

    def chosen_for(differs, exes=None):
        program_changed = any(p.startswith(os.path.join(build, "app", "kelmora")) for p in differs)
        return [n for n, exe in table
                if (exes is None or exe in exes)
                and (exe in differs or (program_changed and exe in runners))]

    for site in sites:
        if site["id"] in done:
            continue
        path = os.path.join(tree, site["file"])
        lines = open(path, encoding="utf-8", errors="replace").readlines()
        if lines[site["line"] - 1] != site["old"]:
            print("%s: line changed, skipped" % site["id"], file=sys.stderr)
            continue
        lines[site["line"] - 1] = site["new"]
        open(path, "w", encoding="utf-8").writelines(lines)
        started = time.time()
        result = dict(site)
        os.makedirs(os.path.join(build, "plant_logs"), exist_ok=True)
        log_path = os.path.join(build, "plant_logs", site["id"] + ".log")
        try:
            # First the test programs of the planted file's own folder: most
            # plants are caught there, without linking every other program.
            parts = site["file"].split("/")
            top = "/".join(parts[:2]) if parts[0] == "browse" else parts[0]
            own_dir = os.path.join(build, "tests", top) + "/"
            own = {exe for _, exe in table if exe and exe.startswith(own_dir)}
            if args.quick:
                # A survey: the folder's own programs and the window's, without
                # the slow ones.
                own |= {exe for _, exe in table if exe and exe.startswith(os.path.join(build, "tests", "app") + "/")
                        and "program_run" not in exe and "/gl/" not in exe}
            before = executables(build)
            ran = set()
            by = None
            if own and build_targets(build, args.jobs, {os.path.basename(e) for e in own}):
                differs = differing(before)
                names = chosen_for(differs, own)
                if names:
                    ran = set(names)
                    by = run_tests(build, names, args, env, log_path, groups)
            if by is None and args.quick:
                result["outcome"] = "not-caught-quickly"
            elif by is None:
                before2 = executables(build)
                if not build_targets(build, args.jobs):
                    result["outcome"] = "did-not-compile"
                else:
                    differs = differing(before) | differing(before2)
                    names = [n for n in chosen_for(differs) if n not in ran]
                    if not differs:
                        # The compiler made the same programs: the plant is equivalent.
                        result["outcome"] = "equivalent"
                    elif names:
                        by = run_tests(build, names, args, env, log_path, groups)
                    ran |= set(names)
            if "outcome" not in result:
                result["outcome"] = "caught" if by else "survived"
            if by:
                result["by"] = by
            result["tests"] = len(ran)
        finally:
            subprocess.run(["git", "checkout", "--", site["file"]], cwd=tree, check=True)
        result["seconds"] = round(time.time() - started)
        with open(args.results, "a") as f:
            f.write(json.dumps(result) + "\n")
        print("%s %s %s:%d %s %s %ds" % (site["id"], result["outcome"], site["file"], site["line"],
                                         site["kind"], result.get("by", ""), result["seconds"]),
              flush=True)


def report(args):
    # A site run again (or judged equivalent afterwards) keeps one row: the
    # later record's fields win, an equivalence noted anywhere stays.
    merged = {}
    for line in open(args.results):
        if line.strip():
            r = json.loads(line)
            keep = merged.get(r["id"], {}).get("equivalent")
            merged.setdefault(r["id"], {}).update(r)
            if keep and not r.get("equivalent"):
                merged[r["id"]]["equivalent"] = keep
    if args.marks and os.path.exists(args.marks):
        for line in open(args.marks):
            if line.strip():
                m = json.loads(line)
                if m["id"] in merged:
                    merged[m["id"]]["equivalent"] = m["equivalent"]
    rows = list(merged.values())
    def figures(rs):
        counted = [r for r in rs if r["outcome"] in ("caught", "survived") and not r.get("equivalent")]
        caught = sum(1 for r in counted if r["outcome"] == "caught")
        return caught, len(counted)
    for area in ("raw", "lower", "window"):
        c, n = figures([r for r in rows if r["area"] == area])
        print("%-7s %d/%d %s" % (area, c, n, "%.0f %%" % (100.0 * c / n) if n else "-"))
    c, n = figures(rows)
    print("all     %d/%d %s" % (c, n, "%.0f %%" % (100.0 * c / n) if n else "-"))
    dnc = sum(1 for r in rows if r["outcome"] == "did-not-compile")
    eq = sum(1 for r in rows if r.get("equivalent") or r["outcome"] == "equivalent")
    print("did not compile: %d, equivalent: %d" % (dnc, eq))
    if args.survivors:
        for r in rows:
            if r.get("equivalent"):
                print("equivalent: %s %s:%d: %s" % (r["id"], r["file"], r["line"], r["equivalent"]))
        for r in rows:
            if r["outcome"] == "survived" and not r.get("equivalent"):
                print("\n%s %s:%d %s\n- %s+ %s" % (r["id"], r["file"], r["line"], r["kind"],
                                                  r["old"], r["new"]), end="")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="cmd", required=True)
    d = sub.add_parser("draw")
    d.add_argument("--seed", type=int, required=True)
    d.add_argument("--counts", default="raw=20,lower=20,window=30")
    d.add_argument("--root", default=os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    r = sub.add_parser("run")
    r.add_argument("--tree", required=True)
    r.add_argument("--build", required=True)
    r.add_argument("--sites", required=True)
    r.add_argument("--results", required=True)
    r.add_argument("--jobs", type=int, default=3)
    r.add_argument("--ctest-jobs", type=int, default=4)
    r.add_argument("--timeout", type=int, default=600)
    r.add_argument("--samples", default="/work/shared/samples")
    r.add_argument("--one-process-per-case", action="store_true",
                   help="run every GoogleTest case in a process of its own through ctest, as the suite does")
    r.add_argument("--quick", action="store_true",
                   help="a survey: only the planted folder's test programs and the window's; what they do not "
                        "catch is reported as not caught quickly (not a measurement)")
    p = sub.add_parser("report")
    p.add_argument("--results", required=True)
    p.add_argument("--survivors", action="store_true")
    p.add_argument("--marks", help="a file of {id, equivalent} lines: survivors judged equivalent by reading")
    args = ap.parse_args()
    {"draw": draw, "run": run, "report": report}[args.cmd](args)


if __name__ == "__main__":
    main()
