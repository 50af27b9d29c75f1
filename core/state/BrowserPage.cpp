/*
 * Translates between browser pages and the names stored in the state, using one table for both
 * directions. selected() and select() apply that translation to the state's selected tab.
 */
#include "core/state/BrowserPage.h"

#include "core/state/HarvexState.h"

#include <array>
#include <utility>

namespace harvex::BrowserPages
{

namespace
{
    // The names the state and sync peers store; they never change.
    constexpr std::array<std::pair<BrowserPage, const char*>, 5> names{{{BrowserPage::detect, "detect"},
                                                                        {BrowserPage::scales, "scales"},
                                                                        {BrowserPage::song, "song"},
                                                                        {BrowserPage::artist, "artist"},
                                                                        {BrowserPage::user, "user"}}};
} // namespace

BrowserPage fromName (const juce::String& name) noexcept
{
    // The comparison is exact, so "Song" reads as unknown.
    for (const auto& [page, text] : names)
        if (name == text)
            return page;
    return BrowserPage::unknown;
}

juce::String nameOf (BrowserPage page)
{
    for (const auto& [known, text] : names)
        if (known == page)
            return text;
    // unknown has no row in the table, so selecting it stores an empty name, which fromName()
    // reads back as unknown.
    return {};
}

bool showsChordSet (BrowserPage page) noexcept
{
    // A new page counts as having no chord set until it is added here.
    return page == BrowserPage::song || page == BrowserPage::artist || page == BrowserPage::user;
}

BrowserPage selected (const HarvexState& state)
{
    return fromName (state.browserState.selectedBrowserTab.get());
}

void select (HarvexState& state, BrowserPage page)
{
    state.browserState.selectedBrowserTab = nameOf (page);
}

} // namespace harvex::BrowserPages
