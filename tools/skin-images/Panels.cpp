/*
 * Builds the painters for the skin images. Each function returns a lambda that fills the panel
 * colour, then draws captions, recesses and grooves at fixed pixel positions through the SkinStyle
 * and Widgets helpers. A StretchingPage pairs its painter with two fixed heights, and slice turns
 * one such page into three images: top, a single loop row, and bottom. It does this by painting
 * the whole page at its smallest height and shifting the origin. Parts that must stretch are sized
 * from width or height so that they keep fixed distances to the right or bottom edge.
 */
#include "Panels.h"
#include "SkinStyle.h"
#include "Widgets.h"

using namespace SkinStyle;

namespace Panels
{
namespace
{
void fillPanel (juce::Graphics& g, int width, int height)
{
    g.setColour (Colours::panel);
    g.fillRect (0, 0, width, height);
}

// The caption above a key or group, 12 pixels high, ending 2 pixels above `y`.
void drawCaptionAbove (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> below,
                       juce::Justification justification = juce::Justification::centred)
{
    drawCaption (g, text, below.withY (below.getY() - 14).withHeight (12), justification);
}

// The receive and transmit keys sit at the same place on three pages.
void drawDeviceCaption (juce::Graphics& g)
{
    // With {24, 28, 64, 17} the caption rectangle becomes {24, 14, 64, 12}, ending at row 26.
    drawCaptionAbove (g, "DEVICE", { 24, 28, 64, 17 });
}
}

Painter slice (const StretchingPage& page, Slice part)
{
    // Captures the page by value, so the painter stays usable after the argument is gone. The
    // height it is given is ignored, because the full page is painted and the canvas clips it.
    return [=] (juce::Graphics& g, int width, int)
    {
        const int fullHeight = page.topHeight + 1 + page.bottomHeight;
        // The top is rows 0 to topHeight - 1, the loop is the single row at topHeight, and the
        // bottom is the last bottomHeight rows. With topHeight 59 and bottomHeight 13: fullHeight
        // is 73, the loop is row 59 and the bottom starts at row 60.
        const int firstRow = part == Slice::top  ? 0
                           : part == Slice::loop ? page.topHeight
                                                 : fullHeight - page.bottomHeight;
        // A negative origin moves row firstRow of the page to row 0 of the slice, and rows above
        // it fall outside.
        g.setOrigin (0, -firstRow);
        page.paint (g, width, fullHeight);
    };
}

StretchingPage browser()
{
    const auto paint = [] (juce::Graphics& g, int width, int height)
    {
        fillPanel (g, width, height);
        drawCaption (g, "AUTO PREVIEW", { 80, 12, 66, 17 }, juce::Justification::centredRight);
        // Starts at row 59 and ends 13 rows above the bottom (59 + height - 72), the same 59 and
        // 13 the page is returned with, so only this recess grows when the page stretches.
        drawRecess (g, { 11, 59, 215, height - 72 }, Colours::darkDisplay);

        // The edge towards the pages on the right.
        g.setColour (Colours::panelEdge);
        // A one-pixel column on the rightmost edge.
        g.fillRect (width - 1, 0, 1, height);
    };
    return { paint, 59, 13 };
}

StretchingPage waveformEditor()
{
    const auto paint = [] (juce::Graphics& g, int width, int height)
    {
        fillPanel (g, width, height);
        // A horizontal groove inset 10 pixels from each side, so it follows the width.
        drawGroove (g, { 10, 31, width - 20, 1 });

        drawCaption (g, "SEL. PLAY", { 238, 41, 80, 16 });
        drawCaption (g, "AUTO PLAY", { 344, 41, 80, 16 });
        drawCaption (g, "AUTO SCROLL", { 450, 41, 90, 16 });

        drawCaption (g, "L", { 420, 5, 10, 9 });
        drawCaption (g, "R", { 420, 16, 10, 9 });
        drawRecess (g, { 432, 8, 114, 3 }, Colours::darkDisplay);
        drawRecess (g, { 432, 19, 114, 3 }, Colours::darkDisplay);

        // Spans rows 60 to height - 44, matching the 60 and 44 the page is returned with.
        drawRecess (g, { 20, 60, 515, height - 104 }, Colours::darkDisplay);

        // The slider row sits 36 rows above the bottom and, being 18 high, ends 18 rows above it.
        const int sliderY = height - 36;
        drawCaption (g, "START", { 14, sliderY, 40, 18 }, juce::Justification::centredRight);
        drawCaption (g, "END", { 185, sliderY, 40, 18 }, juce::Justification::centredRight);
        drawCaption (g, "ORIG. BPM", { 380, sliderY, 53, 18 }, juce::Justification::centredRight);
        drawRecess (g, { 58, sliderY, 87, 18 }, Colours::darkDisplay);
        drawRecess (g, { 229, sliderY, 87, 18 }, Colours::darkDisplay);
        drawRecess (g, { 437, sliderY, 51, 18 }, Colours::darkDisplay);
    };
    return { paint, 60, 44 };
}

StretchingPage effectPage()
{
    const auto paint = [] (juce::Graphics& g, int width, int height)
    {
        fillPanel (g, width, height);
        drawDeviceCaption (g);
        drawGroove (g, { 104, 10, 1, 90 });
        drawGroove (g, { 289, 10, 1, 90 });

        drawCaptionAbove (g, "EFFECT TYPE", { 123, 26, 153, 20 }, juce::Justification::centredLeft);
        drawCaptionAbove (g, "KNOB 1 ASSIGN", { 303, 26, 153, 20 }, juce::Justification::centredLeft);
        drawCaptionAbove (g, "KNOB 2 ASSIGN", { 303, 62, 153, 20 }, juce::Justification::centredLeft);

        // From row 113 to 19 rows above the bottom (113 + height - 132), matching the returned 113
        // and 19.
        drawRecess (g, { 6, 113, 543, height - 132 }, Colours::panelDark);
    };
    return { paint, 113, 19 };
}

StretchingPage patternPage()
{
    const auto paint = [] (juce::Graphics& g, int width, int height)
    {
        fillPanel (g, width, height);
        drawDeviceCaption (g);
        drawCaptionAbove (g, "PATTERN SET", { 24, 90, 64, 17 });
        drawCaptionAbove (g, "SMF", { 24, 152, 64, 17 });
        drawGroove (g, { 104, 10, 1, 295 });

        drawCaptionAbove (g, "GLOBAL MIDI CH", { 10, 241, 92, 16 });
        drawCaptionAbove (g, "KEYBOARD MIDI CH", { 10, 293, 92, 16 });
        drawRecess (g, { 16, 241, 80, 16 }, Colours::darkDisplay);
        drawRecess (g, { 16, 293, 80, 16 }, Colours::darkDisplay);

        // The rim runs from row 20 to 25 rows above the bottom, while the fixed MIDI channel
        // recesses above it end at row 309, inside the 315-row top.
        drawRecessRim (g, { 112, 20, 423, height - 45 });
    };
    return { paint, 315, 25 };
}

Painter bankStrip()
{
    return [] (juce::Graphics& g, int width, int height)
    {
        fillPanel (g, width, height);
        g.setColour (Colours::panelHighlight);
        // A one-pixel highlight along the top edge.
        g.fillRect (0, 0, width, 1);

        // The logo.
        g.setColour (Colours::orange);
        g.setFont (font (21.0f));
        g.drawText ("PLOVARA", 10, 12, 92, 22, juce::Justification::centredLeft, false);
        drawCaption (g, "EDITOR / LIBRARIAN", { 10, 33, 92, 10 });

        drawCaption (g, "BANK", { 108, 2, 122, 10 });
        drawRecess (g, { 108, 13, 122, 30 }, Colours::darkDisplay);

        drawGroove (g, { 238, 6, 1, 44 });
        drawCaption (g, "SAMPLE", { 242, 9, 44, 17 }, juce::Justification::centredRight);
        drawCaption (g, "PATTERN", { 242, 30, 44, 17 }, juce::Justification::centredRight);
        drawRecess (g, { 290, 12, 110, 11 }, Colours::darkDisplay);
        drawRecess (g, { 290, 33, 110, 11 }, Colours::darkDisplay);
        drawGroove (g, { 410, 6, 1, 44 });

        // Below the two grooves, which end at row 50.
        drawCaption (g, "BPM", { 425, 55, 32, 24 }, juce::Justification::centredRight);
        drawRecess (g, { 461, 58, 50, 18 }, Colours::darkDisplay);

        // The line under the strip, beside the tabs.
        g.setColour (Colours::panelEdge);
        // Runs from x 362 to the right edge on the last row.
        g.fillRect (362, height - 1, width - 362, 1);
    };
}

Painter sampleSelect()
{
    return [] (juce::Graphics& g, int width, int height)
    {
        fillPanel (g, width, height);
        drawDeviceCaption (g);
        drawGroove (g, { 104, 8, 1, 84 });
        drawGroove (g, { 446, 8, 1, 84 });

        // Uses the same rectangle as the recess drawn next, so the caption lands in rows 6 to 17
        // above it.
        drawCaptionAbove (g, "SAMPLE SELECT", { 118, 20, 316, 63 });
        drawRecess (g, { 118, 20, 316, 63 }, Colours::darkDisplay);

        drawCaption (g, "AUDIO IN\nTHRU FX", { 451, 40, 80, 24 });

        // A full-width groove two rows above the bottom.
        drawGroove (g, { 0, height - 2, width, 1 });
    };
}

Painter sampleParameterEdit()
{
    return [] (juce::Graphics& g, int width, int height)
    {
        fillPanel (g, width, height);

        drawCaption (g, "KEY", { 74, 13, 34, 24 }, juce::Justification::centredRight);
        drawRecess (g, { 112, 13, 36, 24 }, Colours::darkDisplay);
        drawCaptionAbove (g, "SAMPLE NAME", { 28, 47, 96, 24 }, juce::Justification::centredLeft);
        drawRecess (g, { 28, 47, 96, 24 }, Colours::lightDisplay);

        // Both vertical grooves start at row 8 and end 8 rows above the bottom.
        drawGroove (g, { 151, 8, 1, height - 16 });
        drawCaptionAbove (g, "BPM SYNC", { 158, 19, 60, 17 });
        drawGroove (g, { 223, 8, 1, height - 16 });

        drawCaptionAbove (g, "LOOP", { 229, 19, 50, 17 });
        drawCaptionAbove (g, "REVERSE", { 283, 19, 50, 17 });
        drawCaption (g, "FX", { 503, 95, 40, 17 });

        // Each sample knob is 96 x 34; its value window starts 10 rows down,
        // its caption sits above that window.
        const struct { const char* caption; int x, y; } knobs[] = {
            { "SEMITONE", 227, 46 }, { "TUNE", 227, 84 }, { "LEVEL", 337, 8 }, { "PAN", 337, 46 },
            { "VELO INT", 337, 84 }, { "DECAY", 447, 8 }, { "RELEASE", 447, 46 },
        };

        for (const auto& knob : knobs)
            drawCaption (g, knob.caption, { knob.x, knob.y, 52, 10 }, juce::Justification::centred);
    };
}

Painter about()
{
    return [] (juce::Graphics& g, int width, int height)
    {
        const int bandTop = 30;
        // The band stops 26 rows above the bottom, leaving the gradient visible above and below
        // it.
        const int bandBottom = height - 26;

        // Silver bands for the version and copyright lines, which are printed in black.
        g.setGradientFill (juce::ColourGradient (juce::Colour (0xffe6e6e6), 0.0f, 0.0f, Colours::silver, 0.0f, (float) height, false));
        // The gradient covers the whole box first; the band drawn next hides its middle.
        g.fillAll();
        g.setColour (juce::Colour (0xff2a2a2a));
        g.setFont (font (13.0f));
        g.drawText ("PLOVARA EDITOR", 10, 7, 200, 18, juce::Justification::centredLeft, false);

        g.setColour (Colours::panel);
        // A 2-row orange line marks the band's top and a 2-row deep orange line its bottom, both
        // inside the band.
        g.fillRect (0, bandTop, width, bandBottom - bandTop);
        g.setColour (Colours::orange);
        g.fillRect (0, bandTop, width, 2);
        g.setColour (Colours::deepOrange);
        g.fillRect (0, bandBottom - 2, width, 2);

        g.setColour (Colours::orange);
        g.setFont (font (46.0f));
        g.drawText ("PLOVARA", 0, bandTop + 18, width, 50, juce::Justification::centred, false);
        drawCaption (g, "SAMPLER EDITOR & LIBRARIAN", { 0, bandTop + 68, width, 14 }, juce::Justification::centred);

        // A row of knobs as a decoration.
        const float angles[] = { -100.0f, -30.0f, 40.0f, 110.0f };
        // Knob centres sit at 0.2, 0.4, 0.6 and 0.8 of the width, 36 rows above the band's bottom;
        // with a width of 400 that is x 80, 160, 240 and 320.
        for (int i = 0; i < 4; ++i)
            Widgets::drawKnob (g, { (float) width * (0.2f + 0.2f * (float) i), (float) bandBottom - 36.0f }, 18.0f,
                               juce::degreesToRadians (-135.0f), juce::degreesToRadians (angles[i]));
    };
}
}
