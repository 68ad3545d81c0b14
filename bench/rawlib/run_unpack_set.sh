#!/usr/bin/env bash
# Writes the raw library's benchmark files (24-MP synthetic DNGs and rebuilt
# camera files) into a folder outside the source tree, then times open +
# unpack of each with kmo_bench_unpack.
#   bench/rawlib/run_unpack_set.sh BENCH_PROGRAM OUT_DIR [benchmark flags]
# Files already in OUT_DIR are kept; delete the folder to rebuild them.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BENCH_PROGRAM OUT_DIR [benchmark flags]" >&2
  exit 2
fi
bench="$1"; out="$2"; shift 2
here="$(cd "$(dirname "$0")/../.." && pwd)"
tools="${KMO_TOOLS:-$here/../shared/tools}"
samples="${KMO_SAMPLES:-$here/../shared/samples}"
photo="$samples/jpeg/HMD_Nokia_8.3_5G.jpg"
python=/usr/bin/python3
mkdir -p "$out"

make_dng() {  # NAME OPTIONS...
  local name="$1"; shift
  [ -s "$out/$name.dng" ] || "$python" "$tools/make_dng.py" "$photo" "$out/$name.dng" --size 6000x4000 "$@"
}
make_dng dng_a --variant a
make_dng dng_c --variant c
make_dng dng_e16 --variant e --float-bits 16
make_dng dng_e32 --variant e --float-bits 32

recipes=(cr2_1ds3 nef_d70 nikon_d1 arw2_a55v arw1_a330 rw2_lx3 minolta_a2 crw_300d iphone12pro cr3_r6 cr3_m50)
missing=()
for r in "${recipes[@]}"; do
  ls "$out/$r".* 2>/dev/null | grep -vq '\.\(npy\|json\)$' || missing+=("$r")
done
[ ${#missing[@]} -eq 0 ] || "$python" "$tools/complete_raw.py" "${missing[@]}" --out "$out"

files=("$out"/dng_a.dng "$out"/dng_c.dng "$out"/dng_e16.dng "$out"/dng_e32.dng)
for r in "${recipes[@]}"; do
  for f in "$out/$r".*; do
    case "$f" in *.npy|*.json) ;; *) files+=("$f") ;; esac
  done
done
exec "$bench" "$@" "${files[@]}"
