/*
 * Splits a command line into tokens, picks the file to open from them, and gathers the program's
 * own arguments. fileToOpen runs tokenise first, then passes over options and the values of those
 * options that take one.
 */
#include "app/CommandLine.h"

#ifdef _WIN32
 #include <windows.h>
 #include <shellapi.h>
#endif

namespace CommandLine
{
bool takesValue (const juce::String& option)
{
    return option == "--device" || option == "--virtual-state";
}

juce::StringArray tokenise (const juce::String& commandLine)
{
    juce::StringArray tokens;
    juce::String current;
    bool quoted = false;

    for (auto p = commandLine.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;

        // A quote only switches the mode and is never part of a token: for the line a "b c" the
        // tokens are a and b c, with the inner space kept.
        if (c == '"')
        {
            if (quoted)
            {
                tokens.add (current);
                current.clear();
            }
            quoted = ! quoted;
        }
        else if (c == ' ' && ! quoted)
        {
            tokens.add (current);
            current.clear();
        }
        else
        {
            current += juce::String::charToString (c);
        }
    }

    if (current.isNotEmpty())
        tokens.add (current);

    return tokens;
}

juce::String fileToOpen (const juce::String& commandLine)
{
    const auto tokens = tokenise (commandLine);

    for (int i = 0; i < tokens.size(); ++i)
    {
        // Skipping the value stops it from being taken as a file: for --device usb song.syx the
        // loop passes over usb and returns song.syx.
        if (takesValue (tokens[i]))
            ++i;
        else if (! tokens[i].startsWithChar ('-'))
            return tokens[i];
    }

    return {};
}
}

juce::StringArray CommandLine::programArguments (int argc, const char* const* argv)
{
    juce::StringArray arguments;

   #ifdef _WIN32
    juce::ignoreUnused (argc, argv);
    int count = 0;

    // On Windows argv is ignored. Entry 0 of the wide list is the program itself, and LocalFree
    // releases the list the system allocated. If the call fails, the list stays empty.
    if (auto** wide = CommandLineToArgvW (GetCommandLineW(), &count))
    {
        for (int i = 1; i < count; ++i)
            arguments.add (juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (wide[i]))));

        LocalFree (wide);
    }
   #else
    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));
   #endif

    return arguments;
}
