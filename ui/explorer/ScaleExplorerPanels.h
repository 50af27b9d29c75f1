#pragma once

#include "ui/browser/ChordItemRows.h"

namespace harvex
{

class ScaleExplorerNavigationModel;

/**
    A tile row of the scale explorer: location 3, so a MIDI binding of the explorer plays its
    chords. The three kinds differ only in the list of the explorer's model they show.
*/
class ScaleExplorerPanel : public BaseChordItemsComponent
{
public:
    ScaleExplorerPanel (HarvexManager& hub, ScaleExplorerNavigationModel& model, LassoableSelection* shared);

    /** Shows the model's list; an empty list leaves no tile. */
    void refresh();

protected:
    virtual std::vector<ChordPtr> source() = 0;

    ScaleExplorerNavigationModel& model;
};

class DiatonicChordsPanel : public ScaleExplorerPanel
{
public:
    using ScaleExplorerPanel::ScaleExplorerPanel;

protected:
    std::vector<ChordPtr> source() override;
};

class VoicingPanel : public ScaleExplorerPanel
{
public:
    using ScaleExplorerPanel::ScaleExplorerPanel;

protected:
    std::vector<ChordPtr> source() override;
};

class ChordVariationsPanel : public ScaleExplorerPanel
{
public:
    using ScaleExplorerPanel::ScaleExplorerPanel;

protected:
    std::vector<ChordPtr> source() override;
};

} // namespace harvex
