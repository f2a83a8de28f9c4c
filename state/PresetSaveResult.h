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

// What on the user's machine stood in the way, where the code alone does not say it: the editor
// names it in its message, so the user knows what to fix.
enum class PresetSaveCause : int
{
    unknown = 0,
    folderUnreadable,     // a preset folder exists but cannot be opened
    userFolderUnreadable, // the User folder itself is there but cannot be looked into
    folderReadOnly,       // the User folder takes no new files
    fileReadOnly,         // the preset to overwrite is marked read-only
    diskReadOnly,         // the disk is mounted read-only
    diskFull,             // no space left (or the user's quota is used up)
    noFreeFileEntries,    // space left, but the disk can hold no further file
};

// The outcome of one save, returned by value.
struct PresetSaveResult
{
    int code = static_cast<int> (PresetSaveStatus::ok);
    PresetSaveCause cause = PresetSaveCause::unknown;

    PresetSaveStatus status() const noexcept { return static_cast<PresetSaveStatus> (code); }
    bool wasOk() const noexcept { return status() == PresetSaveStatus::ok; }
};

inline PresetSaveResult makeSaveFailure (PresetSaveStatus status,
                                         PresetSaveCause cause = PresetSaveCause::unknown) noexcept
{
    return {static_cast<int> (status), cause};
}
