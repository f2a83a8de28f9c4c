/*
 * Checks stackBlur on small software images. A flat image keeps its colour in each pixel format,
 * and a single white pixel spreads symmetrically but no further than the radius. A radius of 0
 * blurs exactly like a radius of 2.
 */
#include "ImageProbe.h"

#include "ui/look/StackBlur.h"

#include <gtest/gtest.h>

TEST (StackBlur, leavesAnEvenImageEven)
{
    for (const auto format : {juce::Image::ARGB, juce::Image::RGB, juce::Image::SingleChannel})
    {
        juce::Image image (format, 40, 30, true, juce::SoftwareImageType());
        image.clear (image.getBounds(), juce::Colour (0xff808080));
        const auto before = image.getPixelAt (0, 0);

        stackBlur (image, 6);

        // Two opposite corners and the centre, so the edges and the middle must all keep the grey.
        for (const auto& [x, y] : {std::pair{0, 0}, {39, 29}, {20, 15}})
            EXPECT_EQ (image.getPixelAt (x, y), before) << (int)format << " " << x << "," << y;
    }
}

TEST (StackBlur, spreadsAPointEvenlyWithinItsRadius)
{
    auto image = ImageProbe::canvas (41, 41);
    image.setPixelAt (20, 20, juce::Colours::white);

    stackBlur (image, 4);

    EXPECT_GT (ImageProbe::alpha (image, 20, 20), 0);
    EXPECT_EQ (image.getPixelAt (17, 20), image.getPixelAt (23, 20));
    EXPECT_EQ (image.getPixelAt (20, 17), image.getPixelAt (20, 23));
    EXPECT_GT (ImageProbe::alpha (image, 20, 20), ImageProbe::alpha (image, 22, 20));
    // Five pixels out lies past radius 4, so nothing reaches it.
    EXPECT_EQ (ImageProbe::alpha (image, 25, 20), 0);
    EXPECT_EQ (ImageProbe::alpha (image, 20, 25), 0);
}

TEST (StackBlur, clampsTheRadiusToItsTables)
{
    auto small = ImageProbe::canvas (21, 1), clamped = ImageProbe::canvas (21, 1);
    for (auto* image : {&small, &clamped})
        image->setPixelAt (10, 0, juce::Colours::white);

    // Radius 0 has to give the same row as radius 2, pixel for pixel.
    stackBlur (small, 0);
    stackBlur (clamped, 2);

    for (int x = 0; x < 21; ++x)
        EXPECT_EQ (small.getPixelAt (x, 0), clamped.getPixelAt (x, 0)) << x;
}
