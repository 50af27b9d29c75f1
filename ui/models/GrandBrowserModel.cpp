/*
 * Turns the chord set named in the browser state into playable chords and feeds them to the key
 * analysis. The path runs from the stored uuid through the set tables to a transposed copy, and
 * from there, by way of the target scale and mode, to a list of chords. The setters write the
 * state and nothing else, so callers run the analysis themselves after a change. Page changes go
 * through setBrowserTab, which also tells the listeners.
 */
#include "ui/models/GrandBrowserModel.h"

#include "data/ChordSetLoader.h"
#include "data/ChordSetTables.h"
#include "theory/ScaleLookups.h"

namespace harvex
{

namespace
{
    // Which table a uuid belongs to is decided by the index alone: an indexed id without a set
    // gives none rather than falling through to the next table.
    ChordSetPtr lookUp (const std::map<juce::Uuid, int>& index, const std::map<int, ChordSetPtr>& sets,
                        const juce::Uuid& uuid, bool& found)
    {
        const auto it = index.find (uuid);
        if (it == index.end())
            return nullptr;

        // Set before the set itself is looked for, so an indexed uuid whose set is absent still
        // ends the search in getCurrentChordSet.
        found = true;
        const auto set = sets.find (it->second);
        return set != sets.end() ? set->second : nullptr;
    }
} // namespace

const juce::String& GrandBrowserModel::selectedBrowserTabMessage()
{
    static const juce::String message ("SelectedBrowserTab");
    return message;
}

GrandBrowserModel::GrandBrowserModel (HarvexState& stateToUse, Analyse& detectionRecord)
    : state (stateToUse)
    , analyse (detectionRecord)
{
}

GrandBrowserModel::~GrandBrowserModel() = default;

//==============================================================================
BrowserPage GrandBrowserModel::getBrowserTab() const
{
    return BrowserPages::selected (state);
}

void GrandBrowserModel::setBrowserTab (BrowserPage page)
{
    // Written before the message goes out, so a listener that asks for the page gets the new one.
    BrowserPages::select (state, page);
    sendActionMessage (selectedBrowserTabMessage());
}

void GrandBrowserModel::openScalesTab()
{
    // The uuid and the old results go first, so that listeners told of the page change find both
    // already cleared.
    clearChordSetUuid();
    analyse.clear (false);
    setBrowserTab (BrowserPage::scales);
}

void GrandBrowserModel::openDetectTab()
{
    clearChordSetUuid();
    setBrowserTab (BrowserPage::detect);
}

juce::Uuid GrandBrowserModel::getChordSetUuid() const
{
    return state.browserState.chordSetUUID.get();
}

void GrandBrowserModel::setChordSetUuid (const juce::Uuid& uuid)
{
    state.browserState.chordSetUUID = uuid;
}

void GrandBrowserModel::clearChordSetUuid()
{
    state.browserState.chordSetUUID = juce::Uuid::null();
}

int GrandBrowserModel::getTransposition() const
{
    return state.browserState.selectedTransposition.get();
}

void GrandBrowserModel::setTransposition (int semitones)
{
    state.browserState.selectedTransposition = semitones;
}

void GrandBrowserModel::resetTransposition()
{
    state.browserState.selectedTransposition = 0;
}

juce::String GrandBrowserModel::getTargetMode() const
{
    return state.browserState.selectedTargetMode.get();
}

void GrandBrowserModel::setTargetMode (const juce::String& mode)
{
    state.browserState.selectedTargetMode = mode;
}

void GrandBrowserModel::resetTargetMode()
{
    state.browserState.selectedTargetMode.resetToDefault();
}

ScaleId GrandBrowserModel::getTargetScaleId() const
{
    return state.browserState.selectedTargetScaleId.get();
}

void GrandBrowserModel::setTargetScaleId (const ScaleId& id)
{
    state.browserState.selectedTargetScaleId = id;
}

void GrandBrowserModel::resetTargetScaleId()
{
    state.browserState.selectedTargetScaleId.resetToDefault();
}

//==============================================================================
ChordSetPtr GrandBrowserModel::getCurrentChordSet() const
{
    const auto uuid = getChordSetUuid();
    if (uuid.isNull())
        return nullptr;

    const auto& tables = ChordSetTables::get();
    bool found = false;

    auto set = lookUp (tables.songSetsByUuid, tables.songSets, uuid, found);
    if (! found)
        set = lookUp (tables.artistSetsByUuid, tables.artistSets, uuid, found);
    if (! found)
        set = lookUp (tables.userSetsByUuid, tables.userSets, uuid, found);

    return set;
}

ChordSetPtr GrandBrowserModel::getTransposedChordSet() const
{
    const auto set = getCurrentChordSet();
    // The transposition is put on a copy, which keeps the set shared through the tables unchanged.
    return set != nullptr ? ChordSet::withTransposition (set, getTransposition()) : nullptr;
}

int GrandBrowserModel::getCurrentOctave() const
{
    // Integer division truncates toward zero: -11 .. 11 stay in the octave.
    return state.browserState.playbackOctave.get() + getTransposition() / 12;
}

std::vector<ChordPtr> GrandBrowserModel::getCurrentChords() const
{
    const auto transposed = getTransposedChordSet();
    if (transposed == nullptr)
        return {};

    // The same rule as in getCurrentOctave: with a playback octave of 4, a transposition of 14
    // gives 4 + 1 = 5, while -11 gives 4 + 0 = 4.
    const auto octave = state.browserState.playbackOctave.get() + transposed->getTransposition() / 12;
    const auto targetId = getTargetScaleId();

    // Without a target scale the mode is not looked at, and the transposed set is used as it is.
    if (targetId.isNull())
        return makeChordsOfSet (transposed, octave);

    const auto target = getScaleById (targetId);
    if (target == nullptr)
        return {};

    const auto mode = getTargetMode();

    if (mode == "force")
    {
        // The set is read in the key its own chords suggest and moved into the target scale.
        const auto untransposed = ChordSet::withTransposition (getCurrentChordSet(), 0);
        // A local record keeps this ranking out of the shared detection record, whose results
        // would otherwise be replaced whenever chords are merely asked for.
        Analyse scratch;
        scratch.setPlayedChords (makeChordsOfSet (untransposed, octave));
        scratch.rankScales (true);

        const auto results = scratch.getResults();
        // The first ranked scale is taken as the key of the set. Without one there is nothing to
        // map from, so no chords are made.
        if (results.empty() || results.front() == nullptr || results.front()->getScale() == nullptr)
            return {};

        return makeChordsOfSetInScale (transposed, results.front()->getScale(), target, octave, true);
    }

    // For these two modes the target scale does not alter the chords; the result equals the one
    // without a target.
    if (mode == "transpose" || mode == "select")
        return makeChordsOfSet (transposed, octave);

    // A target scale combined with some other mode, such as the empty default after
    // resetTargetMode, gives no chords.
    return {};
}

//==============================================================================
void GrandBrowserModel::analyseCurrentChordSet (bool silent)
{
    const auto set = getCurrentChordSet();

    // A set with index 0 is handled like no set at all: the record is emptied and nothing is
    // ranked.
    if (set == nullptr || set->index == 0)
    {
        const juce::ScopedLock sl (analyse.getLock());
        // Only what clear empties counts: the recorded items stay either way.
        if (! (analyse.hasNoNotes() && analyse.getPlayedChords().empty() && analyse.getResults().empty()))
            analyse.clear (silent);
        return;
    }

    // The chords are built before the record is locked: its lock is shared with the detection worker.
    auto chords = getCurrentChords();
    // Held from clearing to ranking, so the worker cannot slip in between and see a half-filled
    // record. A juce::CriticalSection may be taken again by the thread that holds it, so nested
    // locking in these calls does not block.
    const juce::ScopedLock sl (analyse.getLock());
    analyse.clear (true);

    // The old results are already gone here, so a set that yields no chords, for example because
    // its target scale is not found, leaves an empty record.
    if (chords.empty())
        return;

    analyse.setPlayedChords (std::move (chords));
    analyse.rankScales (silent);
}

// The detect page is analysed from what the record already holds, the chord set pages from the
// current set. On other pages the record is left untouched.
void GrandBrowserModel::analyseCurrentTab (bool silent)
{
    const auto page = getBrowserTab();

    if (page == BrowserPage::detect)
        analyse.rebuild (silent);
    else if (BrowserPages::showsChordSet (page))
        analyseCurrentChordSet (silent);
}

} // namespace harvex
