// Where everything of a dialog lies and how it looks, drawn without a display.
#include "WidgetTestSupport.h"

#include "ui/dialogs/ConfirmContent.h"
#include "ui/dialogs/DialogStyle.h"
#include "ui/dialogs/EmbeddedDialogHost.h"
#include "ui/dialogs/PresetNameContent.h"
#include "ui/look/UiFonts.h"
#include "ui/look/UiPalette.h"

#include <gtest/gtest.h>

namespace
{
using Rect = juce::Rectangle<int>;

// One expected layout: how to build the content and where its panel, message, field and two
// buttons must land. An empty field Rect means there is no text field, and an empty cancel Rect
// means the cancel button must be hidden.
struct ContentLayout
{
    const char* name;
    std::function<std::unique_ptr<TamDialog::TamModalContent>()> make;
    Rect size, message, field, confirm, cancel;
};

// A dynamic_cast to a reference throws std::bad_cast when c is not a Content, so a wrong type
// fails the test loudly instead of yielding null.
template <typename Content>
Content& as (TamDialog::TamModalContent& c)
{
    return dynamic_cast<Content&> (c);
}

struct Parts
{
    juce::Label *message = nullptr, *brand = nullptr, *title = nullptr;
    juce::TextEditor* field = nullptr;
    BarButton *confirm = nullptr, *cancel = nullptr;
};

// ConfirmContent is tried first. Anything else must be a TextInputContent or derive from it, or
// the cast throws, and only that kind has a text field.
Parts partsOf (TamDialog::TamModalContent& c)
{
    if (auto* confirm = dynamic_cast<TamDialog::ConfirmContent*> (&c))
        return {&confirm->messageLabel,  &confirm->brandLabel,  &confirm->titleLabel, nullptr,
                &confirm->confirmButton, &confirm->cancelButton};
    auto& input = as<TamDialog::TextInputContent> (c);
    return {&input.messageLabel, &input.brandLabel,    &input.titleLabel,
            &input.textField,    &input.confirmButton, &input.cancelButton};
}
} // namespace

TEST (DialogLayout, contentsLayTheirPartsOutAtTheirFixedPlaces)
{
    const ContentLayout layouts[]{
        {"two-button confirm",
         [] { return std::make_unique<TamDialog::ConfirmContent> ("Delete Preset", "Sure?", "Delete", "Cancel"); },
         {0, 0, 480, 180},
         {14, 46, 452, 68},
         {},
         {102, 136, 128, 32},
         {250, 136, 128, 32}},
        {"one-button confirm",
         [] { return std::make_unique<TamDialog::ConfirmContent> ("Save Failed", "No.", "OK", ""); },
         {0, 0, 480, 180},
         {14, 46, 452, 68},
         {},
         {176, 136, 128, 32},
         {}},
        {"preset name",
         [] { return std::make_unique<TamDialog::PresetNameContent> ("Save Preset", "Enter a name", "My Preset"); },
         {0, 0, 640, 224},
         {12, 86, 616, 16},
         {24, 116, 592, 32},
         {182, 180, 128, 32},
         {330, 180, 128, 32}},
        {"multi-line text input",
         [] { return std::make_unique<TamDialog::TextInputContent> ("Notes", "Write", "", false); },
         {0, 0, 640, 384},
         {12, 54, 616, 28},
         {24, 94, 592, 212},
         {182, 340, 128, 32},
         {330, 340, 128, 32}},
    };

    for (const auto& layout : layouts)
    {
        SCOPED_TRACE (layout.name);
        auto content = layout.make();
        const auto parts = partsOf (*content);
        EXPECT_EQ (content->getBounds(), layout.size);
        EXPECT_EQ (parts.message->getBounds(), layout.message);
        // Confirm contents have no field, so parts.field is null and their expected field Rect
        // goes unchecked.
        if (parts.field != nullptr)
        {
            EXPECT_EQ (parts.field->getBounds(), layout.field);
        }
        EXPECT_EQ (parts.confirm->getBounds(), layout.confirm);
        // An empty expected cancel Rect requires a hidden button, which is how the one-button
        // confirm with empty cancel text is told apart.
        EXPECT_EQ (parts.cancel->isVisible(), !layout.cancel.isEmpty());
        if (!layout.cancel.isEmpty())
        {
            EXPECT_EQ (parts.cancel->getBounds(), layout.cancel);
        }

        // The header: the brand in its own width, the title right after it to the inner edge.
        const auto t = parts.field == nullptr ? 40 : 48;
        // The header height t is 40 without a text field and 48 with one. The brand sits at (12,
        // 6), is as wide as its measured text, and is t - 12 tall, for example 28 for a confirm.
        const auto b = TamDialog::measureTextWidth ("Halvex  |", UiFonts::bold (16.0f));
        EXPECT_EQ (parts.brand->getBounds(), Rect (12, 6, b, t - 12));
        // For the 480-wide confirm the title starts at 12 + b and is 480 - 24 - b wide, so brand
        // and title together end 12 pixels from the right edge.
        EXPECT_EQ (parts.title->getBounds(), Rect (12 + b, 6, layout.size.getWidth() - 24 - b, t - 12));
        EXPECT_EQ (parts.brand->getText(), "Halvex  |");
    }
}

TEST (DialogLayout, buttonTextsAreCapitalsWithOkAndCancelForEmptyTexts)
{
    TamDialog::ConfirmContent named ("Overwrite Preset", "\"Bass\" already exists. Overwrite it?", "Overwrite",
                                     "Cancel");
    EXPECT_EQ (named.confirmButton.getButtonText(), "OVERWRITE");
    EXPECT_EQ (named.cancelButton.getButtonText(), "CANCEL");

    // Empty texts give OK on the confirm button and hide cancel. PresetNameContent takes no button
    // texts and shows CONFIRM and CANCEL.
    TamDialog::ConfirmContent unnamed ("Title", "Message", "", "");
    EXPECT_EQ (unnamed.confirmButton.getButtonText(), "OK");
    EXPECT_FALSE (unnamed.cancelButton.isVisible());

    TamDialog::PresetNameContent name ("Save Preset", "Enter a name for the new preset", "My Preset");
    EXPECT_EQ (name.confirmButton.getButtonText(), "CONFIRM");
    EXPECT_EQ (name.cancelButton.getButtonText(), "CANCEL");
    EXPECT_EQ (name.textField.getText(), "My Preset");
    EXPECT_FALSE (name.textField.isMultiLine());
    EXPECT_TRUE (name.confirmsOnReturn());
    // Built with false as its last argument, as the multi-line layout above is, a text input does
    // not confirm on Return.
    EXPECT_FALSE (TamDialog::TextInputContent ("T", "M", "", false).confirmsOnReturn());
}

TEST (DialogLayout, aTooNarrowPanelGivesTheBrandAllItsRoomAndTheTitleNone)
{
    TamDialog::ConfirmContent content ("A title", "Message", "OK", "Cancel");
    // At 60 x 30 the brand clamps to the 36 pixels between the margins (60 - 24), which leaves a
    // title of width 0. The message is 60 - 28 = 32 wide, and since it starts at y 36, below the
    // 30-pixel panel, its height clamps to 0.
    content.setSize (60, 30);
    EXPECT_EQ (content.brandLabel.getBounds(), Rect (12, 6, 36, 18));
    EXPECT_EQ (content.titleLabel.getBounds(), Rect (48, 6, 0, 18));
    EXPECT_EQ (content.messageLabel.getBounds(), Rect (14, 36, 32, 0));

    // Sizes never go negative, however small the panel.
    TamDialog::PresetNameContent name ("T", "M", "");
    name.setSize (10, 10);
    for (auto* c : name.getChildren())
    {
        EXPECT_GE (c->getWidth(), 0);
        EXPECT_GE (c->getHeight(), 0);
    }
}

TEST (DialogLayout, theHostCentresItsContentAndGivesAnUnsizedOneTheConfirmSize)
{
    // A 480 x 180 confirm centred in 800 x 480 lands at ((800 - 480) / 2, (480 - 180) / 2) = (160,
    // 150). At 801 x 481 the halves are 160.5 and 150.5, which come out at the same place.
    auto sized = std::make_unique<TamDialog::ConfirmContent> ("T", "M", "OK", "");
    auto* sizedContent = sized.get();
    TamDialog::EmbeddedDialogHost host (std::move (sized), nullptr);
    host.setBounds (0, 0, 800, 480);
    EXPECT_EQ (sizedContent->getBounds(), Rect (160, 150, 480, 180));
    host.setBounds (0, 0, 801, 481);
    EXPECT_EQ (sizedContent->getBounds(), Rect (160, 150, 480, 180));

    // A bare TamModalContent has no size of its own, so the host gives it the confirm's 480 x 180
    // and centres it the same way.
    auto unsized = std::make_unique<TamDialog::TamModalContent>();
    auto* unsizedContent = unsized.get();
    TamDialog::EmbeddedDialogHost bare (std::move (unsized), nullptr);
    bare.setBounds (0, 0, 800, 480);
    EXPECT_EQ (unsizedContent->getBounds(), Rect (160, 150, 480, 180));

    // A host with no content still lays out, and it does not consume Return.
    TamDialog::EmbeddedDialogHost empty (nullptr, nullptr);
    empty.setBounds (0, 0, 800, 480);
    EXPECT_FALSE (empty.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
}

TEST (DialogLayout, theHostDarkensWhatIsBeneathWithHalfBlack)
{
    TamDialog::EmbeddedDialogHost host (std::make_unique<TamDialog::ConfirmContent> ("T", "M", "OK", ""), nullptr);
    host.setBounds (0, 0, 800, 480);
    // Half black over white gives grey near 0x7f at both corners outside the panel.
    const auto image = WidgetTest::paint (host, juce::Colours::white);
    EXPECT_TRUE (WidgetTest::near (image.getPixelAt (20, 20), juce::Colour (0xff7f7f7f)));
    EXPECT_TRUE (WidgetTest::near (image.getPixelAt (780, 460), juce::Colour (0xff7f7f7f)));
    // The panel is darker still, and its buttons are the dark control fill.
    EXPECT_LT (image.getPixelAt (400, 275).getBrightness(), 0.3f);
    // A point 4 pixels inside the one-button confirm's OK button: the panel origin (160, 150),
    // plus the button's (176, 136), plus (4, 16) into its 128 x 32 area.
    EXPECT_TRUE (WidgetTest::near (image.getPixelAt (160 + 176 + 4, 150 + 136 + 16), UiPalette::controlFill, 2));
}

TEST (DialogLayout, theTextFieldIsRoundedAndOutlinedOnlyWhileFocused)
{
    TamDialog::PresetNameContent content ("Save Preset", "Enter a name", "");
    content.setLookAndFeel (&content.dialogLookAndFeel);
    // The look-and-feel is set on the content so that the field, painted on its own, uses it. It
    // is cleared again at the end, because JUCE flags a look-and-feel that is deleted while still
    // in use.
    const auto image = WidgetTest::paint (content.textField);
    EXPECT_TRUE (WidgetTest::near (image.getPixelAt (296, 16), juce::Colour (0xff2d2d2d)));
    // Pixel (0, 0) is transparent because the corner is rounded. The top edge at (296, 0) shows
    // the fill colour rather than an outline because the field is unfocused.
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "rounded corner";
    EXPECT_TRUE (WidgetTest::near (image.getPixelAt (296, 0), juce::Colour (0xff2d2d2d)))
        << "no outline without the focus";
    content.setLookAndFeel (nullptr);
}
