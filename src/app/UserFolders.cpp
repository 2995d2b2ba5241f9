/*
 * Resolves the settings folder from an environment variable or from the application-data folder,
 * which an override held under a mutex may replace for the whole process.
 */
#include "app/UserFolders.h"

#include <mutex>

namespace
{
std::mutex overrideLock;
juce::File applicationDataOverride;

juce::File applicationDataFolder()
{
    std::lock_guard<std::mutex> lock (overrideLock);

    if (applicationDataOverride != juce::File())
        return applicationDataOverride;

    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory);
}
}

namespace UserFolders
{
juce::File getSettingsFolder()
{
    // The variable serves where the user's folders cannot be moved by the
    // environment (Windows asks the system for them).
    const auto named = juce::SystemStats::getEnvironmentVariable ("PLOVARA_SETTINGS_FOLDER", {});
    // Only an absolute path is taken; an unset or relative variable falls back to the
    // application-data folder.
    auto folder = juce::File::isAbsolutePath (named)
                      ? juce::File (named)
                      : applicationDataFolder().getChildFile ("Tavir").getChildFile ("Plovara Editor");
    folder.createDirectory();
    return folder;
}

void overrideApplicationDataFolder (const juce::File& folder)
{
    std::lock_guard<std::mutex> lock (overrideLock);
    applicationDataOverride = folder;
}
}
