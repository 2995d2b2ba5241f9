/*
 * Renders the about box into an image and checks its pixels: a black frame at the four corners and
 * the bottom middle, and a subtitle band centred between the left and right edges.
 */
#include "gui/widgets/WidgetTestSupport.h"

#include "app/SingletonReference.h"
#include "gui/main/AboutComponent.h"
#include "gui/widgets/ImageResourceManager.h"
#include "support/EnglishResource.h"

#include <gtest/gtest.h>

TEST (AboutComponent, IsFramedInBlack)
{
    const TestSupport::EnglishResource english;
    AboutComponent box;
    ASSERT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 350, 220));

    const auto image = WidgetTestSupport::render (box);
    // These are the last pixel positions of the 350 by 220 box, plus the bottom middle at x 175.
    for (auto corner : { juce::Point<int> (0, 0), { 349, 0 }, { 0, 219 }, { 349, 219 }, { 175, 219 } })
        EXPECT_EQ (image.getPixelAt (corner.x, corner.y), juce::Colours::black) << corner.toString();
}

// The line under the name is centred like the name above it.
TEST (AboutComponent, TheSubtitleIsCentred)
{
    const TestSupport::EnglishResource english;
    const SingletonReference<ImageResourceManager> images;
    AboutComponent box;
    const auto image = WidgetTestSupport::render (box);

    // The start values make right less than left when no bright pixel is found, which the assert
    // below reports.
    int left = box.getWidth(), right = -1;
    // Skips the one-pixel frame on each side and scans only rows 99 to 111, where the subtitle is
    // drawn.
    for (int x = 1; x < box.getWidth() - 1; ++x)
        for (int y = 99; y < 112; ++y)
            if (image.getPixelAt (x, y).getBrightness() > 0.45f)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
            }

    ASSERT_GE (right, left) << "no subtitle found";
    EXPECT_GT (left, 40);
    // The left margin must match the right margin (width - 1 - right) within 3 pixels.
    EXPECT_NEAR (left, box.getWidth() - 1 - right, 3);
}
