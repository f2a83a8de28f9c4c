/*
 * Checks that the four embedded typefaces are each made once with the right family and style. Any
 * font request, by family in any letter case, with any style flag, or for an unknown family, must
 * resolve to one of them. The font makers must carry their height and fallback setting, and the
 * editor's two looks must hand out embedded typefaces for labels, buttons and menus.
 */
#include "ui/look/QuarnLookAndFeel.h"
#include "ui/look/TransparentCalloutLaf_Global.h"
#include "ui/look/UiFonts.h"

#include <gtest/gtest.h>

namespace
{
// Builds a 16-point font request from a family name and style flags.
juce::Font fontNamed (const juce::String& family, int styleFlags)
{
    return juce::Font (juce::FontOptions (family, 16.0f, styleFlags));
}
} // namespace

TEST (UiFonts, makesTheFourEmbeddedTypefacesOnceEach)
{
    const std::tuple<juce::Typeface::Ptr (*)(), const char*, const char*> faces[]{
        {&UiFonts::montserratMediumTypeface, "Montserrat", "Medium"},
        {&UiFonts::montserratBoldTypeface, "Montserrat", "Bold"},
        {&UiFonts::montserratLightTypeface, "Montserrat", "Light"},
        {&UiFonts::jostBlackTypeface, "Jost", "Black"},
    };

    for (const auto& [accessor, family, style] : faces)
    {
        const auto typeface = accessor();
        ASSERT_NE (typeface, nullptr) << family << " " << style;
        EXPECT_EQ (typeface->getName(), family);
        EXPECT_EQ (typeface->getStyle(), style);
        // A second call must return the very same object, so each typeface is created once and
        // then reused.
        EXPECT_EQ (accessor().get(), typeface.get());
    }

    EXPECT_EQ (UiFonts::montserratName(), "Montserrat");
    EXPECT_EQ (UiFonts::jostName(), "Jost");
}

TEST (UiFonts, resolvesEveryFontRequestToAnEmbeddedTypeface)
{
    const auto medium = UiFonts::montserratMediumTypeface(), bold = UiFonts::montserratBoldTypeface();
    const auto light = UiFonts::montserratLightTypeface(), jost = UiFonts::jostBlackTypeface();

    // Family names match in any letter case. "Montserrat Light" picks Light even with the bold
    // flag, Jost always gives Jost Black, and the bold flag on Montserrat picks Bold. Anything
    // else falls back to Montserrat Medium: an empty name, two family names together, an unknown
    // family, and the platform's default sans, serif and monospaced names.
    const std::tuple<juce::String, int, juce::Typeface*> cases[]{
        {"Montserrat", juce::Font::plain, medium.get()},
        {"Montserrat", juce::Font::bold, bold.get()},
        {"Montserrat Light", juce::Font::bold, light.get()},
        {"montserrat light", juce::Font::plain, light.get()},
        {"MONTSERRAT", juce::Font::plain, medium.get()},
        {"mOnTsErRaT", juce::Font::bold, bold.get()},
        {"Jost", juce::Font::plain, jost.get()},
        {"Jost", juce::Font::bold, jost.get()},
        {"JOST", juce::Font::plain, jost.get()},
        {"Montserrat Jost", juce::Font::plain, medium.get()},
        {"Helvetica", juce::Font::bold, medium.get()},
        {"", juce::Font::plain, medium.get()},
        {juce::Font::getDefaultSansSerifFontName(), juce::Font::plain, medium.get()},
        {juce::Font::getDefaultSerifFontName(), juce::Font::plain, medium.get()},
        {juce::Font::getDefaultMonospacedFontName(), juce::Font::plain, medium.get()},
    };

    for (const auto& [family, style, expected] : cases)
        EXPECT_EQ (UiFonts::typefaceForFont (fontNamed (family, style)).get(), expected) << family << " " << style;
}

TEST (UiFonts, makersCarryTheirTypefaceHeightAndFallback)
{
    // Each maker must return its typeface at the requested 18 points, with font fallback switched
    // on only for mediumWithFallback.
    const std::tuple<juce::Font, juce::Typeface::Ptr, bool> cases[]{
        {UiFonts::medium (18.0f), UiFonts::montserratMediumTypeface(), false},
        {UiFonts::bold (18.0f), UiFonts::montserratBoldTypeface(), false},
        {UiFonts::jost (18.0f), UiFonts::jostBlackTypeface(), false},
        {UiFonts::mediumWithFallback (18.0f), UiFonts::montserratMediumTypeface(), true},
    };

    for (const auto& [font, typeface, fallback] : cases)
    {
        EXPECT_EQ (font.getTypefacePtr().get(), typeface.get()) << typeface->getStyle();
        EXPECT_FLOAT_EQ (font.getHeight(), 18.0f);
        EXPECT_EQ (font.getFallbackEnabled(), fallback);
    }

    // The bold maker's font must also report itself as bold.
    EXPECT_TRUE (UiFonts::bold (12.0f).isBold());
}

TEST (UiFonts, theEditorsLooksAnswerEveryFontWithAnEmbeddedTypeface)
{
    QuarnLookAndFeel main;
    TransparentCalloutLaf_Global callout;
    const auto medium = UiFonts::montserratMediumTypeface();

    // Both the main look and the call-out look answer a request for Arial with Montserrat Medium
    // and a bold Montserrat request with Montserrat Bold.
    for (auto* laf : std::initializer_list<juce::LookAndFeel*>{&main, &callout})
    {
        EXPECT_EQ (laf->getTypefaceForFont (fontNamed ("Arial", juce::Font::plain)).get(), medium.get());
        EXPECT_EQ (laf->getTypefaceForFont (fontNamed ("Montserrat", juce::Font::bold)).get(),
                   UiFonts::montserratBoldTypeface().get());
    }

    EXPECT_EQ (callout.getPopupMenuFont().getTypefacePtr().get(), medium.get());
}

TEST (UiFonts, labelsButtonsAndMenusOfTheMainLookDrawInEmbeddedTypefaces)
{
    QuarnLookAndFeel look;
    juce::Label plain, light;
    light.setFont (juce::Font (juce::FontOptions (UiFonts::montserratLightTypeface()).withHeight (14.0f)));
    juce::TextButton button ("x");

    EXPECT_EQ (look.getLabelFont (plain).getTypefacePtr().get(), UiFonts::montserratMediumTypeface().get());
    // The label's own height is kept; only the typeface is replaced.
    EXPECT_FLOAT_EQ (look.getLabelFont (plain).getHeight(), plain.getFont().getHeight());
    // A label already set to the Light typeface keeps it rather than being switched to Medium.
    EXPECT_EQ (look.getLabelFont (light).getTypefacePtr().get(), UiFonts::montserratLightTypeface().get());
    EXPECT_EQ (look.getTextButtonFont (button, 30).getTypefacePtr().get(), UiFonts::montserratMediumTypeface().get());
    EXPECT_EQ (look.getPopupMenuFont().getTypefacePtr().get(), UiFonts::montserratMediumTypeface().get());

    // The editor's look is set per component, never as the process-wide default.
    EXPECT_EQ (dynamic_cast<QuarnLookAndFeel*> (&juce::LookAndFeel::getDefaultLookAndFeel()), nullptr);
}
