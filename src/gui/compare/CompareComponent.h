#pragma once

#include "commands/ComparisonModel.h"
#include "gui/compare/DifferenceTableModel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// The content of the compare window: what is compared with what, the table
// of differences (several rows can be chosen), and the buttons that move
// the items of the chosen rows: transmit them to the device, receive (or
// take) them into the edited bank, and Close. The comparison is made again
// whenever the data changes (message 1).
class CompareComponent : public juce::Component,
                         public juce::MessageListener
{
public:
    static constexpr int contentWidth = 780;
    static constexpr int contentHeight = 420;

    // onClose is called by the Close button.
    CompareComponent (std::unique_ptr<ComparisonModel> model, std::function<void()> onClose);
    ~CompareComponent() override;

    ComparisonModel& getModel() { return *model; }
    juce::TableListBox& getTable() { return table; }
    juce::Button& getTransmitButton() { return transmitButton; }
    juce::Button& getReceiveButton() { return receiveButton; }

    // The items of the chosen rows.
    std::vector<ItemPlace> getChosenItems() const;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleMessage (const juce::Message& message) override;

private:
    void refresh();
    void updateButtons();

    std::unique_ptr<ComparisonModel> model;
    DifferenceTableModel rows;
    juce::Label description;
    juce::TableListBox table { "differences", &rows };
    juce::TextButton transmitButton, receiveButton, closeButton;
};
