/*
 * Builds a new tile for each selected tile that is not null and lays the copies out in one row, in
 * the order given.
 */
#include "ui/browser/ChordItemMulti.h"

namespace harvex
{

ChordItemMulti::ChordItemMulti (const std::vector<ChordItem*>& tiles)
{
    for (auto* tile : tiles)
    {
        if (tile == nullptr)
            continue;
        auto copy = std::make_unique<ChordItem> (tile->getManager(), tile->getChord(), tile->getIndex(),
                                                 tile->getLocationType(), nullptr);
        addAndMakeVisible (*copy);
        copies.push_back (std::move (copy));
    }
}

void ChordItemMulti::resized()
{
    for (size_t i = 0; i < copies.size(); ++i)
    {
        // Copies sit at the rows' chord pitch, so the third one starts at x = 184.
        const juce::Rectangle<int> bounds (92 * (int) i, 0, ChordItem::width, ChordItem::height);
        if (copies[i]->getBounds() != bounds)
            copies[i]->setBounds (bounds);
    }
}

} // namespace harvex
