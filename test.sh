#!/usr/bin/env bash
# Installs what is missing, builds everything (Release) and runs every test.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

tools/setup/deps.sh

# Every source file of ours in the repository's style, as Debian's clang-format 14 writes it.
echo "test.sh: formatting (clang-format 14)"
git ls-files -z -- '*.cpp' '*.h' | xargs -0 clang-format-14 --dry-run --Werror

# The two sanitizer builds, at a lower priority: each is configured beside the Release build (a
# configure builds JUCE's helper tool, mostly on one core) and compiles once that build is done,
# as it takes the images the Release build drew. They then compile beside the Release tests, many
# of which wait on windows and timers and leave cores idle. Each sanitizer's tests start as soon as
# its build is done, in groups side by side, each with a log in build-sanitizers/ that is shown
# when it fails.
echo "test.sh: ThreadSanitizer and AddressSanitizer builds and tests start beside the Release build (logs: build-sanitizers/)"
rm -rf build-sanitizers && mkdir -p build-sanitizers

# Windowed tests run side by side, so each group has virtual displays of its own, numbered from
# its own base (xvfb-run takes the first free number from there), apart from the Release tests'.
on_display()
{
    local base=$1
    shift
    xvfb-run -a -n "$base" -s "-screen 0 1280x1024x24" "$@"
}

# Runs a command with its output added to build-sanitizers/NAME.log and says on the terminal (fd 3)
# how it ended, once; on failure, shows the log's end. While it runs, build-sanitizers/NAME.running
# names it for the progress lines. (A function run here runs without errexit, so each one below
# keeps its own failures.)
logged()
{
    local name=$1 status=0
    shift
    touch "build-sanitizers/$name.running"
    "$@" >> "build-sanitizers/$name.log" 2>&1 || status=$?
    rm -f "build-sanitizers/$name.running"
    if [ "$status" = 0 ]; then
        echo "test.sh: $name passed" >&3
    else
        {
            echo "test.sh: $name FAILED; last lines of build-sanitizers/$name.log:"
            tail -n 60 "build-sanitizers/$name.log"
        } >&3
        return 1
    fi
}

# One line naming what the sanitizer trees are doing, with ninja's count for a build.
sanitizer_progress()
{
    local running name step line=""
    for running in build-sanitizers/*.running; do
        [ -e "$running" ] || continue
        name=$(basename "$running" .running)
        step=$(tail -c 4096 "build-sanitizers/$name.log" 2>/dev/null | grep -o '^\[[0-9]*/[0-9]*\]' | tail -n 1 || true)
        line+="${line:+, }$name${step:+ $step}"
    done
    echo "test.sh: sanitizers still running: ${line:-between steps}"
}

# Every test of a binary matching a gtest filter, each in a process of its own, on a display from
# the base given.
each_alone()
{
    local base=$1 binary=$2 filter=$3 test failed=0
    for test in $("$binary" --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}'); do
        on_display "$base" "$binary" --gtest_filter="$test" || failed=1
    done
    return "$failed"
}

# The state stress test and the editor's hand-over of automation from another thread under
# ThreadSanitizer: any data race between host save and restore, the slot operations, automation and
# the editor fails the run.
tsan_tests()
{
    export TSAN_OPTIONS="halt_on_error=1 exitcode=66"
    local failed=0
    build-tsan/tests/quarn_state_stress_tests || failed=1
    build-tsan/tests/quarn_editor_tests --gtest_filter='EditorHandOver.*' || failed=1
    return "$failed"
}

# The in-process tests (the parsers of chunks, slot blocks and preset files among them) under
# AddressSanitizer and UndefinedBehaviorSanitizer.
asan_unit_tests()
{
    ASAN_OPTIONS="detect_leaks=0 halt_on_error=1" "build-asan/tests/$1"
}

# The bundle in the test host, sent blocks larger than the host announced: a write past the
# wrapper's buffers fails here even where the audio would come out right. And in the raw host,
# closed in the orders some hosts close it (the plug-in before its open editor, the run loop's
# handlers let go of late), and with a second editor left open beside a closed one (served by the
# plug-in's own thread where the host stops its tick): a use of a freed object fails here even
# where nothing crashes.
asan_bundle_tests()
{
    ASAN_OPTIONS="detect_leaks=0 halt_on_error=1" build-asan/tests/quarn_host_tests \
        --gtest_filter='HostBlockSize.*:Closings/HostClosing.*:Hosts/EditorBesideAClosedOne.*'
}

# The widgets must also leak nothing. The value-entry and slot-menu tests use a real window, its
# keyboard focus and the message loop, so each runs in a process of its own, as CTest runs them.
asan_ui_tests()
{
    export ASAN_OPTIONS="halt_on_error=1"
    local window_tests='InlineEntryWindow.*:StateMenuWindow.*' failed=0
    on_display 200 build-asan/tests/ui/quarn_ui_tests --gtest_filter="-$window_tests" || failed=1
    each_alone 200 build-asan/tests/ui/quarn_ui_tests "$window_tests" || failed=1
    return "$failed"
}

# The editor window: 200 open and close cycles while audio and automation run, closing it at every
# step of its fades, and the rest of its tests; those that need the keyboard focus each alone.
asan_editor_tests()
{
    export ASAN_OPTIONS="halt_on_error=1"
    local window_tests='EditorFocusWindow.*:EditorSlotMenuWindow.*:EditorHoverWindow.*' failed=0
    on_display 300 build-asan/tests/quarn_editor_tests --gtest_filter="-$window_tests" || failed=1
    each_alone 300 build-asan/tests/quarn_editor_tests "$window_tests" || failed=1
    return "$failed"
}

after_release_build()
{
    while [ ! -e build-sanitizers/release-built ]; do sleep 1; done
}

sanitizers()
{
    # Below the Release tests, which some of these overlap.
    renice -n 10 -p "$BASHPID" >/dev/null
    export UBSAN_OPTIONS="halt_on_error=1 print_stacktrace=1 suppressions=$PWD/tests/ubsan.supp"
    export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp"
    # Side by side: the largest files of one build leave cores idle that the other takes.
    (logged tsan-configure cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUARN_SANITIZE=thread \
            -DQUARN_BUILD_BENCHMARKS=OFF -DQUARN_ARTWORK_DIR="$PWD/build/resources/artwork" &&
     after_release_build &&
     logged tsan-build cmake --build build-tsan --target quarn_state_stress_tests quarn_editor_tests &&
     logged tsan-tests tsan_tests) &
    local tsan=$!
    (logged asan-configure cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release \
            -DQUARN_SANITIZE=address,undefined -DQUARN_JUCE_ASSERTIONS=ON -DQUARN_BUILD_BENCHMARKS=OFF \
            -DQUARN_ARTWORK_DIR="$PWD/build/resources/artwork" &&
     after_release_build &&
     logged asan-build cmake --build build-asan --target quarn_engine_tests quarn_state_tests \
            quarn_plugin_tests quarn_ui_tests quarn_editor_tests quarn_host_tests &&
     {
         local jobs=() failed=0 job
         for tests in quarn_engine_tests quarn_state_tests quarn_plugin_tests; do
             logged "asan-$tests" asan_unit_tests "$tests" & jobs+=($!)
         done
         logged asan-bundle-tests asan_bundle_tests & jobs+=($!)
         logged asan-ui-tests asan_ui_tests & jobs+=($!)
         logged asan-editor-tests asan_editor_tests & jobs+=($!)
         for job in "${jobs[@]}"; do wait "$job" || failed=1; done
         exit "$failed"
     }) &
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
# Each step's result reaches the terminal as it ends (fd 3); anything else goes to summary.log.
exec 3>&1
sanitizers > build-sanitizers/summary.log 2>&1 &
sanitizer_run=$!
trap 'kill_tree $sanitizer_run' EXIT

echo "test.sh: configure (the first time JUCE's helper tool is built too, about a minute)"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
echo "test.sh: build everything (a few minutes after build.sh, about 10 from nothing on 8 cores)"
cmake --build build
touch build-sanitizers/release-built

# Tests that open windows need a display; without one, give them a virtual one.
echo "test.sh: tests (a few minutes)"
run=(ctest --test-dir build --output-on-failure -j "$(nproc)")
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}"
else
    "${run[@]}"
fi

echo "test.sh: waiting for the sanitizer builds and their tests (a line a minute says how far they are)"
waited=0
while kill -0 "$sanitizer_run" 2>/dev/null; do
    sleep 1
    waited=$((waited + 1))
    if [ $((waited % 60)) = 0 ]; then sanitizer_progress; fi
done
sanitizers_passed=1
wait "$sanitizer_run" || sanitizers_passed=0
trap - EXIT
if [ "$sanitizers_passed" != 1 ]; then
    echo "test.sh: a sanitizer build or test failed" >&2
    exit 1
fi

# Typing into the editor's fields inside Ardour's GUI under a click-to-focus window manager: the
# value entry and the preset name must get the keys, also after a click or drag on the plug-in
# window's title bar, and keys meant for another window clicked while one is open (Ardour's "+"
# also right after coming back) must reach that window. Last, once the machine is quiet: beside the
# sanitizer builds the browser once closed before its row was clicked.
echo "test.sh: typing into the editor in Ardour's GUI (Xvfb, openbox, xdotool; about three and a half minutes)"
tools/daw/typing-check.sh build/Quarn_artefacts/Release/VST3/Quarn.vst3 build/daw/typing
