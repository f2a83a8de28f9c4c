// Hover in a real window: JUCE knows the pointer only where it last saw it over one of its windows.
// A window reopened after the pointer went elsewhere must not draw the button that was under it
// then as hovered.
#include "EditorTestSupport.h"

#include <functional>
#include <initializer_list>
#include <tuple>
#include <utility>
#include <vector>

namespace
{
using EditorTest::EditorFixture;
using EditorTest::pump;

struct EditorHoverWindow : EditorFixture
{
    void SetUp() override
    {
        EditorFixture::SetUp();
        EDITOR_NEEDS_WINDOW();
    }

    // Pointer events at the target's centre, one per set of buttons held.
    void pointAt (juce::Component& target, std::initializer_list<juce::ModifierKeys> buttons)
    {
        const auto at = editor->getLocalArea (&target, target.getLocalBounds()).getCentre().toFloat();
        for (auto held : buttons)
            editor->getPeer()->handleMouseEvent (
                juce::MouseInputSource::InputSourceType::mouse, at, held, juce::MouseInputSource::defaultPressure,
                juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
        pump (20);
    }
};
} // namespace

TEST_F (EditorHoverWindow, aButtonNotUnderThePointerWhenItsWindowOpensIsDrawnUnhovered)
{
    using Button = std::function<BarButton&()>;
    const std::vector<std::tuple<const char*, Button, bool>> cases{
        {"BYP", [&]() -> BarButton& { return editor->bypassButton; }, false},
        {"the preset bar", [&]() -> BarButton& { return editor->presetDisplay; }, false},
        {"B with its slot menu open", [&]() -> BarButton& { return editor->slotBButton; }, true},
    };

    // The host closes the window and opens a new one, or hides and shows the same one.
    for (const auto reopen : {true, false})
        for (const auto& [name, button, openMenu] : cases)
        {
            // A slot menu still open over a window shown again keeps its button lit.
            if (openMenu && !reopen)
                continue;
            SCOPED_TRACE (juce::String (name) + (reopen ? ", reopened" : ", hidden and shown"));
            open();
            pointAt (button(), {{}});
            if (openMenu)
                pointAt (button(), {juce::ModifierKeys::rightButtonModifier, {}});
            ASSERT_TRUE (RealWindow::pumpUntil ([&] { return button().getHoverAmount() > 0.0f; }))
                << "the button was hovered";

            // The window goes while the pointer is over it; the pointer then goes where no window
            // of ours is.
            if (reopen)
                close();
            else
                editor->setVisible (false);
            juce::Desktop::setMousePosition ({1270, 1010});
            pump (20);

            if (reopen)
                open();
            else
                editor->setVisible (true);
            // Longer than a hover fade.
            pump (300);
            EXPECT_EQ (button().getHoverAmount(), 0.0f);
            close();
        }
}
