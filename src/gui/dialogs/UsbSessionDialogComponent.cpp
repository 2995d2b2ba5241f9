/*
 * Shows a running USB session. The session callbacks only store the values and post a refresh
 * message to this component; handleMessage then runs refresh, which updates the bar and chooses
 * the text and the height. Cancel also goes through a posted message, so "Canceling..." is on the
 * screen before cancelSession runs. The closing flag limits closing to a single broadcast.
 */
#include "gui/dialogs/UsbSessionDialogComponent.h"

#include "app/MessageEngine.h"
#include "app/MessageIds.h"
#include "device/sessions/UsbSessionManager.h"
#include "gui/widgets/FontManager.h"
#include "resources/CZQVResource.h"

namespace
{
constexpr int messageY = 16;
constexpr int messageLineHeight = 16;
constexpr int detailY = 48;
constexpr int detailBoxHeight = 50;
constexpr int barAloneY = 24;
constexpr int barBelowMessageY = 48;
constexpr int barBelowDetailY = 114;
constexpr int rowHeight = 24;
constexpr int buttonWidth = 88;
constexpr int buttonOffset = 40;

// Carries an id, so that handleMessage can pick out its own messages by dynamic_cast and ignore
// every other message.
class OwnMessage : public juce::Message
{
public:
    explicit OwnMessage (int messageId) : id (messageId) {}
    const int id;
};
}

UsbSessionDialogComponent::UsbSessionDialogComponent (UsbSessionManager& sessionManager)
    : manager (sessionManager)
{
    addAndMakeVisible (progressBar);

    button.setName ("Button");
    button.setButtonText (CZQVResource::text ("Button_Cancel"));
    button.onClick = [this] { buttonClicked(); };
    addAndMakeVisible (button);

    // Starts 100 high, with the bar alone.
    setSize (width, barHeight);
    manager.addListener (this);
}

UsbSessionDialogComponent::~UsbSessionDialogComponent()
{
    manager.removeListener (this);
}

void UsbSessionDialogComponent::resized()
{
    // The bar and the detail take 90% of the width, centred: with 480 wide that is 432 wide at x =
    // 24.
    const int innerWidth = juce::roundToInt (getWidth() * 0.9);
    const int innerX = (getWidth() - innerWidth) / 2;
    int barY = barAloneY;

    if (messageLine != nullptr)
    {
        messageLine->setBounds (0, messageY, getWidth(), messageLineHeight);
        // The bar moves down for each part above it: y 24 alone, 48 below the message line, 114
        // below the detail. The button sits 40 below the bar's top; with the detail that spans 154
        // to 178, inside a height of 190.
        barY = barBelowMessageY;
    }

    if (detailBox != nullptr)
    {
        detailBox->setBounds (innerX, detailY, innerWidth, detailBoxHeight);
        barY = barBelowDetailY;
    }

    progressBar.setBounds (innerX, barY, innerWidth, rowHeight);
    button.setBounds ((getWidth() - buttonWidth) / 2, barY + buttonOffset, buttonWidth, rowHeight);
}

//==============================================================================
void UsbSessionDialogComponent::sessionProgress (UsbSession*, double fraction)
{
    // Each callback only stores its value and posts; refresh reads whatever values are current
    // when it runs.
    progress = fraction;
    postMessage (new OwnMessage (refreshMessage));
}

void UsbSessionDialogComponent::sessionStatus (UsbSession*, const juce::String& text)
{
    status = text;
    postMessage (new OwnMessage (refreshMessage));
}

void UsbSessionDialogComponent::sessionFinished (UsbSession* session, bool success)
{
    // A null session leaves all three error fields empty.
    errorKey = session != nullptr ? session->getErrorKey() : juce::String();
    errorSubject = session != nullptr ? session->getErrorSubject() : juce::String();
    errorDetails = session != nullptr ? session->getErrorDetails() : juce::String();
    succeeded = success;
    finished = true;
    postMessage (new OwnMessage (refreshMessage));
}

void UsbSessionDialogComponent::handleMessage (const juce::Message& message)
{
    auto* own = dynamic_cast<const OwnMessage*> (&message);

    if (own != nullptr && own->id == refreshMessage)
        refresh();
    else if (own != nullptr && own->id == cancelMessage)
        cancel();
}

//==============================================================================
void UsbSessionDialogComponent::refresh()
{
    // Once closing has started, later refreshes change nothing.
    if (closing)
        return;

    progressBar.setValue (progress, juce::dontSendNotification);

    if (finished)
    {
        button.setButtonText (CZQVResource::text ("Button_Ok"));

        // A success closes at once; a failure stays open with the button now reading OK.
        if (succeeded)
        {
            close();
            return;
        }
    }

    if (finished && errorKey.isNotEmpty())
    {
        // A failure about one of many things names it and tells the rest
        // in the detail.
        const auto text = CZQVResource::messageFor (errorKey);
        // %1 in the message becomes the subject. The session's own details take the place of the
        // string table's first detail line when there are any.
        show (text.message.replace ("%1", errorSubject), errorDetails.isNotEmpty() ? errorDetails : text.detail1);
    }
    else if (! finished && status.isNotEmpty())
        show (status, {});
    else
        show ({}, {});
}

void UsbSessionDialogComponent::buttonClicked()
{
    // After the end the button reads OK and closes.
    if (finished)
    {
        close();
        return;
    }

    show (CZQVResource::text ("Communication_WaitCanceling"), {});
    // The cancel itself is posted, so that the Canceling text is set before the work starts.
    postMessage (new OwnMessage (cancelMessage));
}

// Waits for the session to end; the screen shows "Canceling..." meanwhile.
void UsbSessionDialogComponent::cancel()
{
    // Paints the pending changes now, because the thread stays in cancelSession until the session
    // ends.
    if (auto* peer = getPeer())
        peer->performAnyPendingRepaintsNow();

    manager.cancelSession();
    // The session counts as finished without success, so the next click on the button closes the
    // window.
    finished = true;
    button.setButtonText (CZQVResource::text ("Button_Ok"));
}

void UsbSessionDialogComponent::close()
{
    // std::exchange returns the old value, so only the first call reaches the broadcast.
    if (std::exchange (closing, true))
        return;

    MessageEngine::broadcast (MessageIds::sessionDialogFinished);
}

void UsbSessionDialogComponent::show (const juce::String& message, const juce::String& detail)
{
    if (message.isEmpty())
        messageLine.reset();
    else
    {
        if (messageLine == nullptr)
        {
            messageLine = std::make_unique<juce::Label> ("Message");
            messageLine->setFont (FontManager::fontFor ("UsbSessionMessage"));
            messageLine->setJustificationType (juce::Justification::centred);
            addAndMakeVisible (*messageLine);
        }
        messageLine->setText (message, juce::dontSendNotification);
    }

    // A detail is shown only under a message line.
    if (message.isEmpty() || detail.isEmpty())
        detailBox.reset();
    else
    {
        if (detailBox == nullptr)
        {
            detailBox = std::make_unique<DetailTextEditor> ("Detail", FontManager::fontFor ("UsbSessionDetailMessage"),
                                                            juce::Colours::transparentBlack);
            detailBox->setColour (juce::TextEditor::highlightColourId, juce::Colours::transparentBlack);
            addAndMakeVisible (*detailBox);
        }
        detailBox->setText (detail, false);
    }

    // With message and detail the height is 190, with the message alone 124, and with neither 100.
    const int height = detailBox != nullptr ? detailHeight : messageLine != nullptr ? messageHeight : barHeight;

    // setSize calls resized only when the size changes; otherwise resized is called here so that
    // new or removed parts still get laid out.
    if (height != getHeight())
        setSize (width, height);
    else
        resized();
}
