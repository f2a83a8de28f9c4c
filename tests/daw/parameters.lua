-- Ardour lists the sixteen controls in the plug-in's order, then the wrapper's bypass, which it
-- takes as the plug-in's own bypass: disabling the insert switches it, not the "Bypass" control.
local folder = arg[1]
local proc = new_session_with_quarn (folder, "Silence")

local expected = {
	{ "Input", false, 0.5 }, { "Output", false, 0.5 }, { "Bypass", true, 0 }, { "Clamp", false, 1 },
	{ "Release", false, 0.5 }, { "HPF", false, 0 }, { "LPF", false, 1 }, { "Limiter Mode", false, 0.5 },
	{ "Clamp Link", true, 0 }, { "Warm", true, 0 }, { "Clara", true, 0 }, { "Mode", true, 0 },
	{ "Trafo", true, 0 }, { "Tube", true, 0 }, { "Grit", true, 0 }, { "FX", true, 0 },
	{ "Bypass", true, 0 },
}
local list = controls (proc)
local names = {}
for i, c in ipairs (list) do names[i] = c.label end
say ("Ardour lists: " .. table.concat (names, ", "))
check (#list == #expected, string.format ("%d controls, expected %d", #list, #expected))
for i, e in ipairs (expected) do
	local c = list[i] or {}
	check (c.label == e[1], string.format ("control %d is \"%s\", expected \"%s\"", i, tostring (c.label), e[1]))
	check (c.toggled == e[2], string.format ("control %d (%s) is %s", i, e[1], e[2] and "a switch" or "continuous"))
	check (near (c.normal, e[3], 1e-4), string.format ("control %d (%s) defaults to %s, expected %s", i, e[1],
	                                                   tostring (c.normal), e[3]))
end

local insert = proc:to_insert ()
insert:enable (false)
ARDOUR.LuaAPI.usleep (200000)
check (ARDOUR.LuaAPI.get_processor_param (proc, 16) > 0.5, "disabling the insert switches the last control on")
check (ARDOUR.LuaAPI.get_processor_param (proc, 2) < 0.5, "disabling the insert leaves the \"Bypass\" control off")
insert:enable (true)
ARDOUR.LuaAPI.usleep (200000)
check (ARDOUR.LuaAPI.get_processor_param (proc, 16) < 0.5, "enabling the insert again switches the last control off")
finish ()
