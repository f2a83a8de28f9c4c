#!/usr/bin/env bash
# Installs what is missing, builds everything (Release) and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/setup/deps.sh

# Every source file of ours in the repository's style, as Debian's clang-format 14 writes it.
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build

# Tests that open windows need a display; without one, give them a virtual one.
run=(ctest --test-dir build --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
    "${run[@]}"
fi

# The state stress test once more under ThreadSanitizer, built on its own: any data race between
# host save and restore, the slot operations and automation fails the run.
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_SANITIZE=thread \
      -DQUARN_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build build-tsan --target quarn_state_stress_tests
TSAN_OPTIONS="halt_on_error=1 exitcode=66" build-tsan/tests/quarn_state_stress_tests
