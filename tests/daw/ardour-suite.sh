#!/usr/bin/env bash
# ardour-suite.sh CASE BUNDLE WORK
#
# The built plug-in in Ardour 7 (Debian's "ardour" package) without its GUI: ardour7-lua with the
# Dummy backend, in a private HOME under WORK whose ~/.vst3 holds a copy of BUNDLE (the Quarn.vst3
# folder or the .so inside it) that Ardour's own scanner has seen. CASE is one of
#   parameters  the sixteen controls, then the wrapper's bypass, as Ardour lists them
#   audio       values set by Ardour reach the audio (the level after the plug-in)
#   session     a session saved and reopened in new processes keeps both comparison slots
#   preset      an Ardour preset of the plug-in saved and recalled, within a time limit
# Every Ardour process has a time limit; one that runs over fails the case. Exit status 0 when
# every check passed; the Lua scripts print one "ok:" or "FAIL:" line per check.
set -uo pipefail

usage="usage: $0 parameters|audio|session|preset BUNDLE WORK"
case_name=${1:?$usage}
bundle=${2:?$usage}
work=${3:?$usage}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

fail() {
    echo "ardour-suite: $case_name: $*" >&2
    exit 1
}

command -v ardour7-lua > /dev/null || fail "ardour7-lua not found (Debian's ardour package; tools/setup/deps.sh installs it)"
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$scanner" ] || fail "$scanner not found (Debian's ardour package)"
command -v perl > /dev/null || fail "perl not found"
case $bundle in
    *.so) bundle=$(cd "$(dirname "$bundle")/../.." && pwd) ;;
esac
[ -d "$bundle/Contents/x86_64-linux" ] || fail "no VST3 bundle at $bundle"

rm -rf "$work"
mkdir -p "$work/home/.vst3"
work=$(cd "$work" && pwd)
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export XDG_STATE_HOME=$HOME/.local/state LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY XDG_RUNTIME_DIR DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER VST3_PATH
# Without DISPLAY, JUCE inside Ardour connects to ":0.0" where one exists, and the raw host's
# private X servers, running beside this suite, take the first free numbers from 0: Ardour was
# cut off when that server ended. A display no server has keeps the run headless.
export DISPLAY=:1023

cp -R "$bundle" "$HOME/.vst3/Quarn.vst3" || fail "could not copy the bundle"
# Ardour trusts its scan only when it is newer than the module: date the copy back.
find "$HOME/.vst3/Quarn.vst3" -exec touch -h -d '2 minutes ago' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 timeout -k 5 60 "$scanner" -q "$HOME/.vst3/Quarn.vst3" > "$work/scan.log" 2>&1 \
    || fail "Ardour's VST3 scanner failed on the bundle (see $work/scan.log)"

# run_lua SCRIPT STEP LIMIT ARGS...: one ardour7-lua process; fails when a check failed, the
# script stopped, Ardour crashed or it ran over LIMIT seconds.
run_lua() {
    local script=$1 step=$2 limit=$3
    shift 3
    local log="$work/$step.log"
    cat "$here/common.lua" "$here/$script" > "$work/$step.lua"
    timeout -k 5 "$limit" ardour7-lua "$work/$step.lua" "$@" > "$log" 2>&1
    local rc=$?
    echo "-- $step (ardour7-lua exit status $rc, log $log)"
    grep -E '^(ok|FAIL|RESULT|Error|Ardour lists|recalling)' "$log"
    if [ $rc -eq 124 ] || [ $rc -eq 137 ]; then
        echo "FAIL: Ardour did not finish within $limit s; its last words: $(grep -v '^$' "$log" | tail -n 1)"
        return 1
    fi
    [ $rc -eq 0 ] && grep -q '^RESULT: pass$' "$log" && ! grep -q '^FAIL' "$log"
}

# The plug-in's own chunk (its XML) from the session file's VST3 state.
chunk_xml() {
    perl -MMIME::Base64 -0777 -ne '
        m{<Processor[^>]*type="vst3"[^>]*>.*?<chunk>([^<]*)</chunk>}s or die "no VST3 state in the session\n";
        my $state = decode_base64 ($1);
        $state =~ m{(<QuarnState\b.*?</QuarnState>)}s or die "no QuarnState in the VST3 state\n";
        print $1' "$1"
}

switch_slot() { # switch_slot SESSION_FILE FROM TO: the plug-in's saved isStateA attribute
    perl -MMIME::Base64 -0777 -i -pe '
        s{(<Processor[^>]*type="vst3"[^>]*>.*?<chunk>)([^<]*)(</chunk>)}{
            my ($head, $state, $tail) = ($1, decode_base64 ($2), $3);
            ($state =~ s/isStateA="'"$2"'"/isStateA="'"$3"'"/) == 1 or die "no isStateA=\"'"$2"'\" in the saved state\n";
            $head . encode_base64 ($state, "") . $tail }se' "$1" \
        || fail "could not switch the saved state to the other slot"
}

xml_item() { # xml_item XML NAME: the attribute NAME, or the text of the element NAME
    perl -0777 -ne "m{\\b$2=\"([^\"]*)\"} and print \$1 or m{<$2>([^<]*)</$2>} and print \$1" <<< "$1"
}

same() { # same WHAT A B
    if [ "$2" = "$3" ] && [ -n "$2" ]; then
        echo "ok: $1"
    else
        echo "FAIL: $1 (\"${2:0:60}...\" against \"${3:0:60}...\")"
        failed=1
    fi
}

failed=0
case $case_name in
    parameters) run_lua parameters.lua parameters 60 "$work/session" || failed=1 ;;
    audio) run_lua audio.lua audio 60 "$work/session" || failed=1 ;;
    preset) run_lua preset.lua preset 30 "$work/session" || failed=1 ;;
    session)
        # Slot A set by the host and saved; the file then switched to slot B, as the editor's
        # A/B button would; slot B set by the host in a second process; a third reopens it; the
        # file switched back to slot A; a fourth reopens that.
        session=$work/session
        run_lua session.lua create 60 "$session" create || exit 1
        first=$(chunk_xml "$session/q.ardour") || exit 1
        switch_slot "$session/q.ardour" 1 0
        run_lua session.lua fill-b 60 "$session" fill-b || failed=1
        second=$(chunk_xml "$session/q.ardour") || exit 1
        run_lua session.lua reopen 60 "$session" reopen || failed=1
        third=$(chunk_xml "$session/q.ardour") || exit 1
        echo "-- the plug-in's state in the session file"
        same "slot B stays active" "$(xml_item "$third" isStateA)" 0
        same "slot A is kept through two reopenings" "$(xml_item "$third" STATE_A)" "$(xml_item "$first" STATE_A)"
        same "slot B is kept through a reopening" "$(xml_item "$third" STATE_B)" "$(xml_item "$second" STATE_B)"
        switch_slot "$session/q.ardour" 0 1
        run_lua session.lua back-to-a 60 "$session" back-to-a || failed=1
        ;;
    *) fail "$usage" ;;
esac
[ $failed -eq 0 ] && echo "PASS: $case_name" || echo "FAIL: $case_name"
exit $failed
