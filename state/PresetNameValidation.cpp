// Turning a typed text into a safe user preset name: one that is a valid file name on every
// system the plug-in runs on and that names exactly the file it is saved to.

#include "state/PresetStore.h"

#include "state/UnicodeText.h"

namespace
{
// Surrogates and codes beyond Unicode would make a file name that is not UTF-8.
bool isForbiddenCharacter (juce::juce_wchar c)
{
    return c < 32 || c == 127 || (c >= 0xd800 && c <= 0xdfff) || c > 0x10ffff ||
           juce::String ("\"*/:<>?\\|").containsChar (c);
}

juce::String replaceForbiddenCharacters (const juce::String& text)
{
    juce::String result;

    for (auto p = text.getCharPointer(); !p.isEmpty();)
    {
        const auto c = p.getAndAdvance();
        result << (isForbiddenCharacter (c) ? juce::juce_wchar (' ') : c);
    }

    return result;
}

juce::String collapseSpaces (juce::String text)
{
    while (text.contains ("  "))
        text = text.replace ("  ", " ");

    return UnicodeText::trim (text);
}

juce::String dropTrailingFullStops (juce::String text)
{
    for (text = UnicodeText::trimEnd (text); text.endsWithChar ('.'); text = UnicodeText::trimEnd (text))
        text = text.dropLastCharacters (1);

    return UnicodeText::trim (text);
}

// Two full stops in a row could lead out of the User folder in a path, so preset names never hold
// them: the save, the listing and loading all refuse such a name. A leading one would make a
// hidden file, which is never listed.
bool isUnusable (const juce::String& text)
{
    return text.isEmpty() || text.contains ("..") || text.startsWithChar ('.') ||
           PresetStore::isReservedDeviceName (text);
}
} // namespace

bool PresetStore::validatePresetName (const juce::String& rawName, juce::String& cleanedName, juce::String& errorText)
{
    cleanedName.clear();
    errorText.clear();

    auto text = UnicodeText::trim (rawName);

    if (text.isEmpty())
    {
        errorText = "Preset name cannot be empty.";
        return false;
    }

    // Repeated until no extension is left: "Bass.tam.tam" saved as "Bass.tam" would be written
    // to, listed as and loaded from the preset "Bass".
    do
    {
        if (text.endsWithIgnoreCase (".tam"))
            text = UnicodeText::trimEnd (text.dropLastCharacters (4));

        text = dropTrailingFullStops (collapseSpaces (replaceForbiddenCharacters (text)));

        if (text.length() > maxPresetNameLength)
            text = dropTrailingFullStops (text.substring (0, maxPresetNameLength));

        if (isUnusable (text))
        {
            errorText = "Invalid preset name.";
            return false;
        }
    } while (text.endsWithIgnoreCase (".tam"));

    cleanedName = text;
    return true;
}

bool PresetStore::isReservedDeviceName (const juce::String& text)
{
    // Windows spells device names in ASCII letters, whatever the locale's upper case says.
    juce::String base;
    for (auto p = text.getCharPointer(); !p.isEmpty() && *p != '.';)
    {
        const auto c = p.getAndAdvance();
        base << juce::String::charToString (c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c);
    }

    if (base == "CON" || base == "PRN" || base == "AUX" || base == "NUL")
        return true;

    return base.length() == 4 && (base.startsWith ("COM") || base.startsWith ("LPT")) && base[3] >= '1' &&
           base[3] <= '9';
}
