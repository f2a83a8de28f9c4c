/*
 * Restores hand-made host chunks and slot blocks into a prepared processor. The inputs are
 * malformed, oversized, deeply nested, truncated or full of unknown entries. Each must be refused
 * with the saved state and state-change count unchanged, or applied only as far as its valid parts
 * go. Helpers build a chunk with slot B active and a chosen block, capture live parameter values,
 * check which entries slot blocks keep, and round-trip what the processor saves through a fresh
 * one. Later tests walk every prefix of real chunks, blocks and preset files, plus randomly
 * damaged chunks, so no cut point leaves a state half applied.
 */
#include "HostileXml.h"
#include "StateTestSupport.h"
#include "XmlGenerator.h"
#include "state/SafeXml.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TestSupport;
namespace ids = ParameterIds;

// Hand-made host chunks and slot blocks as an attacker would write them: each is refused, or
// changes only what it sets, and whatever the plug-in saves afterwards it reads back exactly.
namespace
{
// Slot B active with the given block text; A holds the input gain at +2 dB.
juce::XmlElement chunkWithActiveBlock (const juce::String& blockText)
{
    // Bypass is set on so tests can see the chunk's own fields applied even when its block is
    // refused; both dirty masks are zero.
    juce::XmlElement root ("QuarnState");
    root.setAttribute ("isStateA", 0);
    root.setAttribute ("uiShortcutsEnabled", 0);
    root.setAttribute ("globalBypassOn", 1);
    root.createNewChildElement ("STATE_A")->addTextElement (
        binaryOf (paramTree ({{"inGainDb", "2"}})).toBase64Encoding());
    root.createNewChildElement ("STATE_B")->addTextElement (blockText);
    root.setAttribute ("presetAPath", "User/A");
    root.setAttribute ("presetBPath", "User/B");
    root.setAttribute ("dirtyMaskA", 0);
    root.setAttribute ("dirtyMaskB", 0);
    return root;
}

// A bare parameter tree with unknown root attributes, an unknown child with a payload, a PARAM
// with an extra attribute and a PARAM of an unknown id, written as text (the framework's
// setAttribute would take quadratic time over so many attributes).
juce::String junkTree (int numAttributes, int payloadBytes)
{
    // The attributes are empty a0, a1 and so on. The inGainDb PARAM carries a 1000-character extra
    // attribute and the payload sits in a JUNK child. The only valid values are inGainDb -4 and
    // grit 0.
    juce::MemoryOutputStream text;
    text << "<QuarnParams isStateA=\"0\" presetName=\"x\"";
    for (int i = 0; i < numAttributes; ++i)
        text << " a" << i << "=\"\"";

    text << "><PARAM id=\"inGainDb\" value=\"-4\" extra=\"" << juce::String::repeatedString ("y", 1000)
         << "\"/><PARAM id=\"mystery\" value=\"1\"/><JUNK payload=\""
         << juce::String::repeatedString ("z", payloadBytes) << "\"/><PARAM id=\"grit\" value=\"0\"/></QuarnParams>";
    return text.toString();
}

// The parameters as the host sees them, the bypass included.
std::map<juce::String, float> liveValues (QuarnAudioProcessor& p)
{
    // Keyed by parameter ID with the normalised value, so two processors compare as plain maps.
    std::map<juce::String, float> values;
    for (auto* parameter : p.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
            values[ranged->paramID] = ranged->getValue();
    return values;
}

// Every slot block holds only PARAM children with an id and a value, the bypass excepted, and
// the active one all fifteen of them.
void expectOnlyKnownEntries (QuarnAudioProcessor& p)
{
    // Each block is decoded with the framework's binary XML reader; a null result stops the check
    // for that processor at once.
    for (int slot : {0, 1})
    {
        const auto block = slotBlockOf (p, slot);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (xml->getNumAttributes(), 0) << slot;
        if (slot == p.getSlots().getActiveSlot())
        {
            EXPECT_EQ (xml->getNumChildElements(), 15);
        }

        for (auto* child : xml->getChildIterator())
        {
            EXPECT_TRUE (child->hasTagName ("PARAM"));
            // Exactly id and value, so an extra attribute read from a chunk is never saved back.
            EXPECT_EQ (child->getNumAttributes(), 2);
            EXPECT_NE (child->getStringAttribute ("id"), "bypassOn");
            EXPECT_NE (p.getParameterState().getParameter (child->getStringAttribute ("id")), nullptr);
        }
    }
}

// Slot A with Warm on under the given preset name, slot B active with the input at -2 dB; the
// chunk the processor then saves.
juce::MemoryBlock useBothSlots (QuarnAudioProcessor& source, const juce::String& presetName)
{
    // Warm is set before the switch so it lands in slot A's block; the input edit after the switch
    // belongs to slot B.
    setParameter (source, ids::warm, 1.0f);
    source.getSlots().markPresetLoaded (0, presetName);
    source.getSlots().switchToSlotB();
    setParameter (source, ids::inGainDb, -2.0f);
    return save (source);
}

// What a processor saves after a restore, it reads back into a fresh one exactly.
void expectSavedStateReadsBack (QuarnAudioProcessor& p)
{
    // Both the saved bytes and the live values must match, so saving neither loses nor adds
    // anything.
    const auto saved = save (p);
    QuarnAudioProcessor fresh;
    restore (fresh, saved);
    EXPECT_EQ (save (fresh), saved);
    EXPECT_EQ (liveValues (fresh), liveValues (p));
}

struct HostileState : ::testing::Test
{
    ManualClock clock{9000000};
    QuarnAudioProcessor target;

    // Live edits that a refused part of a chunk must not revert.
    void SetUp() override
    {
        target.prepareToPlay (48000.0, 512);
        clock.advance (300);
        setParameter (target, ids::inGainDb, 5.0f);
        setParameter (target, ids::grit, 1.0f);
        setParameter (target, ids::releaseMs, 77.0f);
        clock.advance (300);
    }
};
} // namespace

TEST_F (HostileState, refusedChunksChangeNothingAtAll)
{
    // A valid chunk as single-line text, from which each case below is cut or spoiled.
    const auto valid = chunkWithActiveBlock (binaryOf (paramTree ({{"warm", "1"}})).toBase64Encoding());
    const auto validText = valid.toString (juce::XmlElement::TextFormat().singleLine());
    // Drops the last characters; for example 4 ends the text inside the root's closing tag.
    const auto cutText = [&] (int dropped) { return binaryXmlOfText (validText.dropLastCharacters (dropped)); };

    std::vector<std::pair<juce::String, juce::MemoryBlock>> cases{
        {"cut inside the root's start tag",
         binaryXmlOfText (validText.upToFirstOccurrenceOf ("globalBypassOn", false, false))},
        {"cut after the root's name", binaryXmlOfText ("<QuarnState")},
        {"cut inside the closing tag", cutText (4)},
        {"closing tag without >", cutText (1)},
        {"text after the root", binaryXmlOfText (validText + "junk")},
    };

    // A marker goes into slot B's text and is then overwritten with a zero byte at 8 plus its
    // index, 8 being the binary header before the text. The text before it is ASCII, so the index
    // is also a byte offset.
    const auto nulInside = validText.replace ("<STATE_B>", "<STATE_B>#");
    auto withNul = binaryXmlOfText (nulInside);
    static_cast<char*> (withNul.getData())[8 + nulInside.indexOf ("#")] = 0;
    cases.push_back ({"embedded NUL", withNul});

    // Each hidden nesting is built under the chunk's own root name, so only its depth gives it
    // away.
    for (const auto& [what, document] : HostileXml::hiddenNestings())
        cases.push_back ({juce::String ("nesting: ") + what, binaryXmlOfText (document ("QuarnState", 40000))});

    // The counter shows that a refused chunk reports no state change at all.
    const auto before = save (target);
    const auto counter = target.getStateChangeCount();

    for (const auto& [what, chunk] : cases)
    {
        SCOPED_TRACE (what);
        restore (target, chunk);
        EXPECT_EQ (save (target), before);
        EXPECT_EQ (target.getStateChangeCount(), counter);
    }
}

TEST_F (HostileState, anUnusableActiveBlockKeepsTheLiveParametersAndRecordsThem)
{
    // Only the first hidden nesting is needed here, built under the slot block's root name.
    juce::MemoryBlock nested;
    for (const auto& [what, document] : HostileXml::hiddenNestings())
    {
        nested = binaryXmlOfText (document ("QuarnParams", 40000));
        break;
    }

    // Each edit spoils slot B's block in its own way: removed, not base64, not XML, a host-state
    // root, nested too deep, or cut 6 bytes short.
    const std::pair<const char*, std::function<void (juce::XmlElement&)>> cases[]{
        {"missing", [] (auto& x) { x.removeChildElement (x.getChildByName ("STATE_B"), true); }},
        {"undecodable", [] (auto& x) { x.getChildByName ("STATE_B")->getFirstChildElement()->setText ("-1."); }},
        {"not xml",
         [] (auto& x) {
             x.getChildByName ("STATE_B")->getFirstChildElement()->setText (
                 juce::MemoryBlock ("junk", 4).toBase64Encoding());
         }},
        {"another root",
         [] (auto& x)
         {
             x.getChildByName ("STATE_B")->getFirstChildElement()->setText (
                 binaryOf (juce::XmlElement ("QuarnState")).toBase64Encoding());
         }},
        {"nested too deep",
         [&] (auto& x) { x.getChildByName ("STATE_B")->getFirstChildElement()->setText (nested.toBase64Encoding()); }},
        {"truncated",
         [] (auto& x)
         {
             auto block = binaryOf (paramTree ({{"warm", "1"}, {"inGainDb", "-9"}}));
             block.setSize (block.getSize() - 6);
             x.getChildByName ("STATE_B")->getFirstChildElement()->setText (block.toBase64Encoding());
         }},
    };

    for (const auto& [what, edit] : cases)
    {
        SCOPED_TRACE (what);
        // Reset each round so every case starts from the same live edit.
        setParameter (target, ids::inGainDb, 5.0f);
        const auto before = liveValues (target);

        auto chunk = chunkWithActiveBlock (binaryOf (paramTree ({{"warm", "1"}})).toBase64Encoding());
        edit (chunk);
        restore (target, binaryOf (chunk));

        // The rest of the chunk is restored; the parameters are those that played, the bypass
        // excepted, which the chunk sets.
        EXPECT_EQ (target.getSlots().getActiveSlot(), 1);
        EXPECT_EQ (target.getSlots().getSlotPresetPath (1), "User/B");
        EXPECT_FLOAT_EQ (parameterValue (target, ids::bypassOn), 1.0f);
        auto after = liveValues (target);
        // The chunk sets bypass on, so bypass is left out of the comparison by copying in its old
        // value.
        after["bypassOn"] = before.at ("bypassOn");
        EXPECT_EQ (after, before);

        // Slot B's mark says how what plays differs from its baseline.
        const auto dirty = target.getSlots().getDirtyMask (1);
        target.getSlots().recomputeDirtyMask (1);
        EXPECT_EQ (target.getSlots().getDirtyMask (1), dirty);

        // Slot A comes from its own valid block at 2 dB, while slot B still holds the live 5 dB.
        target.getSlots().switchToSlotA();
        EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 2.0f);
        target.getSlots().switchToSlotB();
        EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 5.0f) << "the live edit survives in slot B";
        expectSavedStateReadsBack (target);
    }
}

TEST_F (HostileState, aParameterMissingFromABlockOrAnOlderChunkKeepsItsValue)
{
    // A block that holds only warm: the three fixture edits stay as they were.
    auto chunk = chunkWithActiveBlock (binaryOf (paramTree ({{"warm", "1"}})).toBase64Encoding());
    restore (target, binaryOf (chunk));
    EXPECT_FLOAT_EQ (parameterValue (target, ids::warm), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::grit), 1.0f);
    EXPECT_NEAR (parameterValue (target, ids::releaseMs), 77.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 5.0f);

    setParameter (target, ids::tube, 1.0f);
    // A bare parameter tree without the host-state wrapper is read like an older chunk. Tube, set
    // just before, survives because the tree does not name it.
    restore (target, binaryOf (paramTree ({{"fx", "1"}})));
    EXPECT_FLOAT_EQ (parameterValue (target, ids::fx), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::tube), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::grit), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 5.0f);

    // A PARAM without a value is as good as missing.
    restore (target, binaryOf (paramTree ({{"fx", "0"}})));
    // grit has an id but no value, so it stays at 1.
    juce::XmlElement noValue ("QuarnParams");
    noValue.createNewChildElement ("PARAM")->setAttribute ("id", "grit");
    restore (target, binaryOf (noValue));
    EXPECT_FLOAT_EQ (parameterValue (target, ids::grit), 1.0f);
    expectSavedStateReadsBack (target);
}

TEST_F (HostileState, onlyKnownParametersAreKeptSoWhatIsSavedReadsBack)
{
    // An older chunk with unknown attributes, an unknown child with a payload and more: only the
    // parameters remain.
    restore (target, binaryXmlOfText (junkTree (1000, 600000)));
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), -4.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::grit), 0.0f);
    EXPECT_EQ (target.getParameterState().state.getNumProperties(), 0);
    expectOnlyKnownEntries (target);
    expectSavedStateReadsBack (target);

    // 90,000 attributes would take seconds to parse (and grow the framework's name pool): refused.
    const auto before = save (target);
    restore (target, binaryXmlOfText (junkTree (90000, 0)));
    EXPECT_EQ (save (target), before);

    // The same kind of junk in the active slot's block.
    setParameter (target, ids::inGainDb, 5.0f);
    // The junk is base64 inside slot B's block this time, with 2000 attributes and a 50000-byte
    // payload; its -4 dB still applies.
    restore (target, binaryOf (chunkWithActiveBlock (binaryXmlOfText (junkTree (2000, 50000)).toBase64Encoding())));
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), -4.0f);
    expectOnlyKnownEntries (target);
    expectSavedStateReadsBack (target);
}

TEST_F (HostileState, onlyParamChildrenWithKnownIdsCountInABlock)
{
    // The only entries that count are top-level PARAMs with a known id, and of the two for
    // inGainDb only the first. The other tags, the PARAM nested under GROUP and the lowercase
    // param are all ignored.
    juce::XmlElement tree ("QuarnParams");
    tree.createNewChildElement ("OTHER")->setAttribute ("id", "bypassOn");
    tree.getChildElement (0)->setAttribute ("value", "1");
    tree.createNewChildElement ("X")->setAttribute ("id", "warm");
    tree.getChildElement (1)->setAttribute ("value", "1");
    auto* nested = tree.createNewChildElement ("GROUP")->createNewChildElement ("PARAM");
    nested->setAttribute ("id", "tube");
    nested->setAttribute ("value", "1");
    auto* wrongCase = tree.createNewChildElement ("param");
    wrongCase->setAttribute ("id", "fx");
    wrongCase->setAttribute ("value", "1");
    auto* twice = tree.createNewChildElement ("PARAM");
    twice->setAttribute ("id", "inGainDb");
    twice->setAttribute ("value", "-1");
    auto* again = tree.createNewChildElement ("PARAM");
    again->setAttribute ("id", "inGainDb");
    again->setAttribute ("value", "-7");

    // Records whether bypass ever went above half during the restore, catching a brief switch-on
    // even if it ends off.
    struct OnWatch : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float value) override { sawOn = sawOn || value > 0.5f; }
        void parameterGestureChanged (int, bool) override {}
        bool sawOn = false;
    } watch;

    auto* bypass = target.getParameterState().getParameter (ids::bypassOn);
    bypass->addListener (&watch);
    auto chunk = chunkWithActiveBlock (binaryOf (tree).toBase64Encoding());
    // The chunk itself asks for bypass off, so any on value seen could only come from the OTHER
    // entry.
    chunk.setAttribute ("globalBypassOn", 0);
    restore (target, binaryOf (chunk));
    bypass->removeListener (&watch);

    EXPECT_FALSE (watch.sawOn) << "the bypass never blips on";
    // warm, tube and fx stay at 0, since none of their entries counts.
    for (const auto* id : {ids::warm, ids::tube, ids::fx})
        EXPECT_FLOAT_EQ (parameterValue (target, id), 0.0f) << id;
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), -1.0f) << "the first PARAM of an id counts";
    expectOnlyKnownEntries (target);
    expectSavedStateReadsBack (target);
}

TEST_F (HostileState, everyPrefixOfARealChunkIsRefusedOrTheWholeDocument)
{
    QuarnAudioProcessor source;
    const auto chunk = useBothSlots (source, "User/Prefix");
    // The binary chunk starts with an 8-byte header whose second four bytes give the text length.
    // Any prefix shorter than header plus text must be refused wholesale.
    const auto textBytes = (size_t)juce::ByteOrder::littleEndianInt (static_cast<const char*> (chunk.getData()) + 4);

    const auto before = save (target);
    for (size_t size = 0; size < chunk.getSize(); ++size)
    {
        restore (target, juce::MemoryBlock (chunk.getData(), size));
        // Once the whole text is present, the bytes after it are not needed and the source's
        // values load.
        if (size < 8 + textBytes)
        {
            ASSERT_EQ (save (target), before) << size;
        }
        else
        {
            EXPECT_EQ (liveValues (target), liveValues (source)) << size;
        }
    }

    // The same for a slot block put into a slot.
    juce::MemoryBlock block;
    ASSERT_TRUE (source.getSlots().getSlotBlock (0, block));
    const auto blockBefore = slotBlockOf (target, 0);
    // Every block prefix missing at least its last byte is refused, and slot 0 is left as it was.
    for (size_t size = 0; size + 1 < block.getSize(); ++size)
        ASSERT_FALSE (target.getSlots().loadBlockIntoSlot (0, juce::MemoryBlock (block.getData(), size))) << size;
    EXPECT_EQ (slotBlockOf (target, 0), blockBefore);
}

TEST_F (HostileState, damagedRealChunksThatAreRefusedChangeNothing)
{
    QuarnAudioProcessor source;
    // A non-ASCII preset name puts multi-byte UTF-8 into the text for the damage to cut through.
    const auto chunk = useBothSlots (source, juce::String::fromUTF8 ("User/Damaged \xc3\xa9"));
    // Skips the 8-byte header and the final byte after the text.
    const std::string text (static_cast<const char*> (chunk.getData()) + 8, chunk.getSize() - 9);

    // A fixed seed, so the 400 rounds are the same on every run.
    juce::Random random (20261217);
    int refused = 0;

    for (int round = 0; round < 400; ++round)
    {
        auto bytes = text;
        // One to three damages per round; the range end is exclusive.
        for (int n = random.nextInt ({1, 4}); --n >= 0;)
            bytes = XmlGenerator::damaged (random, bytes);

        const auto damaged = binaryXmlOfBytes (bytes.data(), bytes.size());
        // Damage that still parses is skipped, since it may rightly change the state; only refused
        // documents are checked.
        if (SafeXml::parseBinary (damaged.getData(), damaged.getSize()) != nullptr)
            continue;

        ++refused;
        const auto before = save (target);
        const auto counter = target.getStateChangeCount();
        restore (target, damaged);
        ASSERT_EQ (save (target), before) << bytes;
        ASSERT_EQ (target.getStateChangeCount(), counter);
    }

    // Guards against damage that nearly always parses, which would leave the test checking
    // nothing.
    EXPECT_GT (refused, 100);
}

TEST_F (HostileState, everyPrefixOfARealPresetFileIsRefusedOrTheWholeDocument)
{
    juce::File presetFile (target.getPresetStore()->resolvePresetPath ("Factory/Default"));
    juce::MemoryBlock content;
    ASSERT_TRUE (presetFile.loadFileAsData (content));
    // 14 is the length of the closing tag, so end is the offset just past it.
    const auto end = content.toString().indexOf ("</QuarnParams>") + 14;

    auto& store = *target.getPresetStore();
    const auto file = store.getUserFolder().getChildFile ("Prefix.tam");
    const auto before = save (target);

    for (size_t size = 1; size < content.getSize(); ++size)
    {
        ASSERT_TRUE (file.replaceWithData (content.getData(), size));
        const auto loaded = store.loadPresetFile (file.getFullPathName());
        // A prefix loads exactly when it reaches past the closing tag; what follows it is
        // optional.
        ASSERT_EQ (loaded, (int)size >= end) << size;
        if (!loaded)
        {
            ASSERT_EQ (save (target), before) << size;
        }
    }

    file.deleteFile();
}

TEST_F (HostileState, aPresetWithAHugeAttributeLoadsOnlyItsParametersAndSavesWhatItReads)
{
    auto& store = *target.getPresetStore();
    const auto file = store.getUserFolder().getChildFile ("Huge.tam");
    ASSERT_TRUE (file.replaceWithText ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n\n<QuarnParams junk=\"" +
                                       juce::String::repeatedString ("j", 300000) +
                                       "\">\n"
                                       "  <PARAM id=\"grit\" value=\"1\" more=\"" +
                                       juce::String::repeatedString ("m", 300000) +
                                       "\"/>\n"
                                       "  <PARAM id=\"inGainDb\" value=\"-6.5\"/>\n</QuarnParams>\n"));

    ASSERT_TRUE (store.loadPresetFile (file.getFullPathName()));
    // Neither huge attribute lands on the state tree.
    EXPECT_EQ (target.getParameterState().state.getNumProperties(), 0);
    ASSERT_EQ (store.writePresetFile (file.getFullPathName()).status(), PresetSaveStatus::ok);
    // The saved file is small, so neither 300000-character attribute was written back.
    EXPECT_LT (file.getSize(), 4096);

    // Zeroed first, so the reload is seen to bring the values back from the small saved file.
    setParameter (target, ids::grit, 0.0f);
    setParameter (target, ids::inGainDb, 0.0f);
    ASSERT_TRUE (store.loadPresetFile (file.getFullPathName()));
    EXPECT_FLOAT_EQ (parameterValue (target, ids::grit), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), -6.5f);
    file.deleteFile();
}

TEST_F (HostileState, hiddenNestingInAPresetFileIsRefused)
{
    auto& store = *target.getPresetStore();
    const auto file = store.getUserFolder().getChildFile ("Nested.tam");
    const auto before = save (target);

    for (const auto& [what, document] : HostileXml::hiddenNestings())
    {
        // Each nesting is built under the preset's own root name and written over the same file.
        ASSERT_TRUE (file.replaceWithText (document ("QuarnParams", 40000)));
        EXPECT_FALSE (store.loadPresetFile (file.getFullPathName())) << what;
        EXPECT_EQ (save (target), before) << what;
    }

    file.deleteFile();
}

TEST_F (HostileState, aPresetNameTooLongForAnyPresetLeavesTheSlotsName)
{
    auto chunk = chunkWithActiveBlock (binaryOf (paramTree ({{"warm", "1"}})).toBase64Encoding());
    // A 400000-character path for slot A is dropped and the slot keeps its name, while slot B's
    // path from the chunk still applies.
    chunk.setAttribute ("presetAPath", juce::String::repeatedString ("n", 400000));
    target.getSlots().setSlotPresetPath (0, "User/Kept");
    restore (target, binaryOf (chunk));

    EXPECT_EQ (target.getSlots().getSlotPresetPath (0), "User/Kept");
    EXPECT_EQ (target.getSlots().getSlotPresetPath (1), "User/B");
    expectSavedStateReadsBack (target);
}
