#!/usr/bin/env bash
# typing-check.sh BUNDLE [WORK]
#
# Typing into the editor's text fields inside Ardour 7's GUI (Debian's "ardour" package) on a
# virtual X server with a click-to-focus window manager (Xvfb, openbox), driven with xdotool:
#   1. a double-click on the IN fader opens its value entry; "-6" and Return set Input to -6 dB
#   2. the preset browser's "Save Preset" row opens the name dialog; Ctrl+A, "Typed Name" and
#      Return write User/Typed Name.tam
#   3. coming back with a field open: each of the two fields opened, Ardour's main window
#      clicked, then the plug-in window's title bar or Ardour's toolbar above the editor clicked;
#      the typed value or name and Return must still reach the field (TRIES times each)
#   3b. the plug-in window's own title bar clicked, or dragged away and back, with each field open:
#      a value or name holding "7" and "8" (Ardour's Auto Return and Punch In) and Return must
#      reach the field, and Ardour's playhead (put at 2 s first), Auto Return and Punch In must stay
#      as they were (TRIES times each)
#   4. going to another window with a field open: 0.3 s and 1.5 s after the value entry (or the
#      preset name) opens, a click on Ardour's "+" (its New Preset dialog, where a name and Return
#      must save Ardour's preset), into its "Edit Latency" window (which must keep the focus while
#      "53" and Return are typed), into an xterm (which must get a typed line) or onto Ardour's
#      clock (typed digits and Return must move the playhead); the plug-in's Input and its presets
#      must stay as they were; then each field opened, Ardour's main window clicked, the plug-in
#      window's toolbar or title bar clicked to come back and "+" clicked 0.3 s later: the same
#      holds for the New Preset dialog
# Reported, without bearing on the verdict: whether Space with the pointer over the editor reaches
# Ardour's transport, and whether the editor's "m" shortcut (Grit) gets its key.
# QUARN_TYPING_FOCUS=mouse runs openbox with focus following the mouse instead of click-to-focus;
# QUARN_TYPING_TRIES (default 1) sets how often each way of coming back is tried;
# QUARN_TYPING_AWAY_TRIES (default 1) sets how often each row of part 4 is tried;
# QUARN_TYPING_BACK_DELAYS (default 0.3) lists the delays between coming back and "+" in part 4;
# QUARN_TYPING_DISPLAYS (default 420-499) is the range of X display numbers the check may take;
# QUARN_TYPING_CLICKS=N (default 0) reports, over N clicks into the open name field each followed
# by a key 0.15 s later, how many keys were sent while the editor's window lacked the focus.
# Ardour is watched through a Lua action hook (a 0.1 s timer) that writes the transport state and
# the plug-in's parameters to a file. Everything lives in WORK (default: a new temporary folder):
# a private HOME, the session, logs and screenshots.
# Last line: PASS, FAIL or ERROR. Exit status 0 pass, 1 fail, 2 set-up error.
set -uo pipefail

bundle=${1:?usage: $0 BUNDLE [WORK]}
work=${2:-$(mktemp -d -t quarn-typing.XXXXXX)}
# Only a folder of an earlier check (or an empty one) is cleared.
if [ -d "$work" ] && [ -n "$(ls -A "$work")" ] && [ ! -f "$work/check.log" ]; then
    echo "ERROR: $work holds something else than an earlier check"
    exit 2
fi
rm -rf "$work" && mkdir -p "$work/shots" "$work/probe" || exit 2
work=$(cd "$work" && pwd)
probe=$work/probe
SECONDS=0
verdict=""
status=2
started=()

note() { printf '[%3ds] %s\n' "$SECONDS" "$*" | tee -a "$work/check.log"; }

# Ends the processes this script started, newest first, and waits for each.
stop_all() {
    local i pid
    for ((i = ${#started[@]} - 1; i >= 0; i--)); do
        pid=${started[i]}
        kill "$pid" 2> /dev/null || continue
        for _ in $(seq 50); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
        kill -9 "$pid" 2> /dev/null
        wait "$pid" 2> /dev/null
    done
    started=()
}
finish() {
    stop_all
    [ -n "$verdict" ] || verdict="ERROR: stopped early (log: $work/check.log)"
    echo "$verdict" | tee -a "$work/check.log"
    exit "$status"
}
trap finish EXIT
trap 'verdict="ERROR: interrupted"; exit 2' INT TERM
setup_error() { verdict="ERROR: $*; log: $work/check.log"; status=2; exit 2; }

for tool in ardour ardour7-lua Xvfb openbox xdotool xwininfo xterm import convert; do
    command -v "$tool" > /dev/null || setup_error "$tool is missing (tools/setup/deps.sh installs it)"
done
scanner=/usr/lib/ardour7/ardour-vst3-scanner
[ -x "$scanner" ] || setup_error "$scanner is missing"
case $bundle in *.so) bundle=$(cd "$(dirname "$bundle")/../.." && pwd) ;; esac
[ -d "$bundle/Contents/x86_64-linux" ] || setup_error "no VST3 bundle at $bundle"

# ---- a private HOME holding the bundle, Ardour's configuration and the probe
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
export XDG_STATE_HOME=$HOME/.local/state LC_ALL=C.UTF-8
unset DISPLAY XAUTHORITY WAYLAND_DISPLAY DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER XDG_RUNTIME_DIR
conf=$XDG_CONFIG_HOME/ardour7
mkdir -p "$HOME/.vst3" "$conf"
cp -R "$bundle" "$HOME/.vst3/Quarn.vst3" || setup_error "copying the bundle failed"
# The scan cache counts only when it is newer than the module.
find "$HOME/.vst3/Quarn.vst3" -exec touch -h -d '1 minute ago' {} +
LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -q "$HOME/.vst3/Quarn.vst3" > "$work/scan.log" 2>&1 \
    || setup_error "Ardour's scanner refused the bundle (see $work/scan.log)"
user_presets=$XDG_CONFIG_HOME/Halvex/Quarn/Presets/User

# No first-run wizard (.a7), and the Dummy backend started without asking.
touch "$conf/.a7"
cat > "$conf/config" << 'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="hide-dummy-backend" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="1">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

# The probe: each tick writes "n=<tick> rolling=<bool> <label>=<value>..." (the plug-in's controls,
# normalised) to probe/now and obeys a "stop" left in probe/ask.
cat > "$work/hook.lua" << EOF
local n = 0
local function tick ()
  n = n + 1
  local ask = io.open ("$probe/ask", "r")
  if ask then
    local what = ask:read ("l"); ask:close (); os.remove ("$probe/ask")
    if what == "stop" then Editor:access_action ("Transport", "Stop") end
    if what == "locate" then
      Session:request_locate (96000, false, ARDOUR.LocateTransportDisposition.MustStop, ARDOUR.TransportRequestSource.TRS_UI)
    end
  end
  local out = { "n=" .. n, "rolling=" .. tostring (Session:transport_rolling ()), "position=" .. Session:transport_sample () }
  local got, auto_return = pcall (function () return ARDOUR.config ():get_auto_return () end)
  if not got then got, auto_return = pcall (function () return Session:cfg ():get_auto_return () end) end
  out[#out + 1] = "auto_return=" .. (got and tostring (auto_return) or "unknown")
  local got_punch, punch_in = pcall (function () return Session:cfg ():get_punch_in () end)
  out[#out + 1] = "punch_in=" .. (got_punch and tostring (punch_in) or "unknown")
  local route = Session:route_by_name ("Q")
  local proc = nil
  if not route:isnil () then proc = route:nth_plugin (0) end
  if proc and not proc:isnil () then
    local plug, k = proc:to_insert ():plugin (0), 0
    for j = 0, plug:parameter_count () - 1 do
      if plug:parameter_is_control (j) and plug:parameter_is_input (j) then
        local _, d = plug:get_parameter_descriptor (j, ARDOUR.ParameterDescriptor ())
        out[#out + 1] = d[2].label:gsub ("%s", "_") .. "=" .. string.format ("%.5f", ARDOUR.LuaAPI.get_processor_param (proc, k))
        k = k + 1
      end
    end
  end
  local f = io.open ("$probe/now.tmp", "w"); f:write (table.concat (out, " ") .. "\n"); f:close ()
  os.rename ("$probe/now.tmp", "$probe/now")
end
return function (signal, ref, ...) pcall (tick) end
EOF
{
    printf 's = {} s["n"] = "quarn typing probe" s["s"] = "" s["a"] = {} s["f"] = [==['
    cat "$work/hook.lua"
    printf ']==]'
} > "$work/hook-state.lua"
# Ardour 7.3 stores an action hook's signals as a bit string over its 49 Lua signals, the last one
# first; LuaTimerDS (every 0.1 s) is the second character.
signals="01$(printf '0%.0s' $(seq 47))"
cat > "$conf/ui_scripts" << EOF
<?xml version="1.0" encoding="UTF-8"?>
<UIScripts>
  <ActionHooks>
    <LuaCallback lua="Lua 5.3" id="424201" name="quarn typing probe" signals="$signals">$(base64 -w0 "$work/hook-state.lua")</LuaCallback>
  </ActionHooks>
</UIScripts>
EOF

# ---- the session, made without the GUI: a stereo track "Q" with the plug-in, its window shown
cat > "$work/session.lua" << 'EOF'
local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
assert (backend, "no Dummy backend"); backend:set_device_name ("Silence")
assert (create_session (arg[1], "q", 48000), "create_session failed")
local track = Session:new_audio_track (2, 2, nil, 1, "Q", ARDOUR.PresentationInfo.max_order, ARDOUR.TrackMode.Normal, true, false):front ()
local proc = ARDOUR.LuaAPI.new_plugin (Session, "Quarn", ARDOUR.PluginType.VST3, "")
assert (not proc:isnil (), "the VST3 plug-in Quarn is not known to Ardour")
assert (track:add_processor_by_index (proc, 0, nil, true) == 0, "inserting the plug-in failed")
print ("window P-" .. track:to_stateful ():id ():to_s () .. "-" .. proc:to_stateful ():id ():to_s ())
Session:save_state ("", false, false, false, false, false)
close_session ()
EOF
timeout 120 ardour7-lua "$work/session.lua" "$work/session" > "$work/session.log" 2>&1
window=$(awk '/^window P-/ {print $2}' "$work/session.log")
[ -n "$window" ] && [ -f "$work/session/q.ardour" ] || setup_error "making the session failed (see $work/session.log)"
perl -0pi -e "s#</Session>#<Extra><UI><Window name=\"$window\" visible=\"1\" x-off=\"40\" y-off=\"40\" x-size=\"-1\" y-size=\"-1\" custom-ui=\"1\"/></UI></Extra>\n</Session>#" \
    "$work/session/q.ardour"

# ---- X server, window manager, Ardour
display_range=${QUARN_TYPING_DISPLAYS:-420-499}
for d in $(seq "${display_range%-*}" "${display_range#*-}"); do
    [ -e "/tmp/.X11-unix/X$d" ] || [ -e "/tmp/.X$d-lock" ] && continue
    Xvfb ":$d" -screen 0 1600x1000x24 -nolisten tcp -noreset > "$work/xvfb.log" 2>&1 &
    started+=($!)
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$d" ] && break; sleep 0.1; done
    if DISPLAY=":$d" xwininfo -root > /dev/null 2>&1; then export DISPLAY=":$d"; break; fi
    stop_all
done
[ -n "${DISPLAY:-}" ] || setup_error "no X display could be started"
focus_mode=${QUARN_TYPING_FOCUS:-click}
tries=${QUARN_TYPING_TRIES:-1}
openbox_config=/etc/xdg/openbox/rc.xml
if [ "$focus_mode" = mouse ]; then
    openbox_config=$work/openbox-rc.xml
    sed -e 's#<followMouse>no</followMouse>#<followMouse>yes</followMouse>#' \
        -e 's#<focusDelay>[0-9]*</focusDelay>#<focusDelay>0</focusDelay>#' /etc/xdg/openbox/rc.xml > "$openbox_config"
fi
openbox --sm-disable --config-file "$openbox_config" > "$work/openbox.log" 2>&1 &
started+=($!)
for _ in $(seq 50); do xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' && break; sleep 0.1; done
xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' || setup_error "openbox did not start"
(cd "$work" && exec ardour "$work/session/q.ardour") > "$work/ardour.log" 2>&1 &
started+=($!)
note "display $DISPLAY with openbox (focus: $focus_mode); Ardour started"

plugin_window=""
for _ in $(seq 120); do
    plugin_window=$(xdotool search --onlyvisible --name '^Q: Quarn' 2> /dev/null | head -n 1)
    [ -n "$plugin_window" ] && break
    sleep 0.5
done
[ -n "$plugin_window" ] || { import -window root "$work/shots/no-window.png"; setup_error "Ardour showed no plug-in window within 60 s"; }

# The editor: the plug-in's X window inside the largest child of Ardour's plug-in window.
largest_child() {
    xwininfo -children -id "$1" 2> /dev/null | awk '$1 ~ /^0x/ {
        for (i = 2; i <= NF; i++) if ($i ~ /^[0-9]+x[0-9]+[+-]/) {
            split ($i, g, /[x+-]/); if (g[1] * g[2] > area) { area = g[1] * g[2]; id = $1 } } }
        END { print id }'
}
editor=""
for _ in $(seq 40); do
    socket=$(largest_child "$plugin_window")
    [ -n "$socket" ] && editor=$(xwininfo -children -id "$socket" 2> /dev/null | awk '$1 ~ /^0x/ {print $1; exit}')
    [ -n "$editor" ] && break
    sleep 0.5
done
[ -n "$editor" ] || setup_error "no plug-in X window inside Ardour's plug-in window"
for _ in $(seq 60); do grep -q 'Input=' "$probe/now" 2> /dev/null && break; sleep 0.5; done
grep -q 'Input=' "$probe/now" 2> /dev/null || setup_error "the probe reports no Input control"
sleep 1.5

# ---- helpers: editor coordinates (its 800 x 480 design) to the screen, the probe, pictures
editor_geometry() {
    xwininfo -id "$editor" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                                  /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}'
}
read -r ex ey ew eh < <(editor_geometry)
note "editor window $editor: ${ew}x${eh} at $ex,$ey"
point() { echo $((ex + $1 * ew / 800)) $((ey + $2 * eh / 480)); }
hover() { xdotool mousemove $(point "$1" "$2"); sleep 0.15; }
press() { hover "$1" "$2"; xdotool click "${3:-1}"; }
double_press() { hover "$1" "$2"; xdotool click --repeat 2 --delay 80 1; }
shot() { import -window root "$work/shots/$1.png"; convert "$work/shots/$1.png" -crop "${ew}x${eh}+$ex+$ey" +repage "$work/editor.png"; }
# Mean grey (0..1) of an editor area in the last picture.
grey() { convert "$work/editor.png" -crop "$(($3 * ew / 800))x$(($4 * eh / 480))+$(($1 * ew / 800))+$(($2 * eh / 480))" +repage -colorspace Gray -format '%[fx:mean]' info:; }
below() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a < b)}'; }
# A value from the probe, once it has ticked since the call.
read_probe() {
    local before now
    before=$(sed -n 's/^n=\([0-9]*\).*/\1/p' "$probe/now")
    for _ in $(seq 30); do
        now=$(sed -n 's/^n=\([0-9]*\).*/\1/p' "$probe/now")
        [ "$now" != "$before" ] && break
        sleep 0.1
    done
    tr ' ' '\n' < "$probe/now" | sed -n "s/^$1=//p"
}
input_db() { awk -v v="$(read_probe Input)" 'BEGIN {printf "%.2f", -30 + 60 * v}'; }
focus_owner() {
    local f
    f=$(xdotool getwindowfocus -f 2> /dev/null || echo 0)
    if [ "$f" = "$((editor))" ]; then echo "the editor's window"; elif [ "$f" = "$plugin_window" ]; then echo "Ardour's plug-in window"; else printf "window 0x%x" "$f"; fi
}
empty_spot() { press 330 420; sleep 0.6; }

# ---- 1. the IN fader's value entry
xdotool windowraise "$plugin_window"
empty_spot
double_press 77 264
sleep 0.8
shot 1-entry-open
note "IN fader double-clicked; X focus on $(focus_owner)"
xdotool type --delay 60 -- "-6"
xdotool key Return
sleep 1
shot 1-typed
db=$(input_db)
if awk -v d="$db" 'BEGIN {exit !(d > -6.05 && d < -5.95)}'; then
    entry="ok (Input $db dB)"
else
    entry="FAIL: typed -6 and Return, Ardour reads Input $db dB"
fi
note "value entry: $entry"
empty_spot

# ---- 2. the Save Preset dialog's name
press 363 32
sleep 0.9
shot 2-browser
below "$(grey 180 100 350 300)" 0.6 || { press 363 32; sleep 0.9; shot 2-browser-again; }
if below "$(grey 180 100 350 300)" 0.6; then
    # "Save Preset" is the second row from the end: scroll the list down first.
    hover 363 250
    xdotool click --repeat 25 --delay 30 5
    sleep 0.6
    press 230 408
    sleep 0.9
    shot 2-dialog
    note "Save Preset clicked; X focus on $(focus_owner)"
    xdotool key ctrl+a
    xdotool type --delay 60 -- "Typed Name"
    xdotool key Return
    sleep 1.5
    shot 2-typed
    if [ -f "$user_presets/Typed Name.tam" ]; then
        naming="ok (User/Typed Name.tam written)"
    else
        naming="FAIL: typed a name and Return, but no User/Typed Name.tam (User holds: $(ls "$user_presets" 2> /dev/null | tr '\n' ' '))"
        below "$(grey 90 140 610 200)" 0.3 && { press 474 323; sleep 0.8; }
    fi
else
    naming="FAIL: the preset browser did not open"
fi
note "preset name: $naming"

# Opens the value entry (value) or the Save Preset dialog's name (name).
open_field() {
    if [ "$1" = value ]; then
        double_press 77 264
    else
        press 363 32
        sleep 0.9
        shot browser
        below "$(grey 180 100 350 300)" 0.6 || { press 363 32; sleep 0.9; }
        hover 363 250
        xdotool click --repeat 25 --delay 30 5
        sleep 0.6
        press 230 408
    fi
}

# ---- 3. coming back to an open field through the plug-in window's title bar or Ardour's toolbar
read -r px py pw < <(xwininfo -id "$plugin_window" | awk '/Absolute upper-left X/ {x = $4}
                     /Absolute upper-left Y/ {y = $4} /^ *Width:/ {w = $2} END {print x, y, w}')
main_window=$(xdotool search --onlyvisible --name 'Ardour' 2> /dev/null | grep -vx "$plugin_window" | while read -r w; do
    xwininfo -id "$w" | awk -v id="$w" '/^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print w * h, id}'
done | sort -n | tail -n 1 | cut -d' ' -f2)
read -r mx my mw mh < <(xwininfo -id "${main_window:-$plugin_window}" | awk '/Absolute upper-left X/ {x = $4}
                        /Absolute upper-left Y/ {y = $4} /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x, y, w, h}')
# Away: a spot of Ardour's main window right of the plug-in window. Back: the middle of the title
# bar openbox draws above the plug-in window, or the right end of Ardour's toolbar above the editor.
away_at="$((px + pw + (mx + mw - px - pw) / 2)) $((my + mh / 2))"
back_at_title="$((px + pw / 2)) $((py - 8))"
back_at_toolbar="$((px + pw - 12)) $(((py + ey) / 2))"
note "main window ${main_window:-none}: away at $away_at; back at the title bar $back_at_title or the toolbar $back_at_toolbar"
leave_and_come_back() {
    xdotool mousemove $away_at
    sleep 0.3
    xdotool click 1
    sleep 0.8
    local away_focus
    away_focus=$(focus_owner)
    local at=back_at_$1
    xdotool mousemove ${!at}
    sleep 0.3
    xdotool click 1
    sleep 0.8
    echo "focus away: $away_focus; back: $(focus_owner)"
}
back_rows=()
back_failures=0
value=6
for way in title toolbar; do
    passed=0
    for try in $(seq "$tries"); do
        value=$((value + 1))
        empty_spot
        double_press 77 264
        sleep 0.8
        how=$(leave_and_come_back "$way")
        xdotool type --delay 60 -- "-$value"
        xdotool key Return
        sleep 1
        db=$(input_db)
        if awk -v d="$db" -v v="$value" 'BEGIN {exit !(d > -v - 0.05 && d < -v + 0.05)}'; then
            passed=$((passed + 1))
            note "value back through the $way, try $try: ok ($how)"
        else
            shot "3-value-$way-$try"
            note "value back through the $way, try $try: typed -$value and Return, Ardour reads Input $db dB ($how)"
        fi
    done
    back_rows+=("value, back through the $way: $passed of $tries")
    [ "$passed" = "$tries" ] || back_failures=$((back_failures + 1))
    empty_spot
    passed=0
    for try in $(seq "$tries"); do
        name="Back $way $try"
        press 363 32
        sleep 0.9
        shot 3-browser
        below "$(grey 180 100 350 300)" 0.6 || { press 363 32; sleep 0.9; shot 3-browser; }
        hover 363 250
        xdotool click --repeat 25 --delay 30 5
        sleep 0.6
        press 230 408
        sleep 0.9
        how=$(leave_and_come_back "$way")
        xdotool key ctrl+a
        xdotool type --delay 60 -- "$name"
        xdotool key Return
        sleep 1.5
        if [ -f "$user_presets/$name.tam" ]; then
            passed=$((passed + 1))
            note "name back through the $way, try $try: ok ($how)"
        else
            shot "3-name-$way-$try"
            note "name back through the $way, try $try: typed \"$name\" and Return, no such preset ($how)"
            below "$(grey 90 140 610 200)" 0.3 && { press 474 323; sleep 0.8; }
        fi
        empty_spot
    done
    back_rows+=("name, back through the $way: $passed of $tries")
    [ "$passed" = "$tries" ] || back_failures=$((back_failures + 1))
done
for row in "${back_rows[@]}"; do note "coming back ($focus_mode to focus): $row"; done

# ---- 3b. the plug-in window's own title bar clicked, or dragged there and back, with a field open:
# the typed value or name (holding "7" and "8", two of Ardour's shortcuts) and Return must reach
# the field, and Ardour's playhead, Auto Return and Punch In must stay as they were
host_state() { read_probe n > /dev/null; tr ' ' '\n' < "$probe/now" | grep -E '^(position|auto_return|punch_in)=' | tr '\n' ' '; }
title_values=(17 18 27 28 7 8)
title_rows=()
title_failures=0
title_row=0
on_title_bar() {
    local field=$1 how=$2 before after got="" typed name
    read -r tx ty <<< "$back_at_title"
    empty_spot
    echo locate > "$probe/ask"
    sleep 0.4
    before=$(host_state)
    open_field "$field"
    sleep 0.8
    xdotool mousemove "$tx" "$ty"
    sleep 0.3
    if [ "$how" = click ]; then
        xdotool click 1
    else
        xdotool mousedown 1
        for step in 10 20 30 40 50 60 50 40 30 20 10 0; do xdotool mousemove $((tx + step)) "$ty"; sleep 0.05; done
        xdotool mouseup 1
    fi
    sleep 0.8
    local focus
    focus=$(focus_owner)
    if [ "$field" = value ]; then
        typed=${title_values[title_row % ${#title_values[@]}]}
        xdotool type --delay 60 -- "-$typed"
        xdotool key Return
        sleep 1
        local db
        db=$(input_db)
        awk -v d="$db" -v v="$typed" 'BEGIN {exit !(d > -v - 0.05 && d < -v + 0.05)}' && got=yes
        typed="-$typed (Input $db dB)"
    else
        name="Bar78 $how $title_row"
        xdotool key ctrl+a
        xdotool type --delay 60 -- "$name"
        xdotool key Return
        sleep 1.5
        [ -f "$user_presets/$name.tam" ] && got=yes
        typed="\"$name\" (preset file: ${got:-none})"
    fi
    title_row=$((title_row + 1))
    after=$(host_state)
    local line="$field field, title bar ${how/drag/dragg}ed:"
    if [ -n "$got" ] && [ "$after" = "$before" ]; then
        line="$line ok"
    else
        title_failures=$((title_failures + 1))
        shot "3b-$field-$how-$title_row"
        line="$line FAIL (typed $typed; Ardour $before-> $after; focus after the $how: $focus)"
        below "$(grey 90 140 610 200)" 0.3 && { press 474 323; sleep 0.8; }
    fi
    note "title bar: $line"
    title_rows+=("$line")
    empty_spot
}
for _ in $(seq "$tries"); do
    for how in click drag; do
        on_title_bar value "$how"
        on_title_bar name "$how"
    done
done

# ---- 4. going to another window while a field is open: each field opened, then 0.3 s or 1.5 s
# later a click into another window, which must keep the keys typed there; the plug-in's Input and
# its presets must stay as they were
shown() { xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1 | grep .; }
# Runs a command every 0.2 s until it succeeds, for at most SECONDS.
within() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.2
    done
}
ardour_preset() { find "$HOME" -name "*$1*" -not -path "$user_presets/*" 2> /dev/null | grep -q .; }
moved_from() { [ "$(read_probe position)" != "$1" ]; }
# Ardour's main window moved below the plug-in window so its clock shows; its latency window
# opened by the toolbar's latency button and put right of the plug-in window; an xterm in the
# screen's upper right corner, writing what is typed into it to a file.
window_origin() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4} END {print x, y}'; }
xdotool windowmove "$main_window" 0 660
sleep 0.8
read -r mx my < <(window_origin "$main_window")
clock_at="$((mx + 737)) $((my + 43))"
xdotool mousemove $((px + 29)) $((py + 16)) click 1
latency_window=""
for _ in $(seq 20); do latency_window=$(shown '^Edit Latency$') && [ -n "$latency_window" ] && break; sleep 0.25; done
[ -n "$latency_window" ] || setup_error "the toolbar's latency button opened no \"Edit Latency\" window"
xdotool windowmove "$latency_window" $((px + pw + 40)) "$py"
sleep 0.8
read -r lx ly < <(window_origin "$latency_window")
latency_at="$((lx + 114)) $((ly + 22))"
plus_at="$((px + pw - 201)) $((py + 16))"
xterm -geometry 30x4-10+10 -title 'quarn xterm' -e sh -c 'exec cat > "$1"' sh "$work/xterm.txt" > /dev/null 2>&1 &
started+=($!)
xterm_window=""
for _ in $(seq 40); do xterm_window=$(shown '^quarn xterm$') && [ -n "$xterm_window" ] && break; sleep 0.25; done
[ -n "$xterm_window" ] || setup_error "the xterm did not show"
read -r xterm_at < <(xwininfo -id "$xterm_window" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                    /^ *Width:/ {w = $2} /^ *Height:/ {h = $2} END {print x + w / 2, y + h / 2}')
note "another window: Ardour's \"+\" at $plus_at, its latency window at $latency_at, its clock at $clock_at, an xterm at $xterm_at"
user_preset_list() { ls "$user_presets" 2> /dev/null | tr '\n' '/'; }
root_window=$(($(xwininfo -root | awk '/Window id:/ {print $4}')))
# The top-level window (the window manager's frame) holding a window.
top_of() {
    local w=$1 parent
    [ -n "$w" ] || return
    while parent=$(xwininfo -children -id "$w" 2> /dev/null | awk '/Parent window id:/ {print $4}'); do
        [ -z "$parent" ] || [ "$((parent))" = "$root_window" ] && break
        w=$parent
    done
    echo "$((w))"
}
hex() { if [ -n "$1" ]; then printf '0x%x' "$1"; else echo "none shown"; fi; }
focus_top() { top_of "$(xdotool getwindowfocus -f 2> /dev/null)"; }
# Closes a window of Ardour's the way its close button does.
close_window() { [ -n "$1" ] && { xdotool windowactivate --sync "$1" 2> /dev/null; xdotool key --clearmodifiers alt+F4; sleep 0.6; }; }
# A row: FIELD (value or name), TARGET, DELAY. Types into the target what it takes and says
# whether it got there.
elsewhere_rows=()
elsewhere_failures=0
row=0
go_elsewhere() {
    local field=$1 target=$2 delay=$3 back=${4:-} at expected="" got="" db_before db_after list_before
    row=$((row + 1))
    empty_spot
    db_before=$(input_db)
    list_before=$(user_preset_list)
    open_field "$field"
    # With a way back: Ardour's main window clicked, then the plug-in window's title bar or
    # toolbar, and the delay counts from there (the pointer arrived 0.1 s earlier, which under
    # focus-follows-mouse already brought the focus back).
    if [ -n "$back" ]; then
        sleep 0.8
        xdotool mousemove $away_now
        sleep 0.3
        xdotool click 1
        sleep 0.8
        local back_at=back_at_$back
        xdotool mousemove ${!back_at}
        sleep 0.1
        xdotool click 1
    fi
    sleep "$delay"
    case $target in
        new-preset) at=$plus_at ;;
        latency) at=$latency_at ;;
        xterm) at=$xterm_at ;;
        clock) at=$clock_at ;;
    esac
    xdotool mousemove $at
    xdotool click 1
    sleep 1.2
    [ "$target" != new-preset ] || within 6 shown '^New Preset$' > /dev/null
    local focus_on
    focus_on=$(focus_top)
    local name
    name=$(printf 'Away%02d' "$row")
    case $target in
        new-preset)
            expected=$(top_of "$(shown '^New Preset$')")
            xdotool key ctrl+a
            xdotool type --delay 60 -- "$name"
            xdotool key Return
            within 4 ardour_preset "$name" && got=yes
            close_window "$(shown '^New Preset$')"
            ;;
        latency)
            expected=$(top_of "$latency_window")
            xdotool type --delay 60 -- "53"
            xdotool key Return
            sleep 0.5
            [ "$(focus_top)" = "$expected" ] && got=yes
            ;;
        xterm)
            expected=$(top_of "$xterm_window")
            xdotool type --delay 60 -- "$name"
            xdotool key Return
            within 4 grep -qx "$name" "$work/xterm.txt" && got=yes
            ;;
        clock)
            expected=$(top_of "$main_window")
            local before
            before=$(read_probe position)
            xdotool type --delay 60 -- "$row""00"
            xdotool key Return
            within 4 moved_from "$before" && got=yes
            ;;
    esac
    [ -n "$expected" ] && [ "$focus_on" = "$expected" ] || got=""
    sleep 0.3
    empty_spot
    shot "4-after-$row"
    below "$(grey 90 140 610 200)" 0.3 && { press 474 323; sleep 0.8; empty_spot; }
    db_after=$(input_db)
    local line="$field field, ${back:+back by the $back, }$target clicked after ${delay} s:"
    if [ -n "$got" ] && [ "$db_after" = "$db_before" ] && [ "$(user_preset_list)" = "$list_before" ]; then
        line="$line ok"
    else
        elsewhere_failures=$((elsewhere_failures + 1))
        line="$line FAIL (focus in $(hex "$focus_on"), the window clicked is $(hex "$expected"); keys there: ${got:-no};"
        line="$line Input $db_before -> $db_after dB; presets $list_before -> $(user_preset_list))"
    fi
    note "elsewhere: $line"
    elsewhere_rows+=("$line")
}
for delay in 0.3 1.5; do
  for _ in $(seq "${QUARN_TYPING_AWAY_TRIES:-1}"); do
    go_elsewhere value new-preset "$delay"
    go_elsewhere name new-preset "$delay"
    go_elsewhere value latency "$delay"
    go_elsewhere value xterm "$delay"
    go_elsewhere value clock "$delay"
  done
done
# A field open, Ardour's main window clicked, back by the title bar or the toolbar, then "+": the
# New Preset dialog gets the keys.
away_now="$((mx + mw / 2)) $((my + 300))"
for delay in ${QUARN_TYPING_BACK_DELAYS:-0.3}; do
  for _ in $(seq "${QUARN_TYPING_AWAY_TRIES:-1}"); do
    for way in toolbar title; do
        go_elsewhere value new-preset "$delay" "$way"
        go_elsewhere name new-preset "$delay" "$way"
    done
  done
done
close_window "$latency_window"

clicks=${QUARN_TYPING_CLICKS:-0}
if [ "$clicks" -gt 0 ]; then
    press 363 32
    sleep 0.9
    hover 363 250
    xdotool click --repeat 25 --delay 30 5
    sleep 0.6
    press 230 408
    sleep 1.5
    lacked=0
    for _ in $(seq "$clicks"); do
        press 400 260
        sleep 0.15
        [ "$(focus_owner)" = "the editor's window" ] || lacked=$((lacked + 1))
        xdotool key End
    done
    note "report: $clicks clicks into the name field, a key 0.15 s after each: $lacked sent while the editor's window lacked the focus"
    xdotool key Escape
    sleep 0.5
    empty_spot
fi
coming_back=$(IFS=';'; echo "${back_rows[*]}")

# ---- reported only: Space over the editor, the "m" shortcut
rolled=0
for _ in 1 2 3; do
    echo stop > "$probe/ask"
    sleep 0.5
    empty_spot
    xdotool key space
    sleep 1.2
    [ "$(read_probe rolling)" = true ] && rolled=$((rolled + 1))
done
echo stop > "$probe/ask"
note "report: Space with the pointer over the editor started Ardour's transport $rolled of 3 times (X focus on $(focus_owner))"
empty_spot
grit=$(read_probe Grit)
xdotool key m
sleep 0.8
if [ "$(read_probe Grit)" != "$grit" ]; then
    note "report: the editor's \"m\" shortcut flipped Grit"
else
    note "report: the editor's \"m\" shortcut did nothing"
fi

if [[ $entry == ok* && $naming == ok* && $back_failures == 0 && $title_failures == 0 && $elsewhere_failures == 0 ]]; then
    status=0
    verdict="PASS: typing reaches the editor's fields in Ardour (value entry $entry; preset name $naming; coming back:$coming_back; title bar clicked or dragged with a field open: ${#title_rows[@]} of ${#title_rows[@]} ok; another window clicked with a field open: ${#elsewhere_rows[@]} of ${#elsewhere_rows[@]} ok) [${SECONDS}s, $work]"
else
    status=1
    verdict="FAIL: value entry: $entry; preset name: $naming; coming back:$coming_back; title bar clicked or dragged with a field open: $title_failures of ${#title_rows[@]} failed; another window clicked with a field open: $elsewhere_failures of ${#elsewhere_rows[@]} failed [${SECONDS}s, pictures in $work/shots]"
fi
exit "$status"
