-- A value Ardour sets reaches the audio: the Dummy backend's -18 dBFS sine runs through the track,
-- and the level after the plug-in follows its Output control and the insert's bypass.
local folder = arg[1]
local proc, track = new_session_with_quarn (folder, "Sine Wave")
monitor_input (track)

local function expect_level (db, what)
	local now = level_near (track, db)
	check (near (now, db, 0.5), string.format ("%s: the track peaks at %.2f dBFS, expected %.1f", what, now, db))
end

expect_level (-18, "Output at 0 dB")
set_all (proc, { Output = 0.3 })
expect_level (-30, "Output set to -12 dB by the host")
proc:to_insert ():enable (false)
ARDOUR.LuaAPI.usleep (300000)
expect_level (-18, "the insert disabled (the plug-in's own bypass)")
proc:to_insert ():enable (true)
ARDOUR.LuaAPI.usleep (300000)
expect_level (-30, "the insert enabled again")
set_all (proc, { Output = 0.5 + 6 / 60 })
expect_level (-12, "Output set to +6 dB by the host")
finish ()
