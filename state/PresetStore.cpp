#include "state/PresetStore.h"

#include "state/FactoryPresetInstaller.h"
#include "state/PresetFolderWalk.h"
#include "state/StateNames.h"
#include "state/UnicodeText.h"
#include "state/UserDataFolder.h"
#include "state/Utf8Text.h"
#include "state/WriterTemporaries.h"

#include <algorithm>
#include <cstring>

namespace
{
const juce::String presetExtension (".tam");

// A child of no folder would be a path below "/", so none is made.
juce::File childOf (const juce::File& folder, const juce::String& name)
{
    return folder == juce::File() ? juce::File() : folder.getChildFile (name);
}

// Whether resolving the name is bound to give root's child at its relative path, decided from the
// name alone. True for every ordinary name in a folder; the rest are resolved to find out.
bool resolvesToItsOwnPath (const juce::String& name)
{
    const auto* bytes = name.toRawUTF8();

    return Utf8Text::isValid (bytes, std::strlen (bytes)) && name.containsChar ('/') &&
           !UnicodeText::isAsciiBlank (name[0]) && !UnicodeText::isAsciiBlank (name.getLastCharacter()) &&
           !name.startsWithChar ('.') && !name.startsWithChar ('~') && !name.containsChar ('\\') &&
           !name.containsChar (':') && !name.contains ("..") && !name.endsWithIgnoreCase (presetExtension);
}
} // namespace

PresetStore::PresetStore (juce::AudioProcessorValueTreeState& ownerTree, const juce::String& pluginName)
    : owner (ownerTree)
    , root (childOf (childOf (childOf (UserDataFolder::find(), StateNames::makerFolder), pluginName),
                     StateNames::presetsFolder))
    , factoryFolder (childOf (root, StateNames::factoryFolder))
    , userFolder (childOf (root, StateNames::userFolder))
{
    if (root == juce::File())
        return;

    root.createDirectory();
    factoryFolder.createDirectory();
    userFolder.createDirectory();

    installFactoryPresets();
}

void PresetStore::installFactoryPresets()
{
    // Claimed even when the installation fails, so no later store of the process tries again.
    auto expected = false;

    if (FactoryPresetInstaller::installedThisProcess().compare_exchange_strong (expected, true))
        FactoryPresetInstaller::troubleThisProcess() = FactoryPresetInstaller::installInto (factoryFolder);
}

juce::StringArray PresetStore::listPresets (juce::StringArray* unreadableFolders, juce::StringArray* cutFolders,
                                            juce::StringArray* invalidNameFolders) const
{
    for (auto* folders : {unreadableFolders, cutFolders, invalidNameFolders})
        if (folders != nullptr)
            folders->clear();

    if (root == juce::File())
        return {};

    const auto walk =
        PresetFolderWalk::walk (root, presetExtension, {}, {StateNames::factoryFolder, StateNames::userFolder});

    if (unreadableFolders != nullptr)
        *unreadableFolders = walk.unreadableFolders;

    if (cutFolders != nullptr)
        *cutFolders = walk.cutFolders;

    if (invalidNameFolders != nullptr)
        *invalidNameFolders = walk.foldersWithInvalidNames;

    // Only where the writer and the factory installer write: a name like theirs elsewhere is not
    // theirs. Each folder is read for it on its own, so its names are acted on as read.
    for (const auto& folder : {factoryFolder, userFolder})
        WriterTemporaries::removeStaleIn (folder);

    juce::StringArray names;
    names.ensureStorageAllocated (walk.relativePaths.size());

    for (const auto& relativePath : walk.relativePaths)
    {
        const auto extension = relativePath.lastIndexOf (presetExtension);
        const auto asListed = extension >= 0 ? relativePath.substring (0, extension) : relativePath;

        if (resolvesToItsOwnPath (asListed))
        {
            names.add (asListed);
            continue;
        }

        // A file its own name would not lead back to (shadowed by a User preset, "X.tam.tam",
        // stray blanks or dots, a backslash) is left out, so loading or deleting a listed name
        // never touches another file.
        const auto name = asListed.replaceCharacter ('\\', '/');

        if (name.isNotEmpty() && resolvePresetPath (name) == root.getChildFile (relativePath).getFullPathName())
            names.add (name);
    }

    // Code-point order, which is the byte order of UTF-8.
    std::sort (names.begin(), names.end(),
               [] (const juce::String& a, const juce::String& b)
               { return std::strcmp (a.toRawUTF8(), b.toRawUTF8()) < 0; });
    return names;
}

juce::String PresetStore::resolvePresetPath (const juce::String& presetName) const
{
    if (root == juce::File())
        return {};

    auto name = UnicodeText::trimAsciiBlanks (presetName).replaceCharacter ('\\', '/');

    if (name.endsWithIgnoreCase (presetExtension))
        name = UnicodeText::trimAsciiBlanks (name.dropLastCharacters (presetExtension.length()));

    while (name.startsWithChar ('/'))
        name = name.substring (1);

    while (name.contains ("//"))
        name = name.replace ("//", "/");

    // A hidden file (the writer's temporary files among them) is never a preset. JUCE takes a path
    // starting with '~' for a home folder's, never one inside ours (and one it cannot place
    // recurses without end in isAChildOf), so such a name is none either.
    if (name.isEmpty() || name.contains ("..") || name.containsChar (':') || name.startsWithChar ('.') ||
        name.contains ("/.") || name.startsWithChar ('~'))
        return {};

    juce::File candidate;

    if (!name.containsChar ('/'))
    {
        const auto userPreset = userFolder.getChildFile (name + presetExtension);

        if (userPreset.existsAsFile())
            return userPreset.getFullPathName();

        candidate = root.getChildFile (name + presetExtension);
    }
    else
    {
        candidate = root.getChildFile (name + presetExtension);
    }

    return candidate.isAChildOf (root) ? candidate.getFullPathName() : juce::String();
}
