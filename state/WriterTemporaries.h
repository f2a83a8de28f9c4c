#pragma once

#include <juce_core/juce_core.h>

// The hidden temporary files the preset writer and the factory installer leave behind when a
// host is killed during a save or a first start. Nothing else ever lists or removes them, so they
// are removed here once stale: a name exactly as the writer makes it (".<name>_temp<hex>.tam",
// well-formed UTF-8), a plain file with a single link (never a link, a folder, a pipe or another
// name for a user's file), that no writer holds, last written long enough ago that no save of
// another instance can still be at it. Names are taken and acted on as the bytes the folder read
// gave, relative to the folder itself, so no name ever leads to a file elsewhere.
struct WriterTemporaries
{
    // Longer than any save takes, with room for a file server's clock running behind ours.
    static constexpr int staleAfterMinutes = 10;

    // rawName: a file name as the folder read gave it. A name that is not well-formed UTF-8 was
    // never made by the writer.
    static bool isTemporaryName (const char* rawName);

    // Looks at every entry of the folder itself (not of its subfolders); the number removed.
    // Never waits on an entry, whatever it is.
    static int removeStaleIn (const juce::File& folder);

    // A writer makes its temporary file through this and holds it until the file has been renamed
    // into place or deleted: a held file is never removed, however old it looks (a stalled save,
    // a file server whose clock runs behind ours). Released when it goes.
    class Claim
    {
    public:
        // Creates the file, which must not exist yet (not even as a link), and takes the hold.
        explicit Claim (const juce::File& temporaryFile);
        ~Claim();

        // False when the file could not be made; errorNumber() then tells the system's reason.
        bool madeFile() const noexcept { return made; }
        int errorNumber() const noexcept { return error; }

        // The file, open for writing, where the system has descriptors (else -1). Write through
        // this one: where a share's locks bind (SMB), writes through any other are refused.
        int descriptor() const noexcept { return handle; }

    private:
        int handle = -1;
        bool made = false;
        int error = 0;

        JUCE_DECLARE_NON_COPYABLE (Claim)
    };
};
