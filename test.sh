#!/usr/bin/env bash
# Installs what is missing, builds everything (Release) and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/setup/deps.sh

# Every source file of ours in the repository's style, as Debian's clang-format 14 writes it.
echo "test.sh: formatting (clang-format 14)"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

echo "test.sh: configure (the first time JUCE's helper tool is built too, about a minute)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
echo "test.sh: build everything (a few minutes after build.sh, about 10 from nothing on 8 cores)"
cmake --build build

# The two sanitizer builds (below) compile while the Release tests run: many of those tests wait
# on windows and timers one at a time and leave cores idle. The builds yield the processor to them.
# The sanitizer builds take the images the Release build drew rather than build the drawing tool
# again.
echo "test.sh: ThreadSanitizer and AddressSanitizer builds start beside the tests (log: build-sanitizers.log)"
build_sanitizers()
{
    # Side by side: the largest files of one build leave cores idle that the other takes.
    (cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_SANITIZE=thread \
           -DQUARN_BUILD_BENCHMARKS=OFF -DQUARN_ARTWORK_DIR="$PWD/build/resources/artwork" &&
     nice -n 10 cmake --build build-tsan --target quarn_state_stress_tests quarn_editor_tests) &
    local tsan=$!
    (cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_SANITIZE=address,undefined \
           -DQUARN_BUILD_BENCHMARKS=OFF -DQUARN_ARTWORK_DIR="$PWD/build/resources/artwork" &&
     nice -n 10 cmake --build build-asan --target quarn_engine_tests quarn_state_tests quarn_plugin_tests \
           quarn_ui_tests quarn_editor_tests) &
    local asan=$!
    local failed=0
    wait "$tsan" || failed=1
    wait "$asan" || failed=1
    return "$failed"
}
kill_tree()
{
    local child
    for child in $(pgrep -P "$1"); do kill_tree "$child"; done
    kill "$1" 2>/dev/null || true
}
build_sanitizers > build-sanitizers.log 2>&1 &
sanitizer_builds=$!
trap 'kill_tree $sanitizer_builds' EXIT

# Tests that open windows need a display; without one, give them a virtual one.
echo "test.sh: tests (a few minutes)"
run=(ctest --test-dir build --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
    "${run[@]}"
fi

# Typing into the editor's fields inside Ardour's GUI under a click-to-focus window manager: the
# value entry and the preset name must get the keys.
echo "test.sh: typing into the editor in Ardour's GUI (Xvfb, openbox, xdotool; about a minute)"
tools/daw/typing-check.sh build/Quarn_artefacts/Release/VST3/Quarn.vst3 build/daw/typing

echo "test.sh: waiting for the sanitizer builds"
if ! wait "$sanitizer_builds"; then
    echo "test.sh: a sanitizer build failed; last lines of build-sanitizers.log:" >&2
    tail -n 40 build-sanitizers.log >&2
    exit 1
fi
trap - EXIT

# The state stress test and the editor's hand-over of automation from another thread once more
# under ThreadSanitizer: any data race between host save and restore, the slot operations,
# automation and the editor fails the run.
echo "test.sh: state stress and editor hand-over tests under ThreadSanitizer"
TSAN_OPTIONS="halt_on_error=1 exitcode=66" build-tsan/tests/quarn_state_stress_tests
TSAN_OPTIONS="halt_on_error=1 exitcode=66" build-tsan/tests/quarn_editor_tests --gtest_filter='EditorHandOver.*'

# The in-process tests (the parsers of chunks, slot blocks and preset files among them) and the editor's
# widget tests (sliders outliving their captions, value entries closed in every way) once more under
# AddressSanitizer and UndefinedBehaviorSanitizer.
echo "test.sh: unit and widget tests under AddressSanitizer and UndefinedBehaviorSanitizer"
export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 suppressions=$PWD/tests/ubsan.supp"
for tests in quarn_engine_tests quarn_state_tests quarn_plugin_tests; do
    ASAN_OPTIONS="detect_leaks=0 halt_on_error=1" "build-asan/tests/$tests"
done
# The widgets must also leak nothing. The value-entry and slot-menu tests use a real window, its
# keyboard focus and the message loop, so each runs in a process of its own, as CTest runs them.
export ASAN_OPTIONS="halt_on_error=1"
ui_tests=build-asan/tests/ui/quarn_ui_tests
with_display=()
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    with_display=(xvfb-run -a -s "-screen 0 1280x1024x24")
fi
window_tests='InlineEntryWindow.*:StateMenuWindow.*'
"${with_display[@]}" "$ui_tests" --gtest_filter="-$window_tests"
for test in $("$ui_tests" --gtest_list_tests --gtest_filter="$window_tests" | awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}'); do
    "${with_display[@]}" "$ui_tests" --gtest_filter="$test"
done

# The editor window under the same sanitizers: 200 open and close cycles while audio and
# automation run, closing it at every step of its fades, and the rest of its tests; those that
# need the keyboard focus each in a process of their own.
editor_tests=build-asan/tests/quarn_editor_tests
editor_window_tests='EditorFocusWindow.*:EditorSlotMenuWindow.*:EditorHoverWindow.*'
"${with_display[@]}" "$editor_tests" --gtest_filter="-$editor_window_tests"
for test in $("$editor_tests" --gtest_list_tests --gtest_filter="$editor_window_tests" | awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}'); do
    "${with_display[@]}" "$editor_tests" --gtest_filter="$test"
done
