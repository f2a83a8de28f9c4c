#pragma once

#include <cstddef>

// The framework's UTF-8 reading trusts a lead byte's count of continuation bytes, and its own
// validity check looks at lead bytes only, so text from outside is checked here before any of it
// becomes a juce::String or reaches a parser.
namespace Utf8Text
{
// Well-formed UTF-8 as the standard defines it: every sequence complete, no continuation byte
// alone, no overlong form, no surrogate, nothing above U+10FFFF. NUL bytes are not judged here.
bool isValid (const void* bytes, size_t size) noexcept;
} // namespace Utf8Text
