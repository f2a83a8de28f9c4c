#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// Where the information panel's MANUAL and WEBSITE buttons lead. The build may set either address
// (QUARN_MANUAL_URL, QUARN_WEBSITE_URL); without one, both open the short manual the bundle
// carries in its Resources folder, as a local file.
namespace EditorLinks
{
inline constexpr const char* manualFileName = "Quarn Manual.html";

// The manual inside the bundle that holds this plug-in's binary:
// Quarn.vst3/Contents/<architecture>/binary, so ../../Resources/manual.
juce::File bundledManual (const juce::File& pluginBinary);

juce::URL manualAddress();
juce::URL websiteAddress();

// How an address is opened: in the default browser; tests swap it to see what would be opened.
using Launcher = void (*) (const juce::URL&);
void launchInBrowser (const juce::URL& url);
inline std::atomic<Launcher> launcher{&launchInBrowser};

inline void open (const juce::URL& url)
{
    launcher.load() (url);
}
} // namespace EditorLinks
