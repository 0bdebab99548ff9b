#!/usr/bin/env bash
# Builds a release build and starts the game in the sample data folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DNIGHTMOTH_TESTS=OFF -DNIGHTMOTH_BENCH=OFF
cmake --build "$root/build-release" --target nightmoth
data="$root/sample-data"
if [ -x "$root/build-release/make_sample_data" ]; then
  "$root/build-release/make_sample_data" "$data"
fi
mkdir -p "$data"
cd "$data"
exec "$root/build-release/nightmoth"
