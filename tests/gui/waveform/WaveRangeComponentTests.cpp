#include "gui/waveform/WaveRangeComponent.h"
#include "gui/widgets/WidgetTestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct HitCase
{
    int start, end, x;
    WaveRangeComponent::Marker expected;
};
}

// Apart, each marker is grabbed within 5 pixels, the end first; close
// together, the start only on its left and the end only on its right.
TEST (WaveRangeComponent, MarkersAreGrabbedByTheirHitRules)
{
    using M = WaveRangeComponent::Marker;
    const HitCase cases[] = {
        { 20, 100, 95, M::endMarker },   { 20, 100, 105, M::endMarker }, { 20, 100, 106, M::noMarker },
        { 20, 100, 15, M::startMarker }, { 20, 100, 25, M::startMarker }, { 20, 100, 50, M::noMarker },
        { 50, 53, 45, M::startMarker },  { 50, 53, 49, M::startMarker }, { 50, 53, 50, M::noMarker },
        { 50, 53, 53, M::endMarker },    { 50, 53, 58, M::endMarker },   { 50, 53, 59, M::noMarker },
    };

    WaveRangeComponent strip;
    strip.setBounds (0, 0, 200, 15);
    strip.setLimit (1000);
    strip.setViewInfo ({ 0, 1 });

    for (auto& c : cases)
    {
        strip.setPoints (c.start, c.end);
        EXPECT_EQ (strip.markerAt (c.x), c.expected) << c.start << "-" << c.end << " at " << c.x;
    }
}

// Lines and texts show light on the dark strip, and the end text stays
// inside the strip when its line is near the right edge.
TEST (WaveRangeComponent, MarkersAreLightAndTheEndTextStaysInside)
{
    WaveRangeComponent strip;
    strip.setBounds (0, 0, 200, 15);
    strip.setLimit (1000);
    strip.setViewInfo ({ 0, 1 });
    strip.setPoints (20, 188);
    const auto image = WidgetTestSupport::render (strip);

    // Ink: pixels of lines and texts; dark ink would vanish on the strip.
    int darkInk = 0;
    auto inkBetween = [&] (int fromX, int toX)
    {
        int ink = 0;
        for (int x = fromX; x < toX; ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() > 128)
                {
                    ++ink;
                    darkInk += pixel.getBrightness() < 0.6f ? 1 : 0;
                }
        return ink;
    };

    EXPECT_GT (inkBetween (150, 188), 0) << "the end text left of its line";
    EXPECT_EQ (inkBetween (189, 200), 0);
    EXPECT_GT (inkBetween (25, 80), 0) << "the start text right of its line";
    EXPECT_EQ (darkInk, 0);
}
