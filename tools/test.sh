#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and runs
# every test through ctest (one process per test), then each test executable once
# more as one process, as a developer runs it: no test may leave anything behind
# for the next.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/tools/install-deps.sh"
# Optimised lightly (-O1, as the sanitizers' own documentation advises): the
# end-to-end tests play thousands of frames, four times slower at -O0.
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DNIGHTMOTH_SANITIZE=ON \
  "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1" "-DCMAKE_C_FLAGS_DEBUG=-g -O1"
cmake --build "$root/build-asan"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
cd "$root/build-asan"
ctest --output-on-failure -j "$(nproc)"
# The same environment ctest gives each test.  GoogleTest removes the premature-exit
# file only when the run ends normally: a run cut short by a test (an exit that
# ends the process with code 0) fails here all the same.
# Both test executables: the tests, and the end-to-end tests of the sample chapter
# (several minutes).
for tests in nightmoth_tests nightmoth_e2e_tests; do
  rm -f premature_exit
  TEST_PREMATURE_EXIT_FILE="$PWD/premature_exit" SDL_AUDIODRIVER=dummy "./$tests" --gtest_brief=1
  if [ -e premature_exit ]; then
    echo "$tests ended before its last test" >&2
    exit 1
  fi
done
