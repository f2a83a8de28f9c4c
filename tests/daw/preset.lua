-- A host preset saved in Ardour and recalled: the recall returns (ardour-suite.sh gives the whole
-- case a time limit), Ardour reads the recalled values back and the plug-in plays by them.
local folder = arg[1]
local proc, track = new_session_with_quarn (folder, "Sine Wave")
monitor_input (track)
local plugin = proc:to_insert ():plugin (0)

-- Controls that leave a -18 dBFS sine alone, and the Output level it is heard at.
local saved = { Output = 0.3, Release = 0.25, ["Clamp Link"] = 1, ["Limiter Mode"] = 1 }
local other = { Output = 0.5, Release = 0.75, ["Clamp Link"] = 0, ["Limiter Mode"] = 0 }

set_all (proc, saved)
local record = plugin:save_preset ("Snap")
check (record and record.valid, "Ardour saved the preset \"Snap\"")
set_all (proc, other)
check_all (proc, other, "before the recall")

say ("recalling the preset \"Snap\"")
local recalled = plugin:load_preset (plugin:preset_by_label ("Snap"))
check (recalled, "the recall returned true")
check_all (proc, saved, "after the recall")
local now = level_near (track, -30)
check (near (now, -30, 0.5), string.format ("after the recall the track peaks at %.2f dBFS, expected -30 (Output -12 dB)", now))
finish ()
