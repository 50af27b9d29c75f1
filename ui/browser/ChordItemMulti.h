#pragma once

#include "ui/browser/ChordItem.h"

#include <memory>
#include <vector>

namespace harvex
{

/** The drag image of a multi-selection: a row of copies of the selected chord tiles. */
class ChordItemMulti : public juce::Component
{
public:
    explicit ChordItemMulti (const std::vector<ChordItem*>& tiles);

    const std::vector<std::unique_ptr<ChordItem>>& getCopies() const noexcept { return copies; }
    void paint (juce::Graphics&) override {}
    void resized() override;

private:
    std::vector<std::unique_ptr<ChordItem>> copies;
};

} // namespace harvex
