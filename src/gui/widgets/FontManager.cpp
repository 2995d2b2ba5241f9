#include "gui/widgets/FontManager.h"

#include "resources/ResourceFiles.h"
#include "resources/ResourceLanguage.h"

#include <utility>

#if JUCE_WINDOWS
 #include <windows.h>
#endif

namespace
{
const juce::String fontTableName ("FontInformations_Windows");

// Faces of the table that Linux systems rarely have, with the free faces
// drawn to the same metrics. Windows has them.
const std::pair<const char*, const char*> standIns[] = {
    { "Arial", "Liberation Sans" },
};

// Built on first use and kept for the run, so faces installed later are not seen.
const juce::StringArray& installedFaces()
{
    static const juce::StringArray faces = juce::Font::findAllTypefaceNames();
    return faces;
}

bool isInstalled (const juce::String& face)
{
    // The comparison ignores case.
    return installedFaces().contains (face, true);
}

#if JUCE_WINDOWS
// The Japanese faces of Windows, the one made for user interfaces first.
const char* const japaneseFaces[] = { "Meiryo UI", "Yu Gothic UI", "MS UI Gothic", "Meiryo" };

juce::Typeface::Ptr japaneseTypeface (bool bold)
{
    for (const auto* face : japaneseFaces)
        if (isInstalled (face))
            return juce::Typeface::createSystemTypefaceFor (juce::Font (face, 12.0f, bold ? juce::Font::bold : juce::Font::plain));
    return nullptr;
}

// The face of the system's default GUI font.
juce::String latinGuiFace()
{
    LOGFONTW font {};
    // GetObjectW returns 0 on failure, and the face name is then empty.
    if (GetObjectW (GetStockObject (DEFAULT_GUI_FONT), sizeof (font), &font) == 0)
        return {};
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (font.lfFaceName)));
}
#else
// The framework finds only single-face font files by itself; the Japanese
// face comes in a font collection, whose first face it can load from memory.
juce::Typeface::Ptr japaneseTypeface (bool bold)
{
    // Each folder is searched recursively; the semicolon-separated patterns match either the
    // collection or the single-face file.
    const char* const folders[] = { "/usr/share/fonts", "/usr/local/share/fonts", "~/.local/share/fonts" };
    const char* const fileNames = bold ? "NotoSansCJK-Bold.ttc;NotoSansCJKjp-Bold.otf"
                                       : "NotoSansCJK-Regular.ttc;NotoSansCJKjp-Regular.otf";

    for (const auto* folder : folders)
    {
        for (const auto& entry : juce::RangedDirectoryIterator (juce::File (folder), true, fileNames, juce::File::findFiles))
        {
            juce::MemoryBlock data;
            // The first matching file that loads is used; a file that cannot be read is skipped
            // and the search goes on.
            if (entry.getFile().loadFileAsData (data))
                return juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
        }
    }
    return nullptr;
}

juce::String latinGuiFace()
{
    return "Liberation Sans";
}
#endif

// Looked up once on first use; null when no bold Japanese face was found.
const juce::Typeface::Ptr& japaneseBoldTypeface()
{
    static const juce::Typeface::Ptr bold = japaneseTypeface (true);
    return bold;
}

// The default face draws Japanese in its regular weight; bold fonts take
// the bold Japanese face where it is installed.
juce::Font japaneseFont (float size, int style)
{
    // Only the bold flag picks the Japanese bold typeface; other fonts, and bold ones without that
    // typeface, use the default face at the given size and style.
    if ((style & juce::Font::bold) != 0 && japaneseBoldTypeface() != nullptr)
        return juce::Font (japaneseBoldTypeface()).withHeight (size);

    return juce::Font (size, style);
}

// Exact, case-sensitive matches only: "Bold" or any other text gives plain.
int styleFlagsOf (const juce::String& style)
{
    if (style == "bold")
        return juce::Font::bold;
    if (style == "italic")
        return juce::Font::italic;
    return juce::Font::plain;
}
}

FontManager::FontManager()
    : FontManager (fontTableName, ResourceLanguage::current())
{
}

FontManager::FontManager (const juce::String& tableName, const juce::String& language)
    : table (ResourceFiles::loadXml (tableName, language)),
      japanese (language == ResourceLanguage::japanese)
{
}

FontManager::~FontManager() = default;

juce::Font FontManager::getFont (const juce::String& fontName) const
{
    // A missing table and a missing entry both give the plain default font.
    const auto* entry = table != nullptr ? table->getChildByName (fontName) : nullptr;

    if (entry == nullptr)
        return juce::Font (defaultSize, juce::Font::plain);

    const auto sizeText = entry->getStringAttribute ("FontSize").trim();
    // An empty FontSize gives 15; text that reads as 0 or a negative number is raised to 0.1, and
    // anything above 10000 is cut to 10000.
    const float size = juce::jlimit (0.1f, 10000.0f, sizeText.isEmpty() ? defaultSize : sizeText.getFloatValue());
    const int style = styleFlagsOf (entry->getStringAttribute ("FontStyle"));
    if (japanese)
        return japaneseFont (size, style);

    const auto face = resolveFace (entry->getStringAttribute ("FontName"));
    return face.isEmpty() ? juce::Font (size, style) : juce::Font (face, size, style);
}

juce::Font FontManager::fontFor (const juce::String& fontName)
{
    if (const auto* manager = getInstancePointer())
        return manager->getFont (fontName);

    return juce::Font (defaultSize, juce::Font::plain);
}

juce::String FontManager::resolveFace (const juce::String& face)
{
    if (face.isEmpty() || isInstalled (face))
        return face;

    for (const auto& [original, standIn] : standIns)
        if (face.equalsIgnoreCase (original) && isInstalled (standIn))
            return standIn;

    return {};
}

juce::Typeface::Ptr FontManager::systemGuiTypeface (const juce::String& language)
{
    if (language == ResourceLanguage::japanese)
    {
        // Built once on the first call and returned on every Japanese call after that.
        static const juce::Typeface::Ptr japanese = japaneseTypeface (false);
        return japanese;
    }

    const auto face = latinGuiFace();

    // Null tells the caller there is no typeface to use.
    if (! isInstalled (face))
        return nullptr;

    return juce::Typeface::createSystemTypefaceFor (juce::Font (face, defaultSize, juce::Font::plain));
}
