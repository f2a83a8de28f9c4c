#pragma once

#include "ui/common/UiTicker.h"

#include <juce_core/juce_core.h>

// The 150 ms hover fade of the editor's buttons, eased with smoothstep. A new fade starts from
// where the amount stands, so a reversal midway takes the full duration back. The control is a
// ticker client only while a fade runs, and is asked to repaint on every tick, the last included.
class HoverFadeClient : public TamUiTicker::Client
{
public:
    static constexpr int durationMs = 150;

    // Starts a fade toward the target, clamped to 0..1.
    void animateHoverTo (float target);

    float currentHoverAmount() const noexcept { return hoverAmount; }

    void tick() override;

protected:
    virtual void hoverFadeStepped() = 0;

private:
    bool tickerRegistered = false;
    float hoverAmount = 0.0f;
    float hoverStart = 0.0f;
    float hoverTarget = 0.0f;
    juce::uint32 hoverStartMs = 0;
};
