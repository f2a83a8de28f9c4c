// Saving and deleting user presets through the editor's dialogs, on a real preset folder in a
// temporary HOME: what is asked, what ends up on disk, and that every failure is told and changes
// nothing.
#include "EditorTestSupport.h"
#include "RawFileNames.h"
#include "ScopedLocale.h"
#include "ScopedTmpfs.h"
#include "UiTestClock.h"

#include "parameters/ParameterIds.h"
#include "ui/browser/PresetCalloutContent.h"
#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/FreshKeyGate.h"
#include "ui/editor/PresetBrowserRows.h"
#include "ui/dialogs/PresetNameContent.h"

#include <array>
#include <atomic>
#include <cwctype>
#include <functional>
#include <iostream>
#include <map>
#include <set>
#include <thread>

#include <cstring>

#include <fcntl.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace
{

// Holds the title and message copied out of the dialog on top, so a test can still compare them
// after that dialog is answered. Both stay empty when no confirm or name dialog is showing, which
// is why a check against "" means that no dialog is open.
struct Shown
{
    juce::String title, message;
};

// Every flow here drives the editor's own dialogs by calling their buttons' onClick handlers
// directly. The same code a mouse click would reach runs without real input events. The presets(),
// store(), settle(), set(), valueOf(), open() and close() helpers used throughout come from the
// base fixture.
struct EditorPresetFlows : EditorTest::EditorOnPresets
{
    // Maps a slot path to its file. "User/Bass" becomes <presets>/User/Bass.tam. A path with no
    // folder, such as "Loose", lands straight in the presets folder, which is how the tests make
    // loose presets beside User and Factory.
    juce::File fileOf (const juce::String& path) { return presets().getChildFile (path + ".tam"); }
    ComparisonSlots& slots() { return processor->getSlots(); }

    // A preset holding one input gain; the editor's list knows it.
    juce::File writePreset (const juce::String& path, float inGainDb = 1.0f)
    {
        // The XML is written by hand rather than through the store, so its bytes are known and
        // only the reading side is exercised. A value of 2.0 gives a file whose inGainDb comes
        // back as 2.0 dB when loaded.
        const auto file = fileOf (path);
        // Creates the parent folder so nested paths such as "User/Bass" can be written even after
        // a test has removed the User folder.
        file.getParentDirectory().createDirectory();
        file.replaceWithText ("<QuarnParams><PARAM id=\"" + juce::String (ParameterIds::inGainDb) + "\" value=\"" +
                              juce::String (inGainDb) + "\"/></QuarnParams>");
        // Refreshes the list so that steps, the browser and the overwrite check all see the new
        // file before the caller uses it.
        editor->refreshPresetList();
        return file;
    }

    // The browser is a callout that takes the keyboard focus, so it needs the editor on screen.
    void putOnScreen()
    {
        // Without a display nothing is put on the desktop, and the browser tests run without a
        // real window. The isOnDesktop check keeps a second call from adding the editor again.
        // pump(30) gives the new window time to appear before the callout needs focus.
        if (RealWindow::hasDisplay() && !editor->isOnDesktop())
        {
            editor->addToDesktop (0);
            editor->setVisible (true);
            RealWindow::pump (30);
        }
    }

    // Loads the path as a pick in the editor would and waits for it to settle. ASSERT_EQ in a void
    // helper only returns from the helper, so the calling test goes on after a failure that gtest
    // has already recorded.
    void makeActive (const juce::String& path)
    {
        editor->applyPreset (path);
        settle();
        ASSERT_EQ (activePath(), path);
    }

    // The path the active slot names, A or B. The tests set it to "" to mean no preset, and
    // compare it before and after each failure to show that the slot was left alone.
    juce::String activePath() { return slots().getSlotPresetPath (slots().getActiveSlot()); }

    // Raw bytes for byte-for-byte comparisons. The result of loadFileAsData is not checked, so a
    // missing file simply compares as whatever the block holds.
    static juce::MemoryBlock bytesOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    // Only a dialog hosted by EmbeddedDialogHost carries a TamModalContent. Any other top dialog,
    // or none at all, gives nullptr, and every helper below treats that as no dialog open.
    TamDialog::TamModalContent* topContent()
    {
        auto* host = dynamic_cast<TamDialog::EmbeddedDialogHost*> (editor->dialogs.getTopDialog());
        return host != nullptr ? host->getContent() : nullptr;
    }

    // The title and message of the dialog on top, empty without one.
    Shown shown()
    {
        // Every title and message the tests read comes through one of these two content types: the
        // confirm content, used for questions and notices, and the name dialog.
        if (auto* confirm = dynamic_cast<TamDialog::ConfirmContent*> (topContent()))
            return {confirm->titleLabel.getText(), confirm->messageLabel.getText()};
        if (auto* name = dynamic_cast<TamDialog::PresetNameContent*> (topContent()))
            return {name->titleLabel.getText(), name->messageLabel.getText()};
        return {};
    }

    // EXPECT is used because ASSERT_* only works in functions returning void. The field is read
    // from the pointer whether or not the check held, so callers use this only while the name
    // dialog is on top.
    juce::TextEditor& nameField()
    {
        auto* name = dynamic_cast<TamDialog::PresetNameContent*> (topContent());
        EXPECT_NE (name, nullptr);
        return name->textField;
    }

    // Ends the top dialog with its ok (1) or cancel (0) button, as a click does.
    void answer (int result)
    {
        // A result of 1 picks the confirm button. Anything else picks cancel, since each ternary
        // only tests for 1.
        BarButton* button = nullptr;
        if (auto* confirm = dynamic_cast<TamDialog::ConfirmContent*> (topContent()))
            button = result == 1 ? &confirm->confirmButton : &confirm->cancelButton;
        else if (auto* name = dynamic_cast<TamDialog::PresetNameContent*> (topContent()))
            button = result == 1 ? &name->confirmButton : &name->cancelButton;
        ASSERT_NE (button, nullptr) << "no dialog open";
        // Calling an empty std::function throws bad_function_call, so a button without a handler
        // is reported as a failure here instead.
        ASSERT_TRUE (button->onClick != nullptr);
        // settle() after the handler lets whatever the answer starts (a save, a delete, a
        // following notice) finish before the caller looks at the disk or the dialogs.
        button->onClick();
        settle();
    }

    // Runs a save up to its first answer. It opens the name dialog, replaces the prefilled name
    // and confirms. An overwrite question or error notice that follows stays open for the caller
    // to read and answer.
    void saveAs (const juce::String& typed)
    {
        editor->showSavePresetDialog();
        nameField().setText (typed);
        answer (1);
    }

    int dialogCount() { return editor->dialogs.getOpenDialogCount(); }

    // Opens the browser, answers a notice it shows first (after looking at it), and opens it
    // again: the notice, and how many dialogs each opening showed.
    struct BrowserOpenings
    {
        Shown notice;
        // atFirst is the dialog count right after the first opening and atSecond after the second.
        // A notice told once shows as atFirst 1 and atSecond 0.
        int atFirst = 0, atSecond = 0;
    };

    BrowserOpenings openBrowserTwice (const std::function<void()>& lookAtFirst = {})
    {
        putOnScreen();
        BrowserOpenings openings;
        editor->showPresetBrowser();
        settle();
        // The notice is copied before it is answered, because answering closes it. lookAtFirst
        // runs while it is still showing, which is when the screenshot tests capture it.
        openings.notice = shown();
        openings.atFirst = dialogCount();
        if (lookAtFirst)
            lookAtFirst();
        // answer() fails the test when no dialog is open, so it is only called when the first
        // opening actually showed something.
        if (openings.atFirst > 0)
            answer (1);
        editor->showPresetBrowser();
        settle();
        openings.atSecond = dialogCount();
        return openings;
    }
};

// Holds Return down, as far as the dialogs can tell, while it lives.
struct HeldReturn
{
    // exchange installs the fake query and hands back the one in place in a single step. The
    // destructor can then put the earlier query back exactly.
    HeldReturn() { previous = TamDialog::FreshKeyGate::isKeyDown.exchange (&query); }
    ~HeldReturn()
    {
        // down() is a function-local static shared by every HeldReturn and by releaseReturn(). It
        // is cleared here so the next test starts with Return up.
        down() = false;
        TamDialog::FreshKeyGate::isKeyDown = previous;
    }

    static bool& down()
    {
        // A function-local static, so query(), which is installed as a plain function and captures
        // nothing, can still read it.
        static bool held = false;
        return held;
    }

    TamDialog::FreshKeyGate::KeyDownQuery previous;

private:
    // True only for the Return key code, and only while down() is set. Every other key reads as
    // up.
    static bool query (int keyCode) { return keyCode == juce::KeyPress::returnKey && down(); }
};

// The one Return press handed by pressReturn() to the name field or to the dialog host.
const juce::KeyPress returnKey (juce::KeyPress::returnKey);

bool isRoot()
{
    // Effective user id 0. Permission bits stop nothing for root, so the rows that rely on chmod
    // are skipped or arranged differently when this is true.
    return geteuid() == 0;
}

const juce::String invalidNameText{
    "That preset name is not valid on macOS/Windows. Remove reserved characters or trailing dots/spaces."};
} // namespace

TEST_F (EditorPresetFlows, theNameDialogStartsWithTheActiveUserPresetsNameElseMyPreset)
{
    writePreset ("User/Bass");
    writePreset ("Loose");
    const struct
    {
        const char* active;
        const char* initial;
    } cases[]{{"", "My Preset"},
              {"Factory/Default", "My Preset"},
              {"factory/Default", "My Preset"},
              {"User/Bass", "Bass"},
              {"Loose", "Loose"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.active);
        // Sets the path directly instead of loading it, so only the name proposal is exercised.
        // "factory/Default" shows that the factory folder is recognised in any letter case.
        slots().setSlotPresetPath (slots().getActiveSlot(), c.active);
        editor->showSavePresetDialog();
        EXPECT_EQ (shown().title, "Save Preset");
        EXPECT_EQ (shown().message, "Enter a name for the new preset");
        // The proposal is the last path component of a user or loose preset. For example,
        // "User/Bass" proposes "Bass" and "Loose" proposes "Loose". No preset, or a factory one,
        // proposes "My Preset".
        EXPECT_EQ (nameField().getText(), c.initial);
        // Cancel must close the dialog outright. The count check makes sure the next row does not
        // start with a dialog left open.
        answer (0);
        EXPECT_EQ (dialogCount(), 0);
    }
}

TEST_F (EditorPresetFlows, cancellingTheNameDialogSavesNothing)
{
    editor->showSavePresetDialog();
    nameField().setText ("Never");
    answer (0);

    EXPECT_EQ (dialogCount(), 0);
    EXPECT_FALSE (fileOf ("User/Never").exists());
    // Files and folders are counted alike, so neither a preset nor a stray folder may appear in
    // User after a cancel.
    EXPECT_EQ (store().getUserFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
}

TEST_F (EditorPresetFlows, aSavedPresetIsWrittenCleanedAndBecomesTheActivePresetWithoutADirtyMark)
{
    set (ParameterIds::inGainDb, 4.5f);
    settle();
    // The slot has to start dirty, so the test can show that a successful save clears the mark.
    ASSERT_NE (slots().getDirtyMask (slots().getActiveSlot()), 0);

    // The typed name is cleaned before saving. Blanks at both ends and the trailing full stop are
    // dropped, and the inner run of three spaces becomes one, so "  My   Bass.  " is stored as
    // "User/My Bass".
    saveAs ("  My   Bass.  ");

    EXPECT_EQ (dialogCount(), 0) << shown().title;
    ASSERT_TRUE (fileOf ("User/My Bass").existsAsFile());
    EXPECT_EQ (activePath(), "User/My Bass");
    EXPECT_EQ (slots().getDirtyMask (slots().getActiveSlot()), 0);
    // The header pads the preset name with one space on each side. A dirty slot would add " * "
    // instead, as the failed-load test shows.
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " My Bass ");
    // Saving writes the current 4.5 dB. Nothing is loaded back that could change the sound.
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 4.5f, 1e-3f);
    const auto listed = editor->getPresetPathsInMenuOrder();
    EXPECT_NE (std::find (listed.begin(), listed.end(), "User/My Bass"), listed.end());
}

TEST_F (EditorPresetFlows, anExistingNameAsksBeforeOverwritingAndCancelLeavesTheFileByteForByte)
{
    const auto existing = writePreset ("User/Bass", 2.0f);
    const auto before = bytesOf (existing);
    set (ParameterIds::inGainDb, -6.0f);
    settle();
    const auto activeBefore = activePath();

    // The trailing blank is trimmed, so "Bass " meets the existing User/Bass, and the question
    // names it without the space.
    saveAs ("Bass ");
    EXPECT_EQ (shown().title, "Overwrite Preset");
    EXPECT_EQ (shown().message, "\"Bass\" already exists. Overwrite it?");
    answer (0);

    EXPECT_EQ (dialogCount(), 0);
    // Cancelling the overwrite leaves the 2.0 dB file untouched, the slot on its earlier path and
    // the -6 dB sound in place.
    EXPECT_EQ (bytesOf (existing), before);
    EXPECT_EQ (activePath(), activeBefore);
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), -6.0f, 1e-3f);

    saveAs ("Bass");
    ASSERT_EQ (shown().title, "Overwrite Preset");
    answer (1);

    EXPECT_EQ (dialogCount(), 0);
    // Confirming rewrites the file with -6 dB instead of 2.0, so its bytes must differ. The slot
    // then stands on the file it wrote, with no dirty mark.
    EXPECT_NE (bytesOf (existing), before);
    EXPECT_EQ (activePath(), "User/Bass");
    EXPECT_EQ (slots().getDirtyMask (slots().getActiveSlot()), 0);
}

TEST_F (EditorPresetFlows, theOverwriteQuestionIsAboutTheFileTheWriterReplaces)
{
    // "Bass.tam" typed is saved as "Bass", so that is the file asked about; a loose "Bass" in the
    // presets folder is not the user preset and is not asked about.
    const auto user = writePreset ("User/Bass");
    // "Loose Only" sits directly in the presets folder, not in User, so a save of that name must
    // not be taken for a clash with it.
    writePreset ("Loose Only");

    saveAs ("Bass.tam");
    EXPECT_EQ (shown().title, "Overwrite Preset");
    EXPECT_EQ (shown().message, "\"Bass\" already exists. Overwrite it?");
    answer (0);

    saveAs ("Loose Only");
    // No question was asked, because only the User folder is checked for a clash. The new user
    // file and the loose one both exist afterwards.
    EXPECT_EQ (dialogCount(), 0) << shown().title;
    EXPECT_TRUE (fileOf ("User/Loose Only").existsAsFile());
    EXPECT_TRUE (fileOf ("Loose Only").existsAsFile());
}

TEST_F (EditorPresetFlows, aRefusedNameShowsTheValidatorsTextAndSavesNothing)
{
    const struct
    {
        const char* typed;
        const char* message;
    } cases[]{{"", "Preset name cannot be empty."},
              {"   ", "Preset name cannot be empty."},
              {"CON", "Invalid preset name."},
              {"..", "Invalid preset name."},
              {"***", "Invalid preset name."}};

    const auto activeBefore = activePath();
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        saveAs (c.typed);
        EXPECT_EQ (shown().title, "Invalid Name");
        EXPECT_EQ (shown().message, c.message);
        // A count of one means the name dialog closed and only the "Invalid Name" notice is left.
        // Answering it must close everything and save nothing.
        EXPECT_EQ (dialogCount(), 1);
        answer (1);
        EXPECT_EQ (dialogCount(), 0);
    }
    // The reserved, blank-only and dots-only names each left nothing behind in User, whether file
    // or folder.
    EXPECT_EQ (store().getUserFolder().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 0);
    EXPECT_EQ (activePath(), activeBefore);
}

TEST_F (EditorPresetFlows, eachFailedSaveIsToldInItsOwnDialogAndChangesNothing)
{
    const auto user = store().getUserFolder();
    const struct
    {
        const char* name;
        // arrange may fill the pointer with a tmpfs mounted over the User folder, and returns
        // false when the case cannot be set up. overwriteAsked says whether Bass.tam exists
        // beforehand, so the overwrite question comes before the error.
        std::function<bool (std::unique_ptr<ScopedTmpfs>&)> arrange;
        bool overwriteAsked;
        const char* title;
        const char* message;
    } cases[]{
        {"a file where the User folder belongs",
         [&] (auto&) { return user.deleteRecursively() && user.replaceWithText ("not a folder"); }, false,
         "Preset Folder Error", "The preset folder could not be created."},
        {"a folder where the preset belongs",
         [&] (auto&)
         {
             // A directory named Bass.tam, holding a file, cannot be replaced by the preset file.
             // Its inner file lets the test see that the folder survives.
             const auto folder = user.getChildFile ("Bass.tam");
             return folder.createDirectory().wasOk() && folder.getChildFile ("inside.txt").replaceWithText ("kept");
         },
         false, "Commit Error", "The preset file could not replace the target file."},
        {"a full disk",
         [&] (auto& disk)
         {
             // A 64k tmpfs over User. Bass.tam is written first and the disk filled afterwards, so
             // the overwrite has no room left.
             disk = std::make_unique<ScopedTmpfs> (user, "size=64k");
             return disk->isMounted() && user.getChildFile ("Bass.tam").replaceWithText ("kept") && disk->fill();
         },
         true, "Disk Full", "The disk is full. Free some space and save again."},
        {"no free file entries",
         [&] (auto& disk)
         {
             // Plenty of bytes but only eight inodes. The sixteen fillers use the rest, and the
             // case counts as arranged only once one more file cannot be created.
             disk = std::make_unique<ScopedTmpfs> (user, "size=1m,nr_inodes=8");
             if (!disk->isMounted() || !user.getChildFile ("Bass.tam").replaceWithText ("kept"))
                 return false;
             for (int i = 0; i < 16; ++i)
                 user.getChildFile ("filler " + juce::String (i)).create();
             return !user.getChildFile ("one more").create().wasOk();
         },
         true, "Disk Full", "The disk cannot hold any more files. Delete some files and save again."},
        {"a read-only disk holding the preset",
         [&] (auto& disk)
         {
             // Bass.tam exists before the remount, so the overwrite question is asked before the
             // write is refused.
             disk = std::make_unique<ScopedTmpfs> (user, "size=64k");
             return disk->isMounted() && user.getChildFile ("Bass.tam").replaceWithText ("kept") &&
                    disk->remountReadOnly();
         },
         true, "No Write Access", "The disk holding the presets is read-only."},
        {"a read-only disk",
         [&] (auto& disk)
         {
             // Read-only and empty: with no Bass.tam to overwrite, the save fails without asking
             // first.
             disk = std::make_unique<ScopedTmpfs> (user, "size=64k");
             return disk->isMounted() && disk->remountReadOnly();
         },
         false, "No Write Access", "The disk holding the presets is read-only."},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        std::unique_ptr<ScopedTmpfs> disk;
        // A failed arrange is skipped quietly only when a disk object exists but is not mounted,
        // which is the missing-privilege case. With no disk involved, or with a mount that worked,
        // the failure is reported.
        if (!c.arrange (disk))
        {
            // Mounting a tmpfs needs privileges a test run may not have.
            if (disk == nullptr || disk->isMounted())
                ADD_FAILURE() << "could not arrange the case";
            continue;
        }
        // Dirties the slot at 3 dB, so the test can show that the failure keeps both the mark and
        // the sound.
        set (ParameterIds::inGainDb, 3.0f);
        settle();
        const auto activeBefore = activePath();
        const auto dirtyBefore = slots().getDirtyMask (slots().getActiveSlot());
        const auto target = user.getChildFile ("Bass.tam");
        // An empty block when there is no target yet. It is only compared if a target exists after
        // the failed save.
        const auto bytesBefore = target.existsAsFile() ? bytesOf (target) : juce::MemoryBlock();

        saveAs ("Bass");
        if (c.overwriteAsked)
        {
            EXPECT_EQ (shown().title, "Overwrite Preset");
            answer (1);
        }
        EXPECT_EQ (shown().title, c.title);
        EXPECT_EQ (shown().message, c.message);
        // Only the error notice is left open, and answering it must end the flow.
        EXPECT_EQ (dialogCount(), 1);
        answer (1);

        EXPECT_EQ (dialogCount(), 0);
        EXPECT_EQ (activePath(), activeBefore);
        EXPECT_EQ (slots().getDirtyMask (slots().getActiveSlot()), dirtyBefore);
        EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 3.0f, 1e-3f);
        if (target.existsAsFile())
        {
            EXPECT_EQ (bytesOf (target), bytesBefore);
        }

        // Unmounts first, so the cleanup acts on the real User folder. deleteRecursively removes a
        // folder and deleteFile the plain file of the first case. A fresh empty User is then made
        // for the next row.
        disk.reset();
        user.deleteRecursively();
        user.deleteFile();
        user.createDirectory();
    }
}

TEST_F (EditorPresetFlows, aReadOnlyPresetIsToldAsNoWriteAccessAndKeptByteForByte)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto existing = writePreset ("User/Bass", 2.0f);
    const auto before = bytesOf (existing);
    // The file itself is made read-only while its folder stays writable, so the refusal comes from
    // the file's own permission.
    existing.setReadOnly (true);

    saveAs ("Bass");
    // Confirms the overwrite question that comes first because User/Bass exists. The
    // no-write-access notice only follows that answer.
    answer (1);
    EXPECT_EQ (shown().title, "No Write Access");
    EXPECT_EQ (shown().message, "This preset is read-only, so it cannot be overwritten. Check its permissions.");
    answer (1);
    EXPECT_EQ (bytesOf (existing), before);
    existing.setReadOnly (false);
}

// Folders of another owner or with changed permissions: only an unprivileged user meets them.
TEST_F (EditorPresetFlows, aReadOnlyPresetFolderOrAClosedOneIsNamedInTheMessage)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto user = store().getUserFolder();
    const auto existing = writePreset ("User/Bass", 2.0f);
    const auto before = bytesOf (existing);
    const struct
    {
        const char* name;
        juce::File folder;
        // The mode applied to folder: 0555 leaves the User folder readable and searchable but not
        // writable, and 0000 closes the presets folder completely.
        int mode;
        const char* typed;
        bool overwriteAsked;
        const char* title;
        const char* message;
    } cases[]{
        {"overwriting in a read-only User folder", user, 0555, "Bass", true, "No Write Access",
         "The User preset folder is read-only. Check its permissions."},
        {"a Presets folder closed to the user", presets(), 0000, "New One", false, "Preset Folder Error",
         "The preset folder cannot be opened. Check its permissions."},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto activeBefore = activePath();
        // The chmod must take effect, or the row would test nothing. As root the test was already
        // skipped above.
        ASSERT_EQ (::chmod (c.folder.getFullPathName().toRawUTF8(), (mode_t)c.mode), 0);
        saveAs (c.typed);
        if (c.overwriteAsked)
        {
            EXPECT_EQ (shown().title, "Overwrite Preset");
            answer (1);
        }
        ::chmod (c.folder.getFullPathName().toRawUTF8(), 0755);

        // Permissions were given back just above, before any expectation. Even when these checks
        // fail, the folder is open again for the next row and for the fixture's cleanup.
        EXPECT_EQ (shown().title, c.title);
        EXPECT_EQ (shown().message, c.message);
        answer (1);
        EXPECT_EQ (dialogCount(), 0);
        EXPECT_EQ (bytesOf (existing), before);
        EXPECT_EQ (activePath(), activeBefore);
    }
}

// Another instance saves and deletes presets while this editor's browser is closed (or open):
// the browser and the steps go by what is on disk now, and a preset that went is named instead
// of silently loading another.
TEST_F (EditorPresetFlows, presetsThatVanishedOrAppearedElsewhereAreSeenAtOnce)
{
    const struct
    {
        const char* name;
        // act meets the disk as it is now, in one of four ways. expectedActive is where the slot
        // must stand afterwards, and dialogMessage is null when no notice is expected.
        std::function<void (EditorPresetFlows&)> act;
        const char* expectedActive;
        const char* dialogMessage;
    } cases[]{
        {"opening the browser lists a preset saved elsewhere and not one deleted elsewhere",
         [] (EditorPresetFlows& t)
         {
             t.putOnScreen();
             t.editor->showPresetBrowser();
             t.settle();
             const auto paths = t.editor->getPresetPathsInMenuOrder();
             EXPECT_NE (std::find (paths.begin(), paths.end(), "User/Added"), paths.end());
             EXPECT_EQ (std::find (paths.begin(), paths.end(), "User/Gone"), paths.end());
         },
         "User/A", nullptr},
        {"a step goes to a preset saved elsewhere", [] (EditorPresetFlows& t) { t.editor->stepPreset (1); },
         "User/Added", nullptr},
        {"a step passes a preset deleted elsewhere",
         [] (EditorPresetFlows& t)
         {
             // Added is removed again right before the step. From A the next preset on disk is
             // then C, since Gone went too. The order A, Added, C, Gone decides each row's result.
             t.fileOf ("User/Added").deleteFile();
             t.editor->stepPreset (1);
         },
         "User/C", nullptr},
        {"picking a preset deleted since the browser opened names it",
         [] (EditorPresetFlows& t) { t.editor->choosePreset ("User/Gone"); }, "User/A",
         "\"Gone\" is no longer in the preset folder. It was deleted or renamed elsewhere."},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each row rebuilds the same starting disk: A, Gone and C present, Added absent, and A
        // active and dirty at -3 dB.
        for (const auto* path : {"User/A", "User/Gone", "User/C"})
            writePreset (path, 4.0f);
        fileOf ("User/Added").deleteFile();
        makeActive ("User/A");
        set (ParameterIds::inGainDb, -3.0f);
        settle();

        // The other instance, behind this editor's back.
        fileOf ("User/Gone").deleteFile();
        // This other instance writes Added with inGainDb 7, so a step onto it could be told apart
        // from the 4 dB presets by its sound.
        fileOf ("User/Added").replaceWithText ("<QuarnParams><PARAM id=\"inGainDb\" value=\"7\"/></QuarnParams>");

        c.act (*this);
        settle();

        EXPECT_EQ (activePath(), c.expectedActive);
        if (c.dialogMessage != nullptr)
        {
            EXPECT_EQ (shown().title, "Preset Not Found");
            EXPECT_EQ (shown().message, c.dialogMessage);
            // The slot keeps both its path (A) and its -3 dB sound. The pick of the vanished
            // preset changed nothing but the message.
            EXPECT_NEAR (valueOf (ParameterIds::inGainDb), -3.0f, 1e-3f) << "the sound stays";
            answer (1);
        }
        EXPECT_EQ (dialogCount(), 0);
        // A row that opened the browser leaves the callout up. It is dismissed so the next row
        // starts without it.
        if (auto* callout = editor->presetCallout.getComponent())
            callout->dismiss();
        settle();
    }
}

// A folder the user cannot read is named when the browser opens, rather than its presets
// silently missing; once told, the browser opens without it until it is readable again.
TEST_F (EditorPresetFlows, anUnreadablePresetFolderIsNamedWhenTheBrowserOpens)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "file permissions deny nothing to root";

    const auto user = store().getUserFolder();
    writePreset ("User/Bass", 2.0f);
    // 0300 grants write and search but not read. Files can be opened by name, but the folder
    // cannot be listed, which is exactly the case the notice names.
    ASSERT_EQ (::chmod (user.getFullPathName().toRawUTF8(), 0300), 0);

    // Binds the three fields of BrowserOpenings in order: the notice, the count after the first
    // opening and the count after the second.
    const auto [first, countAtFirst, second] = openBrowserTwice();
    ::chmod (user.getFullPathName().toRawUTF8(), 0755);

    EXPECT_EQ (first.title, "Presets Not Readable");
    EXPECT_EQ (first.message,
               "The preset folder \"User\" cannot be read, so its presets are not listed. Check its permissions.");
    EXPECT_EQ (countAtFirst, 1);
    EXPECT_EQ (second, 0) << "told once";
    // After the notice was answered, the second request really opens the browser rather than
    // showing the notice again.
    EXPECT_NE (editor->presetCallout.getComponent(), nullptr) << "the browser opens the second time";
    if (auto* callout = editor->presetCallout.getComponent())
        callout->dismiss();
    settle();
}

// Names that are not UTF-8 (an archive unpacked with Latin-1 names) stay out of the browser, and
// the folder holding them is named once when it opens; every row left loads, steps and deletes
// its own file, and the odd file beside it keeps its bytes.
TEST_F (EditorPresetFlows, namesThatAreNotUtf8AreLeftOutAndTheirFolderIsNamedOnce)
{
    const struct
    {
        // place "" means the presets folder itself, and its message is the bare "The preset
        // folder" with no name in quotes.
        const char* place; // folder under the presets folder
        std::string name;
        const char* message;
    } rows[]{
        {"User", "Caf\xE9.tam", "The preset folder \"User\""},
        {"Factory", "\xC0 la carte classique.tam", "The preset folder \"Factory\""},
        {"User/Sub", "\xBA", "The preset folder \"User/Sub\""},
        {"Extra",
         "\xC0\xAF"
         "Drum.tam",
         "The preset folder \"Extra\""},
        {"", "Ca\xE2\x82.tam", "The preset folder"},
    };
    // Appended to each row's message, so the full notice is the folder phrase followed by this
    // sentence.
    const auto problem = juce::String (" holds file or folder names that are not valid UTF-8 text, so they are not "
                                       "listed. Rename them to list them.");

    const auto ca = writePreset ("User/Ca", 4.0f);
    for (const auto& row : rows)
    {
        // Raw names are escaped for the trace, because their bytes are not valid UTF-8 and would
        // not print as text.
        SCOPED_TRACE (row.place + (" " + RawFileNames::escaped (row.name)));
        presets().getChildFile (row.place).createDirectory();
        const auto odd = RawFileNames::in (presets().getChildFile (row.place), row.name);
        // A name containing ".tam" is made as a file holding "odd", and any other name as a
        // folder. Both a file and a folder with such a name are exercised.
        ASSERT_TRUE (row.name.find (".tam") != std::string::npos ? RawFileNames::makeFile (odd, "odd")
                                                                 : RawFileNames::makeFolder (odd));

        // The screenshot is taken only for the User row, while the notice is on screen.
        const auto openings = openBrowserTwice (
            [this, &row]
            {
                if (std::string (row.place) == "User")
                    EditorTest::writeScreenshot (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f),
                                                 "preset-names-not-utf8");
            });
        EXPECT_EQ (openings.notice.title, "Unreadable Preset Names");
        EXPECT_EQ (openings.notice.message, row.message + problem);
        EXPECT_EQ (openings.atFirst, 1);
        EXPECT_EQ (openings.atSecond, 0) << "told once";

        auto* callout = editor->presetCallout.getComponent();
        ASSERT_NE (callout, nullptr) << "the browser opens the second time";
        juce::StringArray presetRows;
        for (auto* child : callout->getChildren())
            if (auto* browser = dynamic_cast<TamDialog::PresetCalloutContent*> (child))
                for (const auto& entry : browser->getVisibleRows())
                    if (entry.kind == PresetMenuEntryKind::preset)
                        presetRows.add (entry.path);
        callout->dismiss();
        settle();
        // Sixteen rows are the fifteen factory presets plus User/Ca. No row may come from the odd
        // name.
        EXPECT_EQ (presetRows.size(), 16) << presetRows.joinIntoString ("|") << ": the factory presets and Ca";
        for (const auto& path : presetRows)
            EXPECT_TRUE (juce::File (store().resolvePresetPath (path)).existsAsFile()) << path;

        // Removed before the next row, so each opening meets only one odd name and one folder to
        // name.
        RawFileNames::removeTree (odd);
    }

    // The preset a cut-short name would have been taken for is deleted as itself.
    const auto odd = RawFileNames::in (store().getUserFolder(), "Caf\xE9.tam");
    // The odd file is placed beside User/Ca, so the delete below can show that only Ca's own file
    // goes.
    ASSERT_TRUE (RawFileNames::makeFile (odd, "odd"));
    makeActive ("User/Ca");
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 4.0f, 1e-3f);
    // Deletes the active Ca after confirming. The odd file must keep its "odd" contents.
    editor->deleteCurrentPreset();
    answer (1);
    EXPECT_FALSE (ca.exists());
    EXPECT_EQ (RawFileNames::contents (odd), "odd");
}

// An old library of 25,000 files in User/Old is more than the listing looks at in one tree: the
// fifteen factory presets are still all listed and stepped onto, and the folder cut short is
// named once when the browser opens.
TEST_F (EditorPresetFlows, aHugeUserFolderHidesNoFactoryPresetAndIsNamedOnce)
{
    const auto old = store().getUserFolder().getChildFile ("Old");
    ASSERT_TRUE (old.createDirectory());
    // FAIL() returns from the test, so a disk that cannot hold 25,000 files stops the test at once
    // instead of looping on.
    for (int i = 0; i < 25000; ++i)
        if (!old.getChildFile ("Old " + juce::String (i) + ".tam").create())
            FAIL() << "cannot fill " << old.getFullPathName();

    const auto [first, countAtFirst, second] = openBrowserTwice (
        [this]
        {
            EditorTest::writeScreenshot (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f),
                                         "preset-folder-too-large");
        });

    EXPECT_EQ (first.title, "Presets Not All Listed");
    EXPECT_EQ (first.message, "The preset folder \"User/Old\" holds too many files or too deeply nested folders, so "
                              "some of its presets are not listed.");
    EXPECT_EQ (countAtFirst, 1);
    EXPECT_EQ (second, 0) << "told once";

    juce::StringArray factoryRows;
    auto* callout = editor->presetCallout.getComponent();
    ASSERT_NE (callout, nullptr) << "the browser opens the second time";
    for (auto* child : callout->getChildren())
        if (auto* browser = dynamic_cast<TamDialog::PresetCalloutContent*> (child))
            for (const auto& row : browser->getVisibleRows())
                if (row.kind == PresetMenuEntryKind::preset && row.isFactory)
                    factoryRows.add (row.path);
    // All fifteen factory presets are listed, even though the User tree was cut short.
    EXPECT_EQ (factoryRows.size(), 15) << factoryRows.joinIntoString ("|");
    callout->dismiss();
    settle();

    makeActive ("Factory/Default");
    juce::StringArray steppedOnto{activePath()};
    // Fourteen steps from Factory/Default reach the other fourteen factory presets if stepping
    // ignores the huge folder. addIfNotAlreadyThere keeps a wrap-around from counting one twice.
    for (int i = 0; i < 14; ++i)
    {
        editor->stepPreset (1);
        settle();
        steppedOnto.addIfNotAlreadyThere (activePath());
    }
    // Both lists are sorted the same way, so the joined strings compare equal when they hold the
    // same paths.
    steppedOnto.sort (false);
    factoryRows.sort (false);
    EXPECT_EQ (steppedOnto.joinIntoString ("|"), factoryRows.joinIntoString ("|"));
    EXPECT_EQ (steppedOnto.size(), 15);
    for (const auto& path : steppedOnto)
        EXPECT_TRUE (path.startsWith ("Factory/")) << path;
}

// The overwrite question finds an existing preset in another letter case in every locale.
TEST_F (EditorPresetFlows, anExistingNameInAnotherCaseIsFoundUnderATurkishLocale)
{
    writePreset ("User/KITE", 2.0f);
    // The check confirms that the locale is really in effect. In it, upper-casing 'i' does not
    // give 'I', which is the Turkish rule that must not break the comparison.
    ScopedLocale turkish ({"tr_TR.UTF-8", "tr_TR.utf8"}, "tr_TR",
                          juce::File (QUARN_SCREENSHOT_DIR).getSiblingFile ("locales"),
                          [] { return std::towupper (L'i') != L'I'; });
    if (!turkish.active)
        GTEST_SKIP() << "no Turkish locale could be found or built on this machine";

    saveAs ("kite");
    EXPECT_EQ (shown().title, "Overwrite Preset");
    // The question names the file as it is spelled on disk, KITE, not as typed.
    EXPECT_EQ (shown().message, "\"KITE\" already exists. Overwrite it?");
    answer (0);
    EXPECT_EQ (dialogCount(), 0);
}

TEST_F (EditorPresetFlows, deletingRefusesWithoutAPresetAndForFactoryPresets)
{
    const struct
    {
        const char* active;
        const char* message;
    } cases[]{{"", "No preset selected. Select a preset to delete."},
              {"Factory/Default", "Factory presets cannot be deleted."},
              {"FACTORY/Default", "Factory presets cannot be deleted."}};

    const auto factoryBefore = store().getFactoryFolder().getNumberOfChildFiles (juce::File::findFiles);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.active);
        slots().setSlotPresetPath (slots().getActiveSlot(), c.active);
        editor->deleteCurrentPreset();
        EXPECT_EQ (shown().title, "Delete Preset");
        EXPECT_EQ (shown().message, c.message);
        EXPECT_EQ (dialogCount(), 1) << "a notice, not a question";
        answer (1);
        // The notice changes nothing: the slot still names what it named, including "".
        EXPECT_EQ (activePath(), c.active);
    }
    // No factory file was removed, counted before and after the three refusals.
    EXPECT_EQ (store().getFactoryFolder().getNumberOfChildFiles (juce::File::findFiles), factoryBefore);
    EXPECT_TRUE (fileOf ("Factory/Default").existsAsFile());
}

TEST_F (EditorPresetFlows, deletingAsksWithTheNameAndDeletesThatFileThenLoadsTheDefault)
{
    const struct
    {
        const char* path;
        const char* name;
    } cases[]{{"User/Bass", "Bass"}, {"Loose", "Loose"}};

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.path);
        const auto file = writePreset (c.path, 5.0f);
        // A neighbour preset that must survive, so the test sees that only the asked-about file
        // goes.
        const auto keep = writePreset ("User/Keep", 6.0f);
        makeActive (c.path);

        editor->deleteCurrentPreset();
        EXPECT_EQ (shown().title, "Delete Preset");
        // The question puts the name on its own line after a line break, quoted, without the
        // folder.
        EXPECT_EQ (shown().message, juce::String ("Are you sure you want to permanently delete\n\"") + c.name + "\"?");
        answer (0);
        EXPECT_TRUE (file.existsAsFile()) << "cancelled";
        EXPECT_EQ (activePath(), c.path);

        editor->deleteCurrentPreset();
        answer (1);
        EXPECT_EQ (dialogCount(), 0) << shown().title;
        EXPECT_FALSE (file.exists());
        EXPECT_TRUE (keep.existsAsFile());
        // With its own preset gone, the slot falls back to the factory default.
        EXPECT_EQ (activePath(), "Factory/Default");
        const auto listed = editor->getPresetPathsInMenuOrder();
        EXPECT_EQ (std::find (listed.begin(), listed.end(), c.path), listed.end());
    }
}

TEST_F (EditorPresetFlows, aDeleteConfirmedAfterSlotSwitchStepAndRestoreDeletesOnlyThePresetAskedAbout)
{
    const auto bass = writePreset ("User/Bass", 5.0f);
    const auto keys = writePreset ("User/Keys", 6.0f);
    const auto lead = writePreset ("User/Lead", 7.0f);

    // A host chunk with slot B active on "User/Keys".
    makeActive ("User/Bass");
    // Slot B is set to Keys and captured in a host chunk. Slot A is back on Bass when the question
    // is asked.
    slots().switchToSlotB();
    settle();
    makeActive ("User/Keys");
    juce::MemoryBlock chunk;
    processor->getStateInformation (chunk);
    slots().switchToSlotA();
    settle();
    ASSERT_EQ (activePath(), "User/Bass");

    editor->deleteCurrentPreset();
    ASSERT_EQ (shown().message, "Are you sure you want to permanently delete\n\"Bass\"?");

    // While the question is open, the slot is switched, the preset stepped to Lead and the chunk
    // restored. The confirm must still delete only Bass.
    slots().switchToSlotB();
    settle();
    editor->stepPreset (1);
    settle();
    EXPECT_EQ (activePath(), "User/Lead");
    // Restoring the host chunk replaces the slot state behind the open question, putting B back on
    // Keys.
    processor->setStateInformation (chunk.getData(), (int)chunk.getSize());
    settle();
    ASSERT_EQ (slots().getActiveSlot(), 1);
    ASSERT_EQ (activePath(), "User/Keys");

    answer (1);

    EXPECT_FALSE (bass.exists());
    EXPECT_TRUE (keys.existsAsFile());
    EXPECT_TRUE (lead.existsAsFile());
    EXPECT_EQ (slots().getActiveSlot(), 1);
    // Confirming the delete must not move slot B off Keys or load the default over it, since B's
    // preset was not the one deleted.
    EXPECT_EQ (activePath(), "User/Keys") << "the other slot keeps its preset";
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 6.0f, 1e-3f);
    EXPECT_EQ (dialogCount(), 0);
}

TEST_F (EditorPresetFlows, aDeleteConfirmedAfterAStepKeepsTheSteppedToPreset)
{
    const auto bass = writePreset ("User/Bass", 5.0f);
    const auto keys = writePreset ("User/Keys", 6.0f);
    makeActive ("User/Bass");

    editor->deleteCurrentPreset();
    // The step happens while the question is still open. The later confirm deletes Bass but leaves
    // the slot on Keys with its 6 dB sound.
    editor->stepPreset (1);
    settle();
    ASSERT_EQ (activePath(), "User/Keys");
    answer (1);

    EXPECT_FALSE (bass.exists());
    EXPECT_TRUE (keys.existsAsFile());
    EXPECT_EQ (activePath(), "User/Keys");
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 6.0f, 1e-3f);
}

TEST_F (EditorPresetFlows, aPresetThatCannotBeDeletedIsToldAndEverythingStaysAsItWas)
{
    // A 64k tmpfs over User lets the folder turn read-only after the preset is written and made
    // active.
    ScopedTmpfs disk (store().getUserFolder(), "size=64k");
    SKIP_UNLESS_MOUNTED (disk);
    const auto bass = writePreset ("User/Bass", 5.0f);
    makeActive ("User/Bass");
    const auto before = bytesOf (bass);
    const auto listedBefore = editor->getPresetPathsInMenuOrder();
    // Read-only from here on, so the delete is refused by the file system and the confirmed delete
    // fails.
    ASSERT_TRUE (disk.remountReadOnly());

    editor->deleteCurrentPreset();
    answer (1);

    EXPECT_EQ (shown().title, "Delete Failed");
    EXPECT_EQ (shown().message, "\"Bass\" could not be deleted. Check the preset folder's permissions.");
    answer (1);
    EXPECT_EQ (bytesOf (bass), before);
    EXPECT_EQ (activePath(), "User/Bass");
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 5.0f, 1e-3f);
    // The menu lists exactly what it did before, so a failed delete does not drop the preset from
    // it.
    EXPECT_EQ (editor->getPresetPathsInMenuOrder(), listedBefore);
}

// Whatever keeps a preset from loading, clicked or stepped onto, the slot keeps the name, sound
// and change mark it had, in the header, in the project the host saves and in the name a Save
// proposes; the message names the preset that failed. A file closed to the user needs an
// unprivileged user (permissions deny root nothing).
TEST_F (EditorPresetFlows, aPresetThatFailsToLoadLeavesTheSlotAsItWasInTheEditorAndTheProject)
{
    const auto hollow = fileOf ("User/Hollow");
    // The message the first five kinds share. Only a file closed to the user gets its own text.
    const auto damaged = "\"Hollow\" could not be loaded. The file is damaged or not a preset of this plug-in.";
    const struct
    {
        const char* name;
        std::function<bool()> make;
        const char* message;
    } kinds[]{
        {"another root element", [&] { return hollow.replaceWithText ("<NotAPreset/>"); }, damaged},
        {"XML cut off", [&] { return hollow.replaceWithText ("<QuarnParams><PARAM id=\"inGainDb\" value=\"-3\"/>"); },
         damaged},
        {"a file over the size limit",
         [&]
         {
             // The valid preset is followed by a mebibyte of blanks, which pushes the file over
             // the size limit while keeping it well-formed.
             return hollow.replaceWithText ("<QuarnParams><PARAM id=\"inGainDb\" value=\"-3\"/></QuarnParams>" +
                                            juce::String::repeatedString (" ", 1024 * 1024));
         },
         damaged},
        {"a pipe", [&] { return ::mkfifo (hollow.getFullPathName().toRawUTF8(), 0644) == 0; }, damaged},
        {"a device", [&] { return juce::File ("/dev/zero").createSymbolicLink (hollow, false); }, damaged},
        {"a file closed to the user",
         [&]
         {
             // Returns false as root, so that row is skipped: permissions would not stop root from
             // reading it.
             return !isRoot() && hollow.replaceWithText ("<QuarnParams/>") &&
                    ::chmod (hollow.getFullPathName().toRawUTF8(), 0) == 0;
         },
         "\"Hollow\" cannot be read. Check its permissions."},
    };
    // Good sorts just before Hollow, so a step of +1 from User/Good lands on Hollow, and both ways
    // of loading meet the bad file.
    const std::pair<const char*, std::function<void()>> actions[]{
        {"clicked", [&] { editor->choosePreset ("User/Hollow"); }},
        {"stepped onto", [&] { editor->stepPreset (1); }},
    };

    auto rowsRun = 0;
    for (const auto& kind : kinds)
        for (const auto& [how, act] : actions)
        {
            SCOPED_TRACE (juce::String (kind.name) + ", " + how);
            hollow.deleteFile();
            writePreset ("User/Good", 5.0f);
            makeActive ("User/Good");
            set (ParameterIds::inGainDb, 7.0f);
            settle();
            // A kind that cannot be made here is skipped after removing any partial file.
            if (!kind.make())
            {
                hollow.deleteFile();
                continue;
            }
            ++rowsRun;
            // Refreshes the list so Hollow is listed, which the step needs.
            editor->refreshPresetList();
            const auto dirty = slots().getDirtyMask (slots().getActiveSlot());
            ASSERT_NE (dirty, 0);
            juce::MemoryBlock projectBefore, projectAfter;
            processor->getStateInformation (projectBefore);

            act();
            settle();

            EXPECT_EQ (shown().title, "Load Failed");
            EXPECT_EQ (shown().message, kind.message);
            answer (1);
            EXPECT_EQ (activePath(), "User/Good");
            // The asterisk is the dirty mark, kept because the slot still holds the 7 dB change.
            EXPECT_EQ (editor->presetDisplay.getButtonText(), " Good * ");
            EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 7.0f, 1e-3f);
            EXPECT_EQ (slots().getDirtyMask (slots().getActiveSlot()), dirty);
            processor->getStateInformation (projectAfter);
            // The host chunk is byte for byte what it was, so saving the project after a failed
            // load stores nothing of the failure.
            EXPECT_EQ (projectAfter, projectBefore) << "the project stores what it stored before";

            editor->showSavePresetDialog();
            // The name a Save proposes still comes from the slot's own preset, not the one that
            // failed.
            EXPECT_EQ (nameField().getText(), "Good");
            answer (0);
            ::chmod (hollow.getFullPathName().toRawUTF8(), 0644);
            hollow.deleteFile();
        }

    // Six kinds times two actions makes twelve rows. As root the closed-file kind cannot be made,
    // which leaves ten, so fewer than ten means a kind could not be set up.
    EXPECT_GE (rowsRun, 10);
}

TEST_F (EditorPresetFlows, anAnswerAfterTheEditorClosedDoesNothing)
{
    const auto bass = writePreset ("User/Bass", 5.0f);
    makeActive ("User/Bass");
    editor->deleteCurrentPreset();
    auto* confirm = dynamic_cast<TamDialog::ConfirmContent*> (topContent());
    ASSERT_NE (confirm, nullptr);
    // The handler is copied before close(), so the std::function outlives the editor that made it.
    const auto click = confirm->confirmButton.onClick;
    close();

    // Called after the editor was destroyed, the answer must neither delete Bass nor move the
    // slot.
    click();
    EXPECT_TRUE (bass.existsAsFile());
    EXPECT_EQ (activePath(), "User/Bass");
}

namespace
{
// The user saves over User/Bass by typing its name and pressing Return in the name dialog.
struct ReturnOverAnExistingPreset : EditorPresetFlows
{
    void SetUp() override
    {
        // Each test starts with Bass at 2.0 dB on disk, the slot dirty at -6 dB, and the name
        // dialog open with "Bass" typed.
        EditorPresetFlows::SetUp();
        existing = writePreset ("User/Bass", 2.0f);
        before = bytesOf (existing);
        set (ParameterIds::inGainDb, -6.0f);
        settle();

        editor->showSavePresetDialog();
        nameField().setText ("Bass");
        // Time to read the dialog and type: the name dialog's Return is a fresh one.
        ScopedUiTestClock::advance (2000);
    }

    // A press of Return, as the window hands it to whatever has the keyboard focus in the dialog.
    void pressReturn()
    {
        // While the name dialog is on top, Return goes to its text field. Once the overwrite
        // question replaces it, Return goes to the dialog host.
        if (auto* name = dynamic_cast<TamDialog::PresetNameContent*> (topContent()))
        {
            name->textField.keyPressed (returnKey);
        }
        else if (auto* host = dynamic_cast<TamDialog::EmbeddedDialogHost*> (editor->dialogs.getTopDialog()))
        {
            EXPECT_TRUE (host->keyPressed (returnKey)) << "the dialog keeps Return to itself";
        }
        // Pumps the message loop so dialogs opened or closed by the press are in place before the
        // test reads them.
        EditorTest::pump (20);
    }

    void releaseReturn()
    {
        // Clears the shared flag, then tells the top dialog that key state changed, so the gate
        // can see that Return was let go.
        HeldReturn::down() = false;
        if (auto* host = editor->dialogs.getTopDialog())
            host->keyStateChanged (false);
    }

    // The test clock starts at 50000 ms. Members are built after the base fixture, so its SetUp
    // advances this clock.
    ScopedUiTestClock clock{50000};
    juce::File existing;
    juce::MemoryBlock before;
};
} // namespace

TEST_F (ReturnOverAnExistingPreset, aHeldReturnNeverConfirmsTheOverwriteItAskedFor)
{
    HeldReturn held;
    // The key is down from the first press. That press confirms the name dialog, which counts as
    // fresh after the two seconds of typing time, and raises the overwrite question.
    HeldReturn::down() = true;
    pressReturn();
    ASSERT_EQ (shown().title, "Overwrite Preset");

    // The key's auto-repeat, for as long as it is held.
    for (int repeat = 0; repeat < 20; ++repeat)
    {
        // Twenty repeats 100 ms apart hold the key for two seconds. None may confirm the question
        // the held press raised.
        ScopedUiTestClock::advance (100);
        pressReturn();
    }
    EXPECT_EQ (shown().title, "Overwrite Preset");
    EXPECT_EQ (bytesOf (existing), before);

    releaseReturn();
    // After the release, a new press is a fresh one and confirms the overwrite.
    HeldReturn::down() = true;
    pressReturn();
    EXPECT_EQ (dialogCount(), 0) << "a fresh press after letting go confirms";
    EXPECT_NE (bytesOf (existing), before);
    EXPECT_EQ (activePath(), "User/Bass");
}

TEST_F (ReturnOverAnExistingPreset, aDoubledReturnLeavesTheQuestionOpenAndALaterOneOverwrites)
{
    pressReturn();
    ASSERT_EQ (shown().title, "Overwrite Preset");

    // The gaps add up: further presses come 40, 190 and 390 ms after the one that raised the
    // question, and each leaves it open.
    for (const auto gap : {40u, 150u, 200u})
    {
        ScopedUiTestClock::advance (gap);
        pressReturn();
        EXPECT_EQ (shown().title, "Overwrite Preset") << "a second press " << (int)gap << " ms after the first";
    }
    EXPECT_EQ (bytesOf (existing), before);
    EXPECT_NEAR (valueOf (ParameterIds::inGainDb), -6.0f, 1e-3f);

    // A full second later the press counts as deliberate and overwrites Bass with -6 dB.
    ScopedUiTestClock::advance (1000);
    pressReturn();
    EXPECT_EQ (dialogCount(), 0);
    EXPECT_NE (bytesOf (existing), before);
    EXPECT_EQ (activePath(), "User/Bass");
}

namespace
{
struct PresetSetCase
{
    const char* name;
    std::vector<std::pair<const char*, float>> files; // a value of NaN writes a damaged file
    const char* active;
    // When false, the path is only stored in the slot, without loading, as in an older project.
    bool applied; // else only stored, as an older project names it
    const char* display;
    // Each step: a direction (+1 or -1) and the path the step reaches. The slot stays put where
    // that path is the damaged file.
    std::vector<std::pair<int, const char*>> steps; // direction, path stepped to
    // The single browser row expected to carry the check mark once the case is set up.
    const char* checked;
    const char* typed;
    // When empty, the save goes through without an overwrite question.
    const char* question; // empty: saved without asking
};

struct PresetSets : EditorPresetFlows
{
    void writeSet (const PresetSetCase& c)
    {
        // Clears User and every loose .tam, so each case starts with only its own files and the
        // factory presets.
        store().getUserFolder().deleteRecursively();
        store().getUserFolder().createDirectory();
        // Non-recursive, so only loose presets directly in the presets folder are removed. The
        // Factory and User subfolders are handled elsewhere.
        for (const auto& loose : presets().findChildFiles (juce::File::findFiles, false, "*.tam"))
            loose.deleteFile();

        for (const auto& [path, inGain] : c.files)
        {
            if (std::isnan (inGain))
                fileOf (path).replaceWithText ("<NotAPreset/>");
            else
                writePreset (path, inGain);
        }
        // A damaged file is written without writePreset, so the list is refreshed once more after
        // it.
        editor->refreshPresetList();
    }

    juce::StringArray checkedRows()
    {
        juce::StringArray checked;
        // Builds the rows as the browser would, from the grouped presets and the active path,
        // keeping only those marked current. Exactly one is expected.
        for (const auto& row : PresetBrowserRows::make (editor->groupPresetsByFolder(), activePath()))
            if (row.isCurrent)
                checked.add (row.path);
        return checked;
    }

    // "User/Kick" gives "Kick". A loose path has no slash, and fromLastOccurrenceOf then returns
    // the whole string, so "loose" stays "loose".
    static juce::String nameOf (const juce::String& path) { return path.fromLastOccurrenceOf ("/", false, false); }
};

// A NaN value in a case's files makes writeSet write a file with a non-preset root element.
const float damaged = std::numeric_limits<float>::quiet_NaN();
} // namespace

TEST_F (PresetSets, theDisplayStepsCheckMarkAndOverwriteQuestionFollowTheExactNameFirst)
{
    const PresetSetCase cases[]{
        {"names differing only in case, the second picked",
         {{"User/Kick", 1.0f}, {"User/kick", 2.0f}},
         "User/kick",
         true,
         " kick ",
         {{-1, "User/Kick"}, {1, "User/kick"}, {1, "Factory/Default"}},
         "User/kick",
         "kick",
         "\"kick\" already exists. Overwrite it?"},
        {"names differing only in case, the first picked",
         {{"User/Kick", 1.0f}, {"User/kick", 2.0f}},
         "User/Kick",
         true,
         " Kick ",
         {{1, "User/kick"}, {-1, "User/Kick"}},
         "User/Kick",
         "KICK",
         "\"Kick\" already exists. Overwrite it?"},
        {"a stored name in another case than the file",
         {{"User/Snare", 1.0f}, {"User/Tom", 2.0f}},
         "user/SNARE",
         false,
         " Snare ",
         {{1, "User/Tom"}},
         "User/Snare",
         "snare",
         "\"Snare\" already exists. Overwrite it?"},
        {"a damaged file among good ones",
         {{"User/Alpha", 5.0f}, {"User/Broken", damaged}, {"User/Later", 7.0f}},
         "User/Alpha",
         true,
         " Alpha ",
         {{1, "User/Broken"}, {1, "User/Later"}, {-1, "User/Broken"}, {-1, "User/Alpha"}},
         "User/Alpha",
         "broken",
         "\"Broken\" already exists. Overwrite it?"},
        {"loose presets differing only in case",
         {{"Loose", 3.0f}, {"loose", 4.0f}},
         "loose",
         true,
         " loose ",
         {{-1, "Loose"}, {1, "loose"}, {1, "Factory/Default"}},
         "loose",
         "Loose",
         ""},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        writeSet (c);
        if (c.applied)
            editor->applyPreset (c.active);
        else
            slots().setSlotPresetPath (slots().getActiveSlot(), c.active);
        settle();
        // Refreshes the header explicitly, since the stored-only case sets the slot path without
        // loading.
        editor->updatePresetDisplay();

        EXPECT_EQ (editor->presetDisplay.getButtonText(), c.display);
        EXPECT_EQ (checkedRows(), juce::StringArray (c.checked));

        for (const auto& [direction, path] : c.steps)
        {
            SCOPED_TRACE (juce::String (direction > 0 ? "> to " : "< to ") + path);
            const auto inGainBefore = valueOf (ParameterIds::inGainDb);
            // Factory paths get an empty File, so a factory preset is never taken for the damaged
            // one.
            const auto file = juce::String (path).startsWith ("Factory/") ? juce::File() : fileOf (path);
            const auto fails = file.existsAsFile() && file.loadFileAsString() == "<NotAPreset/>";
            // A step onto the damaged file leaves the slot where it was. For example, from Alpha,
            // +1 onto Broken still stands on Alpha.
            const auto standsOn = fails ? activePath() : juce::String (path);
            editor->stepPreset (direction);
            settle();
            EXPECT_EQ (activePath(), standsOn);
            EXPECT_EQ (checkedRows(), juce::StringArray (standsOn));
            // Factory/Default shows as "Default". Any other path shows its last component, padded
            // with a space on each side.
            EXPECT_EQ (editor->presetDisplay.getButtonText(),
                       " " + (standsOn == "Factory/Default" ? juce::String ("Default") : nameOf (standsOn)) + " ");

            if (fails)
            {
                EXPECT_EQ (shown().title, "Load Failed");
                EXPECT_EQ (shown().message, "\"" + nameOf (path) +
                                                "\" could not be loaded. The file is damaged or not a preset of "
                                                "this plug-in.");
                EXPECT_NEAR (valueOf (ParameterIds::inGainDb), inGainBefore, 1e-3f) << "the sound stays";
                answer (1);
            }
            EXPECT_EQ (dialogCount(), 0);
        }

        saveAs (c.typed);
        // In the loose case, typing "Loose" saves into User, where no such preset exists, so no
        // question is asked.
        if (juce::String (c.question).isEmpty())
        {
            EXPECT_NE (shown().title, "Overwrite Preset");
        }
        else
        {
            EXPECT_EQ (shown().title, "Overwrite Preset");
            EXPECT_EQ (shown().message, c.question);
            answer (0);
        }
        EXPECT_EQ (dialogCount(), 0);
    }
}

TEST_F (PresetSets, savingANameThatDiffersOnlyInCaseOverwritesTheOneFileAfterAsking)
{
    const auto snare = writePreset ("User/Snare", 1.0f);
    const auto before = bytesOf (snare);
    set (ParameterIds::inGainDb, 4.0f);
    settle();

    saveAs ("snare");
    ASSERT_EQ (shown().message, "\"Snare\" already exists. Overwrite it?");
    answer (1);

    EXPECT_EQ (dialogCount(), 0) << shown().title;
    EXPECT_NE (bytesOf (snare), before);
    // Only one file is in User, so the save replaced Snare.tam rather than adding a snare.tam
    // beside it.
    EXPECT_EQ (store().getUserFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "no second file";
    EXPECT_EQ (activePath(), "User/Snare");
    EXPECT_EQ (editor->presetDisplay.getButtonText(), " Snare ");
}

// A damaged preset never stops stepping: the slot stays on the preset it had, and the next step
// in either direction goes on from the damaged one. A Delete then asks about the slot's preset.
TEST_F (PresetSets, stepsGoOnPastADamagedPresetWhileTheSlotKeepsItsOwn)
{
    writePreset ("User/Alpha", 5.0f);
    const auto broken = fileOf ("User/Broken");
    broken.replaceWithText ("<NotAPreset/>");
    writePreset ("User/Later", 7.0f);
    makeActive ("User/Alpha");

    const struct
    {
        int direction;
        const char* standsOn;
        bool fails;
    } steps[]{
        {1, "User/Alpha", true},   {1, "User/Later", false}, {-1, "User/Later", true},
        {-1, "User/Alpha", false}, {1, "User/Alpha", true},  {-1, "User/Alpha", false},
    };
    for (const auto& step : steps)
    {
        editor->stepPreset (step.direction);
        settle();
        EXPECT_EQ (shown().title, step.fails ? "Load Failed" : "");
        if (step.fails)
            answer (1);
        EXPECT_EQ (activePath(), step.standsOn);
    }

    // One more +1 meets Broken, and its notice is answered. The delete that follows must ask about
    // Alpha, the slot's own preset.
    editor->stepPreset (1);
    settle();
    answer (1);
    editor->deleteCurrentPreset();
    EXPECT_EQ (shown().message, "Are you sure you want to permanently delete\n\"Alpha\"?");
    answer (0);
    EXPECT_TRUE (broken.existsAsFile());
}

namespace
{
// Two presets whose names Unicode's case folding makes one ("Kite", "KITE"; "Straße", "STRAẞE")
// or keeps two ("ılık" with a dotless i, "ilik"), side by side on a disk where case counts.
struct CasePair
{
    juce::String loaded, other;
    // Depending on the pair, the reopened header shows the surviving namesake's spelling or falls
    // back to " Default ".
    juce::String displayOnceGone; // the header of a slot that still names the deleted one
};

const CasePair casePairs[]{
    {"User/Kite", "User/KITE", " KITE "},
    {juce::String::fromUTF8 ("User/\xc4\xb1l\xc4\xb1k"), "User/ilik", " Default "},
    {juce::String::fromUTF8 ("User/Stra\xc3\x9f"
                             "e"),
     juce::String::fromUTF8 ("User/STRA\xe1\xba\x9e"
                             "E"),
     juce::String::fromUTF8 (" STRA\xe1\xba\x9e"
                             "E ")},
};

// How the slot that still names a preset comes to stand on it after its file was deleted.
enum class Where
{
    // The other slot of the same editor deleted the file while this slot stayed on it.
    sameInstanceOtherSlot,
    // A second instance in the same process and HOME deleted it. This editor then reopens its
    // browser.
    otherInstance,
    // The project was saved on the preset and reopened after the file went.
    projectReopened
};

struct PresetIdentity : EditorPresetFlows
{
    // Another instance of the plug-in in the same process and HOME; swapped in to act as it.
    std::unique_ptr<QuarnAudioProcessor> otherProcessor = std::make_unique<QuarnAudioProcessor>();
    // The second instance's editor, created at once, so actAsTheOtherInstance can swap a complete
    // pair.
    std::unique_ptr<QuarnAudioProcessorEditor> otherEditor{
        static_cast<QuarnAudioProcessorEditor*> (otherProcessor->createEditorIfNeeded())};

    void TearDown() override
    {
        // The processor is told the editor is going before it is freed, so it does not keep a
        // pointer to the destroyed editor.
        otherProcessor->editorBeingDeleted (otherEditor.get());
        otherEditor.reset();
        EditorPresetFlows::TearDown();
    }

    void actAsTheOtherInstance()
    {
        // Swapping the pointers makes every inherited helper act on the other pair. A second call
        // swaps them back.
        std::swap (processor, otherProcessor);
        std::swap (editor, otherEditor);
        settle();
    }

    // Deletes the active preset as the user does, confirming whatever the editor asks.
    juce::String deleteThroughTheEditor()
    {
        editor->deleteCurrentPreset();
        settle();
        const auto first = shown().title;
        // A confirmed delete may be followed by a notice, so every dialog is answered until none
        // is left. Only the first title is returned.
        while (dialogCount() > 0)
            answer (1);
        return first;
    }

    // The editor of a project saved while the slot stood on the preset, reopened after the file went.
    void reopenProject (const juce::MemoryBlock& chunk)
    {
        close();
        // The state is restored into a fresh processor before the editor is opened, so the editor
        // is built on the reopened project.
        processor = std::make_unique<QuarnAudioProcessor>();
        processor->setStateInformation (chunk.getData(), (int)chunk.getSize());
        open (false);
        settle();
    }
};
} // namespace

// Only the file at a slot's exact path is ever deleted: once it has gone, a Delete in the slot
// that still names it is told "Preset Not Found" and removes nothing, even where another file's
// name differs from it only in letter case.
TEST_F (PresetIdentity, aDeleteNeverRemovesAPresetThatDiffersOnlyInCase)
{
    for (const auto where : {Where::sameInstanceOtherSlot, Where::otherInstance, Where::projectReopened})
    {
        for (const auto& pair : casePairs)
        {
            SCOPED_TRACE (juce::String ("case ") + juce::String ((int)where) + ": " + pair.loaded + " beside " +
                          pair.other);
            // Each row starts from an empty User folder holding only the pair written below, at 3
            // dB and 4 dB.
            store().getUserFolder().deleteRecursively();
            const auto loaded = writePreset (pair.loaded, 3.0f);
            const auto other = writePreset (pair.other, 4.0f);
            const auto otherBytes = bytesOf (other);
            makeActive (pair.loaded);

            juce::MemoryBlock chunk;
            if (where == Where::sameInstanceOtherSlot)
            {
                slots().switchToSlotB();
                settle();
                makeActive (pair.loaded);
                ASSERT_EQ (deleteThroughTheEditor(), "Delete Preset");
                slots().switchToSlotA();
                settle();
            }
            else if (where == Where::otherInstance)
            {
                actAsTheOtherInstance();
                makeActive (pair.loaded);
                ASSERT_EQ (deleteThroughTheEditor(), "Delete Preset");
                actAsTheOtherInstance();
                putOnScreen();
                editor->showPresetBrowser();
                settle();
            }
            else
            {
                processor->getStateInformation (chunk);
                ASSERT_EQ (deleteThroughTheEditor(), "Delete Preset");
                reopenProject (chunk);
                // In the reopened project the header already shows what the slot displays for the
                // vanished name.
                EXPECT_EQ (editor->presetDisplay.getButtonText(), pair.displayOnceGone);
            }
            ASSERT_FALSE (loaded.exists());
            // The slot still names the deleted path, so the next Delete is asked about a file that
            // is gone.
            ASSERT_EQ (activePath(), pair.loaded);

            EXPECT_EQ (deleteThroughTheEditor(), "Preset Not Found");

            EXPECT_EQ (bytesOf (other), otherBytes) << "the other preset is kept as it was";
            EXPECT_FALSE (loaded.exists());
            // Only the namesake is left in User, with its bytes unchanged.
            EXPECT_EQ (store().getUserFolder().getNumberOfChildFiles (juce::File::findFiles), 1);
            EXPECT_EQ (activePath(), pair.loaded) << "the slot keeps its name and sound";
            EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 3.0f, 1e-3f);
        }
    }
}

// Loading and stepping act on the exact path as well: a name whose file has gone never loads its
// namesake in another case.
TEST_F (PresetIdentity, aPresetThatWentIsNotLoadedUnderItsNamesakeInAnotherCase)
{
    for (const auto& pair : casePairs)
    {
        SCOPED_TRACE (pair.loaded + " beside " + pair.other);
        store().getUserFolder().deleteRecursively();
        writePreset (pair.loaded, 3.0f);
        writePreset (pair.other, 4.0f);
        makeActive (pair.loaded);
        fileOf (pair.loaded).deleteFile();
        editor->refreshPresetList(); // as opening the browser does
        // The sound is changed to -2 dB, so loading the 4 dB namesake would show up in the value.
        set (ParameterIds::inGainDb, -2.0f);
        settle();

        editor->choosePreset (pair.loaded);
        settle();
        EXPECT_EQ (shown().title, "Preset Not Found");
        answer (1);
        EXPECT_EQ (activePath(), pair.loaded);
        EXPECT_NEAR (valueOf (ParameterIds::inGainDb), -2.0f, 1e-3f) << "the namesake was not loaded";
    }
}

namespace
{
// A locale for the whole process, built from the system's sources when the machine lacks it. A
// locale that counts the ideographic space as a blank, as UTF-8 locales do and C does not, is the
// one that once lost presets saved under the other.
ScopedLocale localeNamed (const char* name)
{
    // The C locale must not count the ideographic space as a blank, while every other locale used
    // here must.
    const auto blankIdeographicSpace = juce::String (name) != "C";
    // Tries the bare name and the .UTF-8 form, building the locale from sources into a folder
    // beside the screenshots when neither exists.
    return ScopedLocale ({name, (juce::String (name) + ".UTF-8").toRawUTF8()}, name,
                         juce::File (QUARN_SCREENSHOT_DIR).getSiblingFile ("locales"),
                         [blankIdeographicSpace] { return (std::iswspace (0x3000) != 0) == blankIdeographicSpace; });
}
} // namespace

// Saved by a host running in the C locale, a preset is listed, loaded and deleted by hosts running
// in others: its name is cleaned, trimmed and compared by Unicode's rules, not the locale's.
TEST_F (PresetIdentity, aPresetSavedInOneLocaleIsListedLoadedAndDeletedInAnother)
{
    // Turns UTF-8 bytes into a String, so the table can hold exact code points.
    const auto u = [] (const char* utf8) { return juce::String::fromUTF8 (utf8); };
    const struct
    {
        juce::String typed, saved;
    } names[]{
        {u ("Pad\xe3\x80\x80"), "User/Pad"},                                 // ideographic space at the end
        {u ("Pad\xe2\x80\x83"), "User/Pad"},                                 // em space at the end
        {u ("\xe3\x80\x80Pad"), "User/Pad"},                                 // ideographic space in front
        {u ("Pad\xc2\xa0"), "User/Pad"},                                     // no-break space at the end
        {u ("Pad\xe3\x80\x80."), "User/Pad"},                                // a full stop after it
        {u ("Pad\xe3\x80\x80Two"), u ("User/Pad\xe3\x80\x80Two")},           // inside, kept
        {u ("Pad \xe2\x80\x83 Two"), u ("User/Pad \xe2\x80\x83 Two")},       // inside between blanks
        {u ("Pad\xe2\x80\x8b"), u ("User/Pad\xe2\x80\x8b")},                 // zero-width space: no blank
        {u ("\xe2\x80\x8bPad"), u ("User/\xe2\x80\x8bPad")},                 // the same in front
        {u ("Pad\xe2\x80\x8d"), u ("User/Pad\xe2\x80\x8d")},                 // zero-width joiner
        {u ("Pad\xef\xbb\xbf"), u ("User/Pad\xef\xbb\xbf")},                 // zero-width no-break space
        {u ("Cafe\xcc\x81"), u ("User/Cafe\xcc\x81")},                       // a combining accent at the end
        {u ("\xcc\x81Pad"), u ("User/\xcc\x81Pad")},                         // a combining accent in front
        {u ("Pad\xe3\x80\x80\xcc\x81"), u ("User/Pad\xe3\x80\x80\xcc\x81")}, // one on the space
    };

    // A preset that must survive every save, load and delete in every row.
    const auto keep = writePreset ("User/Keep", 9.0f);
    const auto keepBytes = bytesOf (keep);

    for (const auto* locale : {"de_DE", "ja_JP"})
    {
        for (const auto& name : names)
        {
            SCOPED_TRACE (juce::String (locale) + ": \"" + name.typed + "\"");
            set (ParameterIds::inGainDb, 5.0f);
            settle();
            {
                // The C locale holds only for the save. Leaving the block puts the earlier locale
                // back.
                auto c = localeNamed ("C");
                ASSERT_TRUE (c.active);
                saveAs (name.typed);
                ASSERT_EQ (dialogCount(), 0) << shown().title << ": " << shown().message;
                ASSERT_EQ (activePath(), name.saved);
            }

            // Skipping here ends the whole test, so a missing locale skips its remaining rows too.
            auto other = localeNamed (locale);
            if (!other.active)
                GTEST_SKIP() << locale << " could not be found or built on this machine";

            // Refreshes the list under the new locale, so the listing is redone with that locale
            // in effect.
            editor->refreshPresetList();
            const auto listed = editor->getPresetPathsInMenuOrder();
            EXPECT_NE (std::find (listed.begin(), listed.end(), name.saved), listed.end()) << "listed";

            // Makes Keep active first, so choosing the saved name really loads it from another
            // preset.
            makeActive ("User/Keep");
            editor->choosePreset (name.saved);
            settle();
            EXPECT_EQ (dialogCount(), 0) << shown().title;
            EXPECT_EQ (activePath(), name.saved);
            EXPECT_NEAR (valueOf (ParameterIds::inGainDb), 5.0f, 1e-3f) << "loaded";

            // Deleting falls back to Factory/Default. With one file left in User, only the saved
            // preset went.
            EXPECT_EQ (deleteThroughTheEditor(), "Delete Preset");
            EXPECT_EQ (activePath(), "Factory/Default");
            EXPECT_EQ (store().getUserFolder().getNumberOfChildFiles (juce::File::findFiles), 1) << "deleted";
            EXPECT_EQ (bytesOf (keep), keepBytes);
        }
    }
}

namespace
{
// Every preset file below a folder with its bytes, to show that nothing on disk changed.
std::map<juce::String, juce::MemoryBlock> presetFilesBelow (const juce::File& folder)
{
    std::map<juce::String, juce::MemoryBlock> files;
    // Searches recursively. Keys are paths relative to folder, so two snapshots taken at different
    // times compare entry by entry.
    for (const auto& file : folder.findChildFiles (juce::File::findFiles, true, "*.tam"))
        file.loadFileAsData (files[file.getRelativePathFrom (folder)]);
    return files;
}
} // namespace

// A file or folder closed to the user, or presets never installed, are not damaged or gone: the
// message names the cause. As root only the full disk can be made (permissions deny root
// nothing); as an unprivileged user only the permission rows (mounting is denied).
TEST_F (EditorPresetFlows, aPresetOutOfReachIsToldByItsCauseAndNothingChanges)
{
    const auto user = store().getUserFolder();
    const auto bass = writePreset ("User/Bass", 2.0f);
    // Returns whether the chmod succeeded, so an arrange fails when the mode cannot be set.
    const auto closeUp = [] (const juce::File& file, int mode)
    { return ::chmod (file.getFullPathName().toRawUTF8(), (mode_t)mode) == 0; };
    const auto clickBass = [] (EditorPresetFlows& t) { t.editor->choosePreset ("User/Bass"); };

    // Declared outside the table, so the full-disk row's lambdas can fill it and its undo can
    // unmount it.
    std::unique_ptr<ScopedTmpfs> disk;
    const struct
    {
        const char* name;
        // Which user can run the row: true for root only, false for an unprivileged user only.
        bool asRoot;
        std::function<bool (EditorPresetFlows&)> arrange;
        std::function<void (EditorPresetFlows&)> act;
        std::function<void()> undo;
        const char* title;
        const char* message;
    } rows[]{
        {"saving into a User folder with mode 000", false, [&] (auto&) { return closeUp (user, 0); },
         [] (EditorPresetFlows& t) { t.saveAs ("New One"); }, [&] { closeUp (user, 0755); }, "Preset Folder Error",
         "The User preset folder cannot be read. Check its permissions."},
        {"a click after the User folder was made 000", false, [&] (auto&) { return closeUp (user, 0); }, clickBass,
         [&] { closeUp (user, 0755); }, "Load Failed",
         "\"Bass\" cannot be read. Check the permissions of the preset folder \"User\"."},
        {"a click after the User folder lost its search permission", false,
         [&] (auto&) { return closeUp (user, 0644); }, clickBass, [&] { closeUp (user, 0755); }, "Load Failed",
         "\"Bass\" cannot be read. Check the permissions of the preset folder \"User\"."},
        {"a click after the preset was made 000", false, [&] (auto&) { return closeUp (bass, 0); }, clickBass,
         [&] { closeUp (bass, 0644); }, "Load Failed", "\"Bass\" cannot be read. Check its permissions."},
        {"a step after a first start on a full disk", true,
         [&] (EditorPresetFlows& t)
         {
             // A fresh process's first store, on a full disk where nothing is installed yet.
             t.close();
             // The processor is destroyed after its editor closes, before the tmpfs goes over the
             // configuration folder under the temporary HOME.
             t.processor.reset();
             // A 64k tmpfs, then filled, so the first store of a fresh process has no room to
             // install anything.
             disk = std::make_unique<ScopedTmpfs> (t.home.folder.getChildFile (".config/Halvex"), "size=64k");
             if (!disk->isMounted() || !disk->fill())
                 return false;
             // Clears the flag so the new processor tries to install the factory presets again, on
             // the full disk.
             FactoryPresetInstaller::installedThisProcess() = false;
             t.processor = std::make_unique<QuarnAudioProcessor>();
             t.open (false);
             t.settle();
             return true;
         },
         [] (EditorPresetFlows& t) { t.editor->stepPreset (1); }, [&] { disk.reset(); }, "Presets Not Installed",
         "The factory presets could not be installed: the disk is full. Free some space and restart the host."},
    };

    auto rowsRun = 0;
    for (const auto& row : rows)
    {
        // Rows for the other kind of user are skipped: root cannot be refused by permissions, and
        // an unprivileged user cannot mount.
        if (row.asRoot != isRoot())
            continue;

        SCOPED_TRACE (row.name);
        const auto filesBefore = presetFilesBelow (presets());
        const auto ready = row.arrange (*this);
        if (!ready)
        {
            // Undone even when arranging failed, so a half-applied chmod does not leave a folder
            // closed.
            row.undo();
            if (row.asRoot)
                continue; // mounting is not permitted everywhere
            FAIL() << "could not arrange the case";
        }

        ++rowsRun;
        const auto gainBefore = valueOf (ParameterIds::inGainDb);
        row.act (*this);
        settle();
        // The message is copied before undo restores permissions or unmounts, and undo runs before
        // any expectation, so a failing check leaves nothing closed.
        const auto message = shown();
        row.undo();

        EXPECT_EQ (message.title, row.title);
        EXPECT_EQ (message.message, row.message);
        if (dialogCount() > 0)
            answer (1);
        // Every preset file below the presets folder still has the bytes it had before the row.
        EXPECT_EQ (presetFilesBelow (presets()), filesBefore);
        EXPECT_EQ (valueOf (ParameterIds::inGainDb), gainBefore);
    }

    // As root without mounts, or unprivileged with every row failing to arrange, nothing ran, and
    // the test is skipped rather than passed.
    if (rowsRun == 0)
        GTEST_SKIP() << "no row can be arranged here";
}

namespace
{
// Re-points a link between two targets as fast as it can, from a thread of its own, the way a
// user re-pointing a linked User folder races the editor: a new link is renamed over the old.
struct LinkFlipper
{
    LinkFlipper (const juce::File& linkToFlip, const juce::File& first, const juce::File& second)
        : link (linkToFlip)
        , targets{first, second}
    {
        // The thread starts only after link and targets are set, since run() reads them from the
        // first loop.
        thread = std::thread ([this] { run(); });
    }

    ~LinkFlipper()
    {
        stop = true;
        thread.join();
        // After the thread has stopped, the link is left pointing at the first target, the real
        // folder, for the checks that follow.
        pointAt (targets[0]);
    }

    void pointAt (const juce::File& target) const
    {
        // The new link is made under a sibling name, then renamed over the old one. rename
        // replaces in one step, so the link always exists and points at one target or the other.
        const auto next = link.getSiblingFile (link.getFileName() + ".next");
        ::unlink (next.getFullPathName().toRawUTF8());
        if (::symlink (target.getFullPathName().toRawUTF8(), next.getFullPathName().toRawUTF8()) == 0)
            ::rename (next.getFullPathName().toRawUTF8(), link.getFullPathName().toRawUTF8());
    }

    void run() const
    {
        // Alternates targets on every pass until stop is set, as fast as the file system allows.
        for (size_t flip = 0; !stop; ++flip)
            pointAt (targets[flip % 2]);
    }

    juce::File link;
    std::array<juce::File, 2> targets;
    std::atomic<bool> stop{false};
    std::thread thread;
};

// Watches the message thread's progress; when it stands still for long, it is taken to wait in
// an open of the FIFO, which is then given a writer so the test can end and report it.
struct FifoWatchdog
{
    explicit FifoWatchdog (const juce::File& fifoToRelease)
        : fifo (fifoToRelease)
    {
        thread = std::thread ([this] { run(); });
    }

    ~FifoWatchdog()
    {
        stop = true;
        thread.join();
    }

    void run()
    {
        // Samples the progress count every 100 ms. Any change resets the count of still samples.
        auto seen = progress.load();
        auto still = 0;
        while (!stop)
        {
            juce::Thread::sleep (100);
            if (const auto now = progress.load(); now != seen)
            {
                seen = now;
                still = 0;
                continue;
            }

            // 200 still samples, about 20 seconds with no progress, count as hung.
            if (++still < 200)
                continue;

            hung = true;
            // A non-blocking open for writing only succeeds while a reader is waiting, so this
            // releases an open stuck on the FIFO. It is retried every 100 ms for as long as
            // progress stays still.
            if (const auto fd = ::open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK); fd >= 0)
                ::close (fd);
        }
    }

    juce::File fifo;
    // The test raises this after each load or action, which is how the watchdog sees that the
    // message thread is moving.
    std::atomic<int> progress{0};
    std::atomic<bool> hung{false}, stop{false};
    std::thread thread;
};
} // namespace

// The User folder is a link re-pointed, again and again while presets load, step and save,
// between a folder where X is a preset and one where X is a FIFO, a device or a folder. Whatever
// an open meets, it never waits, the message names X as damaged or gone, and no preset is lost.
TEST_F (EditorPresetFlows, aPresetFlippedToAPipeADeviceOrAFolderNeverFreezesTheEditor)
{
    const auto place = home.folder.getChildFile ("flip");
    const auto real = place.getChildFile ("presets");
    // X at 2 dB and Keep at 3 dB are written through the store before User is moved away.
    EditorTest::writePresetFile (store(), "User/X", {{ParameterIds::inGainDb, 2.0f}});
    EditorTest::writePresetFile (store(), "User/Keep", {{ParameterIds::inGainDb, 3.0f}});
    ASSERT_TRUE (place.createDirectory().wasOk());
    // The real folder moves under flip/presets, leaving the User path free for the link the
    // flipper renames into place.
    ASSERT_TRUE (store().getUserFolder().moveFileTo (real));
    const auto keep = real.getChildFile ("Keep.tam");
    const auto keptBytes = bytesOf (keep);

    // The FIFO the watchdog releases. It is X.tam in the pipe folder, which the pipe kind creates.
    const auto fifo = place.getChildFile ("pipe/X.tam");
    const struct
    {
        const char* folder;
        std::function<bool (const juce::File&)> make;
    } kinds[]{
        {"pipe", [] (const juce::File& f) { return ::mkfifo (f.getFullPathName().toRawUTF8(), 0644) == 0; }},
        {"zero", [] (const juce::File& f) { return juce::File ("/dev/zero").createSymbolicLink (f, false); }},
        {"null", [] (const juce::File& f) { return juce::File ("/dev/null").createSymbolicLink (f, false); }},
        {"folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); }},
    };
    // Each acceptable outcome as "title|message". Any other message shown during the race fails
    // the test.
    const std::set<juce::String> allowed{
        "Load Failed|\"X\" could not be loaded. The file is damaged or not a preset of this plug-in.",
        "Preset Not Found|\"X\" is no longer in the preset folder. It was deleted or renamed elsewhere.",
        "Preset Not Found|\"Keep\" is no longer in the preset folder. It was deleted or renamed elsewhere.",
        // The folder a save writes into may change under it: the save fails and says so.
        "Write Error|The preset data could not be written to disk.",
        "Commit Error|The preset file could not replace the target file."};

    FifoWatchdog watchdog (fifo);
    // A value no preset holds (X is 2, Keep is 3), so the sound shows whether anything was loaded.
    const auto marker = -5.0f;
    for (const auto& kind : kinds)
    {
        SCOPED_TRACE (kind.folder);
        const auto other = place.getChildFile (kind.folder);
        const auto otherX = other.getChildFile ("X.tam");
        // Puts X back as the special kind. A plain file a save wrote in its place is deleted
        // first, and links or folders already there are kept.
        const auto remake = [&]
        {
            if (!otherX.isSymbolicLink() && !otherX.isDirectory() && otherX.existsAsFile())
                otherX.deleteFile();
            other.createDirectory();
            const auto made = otherX.exists() || otherX.isSymbolicLink() || kind.make (otherX);
            ASSERT_TRUE (made);
        };
        remake();

        LinkFlipper flipper (store().getUserFolder(), real, other);
        editor->refreshPresetList();
        std::map<juce::String, int> outcomes;

        // Loading as the editor does, as often as it takes to meet the link turning in between.
        auto wrongSound = 0;
        // Up to 10000 loads, stopping early once the watchdog reports a hang.
        for (int load = 0; load < 10000 && !watchdog.hung; ++load)
        {
            set (ParameterIds::inGainDb, marker);
            const auto loaded = slots().applyPresetToActiveSlot ("User/X");
            ++watchdog.progress;
            // A load that succeeded must leave 2 dB and a refused one the marker. Anything else is
            // a wrong sound.
            wrongSound += std::abs (valueOf (ParameterIds::inGainDb) - (loaded ? 2.0f : marker)) < 1.0e-4f ? 0 : 1;
            ++outcomes[loaded ? "loaded" : "refused"];
        }
        EXPECT_EQ (wrongSound, 0);

        for (int round = 0; round < 100 && !watchdog.hung; ++round)
        {
            // Each action with the input gain a failure leaves.
            const std::pair<float, std::function<void()>> actions[]{
                {marker, [&] { editor->choosePreset ("User/X"); }},
                {marker,
                 [&]
                 {
                     // The slot is placed on Keep, so a step of +1 reaches X, which sorts after
                     // it.
                     slots().setSlotPresetPath (slots().getActiveSlot(), "User/Keep");
                     editor->stepPreset (1);
                 }},
                {2.0f,
                 [&]
                 {
                     set (ParameterIds::inGainDb, 2.0f);
                     // The save sets 2 dB first, so a failed save must leave 2 dB rather than the
                     // marker.
                     editor->saveUserPresetAndReport ("X");
                 }},
            };

            for (const auto& [unchanged, act] : actions)
            {
                set (ParameterIds::inGainDb, marker);
                act();
                ++watchdog.progress;

                // No dialog means the action succeeded, so the sound must differ from the marker.
                if (dialogCount() == 0)
                {
                    // Loaded: X's value, or whichever preset a step reached.
                    EXPECT_NE (valueOf (ParameterIds::inGainDb), marker) << "nothing was loaded and nothing said";
                    ++outcomes["loaded"];
                    continue;
                }

                const auto message = shown();
                ++outcomes[message.title];
                EXPECT_EQ (allowed.count (message.title + "|" + message.message), 1u)
                    << message.title << ": " << message.message;
                EXPECT_EQ (valueOf (ParameterIds::inGainDb), unchanged) << "a failure changed the sound";

                // Notices are confirmed directly. The loop then waits on the real window until the
                // dialog is gone.
                if (auto* confirm = dynamic_cast<TamDialog::ConfirmContent*> (topContent()))
                    confirm->confirmButton.onClick();
                ASSERT_TRUE (RealWindow::pumpUntil ([&] { return dialogCount() == 0; })) << "the dialog stays";
            }

            // A save may have put a preset in place of the pipe, device or folder: put it back.
            remake();
        }

        // Prints how often each outcome occurred for this kind, to show that the race met both
        // targets.
        std::cout << kind.folder << ":";
        for (const auto& [outcome, count] : outcomes)
            std::cout << " " << outcome << " " << count << ",";
        std::cout << std::endl;
    }

    EXPECT_FALSE (watchdog.hung) << "an open of the FIFO blocked the message thread";
    EXPECT_EQ (bytesOf (keep), keptBytes);
    // X in the real folder still loads as a preset, so no save left a broken X behind.
    EXPECT_TRUE (store().loadPresetFile (real.getChildFile ("X.tam").getFullPathName())) << "X is still a preset";
}

// Something that is no preset file in a preset's place (a folder, a socket, links in a loop) is
// there, not gone: a click or a Delete tells it as damaged, and nothing changes.
TEST_F (EditorPresetFlows, aFolderASocketOrALinkLoopInAPresetsPlaceIsToldAsDamaged)
{
    const auto x = fileOf ("User/X");
    // The socket path must fit sun_path, so a row whose path is too long is not arranged.
    const auto at = x.getFullPathName();
    const struct
    {
        const char* name;
        std::function<bool()> make;
    } kinds[]{
        {"a folder", [&] { return x.createDirectory().wasOk(); }},
        {"a socket",
         [&]
         {
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if ((size_t)at.getNumBytesAsUTF8() >= sizeof (address.sun_path))
                 return false;
             std::strcpy (address.sun_path, at.toRawUTF8());
             // Binding creates the socket file at the preset's path. Closing the descriptor leaves
             // the file in place.
             const auto fd = ::socket (AF_UNIX, SOCK_STREAM, 0);
             const auto bound = fd >= 0 && ::bind (fd, (const sockaddr*)&address, sizeof (address)) == 0;
             if (fd >= 0)
                 ::close (fd);
             return bound;
         }},
        {"a link to itself", [&] { return ::symlink ("X.tam", at.toRawUTF8()) == 0; }},
        {"two links to each other",
         [&]
         {
             const auto other = x.getSiblingFile ("Y.lnk").getFullPathName();
             // Y.lnk points at X.tam and X.tam at Y.lnk, so resolving either loops.
             return ::symlink ("X.tam", other.toRawUTF8()) == 0 && ::symlink ("Y.lnk", at.toRawUTF8()) == 0;
         }},
    };
    const struct
    {
        const char* how;
        // When true, the slot stands on X before X is replaced, which a Delete needs. A click
        // starts from Good.
        bool standOnIt;
        std::function<void()> act;
        const char* message;
    } actions[]{
        {"clicked", false, [&] { editor->choosePreset ("User/X"); }, "Load Failed|\"X\" could not be loaded."},
        {"deleted", true, [&] { editor->deleteCurrentPreset(); }, "Delete Failed|\"X\" could not be deleted."},
    };

    for (const auto& kind : kinds)
        for (const auto& action : actions)
        {
            SCOPED_TRACE (juce::String (kind.name) + ", " + action.how);
            writePreset ("User/Good", 5.0f);
            writePreset ("User/X", 2.0f);
            makeActive (action.standOnIt ? "User/X" : "User/Good");
            const auto standsOn = activePath();
            // The real preset is removed before the odd object takes its place, so X exists, but
            // not as a preset file.
            ASSERT_TRUE (x.deleteFile());
            ASSERT_TRUE (kind.make());

            action.act();
            settle();
            // Only the folder kind is captured, once per action, while the message is on screen.
            if (juce::String (kind.name) == "a folder")
                EditorTest::writeScreenshot (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f),
                                             juce::String ("preset-damaged-") + action.how);

            // Both actions share the damaged-file sentence after their own opening, giving the
            // expected "title|message".
            EXPECT_EQ (shown().title + "|" + shown().message,
                       juce::String (action.message) + " The file is damaged or not a preset of this plug-in.");
            if (dialogCount() > 0)
                answer (1);
            EXPECT_EQ (activePath(), standsOn);
            // The object is still at X's path, so the Delete removed nothing.
            EXPECT_TRUE (x.isDirectory() || x.isSymbolicLink() || x.exists()) << "it is still there";

            ::unlink (x.getSiblingFile ("Y.lnk").getFullPathName().toRawUTF8());
            // Removes the leftover link, the folder if it is one, and finally whatever remains at
            // the path, so the next row can write X again.
            if (!x.isSymbolicLink() && x.isDirectory())
                x.deleteRecursively();
            ::unlink (at.toRawUTF8());
        }
}
