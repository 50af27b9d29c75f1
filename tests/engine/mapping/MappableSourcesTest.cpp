/*
 * Checks, row by row, which of three views can supply something to map: the browser, the scale
 * explorer and the builder. Each row changes a few inputs from a common start, passes them to one
 * function and compares the three resulting flags.
 */
#include "engine/mapping/MappableSources.h"

#include <gtest/gtest.h>

namespace harvex::test
{
namespace
{
    // The rule on its inputs alone: which page, what covers the views, what they hold.
    TEST (MappableSources, WhatEachViewCanSupplyAndWhatCoversIt)
    {
        using In = MappableSources::Inputs;
        // Builds a row's inputs from the struct's defaults with the detect page chosen, so a row
        // spells out only what it changes.
        const auto with = [] (auto change)
        {
            In in;
            in.page = BrowserPage::detect;
            change (in);
            return in;
        };
        struct Case
        {
            // Printed when a check fails, since the rows share the same three expectations.
            const char* name;
            In in;
            MappableSources expected;
        };
        // The flags read browser, scale explorer, builder. Early rows show what fills a view:
        // detected items count on the detect page, chord-set chords only on the user page, and the
        // explorer needs a selected scale as well as being open. Later rows fill several views and
        // then open something over them.
        const Case cases[] = {
            {"nothing to map", with ([] (In&) {}), {false, false, false}},
            {"detected items", with ([] (In& i) { i.hasDetectedItems = true; }), {true, false, false}},
            {"chord-set chords on the detect page",
             with ([] (In& i) { i.hasChordSetChords = true; }),
             {false, false, false}},
            {"a user set with chords",
             with ([] (In& i) { i.page = BrowserPage::user, i.hasChordSetChords = true; }),
             {true, false, false}},
            {"the scales page never",
             with ([] (In& i) { i.page = BrowserPage::scales, i.hasDetectedItems = i.hasChordSetChords = true; }),
             {false, false, false}},
            {"no page",
             with ([] (In& i) { i.page = BrowserPage::unknown, i.hasChordSetChords = true; }),
             {false, false, false}},
            {"explorer open with a scale",
             with ([] (In& i) { i.scaleExplorerOpen = i.scaleSelected = true; }),
             {false, true, false}},
            {"explorer open without a scale", with ([] (In& i) { i.scaleExplorerOpen = true; }), {false, false, false}},
            {"a filled pattern", with ([] (In& i) { i.selectedTabEmpty = false; }), {false, false, true}},
            {"a multi-pattern list", with ([] (In& i) { i.multiTabs = true; }), {false, false, true}},
            {"the pads cover all but a multi-pattern list",
             with (
                 [] (In& i)
                 {
                     // Going by the rows above, these inputs without the pads would give true for
                     // all three views, so each false here comes from the pads.
                     i.padOpen = i.hasDetectedItems = i.scaleExplorerOpen = i.scaleSelected = true;
                     i.selectedTabEmpty = false;
                 }),
             {false, false, false}},
            {"the pads with a multi-pattern list",
             with ([] (In& i) { i.padOpen = i.multiTabs = true; }),
             {false, false, true}},
            {"the modulation explorer covers the browser and the explorer",
             with (
                 [] (In& i)
                 {
                     // The same filled views as in the pads row, but here the builder stays
                     // available, which tells the two covers apart.
                     i.modulationOpen = i.hasDetectedItems = i.scaleExplorerOpen = i.scaleSelected = true;
                     i.selectedTabEmpty = false;
                 }),
             {false, false, true}},
            {"so does the chord editor",
             with ([] (In& i) { i.editingChord = i.hasDetectedItems = i.scaleExplorerOpen = i.scaleSelected = true; }),
             {false, false, false}},
        };

        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and one check per
        // flag shows which view was wrong.
        for (const auto& c : cases)
        {
            const auto got = MappableSources::of (c.in);
            EXPECT_EQ (got.browser, c.expected.browser) << c.name;
            EXPECT_EQ (got.scaleExplorer, c.expected.scaleExplorer) << c.name;
            EXPECT_EQ (got.builder, c.expected.builder) << c.name;
        }
    }
} // namespace
} // namespace harvex::test
