#!/usr/bin/env bash
# Builds a release build and starts the game in the sample data folder, which is
# made first when it is missing ("sample-data" at the top of the clone).
#
#   bash tools/play.sh            the sample chapter
#   bash tools/play.sh FOLDER     the game in another data folder (not made here)
#   bash tools/play.sh --packed   the sample chapter packed into ".bcx" archives
#                                 ("sample-data-packed")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DNIGHTMOTH_TESTS=OFF -DNIGHTMOTH_BENCH=OFF
cmake --build "$root/build-release" --target nightmoth make_sample_data
case "${1:-}" in
  "")
    data="$root/sample-data"
    "$root/build-release/make_sample_data" "$data"
    ;;
  --packed)
    data="$root/sample-data-packed"
    "$root/build-release/make_sample_data" "$data" --pack
    ;;
  *)
    data=$(cd "$1" && pwd)
    ;;
esac
# The game reads and writes everything relative to the folder it starts in.
cd "$data"
exec "$root/build-release/nightmoth"
