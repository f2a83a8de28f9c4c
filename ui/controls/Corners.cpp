/*
 * Fills or strokes a rectangle with the corners a CornerSpec asks for, choosing between a plain
 * rectangle, a uniformly rounded rectangle and a path with only the flagged corners rounded.
 */
#include "ui/controls/Corners.h"

namespace
{
juce::Path cornerPath (juce::Rectangle<float> area, const CornerSpec& c)
{
    juce::Path path;
    path.addRoundedRectangle (area.getX(), area.getY(), area.getWidth(), area.getHeight(), c.radius, c.radius,
                              c.topLeft, c.topRight, c.bottomLeft, c.bottomRight);
    return path;
}
} // namespace

void fillCornerShape (juce::Graphics& g, juce::Rectangle<float> area, const CornerSpec& corners)
{
    // Uniform rounding uses Graphics' rounded rectangle, and a mix of rounded and square corners
    // needs the path. A radius of 0 or no flagged corner falls back to a plain rectangle.
    if (corners.allRounded())
        g.fillRoundedRectangle (area, corners.radius);
    else if (corners.anyRounded())
        g.fillPath (cornerPath (area, corners));
    else
        g.fillRect (area);
}

void strokeCornerShape (juce::Graphics& g, juce::Rectangle<float> area, const CornerSpec& corners, float thickness)
{
    // Stroking has no all-rounded shortcut: any rounded corner goes through the path.
    if (corners.anyRounded())
        g.strokePath (cornerPath (area, corners),
                      juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    else
        g.drawRect (area, thickness);
}
