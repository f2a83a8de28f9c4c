/*
 * Tests the plug-in as a host sees it, through two ways in: HostedQuarn loads the bundle and
 * offers its description, parameter list, layouts, text entry, state and rendering, while
 * RawBundle::Quarn reaches the VST3 edit controller directly for value-by-string calls. Each test
 * loads its own instance, so no parameter change carries from one test to the next. The last test
 * walks the rows of TypedValueTexts: each row holds a typed text and either the value it must
 * reach or the refused marker, and the value is checked by turning the result back into the
 * plug-in's shown text.
 */
#include "HostedQuarn.h"
#include "PluginHost.h"
#include "RawBundle.h"
#include "TypedValueTexts.h"

#include <gtest/gtest.h>

TEST (HostedBundle, describesOneDynamicsEffectFromHalvex)
{
    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);
    const auto& d = plugin->description();
    EXPECT_EQ (d.name, "Quarn");
    EXPECT_EQ (d.manufacturerName, "Halvex");
    EXPECT_EQ (d.version, "1.2.5");
    EXPECT_EQ (d.category, "Fx|Dynamics");
    EXPECT_EQ (d.pluginFormatName, "VST3");
    EXPECT_FALSE (d.isInstrument);
}

TEST (HostedBundle, showsTheSixteenParametersInOrderThenTheWrappersBypass)
{
    // One row per parameter in host order; the texts are the host's display at the range ends and
    // the default, so they also pin each parameter's display format, such as seven decimals for
    // Release and OFF at the low end of HPF and the high end of LPF.
    struct Expected
    {
        const char* id;
        const char* name;
        const char* group;
        const char* minText;
        const char* maxText;
        const char* defaultText;
    };
    const Expected expected[]{
        {"inGainDb", "Input", "General", "-30.00", "30.00", "0.00"},
        {"outGainDb", "Output", "General", "-30.00", "30.00", "0.00"},
        {"bypassOn", "Bypass", "General", "Off", "On", "Off"},
        {"clampCeilDb", "Clamp", "Main Limiter", "-30.00", "0.00", "0.00"},
        {"releaseMs", "Release", "Main Limiter", "1.0000000", "2000.0000000", "150.0000000"},
        {"inputHpf", "HPF", "Advanced", "OFF", "20000", "OFF"},
        {"inputLpf", "LPF", "Advanced", "10", "OFF", "OFF"},
        {"safeLimiterMode", "Limiter Mode", "Advanced", "Off", "Aggro", "Safe"},
        {"clampLinkMode", "Clamp Link", "Advanced", "Stereo", "Dual Mono", "Stereo"},
        {"warm", "Warm", "Character", "Off", "On", "Off"},
        {"clara", "Clara", "Character", "Off", "On", "Off"},
        {"mode", "Mode", "Character", "Modern", "Vintage", "Modern"},
        {"trafo", "Trafo", "Character", "Off", "On", "Off"},
        {"tube", "Tube", "Character", "Off", "On", "Off"},
        {"grit", "Grit", "Character", "Off", "On", "Off"},
        {"fx", "FX", "Character", "Off", "On", "Off"},
    };

    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);
    const auto parameters = plugin->parameters();
    // The one entry past the sixteen must be the wrapper's own bypass; asserting the count first
    // keeps the loop below from indexing past the list.
    ASSERT_EQ (parameters.size(), std::size (expected) + 1);

    for (size_t i = 0; i < std::size (expected); ++i)
    {
        SCOPED_TRACE (expected[i].id);
        EXPECT_EQ (parameters[i].id, expected[i].id);
        EXPECT_EQ (parameters[i].name, expected[i].name);
        EXPECT_EQ (parameters[i].group, expected[i].group);
        EXPECT_EQ (parameters[i].minText, expected[i].minText);
        EXPECT_EQ (parameters[i].maxText, expected[i].maxText);
        EXPECT_EQ (parameters[i].defaultText, expected[i].defaultText);
        // The plug-in's own "bypassOn" is listed to the host as a plain parameter; only the
        // wrapper's last entry carries the bypass flag.
        EXPECT_FALSE (parameters[i].isBypass);
    }

    EXPECT_TRUE (parameters.back().isBypass);
}

// VST3 lets a host switch buses off whatever the plug-in says (JUCE's wrapper then keeps its
// buses enabled), so only the channel arrangements are the plug-in's to accept or refuse.
TEST (HostedBundle, acceptsMonoToMonoAndStereoToStereoOnly)
{
    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);
    using Set = juce::AudioChannelSet;
    const Set sets[]{Set::mono(), Set::stereo()};

    for (const auto& in : sets)
        for (const auto& out : sets)
        {
            // Only equal sets are accepted, so of the four pairs mono to stereo and stereo to mono
            // must be refused.
            const auto expected = in == out;
            EXPECT_EQ (plugin->supportsLayout (in, out), expected)
                << in.getDescription() << " -> " << out.getDescription();
        }
}

TEST (HostedBundle, typedParameterTextsReachThePlugInThroughTheHost)
{
    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);

    const std::pair<const char*, const char*> cases[]{
        {"inputHpf", "10"},  {"inputHpf", "20000"}, {"inputLpf", "10"},           {"inputLpf", "20000"},
        {"inputLpf", "OFF"}, {"inGainDb", "-6.50"}, {"safeLimiterMode", "Aggro"}, {"clampLinkMode", "Dual Mono"},
    };
    // Each text must read back exactly as typed, which proves entry and display agree; "OFF" for
    // LPF is set like any number.
    for (auto [id, text] : cases)
    {
        ASSERT_TRUE (plugin->setParameterFromText (id, text));
        EXPECT_EQ (plugin->findParameter (id)->getCurrentValueAsText(), text) << id;
    }
}

// A host's own value entry, typed where the comma is the decimal sign.
TEST (HostedBundle, aDecimalCommaTypedIntoTheHostsEntryIsADecimalPoint)
{
    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);

    // The shown text is the display after rounding: frequencies show whole hertz, so 123,6 becomes
    // 124 and 1000,4 becomes 1000, while Release keeps seven decimals.
    const struct
    {
        const char *id, *typed, *shown;
    } cases[]{
        {"inGainDb", "-6,5", "-6.50"},       {"outGainDb", "2,25", "2.25"}, {"clampCeilDb", "-0,5", "-0.50"},
        {"releaseMs", "37,5", "37.5000000"}, {"inputHpf", "123,6", "124"},  {"inputLpf", "1000,4", "1000"},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (plugin->setParameterFromText (c.id, c.typed));
        EXPECT_EQ (plugin->findParameter (c.id)->getCurrentValueAsText(), c.shown) << c.id << " " << c.typed;
    }
}

TEST (HostedBundle, stateSavedByOneInstanceRestoresIntoAnother)
{
    auto first = HostedQuarn::load();
    ASSERT_NE (first, nullptr);
    // The results of these sets are not checked; a set that failed shows as a mismatch in the
    // second instance.
    first->setParameterFromText ("clampCeilDb", "-12.00");
    first->setParameterFromText ("releaseMs", "600.0");
    first->setParameterFromText ("mode", "Vintage");
    const auto state = first->getState();
    // An empty state would make the restore below a no-op and leave the defaults, so it stops the
    // test here.
    ASSERT_GT (state.getSize(), 0u);

    auto second = HostedQuarn::load();
    ASSERT_NE (second, nullptr);
    second->setState (state);
    EXPECT_EQ (second->findParameter ("clampCeilDb")->getCurrentValueAsText(), "-12.00");
    // Typed as "600.0" but compared with the seven-decimal display, so the check is on the
    // restored value, not on the typed text.
    EXPECT_EQ (second->findParameter ("releaseMs")->getCurrentValueAsText(), "600.0000000");
    EXPECT_EQ (second->findParameter ("mode")->getCurrentValueAsText(), "Vintage");
}

TEST (HostedBundle, rendersMonoAndStereoAudioOfAnyLengthInAnyBlockSize)
{
    for (int channels : {1, 2})
        for (int block : {1, 64, 4096})
        {
            SCOPED_TRACE (juce::String (channels) + " channels, block " + juce::String (block));
            // The same size is announced at load, at prepare and in render, so no block is larger
            // than announced; 10000 samples is no multiple of 64 or 4096, so the last block is
            // shorter (10000 = 2 × 4096 + 1808).
            auto plugin = HostedQuarn::load (44100.0, block);
            ASSERT_NE (plugin, nullptr);
            ASSERT_TRUE (plugin->prepare (channels, 44100.0, block));

            juce::AudioBuffer<float> audio (channels, 10000);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    audio.setSample (c, i, 0.5f * std::sin ((float)i * 0.05f));

            plugin->render (audio, block);
            for (int c = 0; c < channels; ++c)
                for (int i = 0; i < audio.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (audio.getSample (c, i)));
            // A magnitude above 0.1 over all channels shows the audio went through rather than
            // being silenced.
            EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.1f);
        }
}

// A host's own value entry asks the controller for the value of a typed text: a text that is no
// number is refused, and point and comma are read as the editor's entry reads them. A choice
// takes only its names, in any letter case; a switch its words and numbers.
TEST (HostedBundle, aHostsValueEntryGetsTheEditorsReadingOrARefusal)
{
    RawBundle::Quarn quarn;
    ASSERT_TRUE (quarn.loaded());
    auto& controller = quarn.controller();

    // VST3 strings are zero-terminated arrays of 16-bit TChar, so the text's UTF-16 units are
    // copied one by one and a 0 is appended.
    const auto toTChars = [] (const juce::String& text)
    {
        std::vector<Steinberg::Vst::TChar> chars;
        for (auto p = text.toUTF16(); !p.isEmpty(); ++p)
            chars.push_back ((Steinberg::Vst::TChar)*p);
        chars.push_back (0);
        return chars;
    };

    // The value the plug-in shows for a normalised value, as a number.
    const auto shownValue = [&] (Steinberg::Vst::ParamID id, const char* title, double normalised)
    {
        Steinberg::Vst::String128 shown{};
        // The normalised value is turned back into the plug-in's own text, and "OFF" into a
        // number: 0 for HPF and 20001 for any other title, one past LPF's 20000 top, so a table
        // row can name each filter's off end.
        controller.getParamStringByValue (id, normalised, shown);
        const auto text = juce::String (juce::CharPointer_UTF16 ((const juce::CharPointer_UTF16::CharType*)shown));
        if (text == "OFF")
            return juce::String (title) == "HPF" ? 0.0 : 20001.0;
        return text.getDoubleValue();
    };

    for (const auto& row : TypedValueTexts::rows)
    {
        SCOPED_TRACE (juce::String (row.parameter) + " \"" + row.text + "\"");
        const auto id = quarn.parameter (row.parameter);

        auto text = toTChars (row.text);
        // Starting at -1, outside the normalised range, makes an untouched value visible in the
        // failure message.
        Steinberg::Vst::ParamValue normalised = -1.0;
        const auto result = controller.getParamValueByString (id, text.data(), normalised);

        // The refused marker is compared exactly because it is a chosen value, not the result of
        // arithmetic.
        if (juce::exactlyEqual (row.value, TypedValueTexts::refused))
        {
            EXPECT_EQ (result, Steinberg::kResultFalse) << "taken as " << normalised;
            continue;
        }

        ASSERT_EQ (result, Steinberg::kResultTrue);
        ASSERT_TRUE (0.0 <= normalised && normalised <= 1.0) << normalised;
        // The tolerance grows with the value but never drops below 1e-3: a value of 20000 may be
        // off by 20, a value of 0.5 by 0.001.
        EXPECT_NEAR (shownValue (id, row.parameter, normalised), row.value,
                     1e-3 * std::max (1.0, std::abs (row.value)));
    }

    // Choices and switches: the index reached (normalised times the last index), or a refusal.
    const auto checkOption = [&] (const char* title, int lastIndex, const juce::String& typed, double expected)
    {
        SCOPED_TRACE (juce::String (title) + " \"" + typed + "\"");
        auto text = toTChars (typed);
        Steinberg::Vst::ParamValue normalised = -1.0;
        const auto result = controller.getParamValueByString (quarn.parameter (title), text.data(), normalised);

        if (juce::exactlyEqual (expected, TypedValueTexts::refused))
        {
            EXPECT_EQ (result, Steinberg::kResultFalse) << "taken as " << normalised;
            return;
        }

        ASSERT_EQ (result, Steinberg::kResultTrue);
        // Normalised times the last index gives the option index: Limiter Mode has last index 2,
        // so a result of 0.5 is index 1.
        EXPECT_NEAR (normalised * lastIndex, expected, 1e-6);
    };

    for (const auto& row : TypedValueTexts::optionRows)
    {
        const auto typed = juce::String::fromUTF8 (row.text);
        // Every option text is tried against every choice and switch, so one text can be taken by
        // one parameter and refused by another, as the row's separate columns expect.
        checkOption ("Limiter Mode", 2, typed, row.limiterMode);
        checkOption ("Clamp Link", 1, typed, row.clampLink);
        checkOption ("Mode", 1, typed, row.mode);
        for (const auto* title : TypedValueTexts::switchTitles)
            checkOption (title, 1, typed, row.onOff);
    }
}
