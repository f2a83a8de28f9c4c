#pragma once

#include <juce_core/juce_core.h>

#include <memory>

// Parses XML that comes from outside the plug-in (preset files, host projects, slot blocks)
// without letting it declare or expand entities, pull in other files, or exhaust memory or the
// stack: a document type declaration, an entity declaration, text over the size cap, elements
// nested deeper than the depth cap, more attributes than the attribute cap, an embedded NUL,
// bytes that are not UTF-8, and anything outside the strict subset of XML that StrictXml accepts
// (a document cut short among them) make the whole document unreadable.
namespace SafeXml
{
inline constexpr int maxTextBytes = 1024 * 1024;
inline constexpr int maxNestingDepth = 32;
inline constexpr int maxAttributes = 4096;

std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

// Reads only a regular file within the size cap, never waiting on what the path names.
std::unique_ptr<juce::XmlElement> parseFile (const juce::File& file, bool* fileWasMissing = nullptr);

// The framework's binary XML wrapper (AudioProcessor::copyXmlToBinary): a magic number, a
// byte count and the UTF-8 text. The same checks as AudioProcessor::getXmlFromBinary, then
// the text goes through parse().
std::unique_ptr<juce::XmlElement> parseBinary (const void* data, size_t sizeInBytes);

// Tag names are compared exactly: the framework's own lookups ignore letter case.
bool hasTag (const juce::XmlElement& element, juce::StringRef tagName);
const juce::XmlElement* findChild (const juce::XmlElement& parent, juce::StringRef tagName);
} // namespace SafeXml
