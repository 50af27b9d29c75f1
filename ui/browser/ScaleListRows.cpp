/*
 * Builds and draws the rows of the scale list and answers presses on them. ScaleListRow does the
 * shared work of layout, painting, selection, spelling and preview, while ScaleItem and ResultItem
 * supply the column texts and the bubble text through getColumns() and getNotesText(). A row finds
 * its ResultList by walking up its parents, so a press on it or on its notes button has no effect
 * outside such a list. A preview goes from the row to the playback engine, whose messages come
 * back to the preview button and switch its glyph.
 */
#include "ui/browser/ScaleListRows.h"

#include "core/HarvexManager.h"
#include "theory/MidiNote.h"
#include "ui/browser/BrowserColours.h"
#include "ui/browser/ResultList.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    // These code points lie in Unicode's private use area, so they need a button whose font is an
    // icon font.
    constexpr juce::juce_wchar playGlyph = 0xF04B, stopGlyph = 0xF04D, infoGlyph = 0xF129;

    juce::String glyph (juce::juce_wchar c)
    {
        return juce::String::charToString (c);
    }

    // Asks the default look-and-feel rather than a component, so it also works in constructors,
    // before the button has a parent to inherit colours from.
    juce::Colour lookColour (int id)
    {
        return juce::LookAndFeel::getDefaultLookAndFeel().findColour (id);
    }

    void appendText (juce::AttributedString& text, const juce::String& part, const juce::Font& font, int paletteId)
    {
        text.append (part, font, lookColour (paletteId));
    }
} // namespace

//==============================================================================
ScalePreviewButton::ScalePreviewButton (HarvexManager* managerToUse)
    : HarvexButton ("harvexRound")
    , manager (managerToUse)
{
    font = getIconFontSolid (6.0f);
    setTooltip ("Listen to the notes of the scale");
    setPlaying (false);
}

// Called just before a preview starts. The subscription lasts until the engine reports a stop, so
// the button ignores playback that begins elsewhere afterwards.
void ScalePreviewButton::followPlayback (juce::ActionBroadcaster& engine)
{
    // A second add of the same listener is no add at all, so a live handle stays as it is.
    if (! playbackWatch.isActive())
        playbackWatch = subscribe (engine, this);
}

// Sets glyph, offset and colours together, so the constructor and both playback messages leave the
// button in one consistent look. The colours are looked up at each call and kept until the next
// one.
void ScalePreviewButton::setPlaying (bool playing)
{
    setButtonText (glyph (playing ? stopGlyph : playGlyph));
    textOffset = {playing ? 0 : 1, 0};

    if (playing)
    {
        overrideTextColour = lookColour (100);
        overrideOverColour = lookColour (100).withAlpha ((juce::uint8) 0xF2);
    }
    else
    {
        // The cast selects the byte version of withAlpha(); 0xB2 is 178 of 255, about 70 percent
        // opaque.
        overrideTextColour = lookColour (colourIds::buttonBackgroundText).withAlpha ((juce::uint8) 0xB2);
        overrideOverColour = lookColour (colourIds::buttonBackgroundOver);
    }

    overrideToggledColour = lookColour (colourIds::buttonToggled);
    repaint();
}

void ScalePreviewButton::actionListenerCallback (const juce::String& message)
{
    if (message == "PlaybackStarted")
    {
        setPlaying (true);
    }
    else if (message == "PlaybackStopped")
    {
        setPlaying (false);
        // Dropping the handle here makes isActive() false, which lets the next followPlayback()
        // subscribe again.
        playbackWatch.reset();
    }
}

//==============================================================================
ScaleToggleNameButton::ScaleToggleNameButton (const std::shared_ptr<Scale>* scaleToShow)
    : scale (scaleToShow)
{
    setWantsKeyboardFocus (false);

    // The pointer, the scale and its root are tested in turn, since any of them may be null. Only
    // a black-key root gets the tooltip.
    if (scale != nullptr && *scale != nullptr && (*scale)->getRootNote() != nullptr && (*scale)->getRootNote()->isBlack)
        setTooltip ("Switch to alternative scale name");
}

void ScaleToggleNameButton::paintButton (juce::Graphics& g, bool, bool)
{
    if (scale == nullptr || *scale == nullptr)
        return;

    // The lock covers just the copy of the spelling, so it is not held during the drawing.
    juce::String spelling;
    {
        const juce::ScopedLock sl ((*scale)->getLock());
        spelling = (*scale)->getRootSpelling();
    }

    g.setColour (findColour (colourIds::scaleToggleName));
    g.setFont (getRegularFont (14.0f));
    g.drawText (spelling, getLocalBounds(), juce::Justification::centred, true);
}

//==============================================================================
ScaleListRow::ScaleListRow (HarvexManager* managerToUse, std::shared_ptr<Scale> scaleToShow, bool selected, int row,
                            const juce::String& notesTooltip, float unselectedAlpha, int notesX)
    : manager (managerToUse)
    , scale (std::move (scaleToShow))
    , isSelected (selected)
    , rowIndex (row)
    , showNotesX (notesX)
{
    // The button gets the address of the row's own scale member, not a copy. It stays valid
    // because rootButton is declared after scale and is therefore destroyed first.
    rootButton = std::make_unique<ScaleToggleNameButton> (&scale);
    previewButton = std::make_unique<ScalePreviewButton> (manager);
    showNotesButton = std::make_unique<HarvexButton> ("harvexRound");
    showNotesButton->font = getIconFontSolid (6.0f);
    showNotesButton->setButtonText (glyph (infoGlyph));

    // The casts give the three button types one common type, which a braced list in a range-for
    // needs.
    for (juce::Button* b :
         {(juce::Button*) rootButton.get(), (juce::Button*) previewButton.get(), (juce::Button*) showNotesButton.get()})
        addAndMakeVisible (b);

    rootButton->onClick = [this] { toggleSpelling(); };
    previewButton->onClick = [this] { togglePreview(); };
    showNotesButton->onClick = [this] { showNotes(); };

    showNotesButton->setTooltip (notesTooltip);
    setAlpha (isSelected ? 1.0f : unselectedAlpha);

    // Entries run from 0 to 10; paint() reads up to 0x0A, the last one.
    for (int i = 0; i < (int) colours.size(); ++i)
        colours[(size_t) i] = browserRowColour (i);

    shadow.setShadowProperties (juce::DropShadow (juce::Colours::black.withAlpha ((juce::uint8) 0x66), 2, {0, 1}));
    setComponentEffect (&shadow);
}

ScaleListRow::~ScaleListRow()
{
    // The component keeps only a plain pointer to the effect, and shadow is destroyed before the
    // Component base, so the pointer is cleared first.
    setComponentEffect (nullptr);
}

void ScaleListRow::resized()
{
    const auto h = getHeight();
    // The bottom pixel is left to the separator line that paint() draws; jmax keeps the height
    // from going negative in a row without height.
    rootButton->setBounds (0, 0, 24, juce::jmax (0, h - 1));
    previewButton->setBounds (239, 5, 20, 19);
    showNotesButton->setBounds (showNotesX, 5, 20, 19);
}

juce::String ScaleListRow::toColumnText (const juce::String& text, bool familyInCapitals)
{
    // One space between words; a family's words start with a capital, as the names column writes them.
    auto words = juce::StringArray::fromTokens (text, " ", {});
    // Repeated spaces produce empty tokens. Removing them gives the single spacing and guarantees
    // that word[0] exists below: "harmonic  minor" becomes "Harmonic Minor" with familyInCapitals,
    // while a word that starts with a digit or bracket stays as it is.
    words.removeEmptyStrings();

    if (familyInCapitals)
        for (auto& word : words)
            if (juce::CharacterFunctions::isLetter (word[0]))
                word = word.substring (0, 1).toUpperCase() + word.substring (1);

    return words.joinIntoString (" ");
}

void ScaleListRow::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    g.setColour (colour (6).withAlpha ((juce::uint8) 0x33));
    g.fillRect (0, h - 1, w, 1);

    g.setFont (getRegularFont (14.0f));
    juce::Rectangle<int> area (1, 0, juce::jmax (0, w - 1), juce::jmax (0, h - 1));

    // Takes the next column off the left of what remains, so the order of the calls sets the
    // positions. With the area starting at 1, the name covers 1 to 281 and the next column starts
    // at 281.
    const auto cut = [&area] (int width) { return area.removeFromLeft (juce::jmin (width, area.getWidth())); };
    // Each column ends a gap before the next, so a shortened text shows its ellipsis clear of it.
    const auto text = [&g] (const juce::String& t, juce::Rectangle<int> column, int indent, int gap = 8)
    {
        const auto inside = column.withTrimmedLeft (juce::jmin (indent, column.getWidth()));
        g.drawText (toColumnText (t), inside.withTrimmedRight (juce::jmin (gap, inside.getWidth())),
                    juce::Justification::centredLeft, true);
    };

    g.setColour (colour (isSelected ? 1 : 0));
    // The indent of 23 starts the name at x = 24, exactly where the root button ends.
    text (scale->getScaleType()->name, cut (nameColumn), 23);

    g.setColour (colour (isSelected ? 0x0A : 0x09));
    const auto columns = getColumns();
    // Leaves out the last column, which is drawn below. Writing i + 1 < size() also copes with an
    // empty list, where size() - 1 would wrap round.
    for (size_t i = 0; i + 1 < columns.size(); ++i)
        text (columns[i].text, cut (columns[i].width), i == 0 && dynamic_cast<ScaleItem*> (this) != nullptr ? 4 : 0);

    // The mode text takes all the width that is left, so the width given for the last column is
    // not used.
    if (! area.isEmpty() && ! columns.empty())
    {
        g.setColour (juce::Colours::white.withAlpha ((juce::uint8) (isSelected ? 230 : 76)));
        text (toColumnText (columns.back().text, true), area, 0, 0);
    }
}

// A press on an unselected row selects it; a press on the selected row brings back a hidden scale
// explorer.
void ScaleListRow::mouseDown (const juce::MouseEvent&)
{
    auto* list = findParentComponentOfClass<ResultList>();
    if (list == nullptr)
        return;

    // Cleared before the selection changes, so code that runs because of the selection already
    // sees the new value.
    list->followTarget = false;
    auto& box = list->getListBox();

    if (rowIndex == box.getSelectedRow (0))
    {
        auto* explorer = list->getScaleExplorer();
        if (explorer != nullptr && ! explorer->isVisible() && manager != nullptr)
        {
            explorer->setVisible (true);
            manager->getState().scaleExplorerState.isOpen = true;
            manager->getMappingController().checkMappingSource();
            manager->getMappingController().rebindScaleExplorerIfDropped();
            // Comes after setVisible(), so the new layout is worked out with the explorer showing.
            list->resized();
        }
        return;
    }

    // Keep this last: a selection change refreshes the row components, and rows are rebuilt, so
    // this one may be gone afterwards.
    box.selectRow (rowIndex);
}

void ScaleListRow::toggleSpelling()
{
    const juce::ScopedLock sl (scale->getLock());
    scale->toggleEnharmonicSpelling();
    // Repainting the row also repaints the root button, which reads the spelling afresh each time
    // it paints.
    repaint();
}

void ScaleListRow::togglePreview()
{
    const juce::ScopedLock sl (scale->getLock());

    if (manager == nullptr)
        return;

    auto& engine = manager->getPlaybackEngine();
    // A new preview starts only when neither the engine nor a progression slot is playing.
    // Otherwise the press stops playback, whichever row or slot started it.
    if (engine.getPlaybackItemIdx() < 0 && manager->getProgressionModel().playingSlotIdx.load() < 0)
    {
        engine.prepareForPreview();
        PlaybackEngine::ItemList notes;
        // Each pitch gets an item of its own, so the notes are heard one after another instead of
        // as a chord.
        for (const auto pitch : scale->getScalePitches())
        {
            auto item = std::make_shared<PlayableItem>();
            item->addPitches ({pitch}, 0.7f);
            notes.push_back (std::move (item));
        }
        // Subscribing before play() ensures the button is listening when the start is announced.
        previewButton->followPlayback (engine);
        engine.play ("scale", std::move (notes));
    }
    else
    {
        engine.stop (PlaybackStopRequest::all, false);
    }
}

void ScaleListRow::showNotes()
{
    const juce::ScopedLock sl (scale->getLock());

    auto* list = findParentComponentOfClass<ResultList>();
    if (list == nullptr)
        return;

    auto& bubble = list->getBubble();
    bubble.setColour (juce::BubbleComponent::backgroundColourId, lookColour (300));
    bubble.setColour (juce::BubbleComponent::outlineColourId, lookColour (10));
    // The bubble shows for 5000 ms or until a click. The final false stops it from deleting
    // itself, since it is a member of the ResultList and is used again.
    bubble.showAt (showNotesButton.get(), getNotesText(), 5000, true, false);
}

//==============================================================================
ScaleItem::ScaleItem (HarvexManager* managerToUse, std::shared_ptr<Scale> scaleToShow, bool selected, int row)
    : ScaleListRow (managerToUse, std::move (scaleToShow), selected, row, "Show Scale Notes", 0.7f, 258)
{
}

std::vector<ScaleListRow::Column> ScaleItem::getColumns() const
{
    const auto& type = *scale->getScaleType();
    // The two empty columns hold space so that the mode text starts where ResultItem puts it: 280
    // + 60 + 66 and 60 + 70 + 276 both make 406.
    return {{type.hasStyle ? type.style : juce::String ("TBD"), 280}, {{}, 60}, {{}, 66}, {type.getModeText(), 0}};
}

juce::AttributedString ScaleItem::getNotesText() const
{
    juce::AttributedString text;
    appendText (text, "Scale notes: \n", getLightFont (10.0f), 140);
    for (const auto& note : scale->getNotes())
        appendText (text, scale->getSpelledNoteName (note->pitchClass) + "  ", getRegularFont (10.0f), 100);
    return text;
}

//==============================================================================
ResultItem::ResultItem (HarvexManager* managerToUse, std::shared_ptr<const AnalyseResult> resultToShow, bool selected,
                        int row)
    : ScaleListRow (managerToUse, resultToShow->getScale(), selected, row, "Show Matching notes", 0.6f, 306)
    , result (std::move (resultToShow))
{
    setBufferedToImage (true);
}

std::vector<ScaleListRow::Column> ResultItem::getColumns() const
{
    const auto& type = *scale->getScaleType();
    const auto notes =
        juce::String (result->getNumMatchingNotes()) + "/" + juce::String ((int) result->getAllNotes().size());
    const auto chords =
        juce::String (result->getNumChordsInScale()) + "/" + juce::String ((int) result->getPlayedChords().size());
    return {
        {notes, 60}, {chords, 70}, {type.hasStyle ? type.style : juce::String ("TBD"), 276}, {type.getModeText(), 0}};
}

// Lists the scale's notes, with the matching ones in a different colour, then the found notes that
// lie outside the scale. The second section is left out when there are none.
juce::AttributedString ResultItem::getNotesText() const
{
    juce::AttributedString text;
    appendText (text, "Scale notes: \n", getLightFont (10.0f), 140);

    const auto matching = result->getMatchingNotes();
    for (const auto& note : scale->getNotes())
    {
        const auto matches = std::find (matching.begin(), matching.end(), note) != matching.end();
        appendText (text, scale->getSpelledNoteName (note->pitchClass) + "  ", getRegularFont (10.0f),
                    matches ? 100 : 140);
    }

    std::vector<NotePtr> others;
    for (const auto& note : result->getAllNotes())
        if (note != nullptr && ! scale->containsNote (note))
            others.push_back (note);

    if (! others.empty())
    {
        appendText (text, "\n", getLightFont (10.0f), 140);
        appendText (text, "Other notes: \n", getLightFont (10.0f), 140);
        for (const auto& note : others)
            appendText (text, note->name + "  ", getRegularFont (10.0f), 140);
    }

    return text;
}

void ResultItem::mouseDown (const juce::MouseEvent& e)
{
    // A mouse listener can also receive events from other components; only a press on the row
    // itself may select it.
    if (e.eventComponent == this)
        ScaleListRow::mouseDown (e);
}

} // namespace harvex
