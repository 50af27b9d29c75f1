/*
 * Ties the hand-written colour names to the table that computeComponentColours builds. One pass
 * over the table collects its ids and, cut out of each id, its group number. The named ids are
 * then looked up among the rows, and the named groups are compared with the collected ones as
 * whole sets, so neither side can gain or lose a group unnoticed. Two literal ids at the end pin
 * down how colourId packs a group and an item into one number.
 */
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/ComponentColours.h"

#include <gtest/gtest.h>

#include <set>

namespace harvex::test
{
namespace
{
    // The names stay in step with the look-and-feel's table: every named id is one of its rows,
    // and every group the table fills has its name.
    TEST (ColourIds, EveryNamedIdIsARowOfTheTableAndEveryGroupOfTheTableIsNamed)
    {
        // Sets drop repeats, so count() below can only be 0 or 1, and a group with many rows is
        // held once.
        std::set<int> rows, groupsOfRows;
        // The callback ignores its argument and answers black for everything, because only the ids
        // of the rows are read here and never their colours.
        for (const auto& c : computeComponentColours ([] (int) { return juce::Colours::black; }))
        {
            rows.insert (c.id);
            // The group sits in bits 8 to 15. For 0x0C010C03 the shift gives 0x0C010C and the mask
            // keeps 0x0C, the tile group; the lowest byte, 0x03, is the item within it.
            groupsOfRows.insert ((c.id >> 8) & 0xff);
        }

        using namespace colourIds;
        // The list is kept by hand, so a new name is checked only once it is added here. The two
        // entries with an offset reach rows that have no name of their own but are addressed from
        // a named base.
        for (int id : {statusLabel,
                       statusValue,
                       filterClearButton,
                       filterClearButtonOver,
                       tileName,
                       tileLine,
                       tileMark,
                       tileSelectionFrame,
                       tileBand,
                       tileBandOutsideScale,
                       tileBandNotDiatonic,
                       tileBandDragOver,
                       tileBandDragOver + 2,
                       fretboardBackground,
                       fretboardFret,
                       fretboardFretNumber,
                       octaveButton,
                       octaveButtonOver,
                       keyboardFrame,
                       keyboardFrameShade,
                       keyboardFrameClear,
                       instrumentButton,
                       instrumentButtonOver,
                       instrumentButtonOn,
                       resultListHeader,
                       scaleToggleName,
                       buttonBackgroundText,
                       buttonBackgroundOver,
                       welcomeTitle,
                       welcomeHeading,
                       welcomeDescription,
                       buttonStyle,
                       buttonStyle + 26,
                       buttonSelectedText,
                       buttonToggled,
                       selectorValue,
                       selectorArrow,
                       popupBackdrop,
                       popupOutline,
                       confirmQuestion,
                       scaleExplorerTypeName,
                       closeButton,
                       dropMarker})
            EXPECT_EQ (rows.count (id), 1u) << juce::String::toHexString (id);

        std::set<int> named;
        for (auto group : {ColourGroup::controlPanel,
                           ColourGroup::filterClearButton,
                           ColourGroup::tileText,
                           ColourGroup::tile,
                           ColourGroup::fretboard,
                           ColourGroup::fretboardNote,
                           ColourGroup::keyboard,
                           ColourGroup::octaveButton,
                           ColourGroup::keyboardFrame,
                           ColourGroup::bindOctaveControl,
                           ColourGroup::bindController,
                           ColourGroup::instrumentButton,
                           ColourGroup::resultList,
                           ColourGroup::scaleItem,
                           ColourGroup::scaleToggleNameButton,
                           ColourGroup::buttonBackground,
                           ColourGroup::welcomeScreen,
                           ColourGroup::button,
                           ColourGroup::iconButton,
                           ColourGroup::selector,
                           ColourGroup::popupLink,
                           ColourGroup::tickButton,
                           ColourGroup::bindIndicator,
                           ColourGroup::guideActionButton,
                           ColourGroup::guideExitButton,
                           ColourGroup::progressionNamePopupButton,
                           ColourGroup::notification,
                           ColourGroup::popupFrame,
                           ColourGroup::confirmPopup,
                           ColourGroup::guide,
                           ColourGroup::scaleExplorer,
                           ColourGroup::closeButton,
                           ColourGroup::dropZone,
                           ColourGroup::progressionNamePopup})
            named.insert ((int) group);
        // Equality works in both directions: a group that has rows but is not listed above fails,
        // and so does a listed group without a single row. Filling a new group in the table
        // therefore means extending the list.
        EXPECT_EQ (groupsOfRows, named);
        EXPECT_EQ (colourId (ColourGroup::tile, 0x03), 0x0C010C03);
        // Here 0x0C is the item and 0x51 the group, while in the line before 0x0C was the group,
        // so a colourId that mixed up the two bytes would not pass both.
        EXPECT_EQ (colourId (ColourGroup::progressionNamePopup, 0x0C), 0x0C01510C);
    }
} // namespace
} // namespace harvex::test
