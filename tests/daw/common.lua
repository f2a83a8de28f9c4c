-- Shared by the Ardour cases; ardour-suite.sh puts it in front of each case's script.
-- A case prints "ok: ..." per passed check and "FAIL: ..." per failed one, and "RESULT: ..." last.

local failures = 0

local function say (...)
	print (...)
	io.stdout:flush ()
end

local function check (condition, what)
	if condition then
		say ("ok: " .. what)
	else
		failures = failures + 1
		say ("FAIL: " .. what)
	end
	return condition
end

local function finish ()
	close_session ()
	say ("RESULT: " .. (failures == 0 and "pass" or (failures .. " check(s) failed")))
end

local function near (a, b, tolerance)
	return a ~= nil and b ~= nil and math.abs (a - b) <= tolerance
end

-- The Dummy backend feeds the capture ports from its device: "Silence" or a "Sine Wave" at -18 dBFS.
local function start_engine (device)
	local backend = AudioEngine:set_backend ("None (Dummy)", "", "")
	assert (backend, "Ardour has no Dummy backend")
	backend:set_device_name (device)
end

-- The plug-in on the track named "Q", as Ardour's processor; nil when there is none.
local function quarn_on_track ()
	local route = Session:route_by_name ("Q")
	if route:isnil () then return nil end
	local proc = route:nth_plugin (0)
	if proc:isnil () then return nil end
	return proc, route
end

-- A new session with one stereo track "Q" and the plug-in as its first processor.
local function new_session_with_quarn (folder, device)
	start_engine (device)
	assert (create_session (folder, "q", 48000), "Ardour could not create a session")
	local tracks = Session:new_audio_track (2, 2, nil, 1, "Q", ARDOUR.PresentationInfo.max_order,
	                                        ARDOUR.TrackMode.Normal, true, false)
	local track = tracks:front ()
	local proc = ARDOUR.LuaAPI.new_plugin (Session, "Quarn", ARDOUR.PluginType.VST3, "")
	assert (not proc:isnil (), "Ardour does not know the VST3 plug-in Quarn")
	assert (track:add_processor_by_index (proc, 0, nil, true) == 0, "Ardour could not insert the plug-in")
	return proc, track
end

local function open_session (folder, device)
	start_engine (device)
	assert (load_session (folder, "q"), "Ardour could not open the session in " .. folder)
	local proc = quarn_on_track ()
	assert (proc, "the reopened session has no plug-in on track Q")
	return proc
end

local function save_session ()
	assert (Session:save_state ("", false, false, false, false, false) == 0, "Ardour could not save the session")
end

-- Ardour's index of each control by its name, in the order Ardour lists them.
local function controls (proc)
	local plugin = proc:to_insert ():plugin (0)
	local list, index = {}, {}
	for j = 0, plugin:parameter_count () - 1 do
		if plugin:parameter_is_control (j) and plugin:parameter_is_input (j) then
			local _, pd = plugin:get_parameter_descriptor (j, ARDOUR.ParameterDescriptor ())
			list[#list + 1] = { label = pd[2].label, toggled = pd[2].toggled, normal = pd[2].normal }
			if index[pd[2].label] == nil then index[pd[2].label] = #list - 1 end
		end
	end
	return list, index
end

-- Values as Ardour holds them, normalised 0..1 as the plug-in reports them.
local function get (proc, name)
	local _, index = controls (proc)
	assert (index[name], "no control named " .. name)
	return ARDOUR.LuaAPI.get_processor_param (proc, index[name])
end

local function set (proc, name, value)
	local _, index = controls (proc)
	assert (index[name], "no control named " .. name)
	assert (ARDOUR.LuaAPI.set_processor_param (proc, index[name], value), "Ardour refused a value for " .. name)
end

local function set_all (proc, values)
	for name, value in pairs (values) do set (proc, name, value) end
	-- Parameter changes travel to the plug-in with the next process cycles, which a loaded
	-- machine may run late (a save 0.3 s on has missed one while the sanitizer tests ran).
	ARDOUR.LuaAPI.usleep (1000000)
end

local function check_all (proc, values, where)
	for name, value in pairs (values) do
		local now = get (proc, name)
		check (near (now, value, 1e-3), string.format ("%s: %s reads %.4f, expected %.4f", where, name, now, value))
	end
end

-- The track's peak after the plug-in, in dBFS, over the next 0.4 s.
local function level (route)
	local meter = route:peak_meter ()
	meter:reset_max ()
	ARDOUR.LuaAPI.usleep (400000)
	return meter:meter_level (0, ARDOUR.MeterType.MeterMaxPeak)
end

-- The level once it reads the expected one, or the last of up to 3.2 s of readings: a loaded
-- machine may run the Dummy backend's cycles late.
local function level_near (route, db)
	local now
	for _ = 1, 8 do
		now = level (route)
		if near (now, db, 0.5) then break end
	end
	return now
end

-- Input monitoring while the transport stands: the capture port's signal runs through the track.
local function monitor_input (route)
	route:to_track ():monitoring_control ():set_value (ARDOUR.MonitorChoice.MonitorInput,
	                                                     PBD.GroupControlDisposition.NoGroup)
	ARDOUR.LuaAPI.usleep (300000)
end
