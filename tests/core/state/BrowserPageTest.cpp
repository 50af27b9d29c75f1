#include "core/state/BrowserPage.h"
#include "core/state/HarvexState.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    // A page written into the state, saved as a tree's XML and loaded into another state reads as
    // the same page and keeps the name stored files and sync peers use.
    TEST (BrowserPage, EachPageRoundTripsThroughTheStoredStateUnderItsName)
    {
        const std::pair<BrowserPage, const char*> pages[] = {{BrowserPage::detect, "detect"},
                                                             {BrowserPage::scales, "scales"},
                                                             {BrowserPage::song, "song"},
                                                             {BrowserPage::artist, "artist"},
                                                             {BrowserPage::user, "user"}};
        for (const auto& [page, name] : pages)
        {
            HarvexState written, read;
            BrowserPages::select (written, page);
            EXPECT_EQ (written.browserState.selectedBrowserTab.get(), name);

            const auto xml = written.rootTree.createXml();
            ASSERT_NE (xml, nullptr);
            read.loadFromTree (juce::ValueTree::fromXml (*xml));
            EXPECT_EQ (BrowserPages::selected (read), page) << name;
            EXPECT_EQ (BrowserPages::fromName (name), page);
            EXPECT_EQ (BrowserPages::nameOf (page), name);
        }

        HarvexState fresh;
        EXPECT_EQ (BrowserPages::selected (fresh), BrowserPage::detect) << "the default page";
    }

    // A stored name of no page reads as no page and is left as it was: reading rewrites nothing.
    TEST (BrowserPage, AnUnknownStoredNameReadsAsNoPageAndStaysStored)
    {
        for (const auto* name : {"elsewhere", "", "Detect", "song "})
        {
            HarvexState state;
            state.browserState.selectedBrowserTab = juce::String (name);
            EXPECT_EQ (BrowserPages::selected (state), BrowserPage::unknown) << name;
            EXPECT_EQ (state.browserState.selectedBrowserTab.get(), name);
        }
        EXPECT_EQ (BrowserPages::nameOf (BrowserPage::unknown), "");

        for (auto page : {BrowserPage::detect, BrowserPage::scales, BrowserPage::unknown})
            EXPECT_FALSE (BrowserPages::showsChordSet (page));
        for (auto page : {BrowserPage::song, BrowserPage::artist, BrowserPage::user})
            EXPECT_TRUE (BrowserPages::showsChordSet (page));
    }
} // namespace
} // namespace harvex::test
