/*
 * Turns a text style and size, or an icon style and height, into a JUCE font, and hands out the
 * typefaces behind those names. Text fonts read the family and size offset kept in one
 * process-wide state, so a change there reaches fonts requested afterwards, not ones already
 * built. The same state holds the heights that getFittedFont has worked out. Typefaces are
 * separate from it: findTypeface looks them up by family and style in a singleton that loads them
 * all on first use.
 */
#include "ui/shell/kit/Fonts.h"

#include "ui/resources/IconFont.h"

#include <map>

namespace harvex
{

namespace
{
    constexpr const char* textFamilies[] = {"Ubuntu", "Saira", "Poppins"};
    constexpr const char* textStyles[] = {"Light", "Regular", "Bold"};
    constexpr const char* iconStyles[] = {"Light", "Regular", "Solid"};

    // Position of an exact, case-sensitive match, or -1. The positions also index the typeface
    // arrays, so reordering a name table changes which face a name finds.
    int indexOf (const char* const (&names)[3], const juce::String& name)
    {
        for (int i = 0; i < 3; ++i)
            if (name == names[i])
                return i;

        return -1;
    }

    /** The twelve typefaces, made once and released when JUCE shuts down. */
    class Typefaces : public juce::DeletedAtShutdown
    {
    public:
        Typefaces()
        {
            for (int f = 0; f < 3; ++f)
            {
                for (int s = 0; s < 3; ++s)
                {
                    const auto blob = assets::getFile (juce::String (textFamilies[f]) + "-" + textStyles[s] + ".ttf");

                    // A file that is not found leaves its slot null, and findTypeface then returns
                    // null for that family and style.
                    if (blob)
                        text[f][s] = juce::Typeface::createSystemTypefaceFor (blob.data, blob.size);
                }
            }

            // These slots must keep the order of iconStyles, because findTypeface indexes them
            // with a position from that table.
            icon[0] = icons::createIconTypeface (icons::Style::light);
            icon[1] = icons::createIconTypeface (icons::Style::regular);
            icon[2] = icons::createIconTypeface (icons::Style::solid);
        }

        // Clears the singleton's pointer, so it does not go on pointing at the deleted object.
        ~Typefaces() override { clearSingletonInstance(); }

        juce::Typeface::Ptr text[3][3], icon[3];

        JUCE_DECLARE_SINGLETON_SINGLETHREADED_MINIMAL (Typefaces)
    };

    JUCE_IMPLEMENT_SINGLETON (Typefaces)

    struct FontState
    {
        juce::String family{"Saira"};
        // Applies until setCurrentFamily replaces it: a request for size 14 gives a height of 15
        // at first, and 16 once the offset is 2.
        float sizeOffset = 1.0f;
        std::map<juce::String, float> fitted;
    };

    FontState& state()
    {
        static FontState s;
        return s;
    }

    juce::Font textFont (const char* style, float size)
    {
        return juce::Font (state().family, style, size + state().sizeOffset);
    }
} // namespace

juce::Font getBoldFont (float size)
{
    return textFont ("Bold", size);
}

juce::Font getRegularFont (float size)
{
    return textFont ("Regular", size);
}

juce::Font getLightFont (float size)
{
    return textFont ("Light", size);
}

juce::Font getIconFontSolid (float height)
{
    return juce::Font (iconFamilyName, "Solid", height);
}

juce::Font getIconFontRegular (float height)
{
    return juce::Font (iconFamilyName, "Regular", height);
}

juce::Font getIconFontLight (float height)
{
    return juce::Font (iconFamilyName, "Light", height);
}

juce::Font getFittedFont (juce::Font font, int width, float minimumHeight, const juce::String& text)
{
    const auto key =
        font.getTypefaceName() + "-" + text + "-" + juce::String (width) + "-" + juce::String (minimumHeight);
    auto& cache = state().fitted;

    if (const auto found = cache.find (key); found != cache.end())
        return font.withHeight (found->second);

    auto h = font.getHeight();
    // Measures the font by reference, so each setHeight below changes the next answer. The width
    // is rounded up: 60.2 does not fit in 60.
    const auto fits = [&] { return std::ceil (font.getStringWidthFloat (text)) <= (float) width; };

    // Never below the minimum: what does not fit there is shortened by its drawer, with an ellipsis.
    while (! fits() && h - 1.0f >= minimumHeight)
    {
        // Whole steps keep the fraction of the starting height: from 16 with a minimum of 10 the
        // last try is 10, but 10.5 stays at 10.5 because 9.5 would be below the minimum.
        h -= 1.0f;
        font.setHeight (h);
    }

    cache[key] = h;
    return font;
}

namespace fonts
{
    juce::String getCurrentFamily()
    {
        return state().family;
    }

    float getSizeOffset()
    {
        return state().sizeOffset;
    }

    juce::String resolveFamily (const juce::String& family)
    {
        return indexOf (textFamilies, family) >= 0 ? family : juce::String ("Saira");
    }

    float getFamilyOffset (const juce::String& family)
    {
        const auto resolved = resolveFamily (family);
        return resolved == "Ubuntu" ? -2.0f : (resolved == "Poppins" ? 3.0f : 2.0f);
    }

    // Heights already fitted stay cached; dropping them is the separate call clearFittedFontCache.
    void setCurrentFamily (const juce::String& family, float sizeOffset)
    {
        state().family = resolveFamily (family);
        state().sizeOffset = sizeOffset;
    }

    void clearFittedFontCache()
    {
        state().fitted.clear();
    }

    size_t getFittedFontCacheSize()
    {
        return state().fitted.size();
    }

    juce::Typeface::Ptr findTypeface (const juce::String& family, const juce::String& style)
    {
        auto* faces = Typefaces::getInstance();

        if (family == iconFamilyName)
        {
            const auto s = indexOf (iconStyles, style);
            return s >= 0 ? faces->icon[s] : nullptr;
        }

        // Unlike resolveFamily, an unknown family is not replaced by Saira here but gives null.
        const auto f = indexOf (textFamilies, family), s = indexOf (textStyles, style);
        return f >= 0 && s >= 0 ? faces->text[f][s] : nullptr;
    }
} // namespace fonts

} // namespace harvex
