/*
 * Turns the build-time addresses into URLs: a non-empty macro is used as written, while an empty
 * one falls back to a file URL for the bundled manual. Opening always goes through the launcher
 * declared in EditorLinks.h, whose default is launchInBrowser.
 */
#include "ui/editor/EditorLinks.h"

#ifndef QUARN_MANUAL_URL
#define QUARN_MANUAL_URL ""
#endif
#ifndef QUARN_WEBSITE_URL
#define QUARN_WEBSITE_URL ""
#endif

namespace
{
juce::URL setOrManual (const char* address)
{
    const juce::String set (address);
    if (set.isNotEmpty())
        return juce::URL (set);

    // The manual is looked for beside the file that getSpecialLocation reports as
    // currentExecutableFile.
    return juce::URL (EditorLinks::bundledManual (juce::File::getSpecialLocation (juce::File::currentExecutableFile)));
}
} // namespace

namespace EditorLinks
{
juce::File bundledManual (const juce::File& pluginBinary)
{
    return pluginBinary.getParentDirectory()
        .getParentDirectory()
        .getChildFile ("Resources")
        .getChildFile (manualFileName);
}

juce::URL manualAddress()
{
    return setOrManual (QUARN_MANUAL_URL);
}

juce::URL websiteAddress()
{
    return setOrManual (QUARN_WEBSITE_URL);
}

void launchInBrowser (const juce::URL& url)
{
    url.launchInDefaultBrowser();
}
} // namespace EditorLinks
