-- One step of a session saved and reopened in new processes (ardour-suite.sh runs them in turn,
-- switches the active slot in the session file and reads the plug-in's chunk in between).
-- Ardour stores its own copy of each value beside the chunk; where the two differ, what Ardour
-- reads back after opening is what the plug-in restored from its chunk.
local folder, step = arg[1], arg[2]
local slot_a = { Input = 0.4, Warm = 1, Clamp = 0.8 }
local slot_b = { Input = 0.55, Tube = 1, Warm = 0, Clamp = 0.6 }
-- Slot B until the host sets it: the defaults it was filled with when the plug-in first ran.
local slot_b_unset = { Input = 0.5, Tube = 0, Warm = 0, Clamp = 1 }

local steps = {
	-- A new session; slot A set by the host.
	create = { set = slot_a, what = "slot A set by the host", save = true },
	-- The file says slot B is active; Ardour's copies still hold slot A.
	["fill-b"] = { opened = slot_b_unset, set = slot_b, what = "slot B set by the host", save = true },
	reopen = { opened = slot_b, save = true },
	-- The file says slot A is active; Ardour's copies hold slot B.
	["back-to-a"] = { opened = slot_a },
}
local s = assert (steps[step], "unknown step " .. tostring (step))

local proc
if step == "create" then
	proc = new_session_with_quarn (folder, "Silence")
else
	proc = open_session (folder, "Silence")
	check_all (proc, s.opened, "reopened (" .. step .. ")")
end
if s.set then
	set_all (proc, s.set)
	check_all (proc, s.set, s.what)
end
if s.save then save_session () end
finish ()
