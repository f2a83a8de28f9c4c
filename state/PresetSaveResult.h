#pragma once

// Why saving a user preset failed, or that it worked. The editor turns each code into its own
// dialog, so the values never change.
enum class PresetSaveStatus : int
{
    ok = 0,
    invalidName = 1,
    presetFolderError = 2,
    noWriteAccess = 3,
    temporaryFileError = 4,
    writeError = 5,
    commitError = 6,
    serialiseError = 7
};

// The outcome of one save, returned by value.
struct PresetSaveResult
{
    int code = static_cast<int> (PresetSaveStatus::ok);

    PresetSaveStatus status() const noexcept { return static_cast<PresetSaveStatus> (code); }
    bool wasOk() const noexcept { return status() == PresetSaveStatus::ok; }
};

inline PresetSaveResult makeSaveFailure (PresetSaveStatus status) noexcept
{
    return {static_cast<int> (status)};
}
