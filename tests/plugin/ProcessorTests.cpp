/*
 * Checks what a directly built QuarnAudioProcessor tells a host about itself: its identity, its
 * program handling, which bus layouts it takes and what its meters read before any block. Each
 * test builds its own processor, so nothing carries over between them.
 */
#include "parameters/ParameterIds.h"
#include "plugin/QuarnAudioProcessor.h"

#include <gtest/gtest.h>

TEST (Processor, identifiesItselfAsAnAudioEffectWithoutMidiOrPrograms)
{
    QuarnAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Quarn");
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    // Every index, whether in range or not, gets an empty name.
    for (int index : {-1, 0, 1, 99})
        EXPECT_EQ (processor.getProgramName (index), "");

    // Selecting program 3 and renaming program 0 are both ignored: the single program stays
    // current and keeps no name.
    processor.setCurrentProgram (3);
    processor.changeProgramName (0, "Renamed");
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "");
}

TEST (Processor, acceptsOnlyMatchingMonoOrStereoBuses)
{
    QuarnAudioProcessor processor;
    using Set = juce::AudioChannelSet;

    // Each row gives the input set, the output set and whether the layout is accepted; only mono
    // to mono and stereo to stereo pass.
    const std::tuple<Set, Set, bool> cases[]{
        {Set::mono(), Set::mono(), true},
        {Set::stereo(), Set::stereo(), true},
        {Set::mono(), Set::stereo(), false},
        {Set::stereo(), Set::mono(), false},
        {Set::stereo(), Set::disabled(), false},
        {Set::disabled(), Set::disabled(), false},
        {Set::disabled(), Set::stereo(), false},
        {Set::create5point1(), Set::create5point1(), false},
        {Set::createLCR(), Set::createLCR(), false},
    };

    for (const auto& [in, out, accepted] : cases)
    {
        // A fresh layout for each row, with exactly one input bus and one output bus.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (in);
        layout.outputBuses.add (out);
        EXPECT_EQ (processor.checkBusesLayoutSupported (layout), accepted)
            << in.getDescription() << " -> " << out.getDescription();
    }
}

TEST (Processor, declaresStereoInputAndOutputBusesByDefault)
{
    QuarnAudioProcessor processor;
    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getMainBusNumInputChannels(), 2);
    EXPECT_EQ (processor.getMainBusNumOutputChannels(), 2);
}

TEST (Processor, metersReadSilenceAndNoReductionBeforeTheFirstBlock)
{
    QuarnAudioProcessor processor;
    for (int c = 0; c < 2; ++c)
    {
        // Before the first block, both channels read a -100 dB peak and 0 dB of reduction.
        EXPECT_EQ (processor.getEditorExchange().outputPeakDb[(size_t)c].load(), -100.0f);
        EXPECT_EQ (processor.getEditorExchange().gainReductionDb[(size_t)c].load(), 0.0f);
    }
}
