#pragma once

#include "ui/shell/kit/Palette.h"

namespace harvex
{

/** The groups of the component colours (ids 0x0C01GGNN), one per component class; the
    look-and-feel's table (ComponentColours.cpp) fills them. */
enum class ColourGroup : int
{
    controlPanel = 0x01,
    filterClearButton = 0x08,
    tileText = 0x0B,
    tile = 0x0C,
    fretboard = 0x0E,
    fretboardNote = 0x0F,
    keyboard = 0x10,
    octaveButton = 0x11,
    keyboardFrame = 0x12,
    bindOctaveControl = 0x14,
    bindController = 0x15,
    instrumentButton = 0x16,
    resultList = 0x18,
    scaleItem = 0x19,
    scaleToggleNameButton = 0x1A,
    buttonBackground = 0x1B,
    welcomeScreen = 0x1D,
    button = 0x1E,
    iconButton = 0x20,
    selector = 0x21,
    popupLink = 0x23,
    tickButton = 0x27,
    bindIndicator = 0x28,
    /** Not in the table: the browser's rows fall back to palette colours. */
    browserRow = 0x2D,
    guideActionButton = 0x33,
    guideExitButton = 0x34,
    progressionNamePopupButton = 0x35,
    notification = 0x37,
    popupFrame = 0x3B,
    confirmPopup = 0x3C,
    guide = 0x41,
    scaleExplorer = 0x43,
    closeButton = 0x46,
    dropZone = 0x4F,
    progressionNamePopup = 0x51
};

/** The id of a group's entry. */
constexpr int colourId (ColourGroup group, int entry) noexcept
{
    return palette::componentId ((int) group, entry);
}

/** The entries the views name; the others are read by their entry number within the group. */
namespace colourIds
{
    constexpr int statusLabel = colourId (ColourGroup::controlPanel, 0x02);
    constexpr int statusValue = colourId (ColourGroup::controlPanel, 0x03);

    constexpr int filterClearButton = colourId (ColourGroup::filterClearButton, 0x00);
    constexpr int filterClearButtonOver = colourId (ColourGroup::filterClearButton, 0x01);

    /** The chord name over a numeral or a sub-text. */
    constexpr int tileName = colourId (ColourGroup::tileText, 0x00);
    /** A chord name alone, and the numeral line. */
    constexpr int tileLine = colourId (ColourGroup::tileText, 0x01);
    /** The selection number and the drag-over glyph. */
    constexpr int tileMark = colourId (ColourGroup::tileText, 0x02);

    constexpr int tileSelectionFrame = colourId (ColourGroup::tile, 0x00);
    constexpr int tileBand = colourId (ColourGroup::tile, 0x01);
    /** The band of a chord whose root is outside the selected scale, and such a note's text. */
    constexpr int tileBandOutsideScale = colourId (ColourGroup::tile, 0x03);
    /** The band of a chord on a degree of the selected scale that is not the scale's own. */
    constexpr int tileBandNotDiatonic = colourId (ColourGroup::tile, 0x04);
    /** The first of the three drag-over bands (replace, swap, insert). */
    constexpr int tileBandDragOver = colourId (ColourGroup::tile, 0x05);

    constexpr int fretboardBackground = colourId (ColourGroup::fretboard, 0x01);
    constexpr int fretboardFret = colourId (ColourGroup::fretboard, 0x02);
    constexpr int fretboardFretNumber = colourId (ColourGroup::fretboard, 0x03);

    constexpr int octaveButton = colourId (ColourGroup::octaveButton, 0x00);
    constexpr int octaveButtonOver = colourId (ColourGroup::octaveButton, 0x01);

    constexpr int keyboardFrame = colourId (ColourGroup::keyboardFrame, 0x01);
    constexpr int keyboardFrameShade = colourId (ColourGroup::keyboardFrame, 0x02);
    constexpr int keyboardFrameClear = colourId (ColourGroup::keyboardFrame, 0x03);

    constexpr int instrumentButton = colourId (ColourGroup::instrumentButton, 0x00);
    constexpr int instrumentButtonOver = colourId (ColourGroup::instrumentButton, 0x01);
    constexpr int instrumentButtonOn = colourId (ColourGroup::instrumentButton, 0x02);

    constexpr int resultListHeader = colourId (ColourGroup::resultList, 0x01);
    constexpr int scaleToggleName = colourId (ColourGroup::scaleToggleNameButton, 0x00);

    constexpr int buttonBackgroundText = colourId (ColourGroup::buttonBackground, 0x00);
    constexpr int buttonBackgroundOver = colourId (ColourGroup::buttonBackground, 0x01);

    constexpr int welcomeTitle = colourId (ColourGroup::welcomeScreen, 0x01);
    constexpr int welcomeHeading = colourId (ColourGroup::welcomeScreen, 0x02);
    constexpr int welcomeDescription = colourId (ColourGroup::welcomeScreen, 0x03);

    /** The first of the style colours every button reads at construction. */
    constexpr int buttonStyle = colourId (ColourGroup::button, 0x00);
    constexpr int buttonSelectedText = colourId (ColourGroup::button, 0x08);
    constexpr int buttonToggled = colourId (ColourGroup::button, 0x0B);

    constexpr int selectorValue = colourId (ColourGroup::selector, 0x0C);
    constexpr int selectorArrow = colourId (ColourGroup::selector, 0x0B);

    constexpr int popupBackdrop = colourId (ColourGroup::popupFrame, 0x00);
    constexpr int popupOutline = colourId (ColourGroup::popupFrame, 0x02);
    constexpr int confirmQuestion = colourId (ColourGroup::confirmPopup, 0x00);

    constexpr int scaleExplorerTypeName = colourId (ColourGroup::scaleExplorer, 0x0D);
    constexpr int closeButton = colourId (ColourGroup::closeButton, 0x00);
    constexpr int dropMarker = colourId (ColourGroup::dropZone, 0x09);
} // namespace colourIds

} // namespace harvex
