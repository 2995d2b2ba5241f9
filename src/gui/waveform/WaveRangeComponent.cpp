/*
 * Draws the start and end markers of a sample range across the waveform view and lets the user
 * drag them. A drag does not move the markers itself: it stores the wanted range in pendingRange
 * and reports it through the async update to listeners, and the owner must call setPoints to move
 * them. While a marker is grabbed, a 50 ms timer turns the distance dragged past either edge into
 * a new view offset, which is reported as viewChanged.
 */
#include "gui/waveform/WaveRangeComponent.h"

#include "gui/widgets/FontManager.h"
#include "resources/CZQVResource.h"

WaveRangeComponent::WaveRangeComponent() = default;

WaveRangeComponent::~WaveRangeComponent()
{
    // The timer and any pending update are stopped first, so no callback reaches a half-destroyed
    // strip.
    stopTimer();
    cancelPendingUpdate();
}

void WaveRangeComponent::setPoints (int startFrame, int endFrame)
{
    startPoint = startFrame;
    endPoint = endFrame;
    repaint();
}

void WaveRangeComponent::setLimit (int newLimit)
{
    // A negative limit becomes 0, and paint then draws nothing.
    limit = juce::jmax (0, newLimit);
    repaint();
}

void WaveRangeComponent::setViewInfo (const WaveGraphViewInfo& view)
{
    WaveGraphBase::setViewInfo (view);
    repaint();
}

// Far apart, the end marker wins within its reach; close together, each
// marker is grabbed only on its outer side.
WaveRangeComponent::Marker WaveRangeComponent::markerAt (int x) const
{
    // For example, with markers at x 100 and 120, x 118 grabs the end and x 103 the start; at 100
    // and 103, the start is grabbed only from 95 to 99 and the end from 103 to 108.
    const int xa = pixelOfFrame (startPoint), xb = pixelOfFrame (endPoint);

    if (xa < xb - grabPixels)
    {
        if (std::abs (x - xb) <= grabPixels)
            return endMarker;
        if (std::abs (x - xa) <= grabPixels)
            return startMarker;
        return noMarker;
    }

    if (x >= xa - grabPixels && x <= xa - 1)
        return startMarker;
    if (x >= xb && x <= xb + grabPixels)
        return endMarker;
    return noMarker;
}

juce::String WaveRangeComponent::markerText (const juce::String& key, const juce::String& fallback)
{
    return CZQVResource::getInstancePointer() != nullptr ? CZQVResource::text (key) : fallback;
}

void WaveRangeComponent::paint (juce::Graphics& g)
{
    if (limit == 0)
        return;

    // The font is 3 pixels shorter than the strip, which is 12 at the 15-pixel strip height.
    g.setFont (FontManager::fontFor ("WaveformWaveRangeStartEnd").withHeight ((float) (getHeight() - 3)));
    g.setColour (markerColour);
    paintMarker (g, pixelOfFrame (startPoint), markerText ("WaveGraph_StartSample", "START"), true);
    paintMarker (g, pixelOfFrame (endPoint), markerText ("WaveGraph_EndSample", "END"), false);
}

// The start text sits left of its line and the end text right of it, each
// on the other side when it would not fit inside the strip there.
void WaveRangeComponent::paintMarker (juce::Graphics& g, int x, const juce::String& text, bool isStart) const
{
    if (x < 0 || x >= getWidth())
        return;

    g.fillRect (x, 0, 1, getHeight());

    const int textWidth = g.getCurrentFont().getStringWidth (text);
    const int leftX = x - textGap - textWidth, rightX = x + textGap;
    // For example, on a 300-wide strip a start at x 20 with 30-pixel text gives leftX −15, so its
    // text goes to the right at 25.
    const bool onTheLeft = isStart ? leftX >= 0 : rightX + textWidth > getWidth();
    g.drawText (text, onTheLeft ? leftX : rightX, 0, textWidth, getHeight(), juce::Justification::centredLeft, false);
}

void WaveRangeComponent::mouseMove (const juce::MouseEvent& e)
{
    setMouseCursor (markerAt (e.x) != noMarker ? juce::MouseCursor::LeftRightResizeCursor
                                              : juce::MouseCursor::NormalCursor);
}

void WaveRangeComponent::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    pressed = true;
    grabbed = markerAt (e.x);
    leftOvershoot = rightOvershoot = 0;
    // The timer runs only while a marker is held.
    if (grabbed != noMarker)
        startTimer (50);
}

void WaveRangeComponent::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressed || grabbed == noMarker)
        return;

    // For example, a mouse at x −12 gives a left overshoot of 12 and no right overshoot.
    leftOvershoot = e.x < 0 ? -e.x : 0;
    rightOvershoot = e.x > getWidth() ? e.x - getWidth() : 0;

    int frame = frameAtPixel (e.x, limit);
    if (e.mods.isShiftDown() && snap != nullptr)
        frame = snap (frame);

    int start = startPoint, end = endPoint;
    // Start at or past the end becomes end − 1, and end at or before the start becomes start + 1,
    // so start 100 and end 200 with the start dragged to 250 gives 199.
    if (grabbed == startMarker)
        start = frame >= endPoint ? juce::jmax (endPoint - 1, 0) : frame;
    else
        end = frame <= startPoint ? (limit == 0 ? 0 : startPoint + 1) : frame;

    // Drags that arrive before the update runs overwrite one another, so only the latest range is
    // reported.
    pendingRange = { start, end, true };
    triggerAsyncUpdate();
}

void WaveRangeComponent::mouseUp (const juce::MouseEvent&)
{
    stopTimer();
    pressed = false;
    grabbed = noMarker;
    leftOvershoot = rightOvershoot = 0;
}

void WaveRangeComponent::scrollForOvershoot()
{
    const int offset = offsetAfterOvershoot (viewInfo, leftOvershoot, rightOvershoot, limit, getWidth() - 1);
    // Nothing is posted unless the offset actually changes; the scale is always kept.
    if (offset == viewInfo.offset)
        return;

    pendingView.view = { offset, viewInfo.scale };
    pendingView.due = true;
    triggerAsyncUpdate();
}

void WaveRangeComponent::handleAsyncUpdate()
{
    if (pendingRange.due)
    {
        // Each flag is cleared and its value copied before the listeners run, so anything they
        // queue in the meantime is kept for the next update.
        pendingRange.due = false;
        const auto range = pendingRange;
        callListeners ([&] (WaveGraphListener& l) { l.rangeChanged (range.start, range.end); });
    }

    if (pendingView.due)
    {
        pendingView.due = false;
        const auto view = pendingView.view;
        callListeners ([&] (WaveGraphListener& l) { l.viewChanged (view); });
    }
}
