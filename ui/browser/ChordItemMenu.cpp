#include "ui/browser/ChordItem.h"

#include "core/HarvexManager.h"
#include "theory/ChordAnalysis.h"
#include "theory/Scale.h"
#include "theory/ScaleLookups.h"
#include "theory/TheoryTables.h"
#include "theory/VoicingShape.h"
#include "ui/browser/TileDrawing.h"
#include "ui/shell/kit/HarvexPopup.h"

#include <algorithm>
#include <map>

namespace harvex
{

using namespace tiles;

ChordItemMenu ChordItem::buildContextMenu()
{
    ChordItemMenu result;
    auto& menu = result.menu;

    if (manager == nullptr || chord == nullptr)
        return result;

    auto& selection = LassoableSelection::of (*manager);
    auto& progression = manager->getProgressionModel();
    const bool multi = isMultiMode();
    const int n = selection.getNumSelected();
    const bool selected = getSelectionNumber() >= 0;
    const auto selectedTiles = selection.getSelectedChordItems();
    const bool slot = ChordItemLocation::isSlot (locationType);

    menu.addItem (7010, "Detect");

    bool anySlotSelected = false;
    for (auto* t : selectedTiles)
        anySlotSelected = anySlotSelected || ChordItemLocation::isSlot (t->getLocationType());

    if (! slot && ! (multi && anySlotSelected))
    {
        juce::PopupMenu add, specific;
        add.addItem (6000, "Add to Current Pattern");
        add.addItem (6010, "Add to New Pattern", progression.canAddTab());
        const int selectedTab = progression.selectedTabNum.load();
        const auto tabs = progression.getTabs();
        for (int i = 0; i < (int) tabs.size() && i < 999; ++i)
            specific.addItem (6001 + i, "Add to [" + juce::String (i + 1) + "] - \"" + tabs[(size_t) i]->tabName + "\"",
                              true, i == selectedTab);
        add.addSubMenu ("Add to Specific", specific);
        menu.addSubMenu (glyph (0xf055) +
                             (multi ? "Add Chords To  (" + juce::String (n) + ")" : juce::String ("Add Chord to ")),
                         add);
    }

    menu.addSeparator();
    if (! selected)
        menu.addItem (3, glyph (0xf0fe) + "Add to Selection");
    else if (n < 2)
        menu.addItem (4, glyph (0xf146) + "Unselect");
    else
        menu.addItem (5, glyph (0xf2d3) + "Unselect All");
    menu.addSeparator();

    if (! multi && slot)
        addHarmonySection (result);

    // Explore: candidate scales in candidate order, grouped by their root's name.
    {
        std::vector<ScalePtr> candidates;
        if (multi)
        {
            std::vector<std::shared_ptr<PlayableItem>> others;
            for (const auto& c : selection.getSelectedNonRestChords())
                others.push_back (c);
            candidates = findScalesContainingAll (*chord, others);
        }
        else
        {
            candidates = chord->findScalesContainingNotes();
        }

        const bool modulation = manager->getState().modulationState.isModulationOpen.get();
        std::map<juce::String, juce::PopupMenu> groups;
        for (const auto& scale : candidates)
        {
            if (scale == nullptr || (modulation && scale->getNotes().size() != 7))
                continue;
            const int id = 4000 + (int) result.exploreScales.size();
            if (id > 4999)
                break;
            result.exploreScales.push_back (scale);
            const auto numeral = multi || chord->getRoot() == nullptr
                                     ? juce::String()
                                     : scale->getRomanNumeralOfNote (chord->getRoot()->pitchClass);
            const auto root = scale->getRootNote();
            groups[root != nullptr ? root->name : juce::String()].addItem (id,
                                                                           "{deg-" + numeral + "}" + scale->getName());
        }

        juce::PopupMenu explore;
        for (auto& [name, group] : groups)
            explore.addSubMenu (name, group);
        juce::String title = multi ? "Explore Common Scale" : "Explore Scale";
        if (result.exploreScales.size() > 1)
            title << "s";
        menu.addSubMenu (title, explore);
    }

    if (! multi && ! isRest())
    {
        menu.addItem (5000, "Generate Parallel Harmony");
        menu.addSeparator();
    }

    if (! isRest() || (multi && ! selection.getSelectedNonRestChords().empty()))
    {
        menu.addItem (7, glyph (0xf311) + " Extract Voicing", ! multi);
        if (manager->getState().voicingState.isVoicingPreviewOn.get())
            menu.addItem (8, glyph (0xf311) + " Extract Original Voicing", ! multi);
        if (slot)
        {
            const bool extracted = manager->getVoicingModel().hasShape();
            juce::String applyText = glyph (0xf310) + " Apply Voicing";
            if (multi && extracted)
                applyText << " (" << (int) selection.getSelectedNonRestChords().size() << ")";
            menu.addItem (9, applyText, extracted);
        }
        menu.addSeparator();
    }

    if (locationType == ChordItemLocation::detected || slot || multi)
    {
        int removeCount = 1, replaceCount = (! isRest() && locationType != ChordItemLocation::detected) ? 1 : 0;
        bool enabled = true;

        if (multi)
        {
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
            if (removeCount == n)
                removeSuffix = " (" + juce::String (n) + ")", replaceSuffix = " (" + juce::String (replaceCount) + ")";
            else
                removeSuffix = " (" + juce::String (removeCount) + "/" + juce::String (n) + ")",
                replaceSuffix = " (" + juce::String (replaceCount) + "/" + juce::String (n) + ")";
        }

        menu.addItem (1, glyph (0xf00d) + "Remove" + removeSuffix, enabled);
        if (replaceCount != 0)
            menu.addItem (6, glyph (0xf00d) + "Replace by Rest" + replaceSuffix, enabled);
    }

    const juce::String previewText = n == 0   ? " chord"
                                     : n == 1 ? " selected chord"
                                              : " selected chords (" + juce::String (n) + ")";
    menu.addItem (99, glyph (0xf04b) + "Preview" + previewText, ! isRest());
    menu.addSeparator();
    menu.addItem (7000, "{light(" + juce::String::charToString ((juce::juce_wchar) 0xf328) +
                            ")}Copy Chord Name(s) To Clipboard" +
                            (multi ? " (" + juce::String (n) + ")" : juce::String()));

    if (slot)
    {
        if (auto* holder = findHolder())
        {
            const int tab = holder->getHolderTab(), slotIdx = holder->getHolderSlot();
            const juce::String count = multi ? " (" + juce::String (n) + ")" : juce::String();
            menu.addItem (10, "Copy Playback Performances",
                          ! multi && progression.tabExists (tab) && ProgressionModel::isValidSlotIdx (slotIdx) &&
                              progression.hasSlot (tab, slotIdx));
            menu.addItem (11, "Paste Playback Performances" + count,
                          progression.canPastePlaybackPerformances (tab, slotIdx));
            menu.addItem (12, "Reset Playback Performances to Global" + count);
        }
        menu.addSeparator();
        if (! multi)
            menu.addItem (2, glyph (0xf25a) + "Edit Chord");
    }
    return result;
}

void ChordItem::addHarmonySection (ChordItemMenu& result)
{
    const auto scale = manager->getSelectedScale();
    if (scale == nullptr || chord->getRoot() == nullptr || isRest() || ! scale->containsNote (chord->getRoot()))
        return;

    static const char* typeOrder[] = {"maj",  "min",      "aug", "dim",  "sus2",  "sus4",     "dim7", "min7(b5)",
                                      "min7", "min maj7", "7",   "maj7", "7(#5)", "maj7(#5)", "6"};
    const auto own = chord->getPitchesOnePerPitchClass();
    const auto commonTones = [&own] (const Chord& other)
    {
        int count = 0;
        for (auto p : other.getPitchesOnePerPitchClass())
            for (auto q : own)
                count += (p - q) % 12 == 0 ? 1 : 0;
        return count;
    };
    const auto label = [&commonTones] (const Chord& c, bool starred)
    { return c.getName (false) + " (" + juce::String (commonTones (c)) + (starred ? ")*" : ")"); };

    auto& menu = result.menu;
    menu.addSectionHeader ("Substitution");

    // Common tones: one sub-menu per degree, chords outside the scale under "More Chords".
    juce::PopupMenu common, more;
    const auto numNotes = (int) scale->getNotes().size();
    const auto& numerals = romanNumerals();
    for (int d = 0; d < numNotes && d < numerals.size(); ++d)
    {
        const auto candidates = scale->getChordsOnNumeralSharingNotes (chord, numerals[d]);
        juce::PopupMenu degree;
        for (const auto* type : typeOrder)
            for (const auto& c : candidates)
            {
                if (c == nullptr || c->getType() == nullptr || c->getType()->name != type)
                    continue;
                const int id = 1000 + (int) result.commonToneChords.size();
                if (id > 2999)
                    break;
                result.commonToneChords.push_back (c);
                if (scale->containsChord (c))
                    degree.addItem (id, label (*c, false));
                else
                    more.addItem (id, label (*c, true));
            }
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

    if (numNotes == 7)
    {
        juce::PopupMenu interchange;
        juce::StringArray seen;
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
                    const int id = 3000 + (int) result.modalInterchangeChords.size();
                    if (id > 3999)
                        break;
                    seen.add (c->getName (false));
                    result.modalInterchangeChords.push_back (c);
                    list.addItem (id, label (*c, false));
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
        progression.getUndoManager().beginNewTransaction();

        auto pitches = chord.getPitches (false);
        std::sort (pitches.begin(), pitches.end());
        pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());

        std::vector<ChordPtr> kept;
        for (int offset = 0; offset < 24; ++offset)
        {
            std::vector<int> raised;
            for (auto p : pitches)
                raised.push_back (p + offset);

            auto named = analyseChordFromPitches (raised);
            if (named == nullptr)
            {
                juce::Logger::writeToLog ("Warning (popupMenuIds::parallelHarmony) here we have a nullptr chord, we "
                                          "should maybe deal with it carefully");
                continue;
            }

            named->replaceNotes (raised, 0.7f);
            if (named->getOctave() < 8)
                kept.push_back (std::move (named));
        }

        progression.addParallelHarmonyToNewTabs (kept, false);
    }
} // namespace

void ChordItem::generateParallelHarmony()
{
    if (manager != nullptr && chord != nullptr && ! isRest())
        fillWithParallelHarmony (*manager, *chord);
}

void ChordItem::askForParallelHarmony()
{
    // Only a tile inside the main view asks; the question outlives the tile, so it keeps a copy.
    if (manager == nullptr || chord == nullptr || isRest() || findParentComponentOfClass<PopupHost>() == nullptr)
        return;

    auto* hub = manager;
    auto copy = copyOf (chord);
    manager->showPopup (std::make_unique<ConfirmPopup> (
                            "This will clear your current progression. Continue ?",
                            [hub, copy] { fillWithParallelHarmony (*hub, *copy); }, std::function<void()>()),
                        PopupPlacement::wholeView);
}

void ChordItem::showContextMenu()
{
    auto built = std::make_shared<ChordItemMenu> (buildContextMenu());
    juce::Component::SafePointer<ChordItem> safe (this);
    built->menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this),
                               [safe, built] (int id)
                               {
                                   if (safe != nullptr)
                                       safe->handleMenuResult (id, *built);
                               });
}

void ChordItem::addToPattern (int tabIdx, bool newTransaction)
{
    if (manager == nullptr || chord == nullptr)
        return;

    auto& selection = LassoableSelection::of (*manager);
    const bool multi = isMultiMode();
    const auto chords = multi ? selection.getSelectedChords() : std::vector<ChordPtr>{copyOf (chord)};
    manager->getProgressionModel().addSlotsFromMultiSelect (chords, tabIdx, newTransaction);

    if (multi)
        selection.deselectAll();
}

void ChordItem::copyChordNames()
{
    juce::StringArray names;
    if (isMultiMode())
        for (auto* t : LassoableSelection::of (*manager).getSelectedChordItems())
            names.add (t->getDisplayName());
    else
        names.add (texts.chordName);
    juce::SystemClipboard::copyTextToClipboard (names.joinIntoString (", "));
}

void ChordItem::removeSelection (bool newTransaction)
{
    auto& progression = manager->getProgressionModel();
    if (newTransaction)
        progression.getUndoManager().beginNewTransaction();

    auto& selection = LassoableSelection::of (*manager);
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
    for (const auto& [slot, tab] : slots)
        progression.removeSlotAndShiftLeft (slot, tab);

    selection.deselectAll();
}

void ChordItem::handleMenuResult (int id, const ChordItemMenu& built)
{
    juce::Component::SafePointer<ChordItem> safe (this);

    if (manager != nullptr && chord != nullptr)
    {
        auto& selection = LassoableSelection::of (*manager);
        auto& progression = manager->getProgressionModel();
        auto& state = manager->getState();
        const bool multi = isMultiMode();

        switch (id)
        {
            case 1:
                progression.getUndoManager().beginNewTransaction();
                if (multi)
                    removeSelection (false);
                else if (locationType == ChordItemLocation::detected)
                {
                    if (auto recorded = sourceItem)
                        manager->getAnalyse().removeItem (recorded);
                }
                else if (auto* holder = ChordItemLocation::isSlot (locationType) ? findHolder() : nullptr)
                {
                    progression.removeSlotAndShiftLeft (holder->getHolderSlot(), holder->getHolderTab());
                }
                break;
            case 2:
                openChordEditor();
                break;
            case 6:
            case 11:
            case 12:
            {
                if (id != 11)
                    progression.getUndoManager().beginNewTransaction();
                std::vector<SlotTileHolder*> holders;
                if (multi)
                {
                    for (auto* t : selection.getSelectedChordItems())
                        if (ChordItemLocation::isSlot (t->getLocationType()))
                            if (auto* h = t->findHolder())
                                holders.push_back (h);
                }
                else if (auto* h = findHolder())
                {
                    holders.push_back (h);
                }
                for (auto* h : holders)
                {
                    if (id == 6)
                        progression.addSlot (getRestChord(), h->getHolderSlot(), h->getHolderTab(), false, true);
                    else if (id == 11)
                        progression.pastePlaybackPerformances (h->getHolderTab(), h->getHolderSlot());
                    else
                        progression.resetSlotPerformance (h->getHolderTab(), h->getHolderSlot());
                }
                break;
            }
            case 10:
                if (auto* h = findHolder())
                    progression.copyPlaybackPerformances (h->getHolderTab(), h->getHolderSlot());
                break;
            case 3:
                selection.addToSelection (this);
                break;
            case 4:
                selection.deselect (this);
                break;
            case 5:
                selection.deselectAll();
                break;
            case 9:
            {
                // Onto copies: a slot's chord may be the one other views and the undo history hold.
                const auto shape = manager->getVoicingModel().getShape();
                if (shape.empty())
                    break;

                std::vector<ChordItem*> targets;
                if (multi)
                    targets = selection.getSelectedChordItems();
                else
                    targets.push_back (this);

                progression.getUndoManager().beginNewTransaction();
                for (auto* t : targets)
                {
                    if (t->isRest() || t->chord == nullptr || ! ChordItemLocation::isSlot (t->getLocationType()))
                        continue;
                    if (auto* h = t->findHolder())
                    {
                        auto voiced = copyOf (t->chord);
                        applyVoicingShapeToChord (voiced, shape);
                        progression.addSlot (voiced, h->getHolderSlot(), h->getHolderTab(), false, true);
                    }
                }
                break;
            }
            case 7:
            case 8:
            {
                // 7 takes the chord as the preview would sound it, 8 as it stands.
                auto pitches = chord->getPitches (false);
                if (id == 7)
                {
                    PlayableItem played (*chord);
                    played.replaceNotes (pitches, 0.7f);
                    auto& transformer = manager->getTransformer();
                    auto scratch = std::make_unique<Transformer::ChainScratch>();
                    EngineItem rendered;
                    transformer.applyTransformsToItem (EngineItem::fromPlayableItem (played),
                                                       transformer.getPreviewParameters(), rendered, *scratch);
                    pitches = rendered.toPlayableItem().getPitches (false);
                }
                std::sort (pitches.begin(), pitches.end());
                pitches.erase (std::unique (pitches.begin(), pitches.end()), pitches.end());
                IntList list;
                for (auto pitch : pitches)
                    list.values.add (pitch);
                state.voicingState.originalChordMidiNotes = list;
                break;
            }
            case 99:
            {
                auto& playback = manager->getPlaybackEngine();
                playback.stop (PlaybackStopRequest::all, false);
                PlaybackEngine::ItemList list;
                PlaybackEngine::OriginList origins;
                std::vector<ChordItem*> tiles = selection.getSelectedChordItems();
                if (selection.getNumSelected() == 0)
                    tiles.push_back (this);
                for (auto* t : tiles)
                    if (t->getChord() != nullptr)
                    {
                        list.push_back (copyOf (t->getChord()));
                        origins.push_back ({t->getLocationType(), t->getIndex()});
                    }
                playback.play (PlaybackSource::multi, std::move (list), std::move (origins));
                playback.setPlaybackChordItem (selection.getNumSelected() > 0 ? nullptr : this);
                break;
            }
            case 5000:
                askForParallelHarmony();
                break;
            case 6000:
                addToPattern (progression.selectedTabNum.load(), true);
                break;
            case 6010:
                if (progression.canAddTab() && progression.addNewTab (true))
                    addToPattern (progression.getNumTabs() - 1, false);
                break;
            case 7000:
                copyChordNames();
                break;
            case 7010:
                manager->replaceDetectedItems (multi ? selection.getSelectedChords()
                                                     : std::vector<ChordPtr>{copyOf (chord)});
                break;
            default:
                if (id > 6000 && id < 7000)
                    addToPattern (id - 6001, true);
                else if ((id >= 1000 && id < 3000 && id - 1000 < (int) built.commonToneChords.size()) ||
                         (id >= 3000 && id < 4000 && id - 3000 < (int) built.modalInterchangeChords.size()))
                {
                    const auto& picked = id < 3000 ? built.commonToneChords[(size_t) (id - 1000)]
                                                   : built.modalInterchangeChords[(size_t) (id - 3000)];
                    progression.getUndoManager().beginNewTransaction();
                    progression.addSlot (copyOf (picked), index, progression.selectedTabNum.load(), false, true);
                }
                else if (id >= 4000 && id < 5000 && id - 4000 < (int) built.exploreScales.size())
                    manager->exploreScaleFromChord (built.exploreScales[(size_t) (id - 4000)], copyOf (chord), true);
                break;
        }
    }

    if (safe != nullptr && manager != nullptr)
    {
        manager->getKeyState().setAllKeys (2, false, true);
        manager->getKeyState().setAllKeys (6, false, true);
    }
}

} // namespace harvex
