#!/usr/bin/env bash
# Builds the raw library's test program and the decode library's threaded
# test programs with ThreadSanitizer in a build folder of their own, and
# runs them: every case in a process of its own, a report of a data race
# failing its case. Arguments after the options go to ctest: a -R
# takes the place of the choice of programs (-R DngThreads), -E leaves cases out
# (-E DngCorpus, the generated corpus, takes about a quarter of an hour).
#
#   tools/run-tsan.sh [--build-dir DIR] [--jobs N] [ctest arguments...]
set -euo pipefail
cd "$(dirname "$0")/.."
build=build-tsan
jobs=3
while [[ $# -gt 0 ]]; do
  case "$1" in
    --build-dir) build="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    *) break ;;
  esac
done
programs=(kmo_rawlib_tests kmo_decode_tests kmo_decode_raw_cache_tests kmo_decode_jpeg_cache_tests)
# A checkout in another folder reuses the compiler cache of this one.
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKMO_BUILD_TESTS=ON \
      -DKMO_SANITIZE_THREAD=ON >/dev/null
cmake --build "$build" --target "${programs[@]}" -j"$jobs"
cd "$build"
# A sanitizer report ends its process with a failure, also when every
# assertion of the case held (the entries name tests/support/tsan.supp).
pattern="^(kmo_rawlib_|$(IFS='|'; echo "${programs[*]:1}"))"
ctest -R "$pattern" -j"$jobs" --output-on-failure "$@"
