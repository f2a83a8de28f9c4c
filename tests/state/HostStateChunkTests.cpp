/*
 * Tests the processor's host chunk as written by the save helper and read back by the restore
 * helper, with setStateInformation also called directly. The HostChunk fixture builds a source
 * with distinct contents in both slots and restores its chunk into a prepared target, often after
 * editing the XML. The tests pin the XML layout and its order, a round trip that saves the same
 * bytes again, and how the reader treats unusable chunks, hostile slot and baseline texts, missing
 * or odd attributes, non-finite values and the older chunk that holds only a parameter tree.
 */
#include "StateTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace TestSupport;
namespace ids = ParameterIds;

namespace
{
// Parses the saved chunk back into XML; the result is null if the chunk is not binary XML.
std::unique_ptr<juce::XmlElement> savedXml (QuarnAudioProcessor& p)
{
    const auto block = save (p);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int)block.getSize());
}

// Counts host gestures on one parameter.
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    explicit GestureCounter (juce::AudioProcessorParameter& p)
        : parameter (p)
    {
        parameter.addListener (this);
    }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { (starting ? begun : ended)++; }

    juce::AudioProcessorParameter& parameter;
    int begun = 0, ended = 0;
};

// Mixes non-ASCII UTF-8 with each character XML must escape, so a round trip of this path checks
// attribute escaping.
const juce::String oddName{juce::CharPointer_UTF8 ("User/\xc3\x9cn\xc3\xaf & <odd> \"name\" 'x'")};

// A source of chunks: slot A with the input gain at +2 dB and an odd preset name, slot B
// active and dirty with Warm on, the bypass on and the shortcuts off.
struct HostChunk : ::testing::Test
{
    ManualClock clock{7000000};
    QuarnAudioProcessor source, target;

    // Each clock.advance(300) lets the suppression window of the previous load or switch end, so
    // the edits after it are tracked as changes.
    void SetUp() override
    {
        source.prepareToPlay (48000.0, 512);
        clock.advance (300);
        setParameter (source, ids::inGainDb, 2.0f);
        // Marking the preset loaded after the edit makes +2 dB part of A's baseline, so A is
        // stored clean.
        source.getSlots().markPresetLoaded (0, oddName);
        source.getSlots().switchToSlotB();
        clock.advance (300);
        setParameter (source, ids::warm, 1.0f);
        setParameter (source, ids::bypassOn, 1.0f);
        source.setShortcutsEnabled (false);
        source.getSlots().setSlotPresetPath (1, "Factory/Warm Hug");

        target.prepareToPlay (48000.0, 512);
        clock.advance (300);
    }

    std::unique_ptr<juce::XmlElement> sourceXml() { return savedXml (source); }

    // Restores the source's chunk into the target after an edit of its XML.
    void restoreEdited (const std::function<void (juce::XmlElement&)>& edit)
    {
        auto xml = sourceXml();
        edit (*xml);
        restore (target, binaryOf (*xml));
    }
};
} // namespace

TEST_F (HostChunk, aSavedStateWritesEveryItemInItsOrder)
{
    const auto xml = sourceXml();
    ASSERT_NE (xml, nullptr);
    EXPECT_TRUE (xml->hasTagName ("QuarnState"));

    juce::StringArray attributes;
    for (int i = 0; i < xml->getNumAttributes(); ++i)
        attributes.add (xml->getAttributeName (i));
    EXPECT_EQ (
        attributes.joinIntoString (","),
        "isStateA,uiShortcutsEnabled,globalBypassOn,presetAPath,presetBPath,dirtyMaskA,dirtyMaskB,pluginVersion");

    juce::StringArray children;
    for (auto* child : xml->getChildIterator())
        children.add (child->getTagName());
    EXPECT_EQ (children.joinIntoString (","), "STATE_A,STATE_B,BASELINE_A,BASELINE_B");

    EXPECT_EQ (xml->getStringAttribute ("isStateA"), "0");
    EXPECT_EQ (xml->getStringAttribute ("uiShortcutsEnabled"), "0");
    EXPECT_EQ (xml->getStringAttribute ("globalBypassOn"), "1");
    // Only Warm changed on B, and Warm's bit is 1 << 6.
    EXPECT_EQ (xml->getStringAttribute ("dirtyMaskB"), juce::String (1 << 6));
    EXPECT_EQ (xml->getStringAttribute ("pluginVersion"), "1.2.5");
    // A baseline is fifteen floats, 60 bytes, written as MemoryBlock's base64 text: the size, a
    // full stop, then 80 characters, 83 in all.
    EXPECT_TRUE (xml->getChildByName ("BASELINE_A")->getAllSubText().startsWith ("60."));
    EXPECT_EQ (xml->getChildByName ("BASELINE_A")->getAllSubText().length(), 83);
}

TEST_F (HostChunk, aRestoredStateGivesBackEveryFieldAndSavesIdentically)
{
    const auto chunk = save (source);
    // The bypass is restored as a single host gesture, begun and ended once.
    GestureCounter gestures (*target.getParameterState().getParameter (ids::bypassOn));
    ReloadProbe reload (target);
    const auto before = target.getStateChangeCount();
    restore (target, chunk);

    EXPECT_FALSE (target.getSlots().isStateA());
    EXPECT_EQ (target.getSlots().getActiveSlot(), 1);
    EXPECT_FALSE (target.areShortcutsEnabled());
    EXPECT_FLOAT_EQ (parameterValue (target, ids::bypassOn), 1.0f);
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    for (const auto* id : trackedParameterIds)
        EXPECT_FLOAT_EQ (parameterValue (target, id), parameterValue (source, id)) << id;
    EXPECT_FLOAT_EQ (parameterValue (target, ids::warm), 1.0f);
    EXPECT_TRUE (reload.fadesIn());
    EXPECT_GT (target.getStateChangeCount(), before);
    EXPECT_TRUE (target.getSlots().areSlotsInitialised());

    for (int slot : {0, 1})
    {
        EXPECT_EQ (target.getSlots().getSlotPresetPath (slot), source.getSlots().getSlotPresetPath (slot));
        EXPECT_EQ (target.getSlots().getDirtyMask (slot), source.getSlots().getDirtyMask (slot));
        EXPECT_EQ (target.getSlots().getSlotBaseline (slot), source.getSlots().getSlotBaseline (slot));
        EXPECT_EQ (target.getSlots().slotHasBaseline (slot), source.getSlots().slotHasBaseline (slot));
        EXPECT_EQ (slotBlockOf (target, slot), slotBlockOf (source, slot));
    }

    // The restored target saves the very same bytes, so nothing is lost or reordered on a round
    // trip.
    EXPECT_EQ (save (target), chunk);

    // A's stored settings come back on switching, while the bypass stays on because it is global,
    // not per slot.
    target.getSlots().switchToSlotA();
    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 2.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::warm), 0.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::bypassOn), 1.0f);
    EXPECT_EQ (target.getSlots().getSlotPresetPath (0), oddName);
}

TEST (HostStateChunkEmptySlot, anEmptySlotIsWrittenAsAnEmptyBlockAndStaysEmpty)
{
    WithoutDefaultPreset noDefaultPreset;
    QuarnAudioProcessor source, target;
    setParameter (source, ids::grit, 1.0f);

    const auto xml = savedXml (source);
    // An empty slot is written as size 0 and a full stop with no characters after it.
    EXPECT_EQ (xml->getChildByName ("STATE_B")->getAllSubText(), "0.");

    // B stays empty through the restore, so switching to it keeps Grit at 1.
    restore (target, save (source));
    EXPECT_TRUE (slotBlockOf (target, 1).isEmpty());
    target.getSlots().switchToSlotB();
    EXPECT_FLOAT_EQ (parameterValue (target, ids::grit), 1.0f) << "an empty slot takes over the sound";
}

TEST_F (HostChunk, anUnusableChunkChangesNothingAndSendsNothing)
{
    const auto valid = save (source);
    // Flipping a bit of the first byte breaks the magic number that starts binary XML.
    auto wrongMagic = valid;
    static_cast<char*> (wrongMagic.getData())[0] ^= 1;
    auto zeroLength = valid;
    // Bytes 4 to 7 hold the XML text length in copyXmlToBinary's layout; zeroing them declares no
    // text.
    static_cast<char*> (zeroLength.getData())[4] = 0;
    static_cast<char*> (zeroLength.getData())[5] = 0;
    static_cast<char*> (zeroLength.getData())[6] = 0;
    static_cast<char*> (zeroLength.getData())[7] = 0;

    // The entity case nests expansions, the oversized case carries a 2 MB attribute and the last
    // nests 100000 elements; each chunk must be refused as a whole.
    const std::pair<const char*, juce::MemoryBlock> cases[]{
        {"eight bytes", juce::MemoryBlock (valid.getData(), 8)},
        {"wrong magic", wrongMagic},
        {"zero length", zeroLength},
        {"not xml", binaryXmlOfText ("QuarnState isStateA=0")},
        {"foreign root", binaryXmlOfText ("<OtherPlugin isStateA=\"0\" uiShortcutsEnabled=\"0\"/>")},
        {"root in other letter case", binaryXmlOfText ("<quarnstate isStateA=\"0\" uiShortcutsEnabled=\"0\"/>")},
        {"entity bomb", binaryXmlOfText ("<!DOCTYPE q [<!ENTITY a \"xxxxxxxxxx\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;\">]>"
                                         "<QuarnState isStateA=\"0\" presetAPath=\"&b;\"/>")},
        {"oversized", binaryXmlOfText ("<QuarnState isStateA=\"0\" presetAPath=\"" +
                                       juce::String::repeatedString ("x", 2 * 1024 * 1024) + "\"/>")},
        {"nested too deep",
         binaryXmlOfText ("<QuarnState isStateA=\"0\">" + juce::String::repeatedString ("<a>", 100000))},
    };

    setParameter (target, ids::clara, 1.0f);
    const auto stateBefore = save (target);
    const auto counterBefore = target.getStateChangeCount();
    // Pending updates are flushed first so that isUpdatePending afterwards reflects only the
    // restores.
    target.handleUpdateNowIfNeeded();

    for (const auto& [what, chunk] : cases)
    {
        SCOPED_TRACE (what);
        restore (target, chunk);
        EXPECT_EQ (save (target), stateBefore);
        EXPECT_EQ (target.getStateChangeCount(), counterBefore);
        EXPECT_FALSE (target.isUpdatePending());
    }

    // A null pointer and a negative size must also leave the saved state untouched.
    target.setStateInformation (nullptr, 100);
    target.setStateInformation (valid.getData(), -5);
    EXPECT_EQ (save (target), stateBefore);
}

TEST_F (HostChunk, hostileSlotAndBaselineTextsAreRefusedWhileTheRestIsRestored)
{
    const auto emptyBlockOfB = slotBlockOf (target, 1);
    // Each text is an impossible block: a negative size, a size far above its four characters, a
    // size beyond 64 bits, 2^32 which overflows 32 bits, and text without the full stop that ends
    // the size.
    const juce::String bigCounts[]{"-1.", "1500000000.ABCD", "99999999999999999999.AB", "4294967296.", "no full stop"};

    for (const auto& text : bigCounts)
    {
        SCOPED_TRACE (text);
        restoreEdited (
            [&] (juce::XmlElement& xml)
            {
                xml.getChildByName ("STATE_B")->deleteAllTextElements();
                xml.getChildByName ("STATE_B")->addTextElement (text);
                // A different B path each round shows that the rest of the chunk is still applied
                // while only the block is refused.
                xml.setAttribute ("presetBPath", "User/Kept " + text);
            });

        EXPECT_EQ (slotBlockOf (target, 1), emptyBlockOfB) << "the block stays as it was";
        EXPECT_EQ (target.getSlots().getSlotPresetPath (1), "User/Kept " + text) << "everything else is restored";
        EXPECT_FLOAT_EQ (parameterValue (target, ids::bypassOn), 1.0f);
    }
}

TEST_F (HostChunk, baselinesMustBeSixtyBytesOfFiniteValues)
{
    // 56 bytes is one float short of fifteen; the other block has the right length but a NaN in
    // its third float, at byte 8.
    juce::MemoryBlock short56 (56, true), withNan (60, true);
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    withNan.copyFrom (&nan, 8, sizeof (float));

    for (const auto& block : {short56, withNan})
    {
        restoreEdited (
            [&] (juce::XmlElement& xml)
            {
                // A is made active with a stored mask of 7 and B's baseline is removed, so both
                // fallbacks are exercised.
                xml.setAttribute ("isStateA", 1);
                xml.setAttribute ("dirtyMaskA", 7);
                xml.getChildByName ("BASELINE_A")->deleteAllTextElements();
                xml.getChildByName ("BASELINE_A")->addTextElement (block.toBase64Encoding());
                xml.removeChildElement (xml.getChildByName ("BASELINE_B"), true);
            });

        // Slot A's baseline becomes the live values, its mask is cleared, and B copies A.
        std::vector<float> live;
        for (const auto* id : trackedParameterIds)
            live.push_back (target.getParameterState().getParameter (id)->getValue());

        EXPECT_EQ (target.getSlots().getSlotBaseline (0), live);
        // The stored mask 7 is not kept alongside a refused baseline; A comes back clean.
        EXPECT_EQ (target.getSlots().getDirtyMask (0), 0);
        EXPECT_EQ (target.getSlots().getSlotBaseline (1), live);
        EXPECT_TRUE (target.getSlots().slotHasBaseline (1));
    }
}

TEST_F (HostChunk, missingOrOddAttributesTakeTheirDefaults)
{
    struct Case
    {
        const char* what;
        std::function<void (juce::XmlElement&)> edit;
        std::function<void()> check;
    };

    // isStateA picks A when missing, 1 or yes and B when false or present but empty; masks keep
    // their low fifteen bits, so -1 gives 0x7fff; a missing active mask is recomputed against the
    // baseline, giving Warm's 1 << 6.
    const Case cases[]{
        {"no isStateA activates A", [] (auto& x) { x.removeAttribute ("isStateA"); },
         [&]
         {
             EXPECT_TRUE (target.getSlots().isStateA());
             EXPECT_EQ (target.getSlots().getActiveSlot(), 0);
         }},
        {"isStateA yes activates A", [] (auto& x) { x.setAttribute ("isStateA", "yes"); },
         [&] { EXPECT_EQ (target.getSlots().getActiveSlot(), 0); }},
        {"isStateA false activates B", [] (auto& x) { x.setAttribute ("isStateA", "false"); },
         [&]
         {
             EXPECT_EQ (target.getSlots().getActiveSlot(), 1);
             EXPECT_FALSE (target.getSlots().isStateA());
         }},
        {"empty isStateA activates B", [] (auto& x) { x.setAttribute ("isStateA", ""); },
         [&] { EXPECT_EQ (target.getSlots().getActiveSlot(), 1); }},
        {"no uiShortcutsEnabled switches them on", [] (auto& x) { x.removeAttribute ("uiShortcutsEnabled"); },
         [&] { EXPECT_TRUE (target.areShortcutsEnabled()); }},
        {"abc switches the shortcuts off", [] (auto& x) { x.setAttribute ("uiShortcutsEnabled", "abc"); },
         [&] { EXPECT_FALSE (target.areShortcutsEnabled()); }},
        {"no globalBypassOn switches the bypass off", [] (auto& x) { x.removeAttribute ("globalBypassOn"); },
         [&] { EXPECT_FLOAT_EQ (parameterValue (target, ids::bypassOn), 0.0f); }},
        {"no presetBPath names B Factory/Default", [] (auto& x) { x.removeAttribute ("presetBPath"); },
         [&] { EXPECT_EQ (target.getSlots().getSlotPresetPath (1), "Factory/Default"); }},
        {"an empty presetBPath stays empty", [] (auto& x) { x.setAttribute ("presetBPath", ""); },
         [&] { EXPECT_EQ (target.getSlots().getSlotPresetPath (1), ""); }},
        {"a stored mask is kept even where the values equal the baseline",
         [] (auto& x)
         {
             x.setAttribute ("isStateA", 1);
             x.setAttribute ("dirtyMaskA", 5);
         },
         [&] { EXPECT_EQ (target.getSlots().getDirtyMask (0), 5); }},
        {"a stored mask keeps only its fifteen bits", [] (auto& x) { x.setAttribute ("dirtyMaskB", -1); },
         [&] { EXPECT_EQ (target.getSlots().getDirtyMask (1), 0x7fff); }},
        {"without the active slot's mask it is recomputed", [] (auto& x) { x.removeAttribute ("dirtyMaskB"); },
         [&] { EXPECT_EQ (target.getSlots().getDirtyMask (1), 1 << 6); }},
        {"a missing inactive mask reads 0", [] (auto& x) { x.removeAttribute ("dirtyMaskA"); },
         [&] { EXPECT_EQ (target.getSlots().getDirtyMask (0), 0); }},
        {"a different pluginVersion has no effect", [] (auto& x) { x.setAttribute ("pluginVersion", "9.9.9"); },
         [&] { EXPECT_EQ (savedXml (target)->getStringAttribute ("pluginVersion"), "1.2.5"); }},
        {"no STATE_A leaves slot A's block as it was",
         [] (auto& x) { x.removeChildElement (x.getChildByName ("STATE_A"), true); },
         [&] { EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), 0.0f); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Each case starts from A active, shortcuts on and the bypass on, so a default that
        // differs from this state shows up.
        target.getSlots().switchToSlotA();
        target.setShortcutsEnabled (true);
        setParameter (target, ids::bypassOn, 1.0f);
        restoreEdited (c.edit);
        c.check();
    }
}

TEST_F (HostChunk, aStoredBlockWithANonFiniteValueNeverReachesTheParameter)
{
    juce::XmlElement tree ("QuarnParams");
    auto* param = tree.createNewChildElement ("PARAM");
    // releaseMs is given NaN in A's stored block; restoring with A active must keep the live 300
    // ms rather than apply it.
    param->setAttribute ("id", ids::releaseMs);
    param->setAttribute ("value", "nan");

    setParameter (target, ids::releaseMs, 300.0f);
    restoreEdited (
        [&] (juce::XmlElement& xml)
        {
            xml.setAttribute ("isStateA", 1);
            xml.getChildByName ("STATE_A")->deleteAllTextElements();
            xml.getChildByName ("STATE_A")->addTextElement (binaryOf (tree).toBase64Encoding());
        });

    EXPECT_NEAR (parameterValue (target, ids::releaseMs), 300.0f, 0.5f);
    EXPECT_TRUE (std::isfinite (target.getParameterState().getParameter (ids::releaseMs)->getValue()));
}

TEST_F (HostChunk, theOlderBareTreeChunkFillsBothSlots)
{
    // The older chunk is a bare QuarnParams tree rather than a QuarnState root.
    juce::XmlElement tree ("QuarnParams");
    for (const auto& [id, value] :
         {std::pair{ids::inGainDb, "-4.5"}, {ids::tube, "1"}, {ids::bypassOn, "1"}, {ids::outGainDb, "nan"}})
    {
        auto* param = tree.createNewChildElement ("PARAM");
        param->setAttribute ("id", id);
        param->setAttribute ("value", value);
    }

    // B is made active, A given a path and the output gain set to -3 dB, so the restore must
    // return to A, reset both paths and keep -3 dB where the tree's value is NaN.
    target.getSlots().switchToSlotB();
    target.getSlots().setSlotPresetPath (0, "User/Old");
    setParameter (target, ids::outGainDb, -3.0f);
    restore (target, binaryOf (tree));

    EXPECT_FLOAT_EQ (parameterValue (target, ids::inGainDb), -4.5f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::tube), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::bypassOn), 1.0f);
    EXPECT_FLOAT_EQ (parameterValue (target, ids::outGainDb), -3.0f);
    EXPECT_TRUE (target.getSlots().isStateA());
    EXPECT_EQ (target.getSlots().getActiveSlot(), 0);

    // Switching away stores A's live values, which must equal B's block and the block A held, so
    // both slots hold the tree.
    const auto a = slotBlockOf (target, 0);
    target.getSlots().switchToSlotB();
    EXPECT_EQ (slotBlockOf (target, 0), slotBlockOf (target, 1));
    EXPECT_EQ (slotBlockOf (target, 1), a);
    target.getSlots().switchToSlotA();

    for (int slot : {0, 1})
    {
        EXPECT_EQ (target.getSlots().getSlotPresetPath (slot), "Factory/Default");
        EXPECT_EQ (target.getSlots().getDirtyMask (slot), 0);
        EXPECT_EQ (target.getSlots().getSlotBaseline (slot), target.getSlots().getSlotBaseline (0));
    }
    // Baseline index 0 is the input gain, captured from the restored live values.
    EXPECT_FLOAT_EQ (target.getSlots().getSlotBaseline (0)[0],
                     target.getParameterState().getParameter (ids::inGainDb)->getValue());
}
