/*
 * Tests that the plug-in's state chunk survives a trip through a separate host process, and that
 * malformed chunks, private data and preset folders are refused or tolerated without harm. The
 * helpers build a two-slot chunk as XML: paramTree makes each slot's parameter tree, twoSlotChunk
 * stores those trees as base64 text beside the root attributes, and hostStateAround wraps the
 * chunk the way the hosting layer saves it, which chunkXmlIn undoes. runHost starts the host
 * binary, optionally under a memory cap or another HOME, and valuesAfterLoading reduces its output
 * to the printed "value " lines, so a refused chunk can be compared with one that never reached
 * the instance.
 */
#include "HostedQuarn.h"
#include "HostileXml.h"
#include "PluginHost.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

// The host state chunk seen from outside: a chunk restored by the built bundle in another
// process comes back with every field, and plays the same audio.
namespace
{
// Produces the binary form that AudioProcessor state uses: a header word, the text's length, the
// XML text and a null byte. The hostile cases below write the same layout by hand.
juce::MemoryBlock binaryOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

// What JUCE's VST3 hosting saves: the component's chunk inside its own XML wrapper.
juce::MemoryBlock hostStateAround (const juce::MemoryBlock& chunk)
{
    juce::XmlElement state ("VST3PluginState");
    state.createNewChildElement ("IComponent")->addTextElement (chunk.toBase64Encoding());
    return binaryOf (state);
}

// Returns null when the outer wrapper does not parse or has no IComponent child, so callers can
// ASSERT_NE against nullptr. The base64 result is not checked here; text that does not decode
// fails in the second getXmlFromBinary instead.
std::unique_ptr<juce::XmlElement> chunkXmlIn (const juce::MemoryBlock& hostState)
{
    const auto outer = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int)hostState.getSize());
    if (outer == nullptr || outer->getChildByName ("IComponent") == nullptr)
        return {};

    juce::MemoryBlock chunk;
    chunk.fromBase64Encoding (outer->getChildByName ("IComponent")->getAllSubText());
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int)chunk.getSize());
}

// Writes one PARAM child per pair, keeping the given order and checking no ids or values. The old
// bare-tree test also passes this tree as a whole chunk.
juce::XmlElement paramTree (std::initializer_list<std::pair<const char*, const char*>> values)
{
    juce::XmlElement tree ("QuarnParams");
    for (const auto& [id, value] : values)
    {
        auto* param = tree.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }
    return tree;
}

// Fifteen floats rising by 0.01 from the given start; baselineText (0.1f) holds 0.10, 0.11 … 0.24.
// The round-trip test compares only the base64 text, so the exact values do not matter.
juce::String baselineText (float first)
{
    juce::MemoryOutputStream out;
    for (int i = 0; i < 15; ++i)
        out.writeFloat (first + 0.01f * (float)i);
    return out.getMemoryBlock().toBase64Encoding();
}

// Non-ASCII UTF-8 plus &, <, > and both quote kinds, so the saved attribute only compares equal if
// XML escaping and UTF-8 both round-trip.
const juce::String oddNameA{juce::CharPointer_UTF8 ("User/\xc3\x9cn\xc3\xaf & <odd> \"quoted\" 'x' \xe2\x9c\x93")};

// Two different slots, B active and dirty, odd preset names, the bypass as given, shortcuts off.
juce::XmlElement twoSlotChunk (bool bypassOn)
{
    // isStateA 0 makes slot B the active one, so the host must show B's values. Slot A sets warm
    // to 1, which is why the first test expects warm Off.
    juce::XmlElement root ("QuarnState");
    root.setAttribute ("isStateA", 0);
    root.setAttribute ("uiShortcutsEnabled", 0);
    root.setAttribute ("globalBypassOn", bypassOn ? 1 : 0);
    root.createNewChildElement ("STATE_A")->addTextElement (
        binaryOf (paramTree ({{"inGainDb", "2.5"}, {"warm", "1"}, {"mode", "1"}})).toBase64Encoding());
    root.createNewChildElement ("STATE_B")->addTextElement (binaryOf (paramTree ({{"inGainDb", "-3.0"},
                                                                                  {"outGainDb", "-4.0"},
                                                                                  {"tube", "1"},
                                                                                  {"grit", "1"},
                                                                                  {"clampLinkMode", "1"},
                                                                                  {"safeLimiterMode", "2"},
                                                                                  {"clampCeilDb", "-6.0"}}))
                                                                .toBase64Encoding());
    root.setAttribute ("presetAPath", oddNameA);
    root.setAttribute ("presetBPath", "  spaced  name ");
    root.setAttribute ("dirtyMaskA", 0);
    // A nonzero mask is chosen so the comparison after saving can tell a kept mask from one reset
    // to zero.
    root.setAttribute ("dirtyMaskB", 0x4005);
    root.createNewChildElement ("BASELINE_A")->addTextElement (baselineText (0.1f));
    root.createNewChildElement ("BASELINE_B")->addTextElement (baselineText (0.5f));
    root.setAttribute ("pluginVersion", "1.2.5");
    return root;
}

// exitCode stays -1 when the process cannot be started, so callers treat a failed start like a
// failed run.
struct HostRun
{
    int exitCode = -1;
    juce::String output;
};

// With a memory cap (in KiB) the host runs under "ulimit -v", so input that makes it allocate
// without bound fails its case instead of taking the machine's memory.
// With a HOME given, the host runs with that HOME.
HostRun runHost (const juce::StringArray& arguments, int memoryCapKiB = 0, const char* home = nullptr)
{
    // The prefixes chain. With a cap, sh runs the ulimit and then execs "$0" "$@", which are every
    // word after the script, so the limit applies to the rest of the command. env then sets HOME
    // and runs the binary. For a cap of 3145728 with HOME=/h the command is: /bin/sh -c "ulimit -v
    // 3145728 && exec …" /usr/bin/env HOME=/h binary args.
    juce::StringArray command;
    if (memoryCapKiB > 0)
        command.addArray ({"/bin/sh", "-c", "ulimit -v " + juce::String (memoryCapKiB) + " && exec \"$0\" \"$@\""});
    if (home != nullptr)
        command.addArray ({"/usr/bin/env", juce::String ("HOME=") + home});
    command.add (QUARN_HOST_BINARY);
    command.addArray (arguments);

    juce::ChildProcess process;
    HostRun run;
    if (process.start (command))
    {
        // The output is read to its end before waiting, so the exit code is taken once the output
        // has closed. The wait is bounded at 60 seconds.
        run.output = process.readAllProcessOutput();
        process.waitForProcessToFinish (60000);
        run.exitCode = (int)process.getExitCode();
    }
    return run;
}

// Half a second of stereo at 48 kHz: a 0.8-amplitude sine at 0.031 rad per sample, about 237 Hz.
// Channel 1 is shifted by one radian so the two channels differ.
juce::AudioBuffer<float> testSignal()
{
    juce::AudioBuffer<float> audio (2, 24000);
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            audio.setSample (c, i, 0.8f * std::sin (0.031f * (float)i + (float)c));
    return audio;
}
} // namespace

// Writes the wrapped state to a file and has a separate host process restore it and save it again.
// The test then checks what that process printed and what it wrote.
TEST (HostedState, aNewInstanceInANewProcessRestoresEveryField)
{
    const auto chunkXml = twoSlotChunk (true);
    juce::TemporaryFile in, out;
    const auto hostState = hostStateAround (binaryOf (chunkXml));
    ASSERT_TRUE (in.getFile().replaceWithData (hostState.getData(), hostState.getSize()));

    // save-state takes the bundle, the output path and the state to restore. A nonzero exit prints
    // the host's output through the assertion.
    const auto run = runHost ({"save-state", HostedQuarn::builtBundle().getFullPathName(),
                               out.getFile().getFullPathName(), "--state", in.getFile().getFullPathName()});
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // What the host sees of the parameters: slot B's settings, the bypass on.
    for (const auto* line : {"value inGainDb = -3.00", "value outGainDb = -4.00", "value tube = On", "value grit = On",
                             "value clampLinkMode = Dual Mono", "value safeLimiterMode = Aggro",
                             "value clampCeilDb = -6.00", "value warm = Off", "value bypassOn = On"})
        EXPECT_TRUE (run.output.contains (line)) << line << "\n" << run.output;

    // Everything the chunk carries apart from the active slot's block must come back as the same
    // text. That covers attributes, the inactive slot and both baselines.
    juce::MemoryBlock saved;
    ASSERT_TRUE (out.getFile().loadFileAsData (saved));
    const auto again = chunkXmlIn (saved);
    ASSERT_NE (again, nullptr);

    for (const auto* attribute : {"isStateA", "uiShortcutsEnabled", "globalBypassOn", "presetAPath", "presetBPath",
                                  "dirtyMaskA", "dirtyMaskB", "pluginVersion"})
        EXPECT_EQ (again->getStringAttribute (attribute), chunkXml.getStringAttribute (attribute)) << attribute;

    for (const auto* child : {"STATE_A", "BASELINE_A", "BASELINE_B"})
        EXPECT_EQ (again->getChildByName (child)->getAllSubText(), chunkXml.getChildByName (child)->getAllSubText())
            << child;

    // The active slot's block is saved afresh from the live parameters: the same settings.
    juce::MemoryBlock blockB;
    // STATE_B is not compared as text because it is rebuilt from the live parameters. Its contents
    // are checked value by value instead.
    ASSERT_TRUE (blockB.fromBase64Encoding (again->getChildByName ("STATE_B")->getAllSubText()));
    const auto treeB = juce::AudioProcessor::getXmlFromBinary (blockB.getData(), (int)blockB.getSize());
    ASSERT_NE (treeB, nullptr);
    // Fifteen children with none named bypassOn: the bypass is kept only in the root's
    // globalBypassOn attribute.
    EXPECT_EQ (treeB->getNumChildElements(), 15) << "every parameter but the bypass";

    for (auto* param : treeB->getChildIterator())
    {
        const auto id = param->getStringAttribute ("id");
        EXPECT_NE (id, "bypassOn");
        // Only these three ids have their numeric value checked; other ids pass through the loop
        // unchecked apart from the bypass test above.
        for (const auto& [expectedId, value] : {std::pair{"tube", 1.0}, {"outGainDb", -4.0}, {"clampCeilDb", -6.0}})
        {
            if (id == expectedId)
            {
                EXPECT_DOUBLE_EQ (param->getDoubleAttribute ("value"), value) << id;
            }
        }
    }
}

// Renders the same state twice, once in a host process and once in this one, and requires matching
// audio. This shows the restored state fully decides the sound.
TEST (HostedState, aRestoredInstanceInANewProcessPlaysTheSameAudio)
{
    // Bypass is off here, so slot B's settings act on the audio instead of the input passing
    // through.
    const auto hostState = hostStateAround (binaryOf (twoSlotChunk (false)));
    juce::TemporaryFile stateFile, inFile (".wav"), outFile (".wav");
    ASSERT_TRUE (stateFile.getFile().replaceWithData (hostState.getData(), hostState.getSize()));

    auto input = testSignal();
    ASSERT_TRUE (TestHost::writeWavFile (inFile.getFile(), input, 48000.0));

    const auto run =
        runHost ({"render", HostedQuarn::builtBundle().getFullPathName(), inFile.getFile().getFullPathName(),
                  outFile.getFile().getFullPathName(), "--state", stateFile.getFile().getFullPathName()});
    ASSERT_EQ (run.exitCode, 0) << run.output;

    juce::AudioBuffer<float> fromOtherProcess;
    double rate = 0.0;
    juce::String error;
    ASSERT_TRUE (TestHost::readAudioFile (outFile.getFile(), fromOtherProcess, rate, error)) << error;

    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);
    // The state is set before prepare, matching the order a host uses when it restores a project
    // and then starts playback.
    plugin->setState (hostState);
    ASSERT_TRUE (plugin->prepare (2, 48000.0, 512));
    auto here = testSignal();
    plugin->render (here, 512);

    ASSERT_EQ (fromOtherProcess.getNumSamples(), here.getNumSamples());
    float largestDifference = 0.0f;
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < here.getNumSamples(); ++i)
            largestDifference =
                std::max (largestDifference, std::abs (here.getSample (c, i) - fromOtherProcess.getSample (c, i)));

    // Matching within 1e-6 would also hold if both renders ignored the state. The next check rules
    // that out by requiring the peak to move by more than 0.01 from the input's.
    EXPECT_LT (largestDifference, 1.0e-6f);
    EXPECT_GT (std::abs (here.getMagnitude (0, here.getNumSamples()) - input.getMagnitude (0, input.getNumSamples())),
               0.01f)
        << "slot B's settings change the sound";
}

// A chunk that is only a parameter tree, with no two-slot root, must still load. It fills both
// slots and is saved back in the two-slot form.
TEST (HostedState, anOlderBareTreeChunkRestoresIntoBothSlots)
{
    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);
    plugin->setState (hostStateAround (binaryOf (paramTree ({{"inGainDb", "-4.5"}, {"fx", "1"}, {"bypassOn", "1"}}))));

    EXPECT_EQ (plugin->findParameter ("inGainDb")->getCurrentValueAsText(), "-4.50");
    EXPECT_EQ (plugin->findParameter ("fx")->getCurrentValueAsText(), "On");
    EXPECT_EQ (plugin->findParameter ("bypassOn")->getCurrentValueAsText(), "On");

    const auto again = chunkXmlIn (plugin->getState());
    ASSERT_NE (again, nullptr);
    EXPECT_TRUE (again->hasTagName ("QuarnState"));
    // After a bare tree, slot A is active and both preset paths are the factory default. The two
    // slots' blocks and baselines come out identical.
    EXPECT_EQ (again->getStringAttribute ("isStateA"), "1");
    EXPECT_EQ (again->getStringAttribute ("presetAPath"), "Factory/Default");
    EXPECT_EQ (again->getStringAttribute ("presetBPath"), "Factory/Default");
    EXPECT_EQ (again->getChildByName ("STATE_A")->getAllSubText(), again->getChildByName ("STATE_B")->getAllSubText());
    EXPECT_EQ (again->getChildByName ("BASELINE_A")->getAllSubText(),
               again->getChildByName ("BASELINE_B")->getAllSubText());
}

// Changes a live parameter first, so the test can tell whether a refused slot block overwrote the
// live values with anything.
TEST (HostedState, aHostileChunkLeavesTheLiveParametersAsTheyWere)
{
    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);
    plugin->setParameterFromText ("inGainDb", "5.00");

    auto hostile = twoSlotChunk (true);
    hostile.getChildByName ("STATE_B")->deleteAllTextElements();
    // This text does not decode to a parameter tree, and slot B is still marked active, so the
    // restore must handle an active slot it cannot read.
    hostile.getChildByName ("STATE_B")->addTextElement ("-1.");
    hostile.setAttribute ("isStateA", 0);
    plugin->setState (hostStateAround (binaryOf (hostile)));

    // Slot B's text is refused, so the live parameters stay and slot B records them.
    EXPECT_EQ (plugin->findParameter ("inGainDb")->getCurrentValueAsText(), "5.00");
    EXPECT_EQ (plugin->findParameter ("tube")->getCurrentValueAsText(), "Off");
    // The bypass still follows the root's globalBypassOn. Refusing one slot's block does not stop
    // the other root attributes from applying.
    EXPECT_EQ (plugin->findParameter ("bypassOn")->getCurrentValueAsText(), "On");
    const auto again = chunkXmlIn (plugin->getState());
    ASSERT_NE (again, nullptr);
    EXPECT_EQ (again->getStringAttribute ("presetAPath"), oddNameA);
}

namespace
{
// The parameter values a fresh instance shows after restoring the host state, as quarn-host
// prints them; empty when the host did not finish cleanly.
juce::StringArray valuesAfterLoading (const juce::MemoryBlock& componentChunk, int memoryCapKiB = 0)
{
    juce::TemporaryFile file;
    const auto hostState = hostStateAround (componentChunk);
    if (!file.getFile().replaceWithData (hostState.getData(), hostState.getSize()))
        return {};

    const auto run = runHost (
        {"load-state", HostedQuarn::builtBundle().getFullPathName(), file.getFile().getFullPathName()}, memoryCapKiB);
    if (run.exitCode != 0)
        return {};

    juce::StringArray values;
    for (const auto& line : juce::StringArray::fromLines (run.output))
        if (line.trim().startsWith ("value "))
            values.add (line.trim());
    return values;
}

// The wrapper's trailer: a zero word, its private data, the data's size and the identifier.
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& chunk, const juce::MemoryBlock& privateData,
                                   juce::int64 statedSize)
{
    juce::MemoryOutputStream out;
    out.write (chunk.getData(), chunk.getSize());
    out.writeInt64 (0);
    out.write (privateData.getData(), privateData.getSize());
    out.writeInt64 (statedSize);
    out << "JUCEPrivateData";
    return out.getMemoryBlock();
}

// No private data at all, with whatever size is announced. The hostile cases below use this to
// claim sizes larger than the whole block.
juce::MemoryBlock withPrivateDataTrailer (const juce::MemoryBlock& chunk, juce::int64 statedSize)
{
    return withPrivateData (chunk, {}, statedSize);
}

// The honest form: the stated size is the real one. Only the private data itself is hostile.
juce::MemoryBlock withPrivateData (const juce::MemoryBlock& chunk, const juce::MemoryBlock& privateData)
{
    return withPrivateData (chunk, privateData, (juce::int64)privateData.getSize());
}
} // namespace

// Each of these would crash or hang the host, or change the instance, were it not refused; each
// runs in a host process of its own, so a crash fails only its own case.
TEST (HostedState, hostileChunksAreRefusedWithoutACrashInTheHost)
{
    auto chunk = twoSlotChunk (true);
    chunk.setAttribute ("isStateA", 1);
    const auto valid = binaryOf (chunk);
    const auto validText = chunk.toString (juce::XmlElement::TextFormat().singleLine());

    // "A little beyond" means valid size + 24, while only valid size + 8 bytes precede the size
    // word. -1 as a 64-bit value reads as 2^64 - 1 when taken unsigned.
    std::vector<std::pair<juce::String, juce::MemoryBlock>> cases{
        {"private data size 0x7fffffff", withPrivateDataTrailer (valid, 0x7fffffff)},
        {"private data size a little beyond the chunk",
         withPrivateDataTrailer (valid, (juce::int64)valid.getSize() + 8 + 16)},
        {"private data size 2^64 - 1", withPrivateDataTrailer (valid, -1)},
    };

    // The header's length matches the shortened text exactly, so only the missing closing
    // characters are wrong, not the framing.
    juce::MemoryOutputStream cut;
    cut.writeInt (0x21324356);
    cut.writeInt ((int)validText.getNumBytesAsUTF8() - 3);
    cut << validText.dropLastCharacters (3);
    cut.writeByte (0);
    cases.push_back ({"chunk cut inside the closing tag", cut.getMemoryBlock()});

    for (const auto& [what, document] : HostileXml::hiddenNestings())
    {
        juce::MemoryOutputStream out;
        // Each nesting is 40000 levels deep under a QuarnState root, deep enough that a recursive
        // parse could exhaust the stack.
        const auto text = document ("QuarnState", 40000);
        out.writeInt (0x21324356);
        out.writeInt ((int)text.getNumBytesAsUTF8());
        out << text;
        out.writeByte (0);
        cases.push_back ({juce::String ("nesting: ") + what, out.getMemoryBlock()});
    }

    // What a fresh instance shows when the chunk is refused outright.
    juce::MemoryBlock wrongMagic (valid);
    // Flipping one bit of the header word gets the whole chunk refused before any parsing. That
    // gives the values of an instance the chunk never reached.
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    const auto untouched = valuesAfterLoading (wrongMagic);
    ASSERT_GT (untouched.size(), 15);
    // Without this, every case could pass even if the host ignored chunks entirely.
    ASSERT_NE (valuesAfterLoading (valid), untouched) << "the valid chunk does change the instance";

    for (const auto& [what, componentChunk] : cases)
        EXPECT_EQ (valuesAfterLoading (componentChunk).joinIntoString ("\n"), untouched.joinIntoString ("\n")) << what;
}

// The parts of a chunk that are refused change nothing that the rest of the chunk does not set.
TEST (HostedState, onlyKnownParametersOfAChunkReachTheInstanceAndMissingOnesKeepTheirValues)
{
    auto plugin = HostedQuarn::load();
    ASSERT_NE (plugin, nullptr);
    plugin->setParameterFromText ("grit", "On");
    plugin->setParameterFromText ("inGainDb", "5.00");

    juce::XmlElement block ("QuarnParams");
    // A 10000-character attribute on the tree itself, which the saved slots must not carry
    // forward.
    block.setAttribute ("junk", juce::String::repeatedString ("j", 10000));
    for (const auto& [tag, id, value] :
         {std::tuple{"OTHER", "bypassOn", "1"}, {"X", "tube", "1"}, {"PARAM", "fx", "1"}, {"PARAM", "mystery", "1"}})
    {
        auto* child = block.createNewChildElement (tag);
        child->setAttribute ("id", id);
        child->setAttribute ("value", value);
    }

    auto chunk = twoSlotChunk (false);
    chunk.getChildByName ("STATE_B")->deleteAllTextElements();
    chunk.getChildByName ("STATE_B")->addTextElement (binaryOf (block).toBase64Encoding());
    // This is the plug-in's own chunk with no host wrapper, so the slot blocks are read directly.
    plugin->setPluginChunk (binaryOf (chunk));

    EXPECT_EQ (plugin->findParameter ("fx")->getCurrentValueAsText(), "On");
    EXPECT_EQ (plugin->findParameter ("tube")->getCurrentValueAsText(), "Off");
    // The bypass is Off because twoSlotChunk (false) sets globalBypassOn to 0. The bypassOn entry
    // inside the block has no effect.
    EXPECT_EQ (plugin->findParameter ("bypassOn")->getCurrentValueAsText(), "Off");
    EXPECT_EQ (plugin->findParameter ("grit")->getCurrentValueAsText(), "On") << "a missing parameter keeps its value";
    EXPECT_EQ (plugin->findParameter ("inGainDb")->getCurrentValueAsText(), "5.00");

    // What it saves now, a fresh instance reads back to the same chunk.
    const auto saved = plugin->getPluginChunk();
    const auto savedXml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int)saved.getSize());
    ASSERT_NE (savedXml, nullptr);
    for (const auto* slot : {"STATE_A", "STATE_B"})
    {
        juce::MemoryBlock slotBlock;
        // Each slot is decoded and searched as text. None of the refused names may reappear once
        // the instance saves its own state.
        ASSERT_TRUE (slotBlock.fromBase64Encoding (savedXml->getChildByName (slot)->getAllSubText()));
        const auto text = slotBlock.toString();
        for (const auto* unknown : {"mystery", "junk", "OTHER", "bypassOn"})
            EXPECT_FALSE (text.contains (unknown)) << slot << " " << unknown;
    }

    auto fresh = HostedQuarn::load();
    ASSERT_NE (fresh, nullptr);
    fresh->setPluginChunk (saved);
    // A fresh instance must reproduce the saved chunk byte for byte. A second restore then changes
    // nothing, and repeated save and load cycles stay stable.
    EXPECT_EQ (fresh->getPluginChunk(), saved);
}

namespace
{
// The private data the wrapper itself writes: one tree holding the bypass.
juce::MemoryBlock wrapperTree (bool bypass)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", bypass, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// Hostile private data in ValueTree's binary form, written by hand so that it can announce what
// no real tree holds. Each part is the form's own: a name, a compressed count, a property's value.
struct TreeWriter
{
    TreeWriter& name (const char* text)
    {
        out.writeString (text);
        return *this;
    }
    TreeWriter& count (int number)
    {
        out.writeCompressedInt (number);
        return *this;
    }
    TreeWriter& byte (int value)
    {
        out.writeByte ((char)value);
        return *this;
    }
    TreeWriter& bytes (const juce::MemoryBlock& block)
    {
        out.write (block.getData(), block.getSize());
        return *this;
    }
    juce::MemoryBlock block() const { return out.getMemoryBlock(); }

    juce::MemoryOutputStream out;
};

constexpr int arrayMarker = 7, intMarker = 1, stringMarker = 5;

// Root with no properties. Each level announces one child named "c" with no properties, and only
// the innermost writes a children count of zero. Depth 1 gives: name, 0, 1, "c", 0, 0.
juce::MemoryBlock childrenNested (int depth)
{
    TreeWriter tree;
    tree.name ("JUCEPrivateData").count (0);
    for (int level = 0; level < depth; ++level)
        tree.count (1).name ("c").count (0);
    return tree.count (0).block();
}

// A Bypass property whose value is an array holding one array, nested depth times. The innermost
// value is an int: size 5 covers the marker plus the four zero bytes the count (0) calls write.
juce::MemoryBlock arraysNested (int depth)
{
    TreeWriter tree;
    tree.name ("JUCEPrivateData").count (1).name ("Bypass");
    for (int level = 0; level < depth; ++level)
        tree.count (1).byte (arrayMarker).count (1);
    tree.count (5).byte (intMarker).count (0).count (0).count (0).count (0);
    return tree.count (0).block();
}

// A header that announces a count, followed by a little padding and nothing of what it announced.
juce::MemoryBlock announcing (int numProperties, int numChildren, int arrayElements, int stringBytes)
{
    TreeWriter tree;
    tree.name ("JUCEPrivateData").count (numProperties);
    if (arrayElements > 0)
        tree.name ("Bypass").count (1).byte (arrayMarker).count (arrayElements);
    else if (stringBytes > 0)
        tree.name ("Bypass").count (stringBytes).byte (stringMarker);
    else
        tree.count (numChildren);
    for (int i = 0; i < 64; ++i)
        tree.byte (0);
    return tree.block();
}

// Copies the first length bytes, so length must not exceed the block's size.
juce::MemoryBlock truncated (const juce::MemoryBlock& block, size_t length)
{
    return {block.getData(), length};
}

juce::MemoryBlock concatenated (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    juce::MemoryBlock joined (a);
    joined.append (b.getData(), b.getSize());
    return joined;
}

// The wrapper's tree with one more property: a string of the given length.
juce::MemoryBlock wrapperTreeWithText (int length)
{
    juce::ValueTree tree ("JUCEPrivateData");
    tree.setProperty ("Bypass", true, nullptr);
    tree.setProperty ("Note", juce::String::repeatedString ("n", length), nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

// 3 GiB of address space, passed as the cap in KiB: large enough for a normal host run, but it
// stops a case that allocates what a hostile count announces.
constexpr int hostMemoryCapKiB = 3 * 1024 * 1024;
} // namespace

// The wrapper's own private data is a tiny tree; anything that the recursive reader behind it
// could spend the stack or gigabytes on is refused with the whole chunk, in a host of its own
// under a memory cap, while trees the wrapper writes still restore the bypass.
TEST (HostedState, hostilePrivateDataIsRefusedWithItsChunk)
{
    // Slot A is active, so a restored chunk shows inGainDb 2.50 while the refused reference shows
    // 0.00.
    auto chunk = twoSlotChunk (false);
    chunk.setAttribute ("isStateA", 1);
    const auto valid = binaryOf (chunk);

    juce::MemoryBlock wrongMagic (valid);
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    const auto untouched = valuesAfterLoading (wrongMagic, hostMemoryCapKiB).joinIntoString ("\n");
    ASSERT_TRUE (untouched.contains ("value inGainDb = 0.00")) << untouched;

    // Both of the wrapper's own trees must restore the chunk, and the bypass must follow the tree.
    // That proves the private data is read and not ignored.
    const auto bypassOff = valuesAfterLoading (withPrivateData (valid, wrapperTree (false)), hostMemoryCapKiB);
    const auto bypassOn = valuesAfterLoading (withPrivateData (valid, wrapperTree (true)), hostMemoryCapKiB);
    ASSERT_TRUE (bypassOff.joinIntoString ("\n").contains ("value inGainDb = 2.50")) << bypassOff.joinIntoString ("\n");
    ASSERT_NE (bypassOff, bypassOn) << "the wrapper's own tree sets its bypass";
    EXPECT_EQ (valuesAfterLoading (withPrivateData (valid, wrapperTreeWithText (200)), hostMemoryCapKiB), bypassOn)
        << "a few more scalar properties are still the wrapper's kind of tree";

    std::vector<std::pair<juce::String, juce::MemoryBlock>> cases;
    // Even depth 1 is refused: the wrapper writes no children and no array properties, so any
    // nesting marks the tree as foreign.
    for (const auto depth : {1, 2, 40000})
    {
        cases.push_back ({"children nested " + juce::String (depth) + " deep", childrenNested (depth)});
        cases.push_back ({"arrays nested " + juce::String (depth) + " deep", arraysNested (depth)});
    }

    for (const auto count : {0x10000, 0x7fffffff})
    {
        const auto what = " announcing " + juce::String (count);
        cases.push_back ({"properties" + what, announcing (count, 0, 0, 0)});
        cases.push_back ({"children" + what, announcing (0, count, 0, 0)});
        cases.push_back ({"array elements" + what, announcing (1, 0, count, 0)});
        cases.push_back ({"string bytes" + what, announcing (1, 0, 0, count)});
    }

    const auto own = wrapperTree (true);
    // Every third length from 1, so cuts land inside the name, the property name and the value.
    for (size_t length = 1; length < own.getSize(); length += 3)
        cases.push_back (
            {"the wrapper's tree cut to " + juce::String ((int)length) + " bytes", truncated (own, length)});

    cases.push_back ({"the wrapper's tree with a byte after it", concatenated (own, juce::MemoryBlock (1, true))});
    // Its last byte is its count of children, none.
    const auto oneChild = TreeWriter().count (1).name ("c").count (0).count (0).block();
    // Drops the trailing children count of zero and appends a count of one with a single empty
    // child, leaving the rest of the wrapper's tree as it was.
    cases.push_back ({"the wrapper's tree with a child", concatenated (truncated (own, own.getSize() - 1), oneChild)});
    cases.push_back ({"a tree larger than the wrapper's can be", wrapperTreeWithText (4000)});

    // Each case must match the refused chunk's values exactly. The whole chunk is refused along
    // with its private data, not just the bypass.
    for (const auto& [what, privateData] : cases)
        EXPECT_EQ (valuesAfterLoading (withPrivateData (valid, privateData), hostMemoryCapKiB).joinIntoString ("\n"),
                   untouched)
            << what;
}

namespace
{
// The loudest sample the bundle renders from the test signal with the given HOME; 0 when the
// host failed.
float loudestRenderedWithHome (const juce::String& home)
{
    juce::TemporaryFile inFile (".wav"), outFile (".wav");
    if (!TestHost::writeWavFile (inFile.getFile(), testSignal(), 48000.0))
        return 0.0f;

    const auto run = runHost ({"render", HostedQuarn::builtBundle().getFullPathName(),
                               inFile.getFile().getFullPathName(), outFile.getFile().getFullPathName()},
                              0, home.toRawUTF8());
    juce::AudioBuffer<float> rendered;
    double rate = 0.0;
    juce::String error;
    if (run.exitCode != 0 || !TestHost::readAudioFile (outFile.getFile(), rendered, rate, error))
        return 0.0f;
    return rendered.getMagnitude (0, rendered.getNumSamples());
}
} // namespace

// Without a usable HOME there is no preset folder, and the plug-in still loads and plays.
TEST (HostedPresetFolder, anEmptyOrRelativeHomeStillLoadsAndPlays)
{
    // Recorded first so that a /.config already on the machine is not blamed on the plug-in.
    const auto rootConfigExisted = juce::File ("/.config").exists();

    for (const auto* home : {"", "relative/home"})
    {
        EXPECT_GT (loudestRenderedWithHome (home), 0.1f) << "'" << home << "'";
        // Other programs of the desktop may make caches there; no settings folder is ours to make.
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("relative/home/.config").exists()) << home;
        if (!rootConfigExisted)
        {
            EXPECT_FALSE (juce::File ("/.config").exists()) << home;
        }
    }
}

// Links to "/", "/usr" and a loop in User, and every factory file replaced by a folder: the
// bundle loads and plays, leaving the folders as they are.
TEST (HostedPresetFolder, aHostilePresetsFolderDoesNotKeepThePluginFromLoading)
{
    // The first render runs with a fresh home and must install the factory presets. The later
    // checks depend on those files existing.
    TemporaryHome home;
    // The preset folder under the temporary home; the first render fills its Factory subfolder.
    const auto presets = home.folder.getChildFile (".config/Halvex/Quarn/Presets");
    ASSERT_GT (loudestRenderedWithHome (home.folder.getFullPathName()), 0.1f) << "installs the factory presets";

    const auto factoryFiles = presets.getChildFile ("Factory").findChildFiles (juce::File::findFiles, false, "*.tam");
    // Exactly 15 factory files are expected. Each is then replaced by a folder holding a file, so
    // a loader that deletes or rewrites them would be caught.
    ASSERT_EQ (factoryFiles.size(), 15);
    for (const auto& file : factoryFiles)
    {
        file.deleteFile();
        ASSERT_TRUE (file.createDirectory().wasOk());
        ASSERT_TRUE (file.getChildFile ("inside.txt").replaceWithText ("a folder in the way"));
    }
    // symlink fails unless User already exists, so this step also requires the first run to have
    // made it. ".." points back at the presets folder, which forms a loop.
    for (const auto& [name, target] : {std::pair{"to root", "/"}, {"to usr", "/usr"}, {"loop", ".."}})
        ASSERT_EQ (::symlink (target, presets.getChildFile ("User").getChildFile (name).getFullPathName().toRawUTF8()),
                   0);

    // The second render must still play. Every inside.txt must survive, so the plug-in must not
    // have cleared or replaced the folders in its way.
    EXPECT_GT (loudestRenderedWithHome (home.folder.getFullPathName()), 0.1f);
    for (const auto& file : factoryFiles)
        EXPECT_TRUE (file.getChildFile ("inside.txt").existsAsFile()) << file.getFileName();
}
