/*
 * Loads the four embedded font files lazily into a shutdown-released singleton and builds fonts
 * that carry those typefaces directly. The resolver maps any font request to one of them by its
 * family name, falling back to Montserrat Medium; embedded() additionally keeps an exact
 * name-and-style match. When a file cannot be read its typeface is null and the font makers fall
 * back to a family-name lookup.
 */
#include "ui/look/UiFonts.h"

#include "BinaryData.h"

namespace
{
// Released with JUCE's other shutdown objects rather than at library unload, when JUCE's
// font machinery may already be gone.
class EmbeddedTypefaces : private juce::DeletedAtShutdown
{
public:
    // The enumerators index faces, made and the resource names in load, so their order must match
    // that list.
    enum Face
    {
        montserratMedium,
        montserratBold,
        montserratLight,
        jostBlack,
        numFaces
    };

    ~EmbeddedTypefaces() override { clearSingletonInstance(); }

    juce::Typeface::Ptr get (Face face)
    {
        if (!made[face])
        {
            // Marked before loading, so a failed read leaves a null typeface that is not retried.
            made[face] = true;
            faces[face] = load (face);
        }

        return faces[face];
    }

    // The single-threaded singleton takes no lock, so these fonts must be requested from one
    // thread.
    JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL_INLINE (EmbeddedTypefaces)

private:
    static juce::Typeface::Ptr load (Face face)
    {
        static constexpr const char* resources[numFaces]{"MontserratMedium_ttf", "MontserratBold_ttf",
                                                         "MontserratLight_ttf", "JostBlack_ttf"};
        int size = 0;
        const auto* data = BinaryData::getNamedResource (resources[face], size);

        // A missing or empty resource yields a null typeface instead of one built from no data.
        if (data == nullptr || size <= 0)
            return {};

        return juce::Typeface::createSystemTypefaceFor (data, (size_t)size);
    }

    juce::Typeface::Ptr faces[numFaces];
    bool made[numFaces]{};
};

// With a typeface the font takes its name and style from it; without one, the family name and
// style flags leave the choice to JUCE's lookup. fallback lets missing glyphs come from other
// fonts.
juce::Font makeFont (const juce::Typeface::Ptr& typeface, const juce::String& family, int styleFlags, float height,
                     bool fallback)
{
    // Name and style come from the typeface itself: options given both assert in JUCE 8.
    const auto options = typeface != nullptr ? juce::FontOptions (typeface).withHeight (height)
                                             : juce::FontOptions (family, height, styleFlags);
    return juce::Font (options.withFallbackEnabled (fallback));
}
} // namespace

const juce::String& UiFonts::montserratName()
{
    static const juce::String name ("Montserrat");
    return name;
}

const juce::String& UiFonts::jostName()
{
    static const juce::String name ("Jost");
    return name;
}

juce::Typeface::Ptr UiFonts::montserratMediumTypeface()
{
    return EmbeddedTypefaces::getInstance()->get (EmbeddedTypefaces::montserratMedium);
}

juce::Typeface::Ptr UiFonts::montserratBoldTypeface()
{
    return EmbeddedTypefaces::getInstance()->get (EmbeddedTypefaces::montserratBold);
}

juce::Typeface::Ptr UiFonts::montserratLightTypeface()
{
    return EmbeddedTypefaces::getInstance()->get (EmbeddedTypefaces::montserratLight);
}

juce::Typeface::Ptr UiFonts::jostBlackTypeface()
{
    return EmbeddedTypefaces::getInstance()->get (EmbeddedTypefaces::jostBlack);
}

juce::Font UiFonts::medium (float height)
{
    return makeFont (montserratMediumTypeface(), montserratName(), juce::Font::plain, height, false);
}

juce::Font UiFonts::bold (float height)
{
    return makeFont (montserratBoldTypeface(), montserratName(), juce::Font::bold, height, false);
}

juce::Font UiFonts::jost (float height)
{
    return makeFont (jostBlackTypeface(), jostName(), juce::Font::plain, height, false);
}

juce::Font UiFonts::mediumWithFallback (float height)
{
    return makeFont (montserratMediumTypeface(), montserratName(), juce::Font::plain, height, true);
}

juce::Typeface::Ptr UiFonts::typefaceForFont (const juce::Font& font)
{
    // Matching is case-insensitive by substring: "Montserrat Light" gives Light, a bold
    // "Montserrat" gives Bold, and an empty or unknown name gives Medium.
    const auto name = font.getTypefaceName().toLowerCase();

    if (name.contains ("montserrat"))
    {
        if (name.contains ("light"))
            return montserratLightTypeface();

        return font.isBold() ? montserratBoldTypeface() : montserratMediumTypeface();
    }

    if (name.contains ("jost"))
        return jostBlackTypeface();

    return montserratMediumTypeface();
}

juce::Typeface::Ptr UiFonts::typefaceForLookAndFeel (const juce::Font& font)
{
    // A null result means that face's file could not be read, so Medium is tried in its place.
    if (auto typeface = typefaceForFont (font))
        return typeface;

    return montserratMediumTypeface();
}

juce::Font UiFonts::embedded (const juce::Font& font)
{
    auto typeface = typefaceForFont (font);

    // A font that names one of ours exactly keeps it (Montserrat Light has the family name
    // "Montserrat", which the resolver would read as Medium).
    for (const auto& ours :
         {montserratMediumTypeface(), montserratBoldTypeface(), montserratLightTypeface(), jostBlackTypeface()})
        if (ours != nullptr && font.getTypefaceName() == ours->getName() && font.getTypefaceStyle() == ours->getStyle())
            typeface = ours;

    if (typeface == nullptr)
        return font;

    // Only height and horizontal scale are carried over; the style comes with the typeface.
    return juce::Font (
        juce::FontOptions (typeface).withHeight (font.getHeight()).withHorizontalScale (font.getHorizontalScale()));
}
