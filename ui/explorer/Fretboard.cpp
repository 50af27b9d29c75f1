/*
 * Draws a six-string neck and turns clicks on it into notes. setTuning builds the cells and an
 * index from pitch to cells; the mouse handlers all lead to updateNoteUnderMouse, which tracks the
 * hovered and held pitch of each pointer and then plays the note or, while a chord is edited,
 * changes the shared key state. A 50 ms timer copies sounding notes into that key state and
 * repaints the cells whose pitch changed. Cells take no clicks and look up their state when they
 * paint.
 */
#include "ui/explorer/Fretboard.h"

#include "core/HarvexManager.h"
#include "data/GuitarTunings.h"
#include "theory/Scale.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Visibility.h"

#include <cmath>

namespace harvex
{
namespace fretboard
{
    int cellWidth (int fret) noexcept
    {
        if (fret <= 0)
            return 20;
        // Each fret is 5% narrower than the one before, cut to whole pixels: fret 1 is 70 wide and
        // fret 2 is 66. The open string has a fixed width instead.
        return (int) (74.0f * std::pow (0.95f, (float) fret));
    }

    int cellGap (int fret) noexcept
    {
        return fret == 0 ? 3 : 1;
    }

    int cellX (int fret) noexcept
    {
        int x = 0;
        // Adding up the truncated widths keeps cells and gaps flush: fret 2 starts at 20 + 3 + 70
        // + 1 = 94. Layout, hit testing and painting all step by these same two functions and must
        // stay in agreement.
        for (int f = 0; f < fret; ++f)
            x += cellWidth (f) + cellGap (f);
        return x;
    }

    bool cellAt (juce::Point<float> point, int& stringIndex, int& fret) noexcept
    {
        const auto x = juce::roundToInt (point.x), y = juce::roundToInt (point.y);
        if (x < 0 || x > 820 || y - 4 < 0 || y - 4 > 94)
            return false;

        // Strings are 16 pixels apart from y 4, so y = 40 gives 36 / 16 = string 2. The pixel
        // between two strings belongs to the upper one.
        stringIndex = juce::jmin ((y - 4) / 16, 5);
        int end = 0, walked = 0;
        // Walks right until a cell's end reaches x: for x = 50 the ends are 23 and 94, two steps,
        // hence fret 1. A gap belongs to the cell on its left. At x = 0 nothing is walked, and the
        // clamp turns -1 into fret 0.
        while (end < x && walked < numFrets)
            end += cellWidth (walked) + cellGap (walked), ++walked;
        fret = juce::jlimit (0, numFrets - 1, walked - 1);
        return true;
    }

    std::pair<int, int> cellColourIds (bool played, bool lit, bool editor, bool hovered, bool inScale) noexcept
    {
        constexpr int base = colourId (ColourGroup::fretboardNote, 0x00);
        // The first id is the fill, the second the text. The order of the tests sets the priority:
        // played beats lit, lit beats editor. Hovering looks like lit except on an editor key,
        // which has hover colours of its own.
        if (played)
            return {base + (inScale ? 0x0F : 0x10), base + 0x02};
        if (lit || (! editor && hovered))
            return {base + (inScale ? 0x08 : 0x09), base + (inScale ? 0x04 : 0x03)};
        if (editor)
            return {base + (hovered ? 0x11 : 0x12), base + (inScale && hovered ? 0x13 : 0x06)};
        return {base + 0x0C, base + (inScale ? 0x05 : 0x01)};
    }

    int noteOffTick (double blockStartTick, int ticksPerBeat, double tempo) noexcept
    {
        // 450 ms expressed in ticks: at tempo 120 a beat lasts 500 ms, so with 480 ticks per beat
        // the note ends 432 ticks after the block starts.
        return (int) (blockStartTick + ticksPerBeat * 450.0 / (60000.0 / tempo));
    }
} // namespace fretboard

juce::PopupMenu buildTuningMenu (const GuitarTunings& table, int currentTuningId)
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Tunings");
    struct Range
    {
        int above;
        const char* header;
    };
    constexpr Range ranges[] = {
        {99, "{-}Custom"}, {9999, "{-}Regular"}, {49999, "{-}Bass"}, {59999, "{-}Baritone"}, {99999, "{-}Other"}};
    int previous = 0;
    for (const auto& [id, tuning] : table.tunings)
    {
        for (const auto& r : ranges)
            if (id > r.above && previous < r.above)
                menu.addSectionHeader (r.header);
        // The item id is the tuning id itself, so the menu's result can be used as one. JUCE
        // returns 0 for a dismissed menu, which is why no tuning may have id 0.
        menu.addItem (id, tuning.name, true, id == currentTuningId);
        previous = id;
    }
    return menu;
}

//==============================================================================
FretboardNote::FretboardNote (HarvexManager* m, NotePtr n, int p, int f)
    : manager (m)
    , note (std::move (n))
    , pitch (p)
    , fret (f)
{
    // Cells and strings let the mouse through, so the fretboard gets every event and one drag can
    // run across cells.
    setInterceptsMouseClicks (false, false);
}

void FretboardNote::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    const juce::Rectangle<float> cell (1.0f, 0.0f, w - 2.0f, h);
    g.setColour (findColour (colourId (ColourGroup::fretboardNote, 0x00)));
    g.fillRoundedRectangle (cell, 2.0f);

    // A cell of a missing string has no note and pitch -1; it shows a cross and returns before
    // anything below uses the note.
    if (note == nullptr)
    {
        g.setColour (findColour (colourId (ColourGroup::fretboardNote, 0x0A)));
        g.fillRoundedRectangle (cell, 2.0f);
        g.setColour (findColour (colourId (ColourGroup::fretboardNote, 0x07)));
        g.setFont (getRegularFont (10.0f));
        g.drawText ("x", cell, juce::Justification::centred, false);
        return;
    }

    auto& keys = manager->getKeyState();
    // High frets can go past MIDI pitch 127, where there is no key word; such a cell counts as
    // unlit.
    const auto word = pitch >= 0 && pitch < 128 ? keys.getKeyWord (pitch) : 0u;
    // The low two bits mean played, bit 2 lit and bit 7 an editor key. A word of 0b10000100 is lit
    // and an editor key, and cellColourIds then lets lit win.
    const bool played = (word & 0b11u) != 0, lit = (word >> 2) & 1u, editor = (word >> 7) & 1u;
    const auto scale = manager->getSelectedScale();
    const bool inScale = scale != nullptr && scale->containsNote (note);
    const auto [fill, text] = fretboard::cellColourIds (played, lit, editor, isHovered, inScale);

    g.setColour (findColour (fill));
    g.fillRoundedRectangle (cell, 2.0f);

    auto font = getRegularFont (10.0f);
    auto name = note->name;
    if (inScale)
    {
        name = scale->getSpelledNoteName (note->pitchClass);
        font = font.withHeight (12.0f);
    }
    const auto textColour = findColour (text);
    g.setColour (textColour);
    g.setFont (font);
    g.drawText (name, cell, juce::Justification::centred, false);

    // Only C cells carry an octave number, counted so that pitch 60 shows 60 / 12 - 2 = 3. The
    // open cell, just 20 pixels wide, gets none.
    if (note->pitchClass == 0 && fret > 0)
    {
        const auto c = (int) std::ceil (font.getStringWidthFloat (name + "  "));
        g.setColour (textColour.withMultipliedAlpha (0.6f));
        g.setFont (getLightFont (9.0f));
        // The number takes what is left of the cell beyond the measured name; the lower limit
        // keeps that width from going negative in a narrow cell.
        g.drawText (juce::String (pitch / 12 - 2),
                    juce::Rectangle<float> ((float) c + 1.0f, 2.0f, juce::jmax (0.0f, w - 2.0f - (float) c), h - 2.0f),
                    juce::Justification::centred, false);
    }
}

FretboardString::FretboardString (HarvexManager* manager, int open, int i)
    : openPitch (open)
    , index (i)
{
    setInterceptsMouseClicks (false, false);
    for (int fret = 0; fret < fretboard::numBuiltCells; ++fret)
    {
        const bool missing = openPitch < 0;
        notes.push_back (std::make_unique<FretboardNote> (
            manager, missing ? nullptr : getNoteForPitchClass ((openPitch + fret) % 12),
            missing ? -1 : openPitch + fret, fret));
        addAndMakeVisible (*notes.back());
    }
}

void FretboardString::resized()
{
    // Only the first numFrets cells get bounds, so numBuiltCells must not be smaller than
    // numFrets; cells past that have no size and do not show.
    for (int fret = 0; fret < fretboard::numFrets; ++fret)
        notes[(size_t) fret]->setBounds (fretboard::cellX (fret), 0, fretboard::cellWidth (fret), getHeight());
}

//==============================================================================
Fretboard::Fretboard (MidiKeyboardState& state, HarvexManager& m)
    : keyboardState (state)
    , manager (m)
{
    // -1 means no pitch or nothing pending. The two mouse arrays are indexed by pointer, the two
    // scheduled ones by pitch.
    mouseOverNotes.fill (-1);
    mouseDownNotes.fill (-1);
    scheduledNoteOffTicks.fill (-1);
    scheduledNoteOffChannels.fill (0);
    setTuning (10);
    notesWatch = subscribe (keyboardState, this);
    startTimer (50);
    scaleWatch = manager.getState().onChange (manager.getState().displayState.selectedScale, [this] { repaint(); });
}

void Fretboard::setTuning (int tuningId)
{
    tuning = harvex::getTuning (tuningId);
    strings.clear();
    // The index must be emptied together with the strings, or it would go on naming cells of the
    // old tuning.
    positionsByPitch.clear();

    auto pitches = tuning.openStringPitches;
    // Missing strings are padded with -1 before the reversal, so they end up in the top rows:
    // pitches 28, 33, 38, 43 become -1, -1, 43, 38, 33, 28. Pitches beyond the sixth are dropped.
    pitches.resize (6, -1);
    std::reverse (pitches.begin(), pitches.end());
    for (int i = 0; i < 6; ++i)
    {
        const auto open = pitches[(size_t) i];
        strings.push_back (std::make_unique<FretboardString> (&manager, open, i));
        addAndMakeVisible (*strings.back());
        if (open >= 0)
            for (int fret = 0; fret < fretboard::numFrets; ++fret)
                positionsByPitch[open + fret].emplace_back (i, fret);
    }
    resized();
}

const std::vector<std::pair<int, int>>& Fretboard::positionsOf (int pitch) const
{
    // The result is a reference, so an unknown pitch needs a lasting empty list to refer to.
    // Callers can therefore pass -1 and simply loop over nothing.
    static const std::vector<std::pair<int, int>> none;
    const auto found = positionsByPitch.find (pitch);
    return found != positionsByPitch.end() ? found->second : none;
}

FretboardNote* Fretboard::cellAt (int stringIndex, int fret) const
{
    if (stringIndex < 0 || stringIndex >= (int) strings.size() || fret < 0 || fret >= fretboard::numBuiltCells)
        return nullptr;
    return strings[(size_t) stringIndex]->notes[(size_t) fret].get();
}

void Fretboard::resized()
{
    // The offset of 4 and the step of 16 must match the ones cellAt in the namespace uses to find
    // the string.
    for (size_t i = 0; i < strings.size(); ++i)
        strings[i]->setBounds (2, 4 + 16 * (int) i, 817, 15);
}

int Fretboard::getNoteAtPosition (juce::Point<float> point) const
{
    int s = 0, fret = 0;
    if (! fretboard::cellAt (point, s, fret))
        return -1;
    const auto* cell = cellAt (s, fret);
    return cell != nullptr ? cell->pitch : -1;
}

bool Fretboard::isEditingChord() const
{
    return manager.getState().displayState.isEditingChord.get();
}

void Fretboard::repaintPitch (int pitch)
{
    for (const auto& [s, fret] : positionsOf (pitch))
        if (auto* cell = cellAt (s, fret))
            cell->repaint();
}

void Fretboard::setHoverFlags (int oldPitch, int newPitch)
{
    const auto underSomeFinger = [this] (int pitch)
    { return std::find (mouseOverNotes.begin(), mouseOverNotes.end(), pitch) != mouseOverNotes.end(); };

    // Hover is worked out afresh from all pointers, since another finger may still be on the old
    // pitch. mouseOverNotes has to be updated before this is called.
    for (const auto pitch : {oldPitch, newPitch})
    {
        const bool hovered = pitch >= 0 && underSomeFinger (pitch);
        for (const auto& [s, fret] : positionsOf (pitch))
            if (auto* cell = cellAt (s, fret))
            {
                cell->isHovered = hovered;
                cell->repaint();
            }
    }
}

void Fretboard::updateNoteUnderMouse (juce::Point<float> point, bool isDown, int finger)
{
    if (finger < 0 || finger >= (int) mouseOverNotes.size())
        return;

    const auto p = getNoteAtPosition (point);
    const auto over = mouseOverNotes[(size_t) finger];
    const auto held = mouseDownNotes[(size_t) finger];

    if (p != over)
    {
        mouseOverNotes[(size_t) finger] = p;
        setHoverFlags (over, p);
    }

    const auto release = [&]
    {
        if (held < 0)
            return;
        // This pointer's slot is cleared first, so the search that follows sees only other
        // pointers. The note ends when no other one still holds it.
        mouseDownNotes[(size_t) finger] = -1;
        if (std::find (mouseDownNotes.begin(), mouseDownNotes.end(), held) == mouseDownNotes.end())
            keyboardState.noteOff (midiChannel, held, 1.0f);
    };

    if (! isDown)
    {
        release();
        return;
    }
    // Dragging within one pitch, even to another cell that has it, does not strike the note again.
    if (p == held)
        return;

    release();
    // Off the neck, or on a pitch another finger holds, the old note has been released but no new
    // one starts, and this pointer holds nothing.
    if (p < 0 || std::find (mouseDownNotes.begin(), mouseDownNotes.end(), p) != mouseDownNotes.end())
        return;

    auto& transformer = manager.getTransformer();
    const auto channel = juce::jlimit (1, 16, midiChannel);

    if (keyboardState.isNoteOn (channel, p))
    {
        // A repeated click restarts the note: only this view's own pending note-off goes, so a
        // note-off another source scheduled for the same pitch still ends that source's note.
        if (scheduledNoteOffTicks[(size_t) p] >= 0)
            transformer.removeViewNoteOff (scheduledNoteOffChannels[(size_t) p], p, scheduledNoteOffTicks[(size_t) p]);
        scheduledNoteOffTicks[(size_t) p] = -1;
        keyboardState.noteOff (channel, p, 1.0f);
    }

    if (isEditingChord())
    {
        auto& keys = manager.getKeyState();
        const bool vm = keys.isVelocityEditing();
        // Velocity editing raises the key to full velocity and leaves it in or out of the chord;
        // otherwise the key gets 0.7 and is toggled. The preview below sounds at the same
        // velocity.
        if (vm)
        {
            keys.setVelocity (p, 1.0f);
        }
        else
        {
            keys.setVelocity (p, 0.7f);
            keys.toggleEditorKey (p);
        }
        // Called after the key state has changed, so that the listener reads the new keys.
        if (onEditorKeysChanged)
            onEditorKeysChanged();
        transformer.schedulePreviewNotes (PlayableItem (p, vm ? 1.0f : 0.7f), TransformerParameters{});
    }
    else
    {
        keyboardState.noteOn (channel, p, 1.0f);
    }

    const auto tempo = manager.getTempo();
    const auto ticksPerBeat = manager.getTicksPerBeat();
    const auto start = transformer.getBlockStartTick();
    const auto tick = fretboard::noteOffTick (start, ticksPerBeat, tempo);
    // The cutoff is 500 ms before the block start: at tempo 120 that is one beat back.
    const auto dropBefore = (int) (start - ticksPerBeat * 500.0 / (60000.0 / tempo));
    transformer.scheduleViewNoteOff (channel, p, tick, dropBefore);
    // Tick and channel are remembered together because removeViewNoteOff needs both to pick out
    // this view's own note-off at the next click.
    scheduledNoteOffTicks[(size_t) p] = tick;
    scheduledNoteOffChannels[(size_t) p] = channel;

    mouseDownNotes[(size_t) finger] = p;
}

void Fretboard::mouseMove (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
    shouldCheckMousePos = false;
}

void Fretboard::mouseEnter (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
}
void Fretboard::mouseExit (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
}

void Fretboard::mouseDown (const juce::MouseEvent& e)
{
    if (getNoteAtPosition (e.position) < 0)
        return;
    updateNoteUnderMouse (e.position, true, e.source.getIndex());
    // Outside chord editing the timer keeps polling the pointer after a press; in the editor it
    // must not, or sliding over cells would toggle them.
    shouldCheckMousePos = ! isEditingChord();
}

void Fretboard::mouseDrag (const juce::MouseEvent& e)
{
    // In the editor one press changes one key, so a drag that has moved is ignored.
    if (isEditingChord() && e.position != e.mouseDownPosition)
        return;
    updateNoteUnderMouse (e.position, true, e.source.getIndex());
}

void Fretboard::mouseUp (const juce::MouseEvent& e)
{
    updateNoteUnderMouse (e.position, false, e.source.getIndex());
    shouldCheckMousePos = false;
}

void Fretboard::paint (juce::Graphics& g)
{
    const auto W = (float) getWidth(), H = (float) getHeight();
    juce::Path clip;
    clip.addRoundedRectangle (0.0f, 1.0f, W - 38.0f, H - 3.0f, 3.0f);
    g.reduceClipRegion (clip);
    g.setColour (juce::Colours::white.withAlpha ((juce::uint8) 0x12));
    g.fillPath (clip);
    g.setColour (findColour (colourIds::fretboardBackground));
    g.fillRoundedRectangle (1.0f, 2.0f, W - 40.0f, H - 5.0f, 3.0f);

    g.setFont (getBoldFont (9.0f));
    // Starts at 2, the strings' left edge, and advances as cellX does, so numbers and frets line
    // up with the cells.
    float x = 2.0f;
    for (int fret = 0; fret < fretboard::numFrets; ++fret)
    {
        const auto w = (float) fretboard::cellWidth (fret);
        if (fret == 0 || fret == 3 || fret == 5 || fret == 7 || fret == 9 || fret == 12 || fret == 15)
        {
            g.setColour (findColour (colourIds::fretboardFretNumber).withAlpha ((juce::uint8) 178));
            g.drawText (juce::String (fret), juce::Rectangle<float> (x, 98.0f, w, 12.0f),
                        juce::Justification::centredTop, false);
        }
        g.setColour (findColour (colourIds::fretboardFret));
        // The first bar fills the 3-pixel gap after the 20-pixel open cell; the later ones fill
        // the 1-pixel gaps between cells.
        if (fret == 0)
            g.fillRoundedRectangle (x + 20.0f, 4.0f, 3.0f, 100.0f, 1.0f);
        else if (fret < 16)
            g.fillRoundedRectangle (x + w, 4.0f, 1.0f, 100.0f, 1.0f);
        x += w + (float) fretboard::cellGap (fret);
    }
}

void Fretboard::timerCallback()
{
    // Nothing is consumed while hidden: the flag and the pending key changes wait for the first
    // tick when the view shows again.
    if (! isVisibleOnDesktop (*this))
        return;

    auto& keys = manager.getKeyState();
    // The flag is cleared before the masks are read, so a change that sets it again during the
    // scan is picked up on the next tick.
    if (shouldCheckState.exchange (false))
    {
        for (int note = 0; note < 128; ++note)
        {
            const bool sounding = (midiInChannelMask & keyboardState.getNoteMask (note)) != 0;
            if (sounding != soundingNotes[(size_t) note])
            {
                soundingNotes.set ((size_t) note, sounding);
                keys.setKey (note, HarvexKeyState::fretboardLayer, sounding);
            }
        }
    }

    for (int note = 0; note < 128; ++note)
        if (keys.hasKeyChanged (note))
        {
            // The snapshot is taken as the change is handled, and the loop runs after the copying
            // above, so newly sounding notes are repainted in the same tick. Changes that others
            // made to the key state are drawn here too.
            keys.takeKeySnapshot (note);
            repaintPitch (note);
        }

    if (shouldCheckMousePos)
        for (auto& source : juce::Desktop::getInstance().getMouseSources())
        {
            auto* under = source.getComponentUnderMouse();
            // Mouse sources report screen positions, so the point is converted to this view's
            // coordinates before it goes the same way as a mouse event.
            if (under == this || isParentOf (under))
                updateNoteUnderMouse (getLocalPoint (nullptr, source.getScreenPosition()), source.isDragging(),
                                      source.getIndex());
        }
}

} // namespace harvex
