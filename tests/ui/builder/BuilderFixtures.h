#pragma once

#include "support/ui/BrowserViewFixtures.h"
#include "ui/builder/ProgressionBuilder2.h"

namespace harvex::test
{

/** A stand-in for the main view that holds the builder: it counts what the builder asks of it. */
struct TestBuilderHost : juce::Component, BuilderHost
{
    TestBuilderHost() { setSize (1000, 700); }

    void setChordEditorOpen (bool open) override
    {
        editorOpenRequests.push_back (open);
        if (state != nullptr)
            state->displayState.isEditingChord = open;
    }
    void toggleModulationExplorer (bool) override { ++modulationToggles; }
    void showPopup (std::unique_ptr<juce::Component> popup, PopupPlacement placement) override
    {
        shownPopup = std::move (popup);
        popupPlacement = placement;
    }
    void closePopup() override { ++closeRequests; }

    HarvexState* state = nullptr;
    std::vector<bool> editorOpenRequests;
    int modulationToggles = 0, closeRequests = 0;
    std::unique_ptr<juce::Component> shownPopup;
    PopupPlacement popupPlacement = PopupPlacement::ownBounds;
};

/** An instance with its builder inside a test host, at its closed bounds. */
class BuilderTest : public BrowserViewFixture<KitTest>
{
protected:
    TestBuilderHost host;
    std::unique_ptr<ProgressionBuilder2> builder;

    void SetUp() override
    {
        BrowserViewFixture<KitTest>::SetUp();
        host.state = &state;
        makeBuilder();
    }

    void TearDown() override
    {
        builder.reset();
        BrowserViewFixture<KitTest>::TearDown();
    }

    void makeBuilder()
    {
        builder.reset();
        builder = std::make_unique<ProgressionBuilder2> (hub);
        host.addAndMakeVisible (*builder);
        builder->setBounds (ProgressionBuilder2::getClosedBounds());
    }

    ProgressionModel& model() { return hub.getProgressionModel(); }
    ChordHolder2& slot (int tab, int index) { return *builder->getMatrixList().getHolder (tab, index); }

    /** The chord names of a pattern's eight slots ("" empty, "Rest"). */
    std::vector<juce::String> names (int tab)
    {
        std::vector<juce::String> out;
        for (const auto& s : model().getTabSlots (tab, false))
        {
            const auto c = s->getChord();
            out.push_back (c == nullptr ? juce::String() : c->isRest() ? juce::String ("Rest") : c->getName (false));
        }
        return out;
    }

    /** Delivers the model's and the engine's pending messages. */
    void settle() { pump (30); }
};

} // namespace harvex::test
