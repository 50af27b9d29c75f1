#include "ui/browser/ChordTiles.h"

#include "core/HarvexManager.h"
#include "ui/browser/BrowserColours.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

ChordItem::ChordItem (HarvexManager* managerToUse, ChordPtr chordToShow, int indexToUse, int location,
                      std::shared_ptr<RecordedItem> ownerItem)
    : manager (managerToUse)
    , chord (std::move (chordToShow))
    , index (indexToUse)
    , locationType (location)
    , owner (std::move (ownerItem))
{
}

juce::String ChordItem::getDisplayName() const
{
    if (chord == nullptr)
        return {};

    const auto scale = manager != nullptr ? manager->getSelectedScale() : nullptr;
    return chord->getNameInScale (scale, true);
}

void ChordItem::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (browserRowColour (0x06).withAlpha (0.16f));
    g.fillRoundedRectangle (area, 6.0f);
    g.setColour (browserRowColour (0x06).withAlpha (0.45f));
    g.drawRoundedRectangle (area, 6.0f, 1.0f);
    g.setColour (browserRowColour (0x00));
    g.setFont (getRegularFont (14.0f));
    g.drawFittedText (getDisplayName(), getLocalBounds().reduced (4), juce::Justification::centred, 2, 0.8f);
}

//==============================================================================
NoteItem::NoteItem (HarvexManager* managerToUse, NotePtr noteToShow, int indexToUse,
                    std::shared_ptr<RecordedItem> ownerItem)
    : manager (managerToUse)
    , note (std::move (noteToShow))
    , index (indexToUse)
    , owner (std::move (ownerItem))
{
}

void NoteItem::paint (juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced (0.5f);
    g.setColour (browserRowColour (0x09).withAlpha (0.2f));
    g.fillRoundedRectangle (area, 4.0f);
    g.setColour (browserRowColour (0x00));
    g.setFont (getRegularFont (12.0f));
    g.drawText (note != nullptr ? note->name : juce::String(), getLocalBounds(), juce::Justification::centred, true);
}

} // namespace harvex
