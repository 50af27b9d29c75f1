/*
 * Chooses which view's chords the incoming MIDI keys play. A toggle's click goes to setTarget(),
 * which stores the target's name and has applyTarget() ask the mapping controller for the binding.
 * The controller's change messages come back through changeListenerCallback(), which turns the
 * mapping source into a name again and passes it to setTarget(), so bindings made elsewhere show
 * here too. That circle ends because applyTarget() does not ask for a binding that is already in
 * place. What a click on the block does, and which toggles show, depends on whether the pads view
 * or the modulation explorer is open.
 */
#include "ui/menus/BindController.h"

#include "core/HarvexManager.h"
#include "ui/menus/InstrumentPlaySettingBlock.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

#include <algorithm>

namespace harvex
{

namespace
{
    // The block's own colours: idle, bound, bound under the mouse.
    constexpr int titleColourBase = colourId (ColourGroup::bindController, 0x00);
    // Targets are compared as text, so setting, applying and showing one must all use these names
    // and the two helpers below.
    const char* const browserTarget = "browser";
    const char* const scaleExplorerTarget = "scaleExplorer";
    const char* const builderTarget = "progressionBuilder";

    juce::String padTarget (int n)
    {
        return "Pad" + juce::String (n);
    }

    juce::String modulationTarget (int n)
    {
        return "Mod" + juce::String (n);
    }
} // namespace

BindController::BindController (HarvexManager& m)
    : HarvexButton ({})
    , manager (m)
{
    const auto setUp = [this] (juce::Button& toggle, const juce::String& label, const juce::String& tooltip)
    {
        toggle.setButtonText (label);
        toggle.setTooltip (tooltip);
        addAndMakeVisible (toggle);
    };

    addAndMakeVisible (octaveDownButton);
    addAndMakeVisible (octaveUpButton);
    setUp (sectionA, "SECTION A", "Bind incoming MIDI notes to Section A");
    setUp (sectionB, "SECTION B", "Bind incoming MIDI notes to Section B");
    setUp (sectionC, "SECTION C", "Bind incoming MIDI notes to Section C");

    for (int n = 1; n <= rows; ++n)
    {
        setUp (padToggles[(size_t) n - 1], "P" + juce::String (n),
               "Bind incoming MIDI notes to Pad " + juce::String (n));
        setUp (modulationToggles[(size_t) n - 1], "M" + juce::String (n),
               "Bind incoming MIDI notes to Modulation " + juce::String (n));
    }

    octaveDownButton.onClick = [this] { stepOctave (-1); };
    octaveUpButton.onClick = [this] { stepOctave (1); };
    sectionA.onClick = [this] { setTarget (sectionA.getToggleState() ? browserTarget : ""); };
    sectionB.onClick = [this] { setTarget (sectionB.getToggleState() ? scaleExplorerTarget : ""); };
    sectionC.onClick = [this] { setTarget (sectionC.getToggleState() ? builderTarget : ""); };

    // The row number is captured by value, as each handler outlives the loop. Clicking a pad or
    // modulation toggle that is already on keeps its target, whereas a section toggle that goes
    // off clears it.
    for (int n = 1; n <= rows; ++n)
    {
        padToggles[(size_t) n - 1].onClick = [this, n] { setTarget (padTarget (n)); };
        modulationToggles[(size_t) n - 1].onClick = [this, n] { setTarget (modulationTarget (n)); };
    }

    mappingWatch = subscribe (manager.getMappingController(), this);
    refreshTargets();
}

bool BindController::isPadsViewOpen() const
{
    return manager.getState().progressionState.isPadOpen.get();
}

bool BindController::isModulationOpen() const
{
    return manager.getState().modulationState.isModulationOpen.get();
}

// Sources 1 and 2 share one target. Sources 5 to 11 become Pad1 to Pad7 and 12 to 18 become Mod1
// to Mod7, so 7 gives "Pad3" and 14 gives "Mod3". applyTarget() uses the same offsets in reverse,
// so change both together.
juce::String BindController::targetOfSource (bool mapped, int source)
{
    if (! mapped)
        return {};

    if (source == 1 || source == 2)
        return browserTarget;

    if (source == 3)
        return scaleExplorerTarget;

    if (source == 4)
        return builderTarget;

    if (source >= 5 && source <= 11)
        return padTarget (source - 4);

    if (source >= 12 && source <= 18)
        return modulationTarget (source - 11);

    return {};
}

bool BindController::isBindingActive() const
{
    for (const auto* section : {&sectionA, &sectionB, &sectionC})
        if (section->getToggleState() && section->isEnabled())
            return true;

    return (isPadsViewOpen() || isModulationOpen()) && ! manager.getState().displayState.isEditingChord.get();
}

void BindController::clicked()
{
    // Ends the binding only in the section view; with pads or modulation open a click applies the
    // current target again. The target is not cleared here: that follows when the controller
    // reports the change and targetOfSource() returns an empty name.
    if (isBindingActive() && ! isPadsViewOpen() && ! isModulationOpen())
        manager.getMappingController().unmapAll();
    else
        applyTarget();
}

void BindController::applyTarget()
{
    auto& mapping = manager.getMappingController();
    const auto& state = manager.getState().mappingState;
    const auto mapped = state.isMapped.get();
    const auto source = state.source.get();

    // A lambda, so that each branch can return early and the layout and repaint below still run.
    const auto act = [&]
    {
        if (target == browserTarget)
        {
            // Either browser source counts as already bound, so a change between 1 and 2 does not
            // bind again.
            if (! (mapped && (source == 1 || source == 2)))
                mapping.mapBrowserChords();
            return;
        }

        if (target == scaleExplorerTarget)
        {
            if (! (mapped && source == 3))
                mapping.mapScaleExplorerChords();
            return;
        }

        if (target == builderTarget)
        {
            if (! (mapped && source == 4))
                mapping.mapBuilderSelection();
            return;
        }

        for (int n = 1; n <= rows; ++n)
        {
            if (target == padTarget (n))
            {
                if (source != n + 4)
                {
                    // Tabs count from 0, so Pad1 is tab 0. The refresh takes no tab argument, so
                    // the selection has to be made first.
                    manager.getProgressionModel().selectTab (n - 1);
                    mapping.refreshProgressionTabMapping();
                }
                return;
            }

            if (target == modulationTarget (n))
            {
                if (source != n + 11)
                    mapping.mapModulationRow (n, false);
                return;
            }
        }

        // Reached only when no named target matched; an empty target with nothing mapped needs no
        // call.
        if (target.isEmpty() && mapped)
            mapping.unmapAll();
    };

    act();
    resized();
    repaint();
}

void BindController::setTarget (const juce::String& newTarget)
{
    if (newTarget != target)
    {
        // Stored before the call, because applyTarget() reads the member.
        target = newTarget;
        applyTarget();
    }

    // Set even when the target is unchanged, because the click itself may have flipped a toggle: a
    // second click on the bound pad must leave it lit.
    sectionA.setToggleState (target == browserTarget, juce::dontSendNotification);
    sectionB.setToggleState (target == scaleExplorerTarget, juce::dontSendNotification);

    const auto& multiTabs = manager.getState().progressionState.multiTabs.get().values;

    // With several tabs in play the pads show that list instead of the target: values 0 and 2
    // light P1 and P3. The list counts from 0, the pads from 1.
    if (isPadsViewOpen() && ! multiTabs.empty())
    {
        sectionC.setToggleState (false, juce::dontSendNotification);

        for (int n = 1; n <= rows; ++n)
            padToggles[(size_t) n - 1].setToggleState (
                std::find (multiTabs.begin(), multiTabs.end(), n - 1) != multiTabs.end(), juce::dontSendNotification);
    }
    else
    {
        sectionC.setToggleState (target == builderTarget, juce::dontSendNotification);

        for (int n = 1; n <= rows; ++n)
            padToggles[(size_t) n - 1].setToggleState (target == padTarget (n), juce::dontSendNotification);
    }

    for (int n = 1; n <= rows; ++n)
        modulationToggles[(size_t) n - 1].setToggleState (target == modulationTarget (n), juce::dontSendNotification);
}

void BindController::stepOctave (int delta)
{
    // Without a target there is no binding to shift, so the octave stays.
    if (target.isNotEmpty())
        manager.getMappingController().setMappedOctave (manager.getState().triggerState.mappedOctave.get() + delta);
}

void BindController::changeListenerCallback (juce::ChangeBroadcaster*)
{
    refreshTargets();
    const auto& mapping = manager.getState().mappingState;
    // The name comes from the binding in place, so applyTarget() makes no new one: source 7 gives
    // "Pad3", and 7 equals 3 + 4.
    setTarget (targetOfSource (mapping.isMapped.get(), mapping.source.get()));
}

void BindController::refreshTargets()
{
    auto& mapping = manager.getMappingController();
    auto& progression = manager.getProgressionModel();
    const auto editing = manager.getState().displayState.isEditingChord.get();
    const auto pads = isPadsViewOpen();
    const auto modulation = isModulationOpen();
    const auto sections = ! pads && ! modulation;

    for (auto* section : {&sectionA, &sectionB, &sectionC})
        section->setVisible (sections);

    for (int n = 1; n <= rows; ++n)
    {
        padToggles[(size_t) n - 1].setVisible (pads);
        modulationToggles[(size_t) n - 1].setVisible (modulation);
    }

    // The shown toggles are placed now: a view that opens leaves the block's size as it was.
    resized();

    // Only one group has its enabled state brought up to date; the others keep theirs until their
    // view is shown and this runs again.
    if (sections)
    {
        const auto sources = mapping.getMappableSources();
        sectionA.setEnabled (sources.browser);
        sectionB.setEnabled (sources.scaleExplorer);
        sectionC.setEnabled (sources.builder);
    }
    else if (pads)
    {
        // A pad needs a playable tab, and all pads are disabled while a chord is being edited.
        for (int n = 1; n <= rows; ++n)
            padToggles[(size_t) n - 1].setEnabled (progression.isPlayableTab (n - 1) && ! editing);
    }
    else
    {
        // The rows the current tool can play, as the progression model publishes them.
        for (int n = 1; n <= rows; ++n)
            modulationToggles[(size_t) n - 1].setEnabled (progression.isModulationRowAvailable (n - 1) && ! editing);
    }
}

juce::String BindController::getTitle() const
{
    if (isPadsViewOpen())
        return "BIND MIDI: PADS VIEW";

    if (isModulationOpen())
        return "BIND MIDI: MODULATION VIEW";

    return "BIND MIDI";
}

juce::String BindController::getTooltipText() const
{
    // The same condition as in clicked(), so that the text names what a click will do; keep the
    // two in step.
    return isBindingActive() && ! isPadsViewOpen() && ! isModulationOpen()
               ? "Unbind incoming MIDI notes from chord triggers"
               : "Bind incoming MIDI notes to chord triggers";
}

void BindController::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto w = getWidth();
    const auto band = juce::jmin (getHeight(), InstrumentPlaySettingBlock::bandHeight);
    InstrumentPlaySettingBlock::paintFrame (g, w, getHeight());

    const auto active = isBindingActive();
    // Offsets into the block's colours: 5 idle, 6 bound, 7 bound under the mouse. Holding the
    // button down falls back to 6.
    const auto index = active ? (isMouseOver && ! isButtonDown ? 7 : 6) : 5;
    // Refreshed on each paint, so the tooltip follows the state as long as changes lead to a
    // repaint.
    setTooltip (getTooltipText());

    g.setFont (getRegularFont (12.0f));
    g.setColour (findColour (titleColourBase + index));
    // The text ends 60 pixels before the right edge, clear of the two octave buttons, which take
    // the last 50.
    g.drawText (getTitle(), juce::Rectangle<int> (6, 0, juce::jmax (w - 66, 0), juce::jmax (band - 1, 0)),
                juce::Justification::centredLeft, true);
}

void BindController::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto band = juce::jmin (h, InstrumentPlaySettingBlock::bandHeight);
    const auto y = h - band;

    octaveDownButton.setBounds (w - 50, 0, 25, 20);
    octaveUpButton.setBounds (w - 25, 0, 25, 20);

    const auto pads = isPadsViewOpen();

    if (! pads && ! isModulationOpen())
    {
        // At a width of 260, A spans 5 to 80, B 92 to 174 and C 184 to 260. B takes what is left
        // over and shrinks to nothing first when the block gets narrow.
        const auto a = juce::jmin (w, 80);
        const auto c = juce::jmin (w - a, 76);
        sectionA.setBounds (5, y, juce::jmax (a - 5, 0), band);
        sectionC.setBounds (w - c, y, c, band);
        sectionB.setBounds (a + 12, y, juce::jmax (w - c - a - 22, 0), band);
        return;
    }

    // If both views are open, the pads are the ones laid out.
    auto& toggles = pads ? padToggles : modulationToggles;
    int x = 0;

    for (auto& t : toggles)
    {
        // Seven toggles of 37 need 259 pixels. At a width of 200 five fit in full, the sixth gets
        // 15 and the seventh 0.
        const auto width = juce::jmin (juce::jmax (w - x, 0), 37);
        t.setBounds (x, y, width, band);
        x += width;
    }
}

} // namespace harvex
