/*
 * Builds the chord tile's context menu and carries out the commands in it. buildContextMenu
 * assembles the items for the tile's location and the current selection, with the harmony and
 * explore sections filling sub-menus and the result's chord and scale lists. Items go through
 * addMenuItem, which ties an action to the tile and clears the hover highlights after it. Actions
 * run later than the build, so they read the selection, the selected pattern and the slot holders
 * again when chosen. In multi mode most commands work on the selected tiles, otherwise on this
 * one. Edits to the progression go through the progression model, and commands that touch several
 * slots open one undo transaction first.
 */
#include "ui/browser/ChordItem.h"

#include "core/HarvexManager.h"
#include "theory/ChordAnalysis.h"
#include "theory/Scale.h"
#include "theory/ScaleLookups.h"
#include "theory/TheoryTables.h"
#include "theory/VoicingShape.h"
#include "ui/browser/TileDrawing.h"
#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/MenuActions.h"

#include <algorithm>
#include <map>

namespace harvex
{

using namespace tiles;

void ChordItem::addMenuItem (juce::PopupMenu& menu, int id, const juce::String& text,
                             std::function<void (ChordItem&)> act, bool enabled, bool ticked)
{
    // The menu is shown asynchronously, so the tile can be deleted while it is open. The
    // SafePointer turns null in that case, where a captured this would dangle.
    juce::Component::SafePointer<ChordItem> safe (this);
    MenuActions::add (
        menu, id, text,
        [safe, act = std::move (act)]
        {
            if (safe == nullptr)
                return;
            // The chord and manager are tested here once, so actions passed to addMenuItem may
            // dereference both without their own check. A tile lacking either skips the action but
            // still reaches the clearing below.
            if (safe->manager != nullptr && safe->chord != nullptr)
                act (*safe);
            // After the action, so that no hover highlight it left survives the menu.
            if (safe != nullptr)
                safe->clearMenuHighlights();
        },
        enabled, ticked);
}

void ChordItem::clearMenuHighlights()
{
    // Needed because the wrapper in addMenuItem calls this even when it skipped the action for
    // want of a manager.
    if (manager == nullptr)
        return;
    manager->getKeyState().setAllKeys (2, false, true);
    manager->getKeyState().setAllKeys (6, false, true);
}

ChordItemMenu ChordItem::buildContextMenu()
{
    using Id = ChordItemMenu::Id;
    ChordItemMenu result;
    auto& menu = result.menu;

    // Without a manager or chord the menu stays empty. The code below, and the two section
    // builders it calls, rely on both being set.
    if (manager == nullptr || chord == nullptr)
        return result;

    auto& selection = LassoableSelection::of (*manager);
    auto& progression = manager->getProgressionModel();
    const bool multi = isMultiMode();
    const int n = selection.getNumSelected();
    const bool selected = getSelectionNumber() >= 0;
    // Used for counting while the menu is built. The actions don't capture these raw tile
    // pointers, as the tiles may be gone by the time an item is chosen.
    const auto selectedTiles = selection.getSelectedChordItems();
    const bool slot = ChordItemLocation::isSlot (locationType);

    addMenuItem (menu, Id::detectId, "Detect", [] (ChordItem& t) { t.detectFromMenu(); });

    bool anySlotSelected = false;
    for (auto* t : selectedTiles)
        anySlotSelected = anySlotSelected || ChordItemLocation::isSlot (t->getLocationType());

    // A slot tile's chord is already in a pattern, so it gets no add commands. In multi mode a
    // single slot tile in the selection is enough to hide them: three scale explorer tiles can be
    // added, the same three plus one slot tile cannot.
    if (! slot && ! (multi && anySlotSelected))
    {
        juce::PopupMenu add, specific;
        // The selected pattern is read inside the action, so the chord goes to the pattern
        // selected when the item is chosen. The tick in the list below is fixed when the menu is
        // built.
        addMenuItem (add, Id::addToCurrentPatternId, "Add to Current Pattern",
                     [] (ChordItem& t)
                     { t.addToPattern (t.manager->getProgressionModel().selectedTabNum.load(), true); });
        addMenuItem (
            add, Id::addToNewPatternId, "Add to New Pattern", [] (ChordItem& t) { t.addToNewPattern(); },
            progression.canAddTab());
        const int selectedTab = progression.selectedTabNum.load();
        const auto tabs = progression.getTabs();
        // The id offset and the captured index count from 0, the label from 1: the first pattern
        // has id firstSpecificPatternId + 0 and reads "Add to [1]". PopupMenu sub-menus are added
        // by value, so this list has to be filled before addSubMenu takes it.
        for (int i = 0; i < (int) tabs.size(); ++i)
            addMenuItem (
                specific, Id::firstSpecificPatternId + i,
                "Add to [" + juce::String (i + 1) + "] - \"" + tabs[(size_t) i]->tabName + "\"",
                [i] (ChordItem& t) { t.addToPattern (i, true); }, true, i == selectedTab);
        add.addSubMenu ("Add to Specific", specific);
        menu.addSubMenu (glyph (0xf055) +
                             (multi ? "Add Chords To  (" + juce::String (n) + ")" : juce::String ("Add Chord to ")),
                         add);
    }

    menu.addSeparator();
    // Exactly one of three entries appears: add for a tile outside the selection, unselect when it
    // is the lone selected tile, unselect all when others are selected with it.
    if (! selected)
        addMenuItem (menu, Id::addToSelectionId, glyph (0xf0fe) + "Add to Selection",
                     [] (ChordItem& t) { LassoableSelection::of (*t.manager).addToSelection (&t); });
    else if (n < 2)
        addMenuItem (menu, Id::unselectId, glyph (0xf146) + "Unselect",
                     [] (ChordItem& t) { LassoableSelection::of (*t.manager).deselect (&t); });
    else
        addMenuItem (menu, Id::unselectAllId, glyph (0xf2d3) + "Unselect All",
                     [] (ChordItem& t) { LassoableSelection::of (*t.manager).deselectAll(); });
    menu.addSeparator();

    // Substitutions replace the chord of one slot, so they are left out for several tiles and for
    // tiles outside the pattern.
    if (! multi && slot)
        addHarmonySection (result);

    addExploreSection (result);

    if (! multi && ! isRest())
    {
        addMenuItem (menu, Id::parallelHarmonyId, "Generate Parallel Harmony",
                     [] (ChordItem& t) { t.askForParallelHarmony(); });
        menu.addSeparator();
    }

    // A rest has no voicing, yet a rest tile inside a multi-selection still gets this group when
    // at least one selected chord is not a rest, because applying a voicing reaches those other
    // tiles.
    if (! isRest() || (multi && ! selection.getSelectedNonRestChords().empty()))
    {
        // Shown but disabled in multi mode, since a voicing is taken from one chord.
        addMenuItem (
            menu, Id::extractVoicingId, glyph (0xf311) + " Extract Voicing",
            [] (ChordItem& t) { t.extractVoicing (true); }, ! multi);
        // Takes the pitches as the chord holds them, without the preview's transforms, and is
        // offered only while voicing preview is on.
        if (manager->getState().voicingState.isVoicingPreviewOn.get())
            addMenuItem (
                menu, Id::extractOriginalVoicingId, glyph (0xf311) + " Extract Original Voicing",
                [] (ChordItem& t) { t.extractVoicing (false); }, ! multi);
        if (slot)
        {
            // Until a shape has been extracted the item stays visible but disabled, and carries no
            // count.
            const bool extracted = manager->getVoicingModel().hasShape();
            juce::String applyText = glyph (0xf310) + " Apply Voicing";
            if (multi && extracted)
                applyText << " (" << (int) selection.getSelectedNonRestChords().size() << ")";
            addMenuItem (
                menu, Id::applyVoicingId, applyText, [] (ChordItem& t) { t.applyExtractedVoicing(); }, extracted);
        }
        menu.addSeparator();
    }

    if (locationType == ChordItemLocation::detected || slot || multi)
    {
        // Starting values for a single tile. One item can be removed, and one replaced by a rest
        // unless the tile is a rest already or a detected chord, which sits in no slot.
        int removeCount = 1, replaceCount = (! isRest() && locationType != ChordItemLocation::detected) ? 1 : 0;
        bool enabled = true;

        if (multi)
        {
            // In multi mode the counts are rebuilt from the selection. Detected and slot tiles can
            // be removed; only slots holding a real chord can be replaced. Tiles from other
            // locations count for neither, and with nothing removable the item is disabled.
            removeCount = replaceCount = 0;
            for (auto* t : selectedTiles)
            {
                const int l = t->getLocationType();
                if (l == ChordItemLocation::detected || ChordItemLocation::isSlot (l))
                    ++removeCount;
                if (ChordItemLocation::isSlot (l) && ! t->isRest())
                    ++replaceCount;
            }
            enabled = removeCount != 0;
        }

        juce::String removeSuffix, replaceSuffix;
        if (n != 1 && multi)
        {
            // The plain form is used when the whole selection can be removed, the fraction
            // otherwise. Two chord slots, one rest slot and one detected tile give "Remove (4)"
            // and "Replace by Rest (2)"; adding a scale explorer tile makes n 5 and the texts
            // "(4/5)" and "(2/5)".
            if (removeCount == n)
                removeSuffix = " (" + juce::String (n) + ")", replaceSuffix = " (" + juce::String (replaceCount) + ")";
            else
                removeSuffix = " (" + juce::String (removeCount) + "/" + juce::String (n) + ")",
                replaceSuffix = " (" + juce::String (replaceCount) + "/" + juce::String (n) + ")";
        }

        addMenuItem (
            menu, Id::removeId, glyph (0xf00d) + "Remove" + removeSuffix, [] (ChordItem& t) { t.removeFromMenu(); },
            enabled);
        // Left out altogether, not just disabled, when no tile could be replaced, for example on a
        // rest slot.
        if (replaceCount != 0)
            addMenuItem (
                menu, Id::replaceByRestId, glyph (0xf00d) + "Replace by Rest" + replaceSuffix,
                [] (ChordItem& t)
                {
                    auto& model = t.manager->getProgressionModel();
                    // Opened once before the loop, so that the replacements in all the slots
                    // belong to one undo transaction.
                    model.getUndoManager().beginNewTransaction();
                    for (auto* h : t.menuHolders())
                        model.addSlot (getRestChord(), h->getHolderSlot(), h->getHolderTab(), false, true);
                },
                enabled);
    }

    // The wording follows the selection count, as previewFromMenu does: with anything selected it
    // plays the selection, even when this tile is not part of it.
    const juce::String previewText = n == 0   ? " chord"
                                     : n == 1 ? " selected chord"
                                              : " selected chords (" + juce::String (n) + ")";
    addMenuItem (
        menu, Id::previewId, glyph (0xf04b) + "Preview" + previewText, [] (ChordItem& t) { t.previewFromMenu(); },
        ! isRest());
    menu.addSeparator();
    addMenuItem (menu, Id::copyNamesId,
                 "{light(" + juce::String::charToString ((juce::juce_wchar) 0xf328) +
                     ")}Copy Chord Name(s) To Clipboard" + (multi ? " (" + juce::String (n) + ")" : juce::String()),
                 [] (ChordItem& t) { t.copyChordNames(); });

    if (slot)
    {
        // Performances belong to a pattern and slot, which only a holder can name. A slot tile
        // without one gets none of these three items.
        if (auto* holder = findHolder())
        {
            const int tab = holder->getHolderTab(), slotIdx = holder->getHolderSlot();
            const juce::String count = multi ? " (" + juce::String (n) + ")" : juce::String();
            // Copying reads from one slot, so it is off in multi mode. It also needs the holder's
            // tab and slot to exist at this moment; the tab and index are checked before hasSlot
            // is asked about them.
            addMenuItem (
                menu, Id::copyPerformancesId, "Copy Playback Performances",
                [] (ChordItem& t)
                {
                    // The holder is looked up again rather than captured, because the tile may
                    // have been moved or detached since the menu was built.
                    if (auto* h = t.findHolder())
                        t.manager->getProgressionModel().copyPlaybackPerformances (h->getHolderTab(),
                                                                                   h->getHolderSlot());
                },
                ! multi && progression.tabExists (tab) && ProgressionModel::isValidSlotIdx (slotIdx) &&
                    progression.hasSlot (tab, slotIdx));
            addMenuItem (
                menu, Id::pastePerformancesId, "Paste Playback Performances" + count,
                [] (ChordItem& t)
                {
                    auto& model = t.manager->getProgressionModel();
                    for (auto* h : t.menuHolders())
                        model.pastePlaybackPerformances (h->getHolderTab(), h->getHolderSlot());
                },
                progression.canPastePlaybackPerformances (tab, slotIdx));
            addMenuItem (menu, Id::resetPerformancesId, "Reset Playback Performances to Global" + count,
                         [] (ChordItem& t)
                         {
                             auto& model = t.manager->getProgressionModel();
                             // One transaction covers the resets of all the holders.
                             model.getUndoManager().beginNewTransaction();
                             for (auto* h : t.menuHolders())
                                 model.resetSlotPerformance (h->getHolderTab(), h->getHolderSlot());
                         });
        }
        menu.addSeparator();
        if (! multi)
            addMenuItem (menu, Id::editChordId, glyph (0xf25a) + "Edit Chord",
                         [] (ChordItem& t) { t.openChordEditor(); });
    }
    return result;
}

void ChordItem::addExploreSection (ChordItemMenu& result)
{
    // Candidate scales in candidate order, grouped by their root's name.
    const bool multi = isMultiMode();
    std::vector<ScalePtr> candidates;
    if (multi)
    {
        // The search takes PlayableItem pointers, so the chords are copied into a vector of the
        // base type. Rests are excluded beforehand.
        std::vector<std::shared_ptr<PlayableItem>> others;
        for (const auto& c : LassoableSelection::of (*manager).getSelectedNonRestChords())
            others.push_back (c);
        candidates = findScalesContainingAll (*chord, others);
    }
    else
    {
        candidates = chord->findScalesContainingNotes();
    }

    // While modulation is open only scales of seven notes are offered; a pentatonic candidate, for
    // instance, is skipped.
    const bool modulation = manager->getState().modulationState.isModulationOpen.get();
    // The map orders the sub-menus by root name, so "A" comes before "C" whatever order the
    // candidates had. Within a group the candidate order stays. A scale without a root goes under
    // the empty name.
    std::map<juce::String, juce::PopupMenu> groups;
    for (const auto& scale : candidates)
    {
        if (scale == nullptr || (modulation && scale->getNotes().size() != 7))
            continue;
        // The id is derived from the list's size and not from the loop position, so skipped
        // candidates leave no gaps and id - firstExploreScaleId is the scale's index in
        // exploreScales. The loop ends once the id range is used up.
        const int id = ChordItemMenu::firstExploreScaleId + (int) result.exploreScales.size();
        if (id > ChordItemMenu::lastExploreScaleId)
            break;
        result.exploreScales.push_back (scale);
        // A numeral describes one chord's root in the scale, so it stays empty for a
        // multi-selection and for a chord without a root.
        const auto numeral = multi || chord->getRoot() == nullptr
                                 ? juce::String()
                                 : scale->getRomanNumeralOfNote (chord->getRoot()->pitchClass);
        const auto root = scale->getRootNote();
        addMenuItem (groups[root != nullptr ? root->name : juce::String()], id,
                     "{deg-" + numeral + "}" + scale->getName(),
                     [scale] (ChordItem& t) { t.manager->exploreScaleFromChord (scale, copyOf (t.chord), true); });
    }

    juce::PopupMenu explore;
    // Sub-menus are copied in when added, so this waits until the groups are complete.
    for (auto& [name, group] : groups)
        explore.addSubMenu (name, group);
    juce::String title = multi ? "Explore Common Scale" : "Explore Scale";
    // Counts the scales actually listed, after the filtering above: one scale keeps the singular
    // title, and so does none.
    if (result.exploreScales.size() > 1)
        title << "s";
    result.menu.addSubMenu (title, explore);
}

void ChordItem::addHarmonySection (ChordItemMenu& result)
{
    const auto scale = manager->getSelectedScale();
    // Without a selected scale, or with a root outside it, the section is left out entirely, its
    // header included.
    if (scale == nullptr || chord->getRoot() == nullptr || isRest() || ! scale->containsNote (chord->getRoot()))
        return;

    // Fixes the order of chords within a degree. It is also a filter: a candidate whose type name
    // is not in this list never matches and is not offered.
    static const char* typeOrder[] = {"maj",  "min",      "aug", "dim",  "sus2",  "sus4",     "dim7", "min7(b5)",
                                      "min7", "min maj7", "7",   "maj7", "7(#5)", "maj7(#5)", "6"};
    const auto own = chord->getPitchesOnePerPitchClass();
    // Counts the pitch classes two chords share. Both lists hold one pitch per class, so a shared
    // class is counted once, and a difference that is a multiple of 12 matches across octaves and
    // in either direction. For C major 60, 64, 67 against A minor 57, 60, 64 the matches are 60
    // and 64, giving 2.
    const auto commonTones = [&own] (const Chord& other)
    {
        int count = 0;
        for (auto p : other.getPitchesOnePerPitchClass())
            for (auto q : own)
                count += (p - q) % 12 == 0 ? 1 : 0;
        return count;
    };
    // Appends the common tone count to the name, "(2)" for a chord of the scale and "(2)*" for one
    // outside it.
    const auto label = [&commonTones] (const Chord& c, bool starred)
    { return c.getName (false) + " (" + juce::String (commonTones (c)) + (starred ? ")*" : ")"); };

    auto& menu = result.menu;
    menu.addSectionHeader ("Substitution");

    // Common tones: one sub-menu per degree, chords outside the scale under "More Chords".
    juce::PopupMenu common, more;
    const auto numNotes = (int) scale->getNotes().size();
    const auto& numerals = romanNumerals();
    // Bounded by both the scale's notes and the numeral table, so a scale with more notes than
    // there are numerals doesn't index past the table.
    for (int d = 0; d < numNotes && d < numerals.size(); ++d)
    {
        const auto candidates = scale->getChordsOnNumeralSharingNotes (chord, numerals[d]);
        juce::PopupMenu degree;
        for (const auto* type : typeOrder)
            for (const auto& c : candidates)
            {
                if (c == nullptr || c->getType() == nullptr || c->getType()->name != type)
                    continue;
                // The id follows the list of chords offered so far, across all degrees and "More
                // Chords". Past the range, break leaves only the innermost loop, but the list no
                // longer grows, so later candidates fail the same test and nothing more is added.
                const int id = ChordItemMenu::firstCommonToneId + (int) result.commonToneChords.size();
                if (id > ChordItemMenu::lastCommonToneId)
                    break;
                result.commonToneChords.push_back (c);
                if (scale->containsChord (c))
                    addSubstitution (degree, id, label (*c, false), c);
                else
                    addSubstitution (more, id, label (*c, true), c);
            }
        // Tested before the header is added, so a degree whose candidates all went to "More
        // Chords" gets no sub-menu. The header is added last and therefore stands below the
        // chords.
        if (degree.getNumItems() > 0)
        {
            degree.addSectionHeader ("*Common tones");
            common.addSubMenu ("{deg-" + numerals[d] + "}", degree);
        }
    }
    if (more.getNumItems() > 0)
    {
        more.addSectionHeader ("*Common tones");
        common.addSubMenu ("More Chords", more);
    }
    menu.addSubMenu ("Common Tones", common);

    // Modal interchange is offered for scales of seven notes only.
    if (numNotes == 7)
    {
        juce::PopupMenu interchange;
        juce::StringArray seen;
        // The tile's own chord counts as seen, so it is not offered as its own replacement. The
        // list is shared by both passes below, so a name that appears in several rows, or under
        // both titles, is listed once, where it came first.
        seen.add (chord->getName (false));
        for (const auto& [shape, title] :
             {std::pair<int, const char*> (3, "Triads"), std::pair<int, const char*> (4, "7ths")})
        {
            juce::PopupMenu list;
            for (const auto& row : manager->getHarmonyEngine().getModalInterchangeChords (scale, shape))
                for (const auto& c : row)
                {
                    if (c == nullptr || seen.contains (c->getName (false)))
                        continue;
                    const int id = ChordItemMenu::firstModalInterchangeId + (int) result.modalInterchangeChords.size();
                    if (id > ChordItemMenu::lastModalInterchangeId)
                        break;
                    // Recorded only once the chord has an id within range and is really going into
                    // the menu.
                    seen.add (c->getName (false));
                    result.modalInterchangeChords.push_back (c);
                    addSubstitution (list, id, label (*c, false), c);
                }
            list.addSectionHeader ("*Common tones");
            interchange.addSubMenu (title, list);
        }
        menu.addSubMenu ("Modal Interchange", interchange);
    }
    menu.addSeparator();
}

namespace
{
    // The chord and its transpositions by 0 to 23 semitones, named afresh, replace the progression.
    void fillWithParallelHarmony (HarvexManager& manager, const Chord& chord)
    {
        auto& progression = manager.getProgressionModel();
        // Opened before the work so that the replacement of the progression belongs to a fresh
        // undo transaction.
        progression.getUndoManager().beginNewTransaction();

        auto pitches = chord.getPitches (false);
        std::sort (pitches.begin(), pitches.end());
        // unique drops only neighbouring duplicates, so the sort above has to come first.
        pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());

        std::vector<ChordPtr> kept;
        // Offset 0 keeps the chord at its own pitch and 23 is the highest. Pitches 60, 64, 67
        // become 65, 69, 72 at offset 5 and 83, 87, 90 at offset 23.
        for (int offset = 0; offset < 24; ++offset)
        {
            std::vector<int> raised;
            for (auto p : pitches)
                raised.push_back (p + offset);

            // Each transposition is analysed anew because its name can't be carried over from the
            // source chord. One that can't be named is logged and skipped, so fewer than 24 chords
            // may be kept.
            auto named = analyseChordFromPitches (raised);
            if (named == nullptr)
            {
                juce::Logger::writeToLog ("Warning (popupMenuIds::parallelHarmony) here we have a nullptr chord, we "
                                          "should maybe deal with it carefully");
                continue;
            }

            // Puts the raised pitches into the analysed chord, so that it has the source chord's
            // spacing whatever notes the analysis gave it.
            named->replaceNotes (raised, 0.7f);
            // Chords in octave 8 or above are dropped, which shortens the run for a source chord
            // that is already high.
            if (named->getOctave() < 8)
                kept.push_back (std::move (named));
        }

        progression.addParallelHarmonyToNewTabs (kept, false);
    }
} // namespace

void ChordItem::generateParallelHarmony()
{
    // Runs the same replacement as the confirmation does, without asking. A rest has no pitches to
    // transpose.
    if (manager != nullptr && chord != nullptr && ! isRest())
        fillWithParallelHarmony (*manager, *chord);
}

void ChordItem::askForParallelHarmony()
{
    // Only a tile inside the main view asks; the question outlives the tile, so it keeps a copy.
    if (manager == nullptr || chord == nullptr || isRest() || findParentComponentOfClass<PopupHost>() == nullptr)
        return;

    // The popup's callback holds the manager by raw pointer, so the manager has to outlive the
    // popup. It captures no pointer to the tile.
    auto* hub = manager;
    auto copy = copyOf (chord);
    manager->showPopup (std::make_unique<ConfirmPopup> (
                            "This will clear your current progression. Continue ?",
                            [hub, copy] { fillWithParallelHarmony (*hub, *copy); }, std::function<void()>()),
                        PopupPlacement::wholeView);
}

void ChordItem::showContextMenu()
{
    // A chosen item runs its own action (which clears the highlights after it); a dismissed menu
    // only clears them.
    juce::Component::SafePointer<ChordItem> safe (this);
    // The call returns at once and the callback comes later, possibly after the tile is gone. JUCE
    // passes 0 when the menu was closed without a choice.
    buildContextMenu().menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                                           [safe] (int id)
                                           {
                                               if (safe != nullptr && id == 0)
                                                   safe->clearMenuHighlights();
                                           });
}

void ChordItem::addToPattern (int tabIdx, bool newTransaction)
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& selection = LassoableSelection::of (*manager);
    const bool multi = isMultiMode();
    const auto chords = multi ? selection.getSelectedChords() : std::vector<ChordPtr>{copyOf (chord)};
    // With newTransaction false the chords join the transaction already open; addToNewPattern uses
    // this after creating the tab.
    manager->getProgressionModel().addSlotsFromMultiSelect (chords, tabIdx, newTransaction);

    // Comes after the chords have been read and handed over, since it empties the selection they
    // came from. A single tile's command leaves the selection alone.
    if (multi)
        selection.deselectAll();
}

void ChordItem::copyChordNames()
{
    juce::StringArray names;
    // The names are the ones the tiles display, joined with a comma and a space, so three tiles
    // may give "C, Am, F".
    if (isMultiMode())
        for (auto* t : LassoableSelection::of (*manager).getSelectedChordItems())
            names.add (t->getDisplayName());
    else
        names.add (texts.chordName);
    juce::SystemClipboard::copyTextToClipboard (names.joinIntoString (", "));
}

void ChordItem::removeSelection (bool newTransaction)
{
    // Works on the selection and not on this tile, and needs a manager. Selected tiles that are
    // neither detected nor in a slot stay where they are but are deselected at the end.
    auto& progression = manager->getProgressionModel();
    if (newTransaction)
        progression.getUndoManager().beginNewTransaction();

    auto& selection = LassoableSelection::of (*manager);
    // The positions are gathered as plain numbers before anything is removed from the progression,
    // so the loop below needs neither the tiles nor their holders, which a change to the
    // progression may replace.
    std::vector<std::pair<int, int>> slots; // (slot, tab)
    for (auto* t : selection.getSelectedChordItems())
    {
        if (t->getLocationType() == ChordItemLocation::detected)
        {
            if (auto recorded = t->getSourceItem())
                manager->getAnalyse().removeItem (recorded);
        }
        else if (ChordItemLocation::isSlot (t->getLocationType()))
        {
            if (auto* holder = t->findHolder())
                slots.emplace_back (holder->getHolderSlot(), holder->getHolderTab());
        }
    }

    // Later slots first, so that each removal leaves the earlier ones where they are.
    std::sort (slots.begin(), slots.end(), [] (const auto& a, const auto& b) { return a.first > b.first; });
    // With slots 1 and 3 selected, 3 goes first and then 1. The other way round, removing 1 would
    // shift the chord from slot 3 to slot 2, and the second removal would hit the wrong one.
    for (const auto& [slot, tab] : slots)
        progression.removeSlotAndShiftLeft (slot, tab);

    selection.deselectAll();
}

void ChordItem::handleMenuResult (int id, const ChordItemMenu& built)
{
    // run reports whether it found and ran the item. A chosen item clears the highlights itself,
    // so only a dismissed menu or an unknown id needs it done here.
    if (! MenuActions::run (built.menu, id))
        clearMenuHighlights();
}

void ChordItem::addSubstitution (juce::PopupMenu& list, int id, const juce::String& text, const ChordPtr& picked)
{
    addMenuItem (list, id, text,
                 [picked] (ChordItem& t)
                 {
                     auto& progression = t.manager->getProgressionModel();
                     progression.getUndoManager().beginNewTransaction();
                     // The progression gets a copy, as the picked chord itself stays shared with
                     // the menu's list of offered chords.
                     progression.addSlot (copyOf (picked), t.index, progression.selectedTabNum.load(), false, true);
                 });
}

std::vector<SlotTileHolder*> ChordItem::menuHolders() const
{
    // Selected tiles outside the slots, or without a holder, add nothing, so the list may be empty
    // and the callers' loops then do nothing. The pointers are not owned; fetch them for one
    // action and don't store them.
    std::vector<SlotTileHolder*> holders;
    if (isMultiMode())
    {
        for (auto* t : LassoableSelection::of (*manager).getSelectedChordItems())
            if (ChordItemLocation::isSlot (t->getLocationType()))
                if (auto* h = t->findHolder())
                    holders.push_back (h);
    }
    else if (auto* h = findHolder())
    {
        holders.push_back (h);
    }
    return holders;
}

void ChordItem::removeFromMenu()
{
    auto& progression = manager->getProgressionModel();
    // Opened here for all three branches, which is why removeSelection is told not to begin
    // another.
    progression.getUndoManager().beginNewTransaction();
    if (isMultiMode())
        removeSelection (false);
    else if (locationType == ChordItemLocation::detected)
    {
        // The local shared pointer keeps the recorded item alive during the call, even if removing
        // it destroys this tile and its own reference.
        if (auto recorded = sourceItem)
            manager->getAnalyse().removeItem (recorded);
    }
    else if (auto* holder = ChordItemLocation::isSlot (locationType) ? findHolder() : nullptr)
    {
        progression.removeSlotAndShiftLeft (holder->getHolderSlot(), holder->getHolderTab());
    }
}

void ChordItem::applyExtractedVoicing()
{
    // Onto copies: a slot's chord may be the one other views and the undo history hold.
    const auto shape = manager->getVoicingModel().getShape();
    // Leaves before a transaction is opened when there is no shape to apply.
    if (shape.empty())
        return;

    std::vector<ChordItem*> targets;
    if (isMultiMode())
        targets = LassoableSelection::of (*manager).getSelectedChordItems();
    else
        targets.push_back (this);

    auto& progression = manager->getProgressionModel();
    progression.getUndoManager().beginNewTransaction();
    for (auto* t : targets)
    {
        // A selection may mix locations, so rests, tiles without a chord and tiles outside the
        // slots are passed over here rather than when the targets are gathered.
        if (t->isRest() || t->chord == nullptr || ! ChordItemLocation::isSlot (t->getLocationType()))
            continue;
        if (auto* h = t->findHolder())
        {
            auto voiced = copyOf (t->chord);
            applyVoicingShapeToChord (voiced, shape);
            progression.addSlot (voiced, h->getHolderSlot(), h->getHolderTab(), false, true);
        }
    }
}

void ChordItem::extractVoicing (bool asPreviewSoundsIt)
{
    auto pitches = chord->getPitches (false);
    if (asPreviewSoundsIt)
    {
        // The transforms run on a separate item built from the chord, so the tile's chord stays
        // unchanged. The pitches read back afterwards replace the chord's own and may differ in
        // number.
        PlayableItem played (*chord);
        played.replaceNotes (pitches, 0.7f);
        auto& transformer = manager->getTransformer();
        auto scratch = std::make_unique<Transformer::ChainScratch>();
        EngineItem rendered;
        transformer.applyTransformsToItem (EngineItem::fromPlayableItem (played), transformer.getPreviewParameters(),
                                           rendered, *scratch);
        pitches = rendered.toPlayableItem().getPitches (false);
    }
    // The stored voicing is ascending and free of duplicates, whichever way the pitches were
    // obtained: 67, 60, 67 becomes 60, 67.
    std::sort (pitches.begin(), pitches.end());
    pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
    IntList list;
    for (auto pitch : pitches)
        list.values.add (pitch);
    manager->getState().voicingState.originalChordMidiNotes = list;
}

void ChordItem::previewFromMenu()
{
    auto& selection = LassoableSelection::of (*manager);
    auto& playback = manager->getPlaybackEngine();
    // Ends whatever is sounding before the new list is put together and played.
    playback.stop (PlaybackStopRequest::all, false);
    PlaybackEngine::ItemList list;
    PlaybackEngine::OriginList origins;
    std::vector<ChordItem*> tiles = selection.getSelectedChordItems();
    // The tile itself is used only when nothing is selected. This asks for the count and not for
    // multi mode, so one selected tile is played even when the menu belongs to another.
    if (selection.getNumSelected() == 0)
        tiles.push_back (this);
    // Chords and origins are appended in pairs, so entry i of one belongs to entry i of the other.
    // A tile without a chord is skipped in both.
    for (auto* t : tiles)
        if (t->getChord() != nullptr)
        {
            list.push_back (copyOf (t->getChord()));
            origins.push_back ({t->getLocationType(), t->getIndex()});
        }
    playback.play (PlaybackSource::multi, std::move (list), std::move (origins));
    // A lone tile is named as the one playing; a played selection has no single tile to name,
    // hence null.
    playback.setPlaybackChordItem (selection.getNumSelected() > 0 ? nullptr : this);
}

void ChordItem::addToNewPattern()
{
    auto& progression = manager->getProgressionModel();
    // Whether a tab can be added is asked again, since the answer may have changed after the menu
    // was built. The new tab is taken to be the last: going from 3 to 4 tabs, the chords go to
    // index 3.
    if (progression.canAddTab() && progression.addNewTab (true))
        addToPattern (progression.getNumTabs() - 1, false);
}

void ChordItem::detectFromMenu()
{
    // In multi mode the selection's chords replace the detected items together, otherwise a copy
    // of this tile's chord does.
    manager->replaceDetectedItems (isMultiMode() ? LassoableSelection::of (*manager).getSelectedChords()
                                                 : std::vector<ChordPtr>{copyOf (chord)});
}

} // namespace harvex
