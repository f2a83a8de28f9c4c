/*
 * Provides the bodies of the shared test helpers. Factory presets are read from the embedded
 * resources and applied one parameter at a time. Test signals are either phase-shifted sines or
 * seeded noise, and processing happens in place in host-sized blocks. The measuring helpers then
 * read the processed buffers for settled RMS levels, sample-to-sample steps, channel differences
 * and non-finite values. responseDb joins them: it generates a sine, keeps an untouched copy,
 * processes the original and subtracts the two settled levels.
 */
#include "TestSupport.h"

#include "state/StateNames.h"

#include <BinaryData.h>

namespace TestSupport
{
void applyFactoryPreset (QuarnAudioProcessor& processor, const char* resourceName)
{
    int size = 0;
    // getNamedResource writes the resource's byte count into size and returns null for an unknown
    // name; the ASSERT then returns from this function, so no parameter is set.
    const auto* data = BinaryData::getNamedResource (resourceName, size);
    ASSERT_NE (data, nullptr) << resourceName;

    const auto xml = juce::parseXML (juce::String::fromUTF8 (data, size));
    ASSERT_NE (xml, nullptr) << resourceName;

    // Each param element carries an id and a value in real units, applied in document order
    // through setParameter, which converts the value to the normalised range.
    for (auto* param : xml->getChildWithTagNameIterator (StateNames::paramTag))
        setParameter (processor, param->getStringAttribute (StateNames::idAttribute).toRawUTF8(),
                      (float)param->getDoubleAttribute (StateNames::valueAttribute));
}

juce::StringArray factoryPresetResources()
{
    juce::StringArray names;
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        if (juce::String (BinaryData::namedResourceList[i]).endsWith ("_tam"))
            names.add (BinaryData::namedResourceList[i]);
    return names;
}

juce::AudioBuffer<float> sine (int numChannels, int numSamples, double sampleRate, float amplitude, double frequency)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (
                c, i,
                amplitude * (float)std::sin (juce::MathConstants<double>::twoPi * frequency * i / sampleRate + c));

    return buffer;
}

juce::AudioBuffer<float> noise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    // The same seed gives the same buffer on every run; samples spread uniformly between minus and
    // plus amplitude.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);

    for (int c = 0; c < numChannels; ++c)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (c, i, amplitude * (2.0f * random.nextFloat() - 1.0f));

    return buffer;
}

void processInBlocks (QuarnAudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize)
{
    juce::MidiBuffer midi;

    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        const auto count = std::min (blockSize, audio.getNumSamples() - start);
        // block refers to audio's own samples from start on rather than holding its own, so
        // processing writes straight back into audio; 1000 samples at blockSize 512 give blocks of
        // 512 and 488, each with the same empty MIDI buffer.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), audio.getNumChannels(), start, count);
        processor.processBlock (block, midi);
    }
}

float settledLevelDb (const juce::AudioBuffer<float>& audio, int channel, int fromSample)
{
    const auto count = audio.getNumSamples() - fromSample;
    // A silent stretch has an RMS of 0, which the -200 dB floor turns into a finite level instead
    // of minus infinity.
    return juce::Decibels::gainToDecibels (audio.getRMSLevel (channel, fromSample, count), -200.0f);
}

float responseDb (QuarnAudioProcessor& processor, double sampleRate, double frequency, float amplitude)
{
    const auto length = (int)sampleRate; // one second; the last half is measured
    auto audio = sine (2, length, sampleRate, amplitude, frequency);
    // The copy is taken before processing, so the difference of the two second-half levels is the
    // processor's gain at that frequency; only channel 0 is compared.
    const auto input = audio;
    processInBlocks (processor, audio, 512);
    return settledLevelDb (audio, 0, length / 2) - settledLevelDb (input, 0, length / 2);
}

float largestStep (const juce::AudioBuffer<float>& audio, int channel, int fromSample)
{
    float step = 0.0f;
    // Starting at 1 or later keeps i - 1 inside the buffer.
    for (int i = std::max (fromSample, 1); i < audio.getNumSamples(); ++i)
        step = std::max (step, std::abs (audio.getSample (channel, i) - audio.getSample (channel, i - 1)));
    return step;
}

float maxAbsDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channelA,
                        int channelB)
{
    float difference = 0.0f;

    // The count comes from a alone, so b must hold at least as many samples.
    for (int i = 0; i < a.getNumSamples(); ++i)
        difference = std::max (difference, std::abs (a.getSample (channelA, i) - b.getSample (channelB, i)));

    return difference;
}

bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int c = 0; c < buffer.getNumChannels(); ++c)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (!std::isfinite (buffer.getSample (c, i)))
                return false;

    return true;
}
} // namespace TestSupport
