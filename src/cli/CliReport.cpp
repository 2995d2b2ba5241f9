/*
 * Formats failures and usage errors for the tool, as English text on the error stream or as
 * one-line JSON on the output stream with --json.
 */
#include "cli/CliCommand.h"
#include "resources/CZQVResource.h"
#include "resources/ResourceLanguage.h"

#include <ostream>

namespace CliReport
{
juce::String messageText (const juce::String& messageKey)
{
    // Made once on first use and always English, whatever language was chosen elsewhere.
    static const CZQVResource english (ResourceLanguage::english);

    // A key without a text would leave the user with an empty line.
    const auto text = english.getText (messageKey);
    return text.isNotEmpty() ? text : messageKey;
}

void printJson (CliContext& context, const juce::var& value)
{
    // The true argument asks JUCE for the whole value on one line.
    context.out << juce::JSON::toString (value, true).toStdString() << std::endl;
}

void printJsonError (std::ostream& out, const juce::String& error, const juce::String& message)
{
    // The var takes shared ownership of the object, which is freed with it.
    auto* object = new juce::DynamicObject();
    object->setProperty ("error", error);
    object->setProperty ("message", message);
    out << juce::JSON::toString (juce::var (object), true).toStdString() << std::endl;
}

int failure (CliContext& context, const juce::String& messageKey)
{
    return failure (context, messageKey, {});
}

int failure (CliContext& context, const juce::String& messageKey, const juce::String& detail)
{
    const auto text = messageText (messageKey);

    if (context.json)
    {
        auto* object = new juce::DynamicObject();
        object->setProperty ("error", messageKey);
        object->setProperty ("message", text);
        if (detail.isNotEmpty())
            object->setProperty ("detail", detail);
        context.out << juce::JSON::toString (juce::var (object), true).toStdString() << std::endl;
    }
    else
    {
        context.err << text.toStdString() << std::endl;
        if (detail.isNotEmpty())
            context.err << detail.toStdString() << std::endl;
    }

    // Every path ends with the failure status, so callers can return this directly.
    return CliExit::failure;
}

int usageError (CliContext& context, const CliCommand& command, const juce::String& message)
{
    if (context.json)
        printJsonError (context.out, usageErrorName, message);

    // The text and usage go to standard error even with --json.
    context.err << message.toStdString() << "\n\n" << command.getUsage().toStdString() << std::endl;
    return CliExit::usage;
}
}
