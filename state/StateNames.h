#pragma once

// The names the saved state is made of: the XML tags and attributes of parameter trees, slot
// blocks, preset files and host chunks, and the preset paths the slots start from. Saved
// projects and preset files depend on every one of them: never rename one.
namespace StateNames
{
// The parameter tree, as slot blocks, preset files and the older host chunk hold it.
inline constexpr const char* liveTreeType = "QuarnParams";
inline constexpr const char* paramTag = "PARAM";
inline constexpr const char* idAttribute = "id";
inline constexpr const char* valueAttribute = "value";

// Tree properties that belong to no slot.
inline constexpr const char* isStateAProperty = "isStateA";
inline constexpr const char* presetNameProperty = "presetName";

// The host chunk.
inline constexpr const char* hostChunkTag = "QuarnState";
inline constexpr const char* isStateAAttribute = "isStateA";
inline constexpr const char* uiShortcutsEnabledAttribute = "uiShortcutsEnabled";
inline constexpr const char* globalBypassOnAttribute = "globalBypassOn";
inline constexpr const char* pluginVersionAttribute = "pluginVersion";
inline constexpr const char* stateChildNames[]{"STATE_A", "STATE_B"};
inline constexpr const char* baselineChildNames[]{"BASELINE_A", "BASELINE_B"};
inline constexpr const char* presetPathAttributes[]{"presetAPath", "presetBPath"};
inline constexpr const char* dirtyMaskAttributes[]{"dirtyMaskA", "dirtyMaskB"};

// Preset paths and the preset folder tree.
inline constexpr const char* defaultPresetName = "Factory/Default";
inline constexpr const char* bareDefaultPresetName = "Default";
inline constexpr const char* makerFolder = "Halvex";
inline constexpr const char* presetsFolder = "Presets";
inline constexpr const char* factoryFolder = "Factory";
inline constexpr const char* userFolder = "User";
} // namespace StateNames
