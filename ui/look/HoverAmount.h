#pragma once

// A control that fades its hover in and out: HalvexHitboxLNF darkens it by the amount it reports
// (0 at rest, 1 fully hovered) instead of by the button's highlighted state.
struct HoverAmount
{
    virtual ~HoverAmount() = default;
    virtual float getHoverAmount() const = 0;
};
