/*
 * Checks a state held as one JUCE ValueTree: a root with 19 record subtrees, whose properties are
 * read and written through cached values bound to them. A write or reset changes the tree, and the
 * state then dispatches the change to property listeners, to callbacks known by a handle and to
 * state listeners of the whole record, in that order. Property subscriptions are keyed by tree
 * type and property name together. Later tests change the subscriptions, or write again, while a
 * dispatch is running.
 */
#include "core/state/HarvexState.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using harvex::HarvexState;

namespace
{
// Counts changes per record tree, whoever subscribed.
struct CountingStateListener : HarvexState::StateListener
{
    // Keeps the latest change as "Tree.property", so a test can tell both how often and for what
    // it was called.
    void stateChanged (const juce::Identifier& treeType, const juce::Identifier& property) override
    {
        ++count;
        last = treeType.toString() + "." + property.toString();
    }

    int count = 0;
    juce::String last;
};

// Can subscribe both ways. Several of these share one log, so the order of entries shows the order
// of calls: a property call is written as "name:property", a state call as "name:Tree.property".
struct LoggingListener : HarvexState::PropertyListener, HarvexState::StateListener
{
    LoggingListener (std::vector<std::string>& l, std::string n)
        : log (l)
        , name (std::move (n))
    {
    }

    void propertyChanged (const juce::Identifier& property) override
    {
        log.push_back (name + ":" + property.toString().toStdString());
        // Runs after the entry is written, so whatever a nested change logs comes behind the entry
        // that caused it.
        if (onChange)
            onChange();
    }

    void stateChanged (const juce::Identifier& treeType, const juce::Identifier& property) override
    {
        log.push_back (name + ":" + treeType.toString().toStdString() + "." + property.toString().toStdString());
        if (onChange)
            onChange();
    }

    // Refers to the test's own vector, which must outlive the listener.
    std::vector<std::string>& log;
    std::string name;
    std::function<void()> onChange;
};

// A view that leaves in its destructor, as every subscriber does.
struct SubscribedView : HarvexState::PropertyListener
{
    SubscribedView (HarvexState& s, int& calls)
        : state (s)
        , callCount (calls)
    {
        state.addPropertyListener (this, state.displayState.uiWidth);
    }

    // Unsubscribes through the stored reference, so the state has to outlive the view. Destroying
    // a view inside a dispatch therefore alters the listener list while it is in use.
    ~SubscribedView() override { state.removePropertyListener (this, state.displayState.uiWidth); }

    void propertyChanged (const juce::Identifier&) override { ++callCount; }

    HarvexState& state;
    int& callCount;
};

// getChild returns by value, so the child is given a name before it goes to an fn that takes a
// reference. A ValueTree is a handle to shared data, so changes made through the local reach the
// state.
template <typename Fn>
void forEachRecordTree (HarvexState& state, Fn&& fn)
{
    for (int i = 0; i < state.rootTree.getNumChildren(); ++i)
    {
        auto child = state.rootTree.getChild (i);
        fn (child);
    }
}
} // namespace

TEST (HarvexState, FreshStateHasItsChildrenInChildOrderAndNoProperty)
{
    HarvexState state;
    EXPECT_EQ (state.rootTree.getType().toString(), "HarvexState");
    EXPECT_EQ (state.rootTree.getNumProperties(), 0);

    const juce::StringArray childOrder{"InfoState",        "DisplayState",       "AnalyserState",    "AudioState",
                                       "TriggerState",     "MappingState",       "ArpState",         "StrumState",
                                       "ExpressionState",  "VoicingState",       "HumanizeState",    "BrowserState",
                                       "FilterState",      "ScaleExplorerState", "ProgressionState", "ModulationState",
                                       "MultiSelectModel", "ReverbState",        "FlutterState"};
    // An assert, not an expect, since the loop below pairs children and names by index.
    ASSERT_EQ (state.rootTree.getNumChildren(), childOrder.size());
    EXPECT_EQ (HarvexState::numRecords, 19);

    for (int i = 0; i < childOrder.size(); ++i)
    {
        const auto child = state.rootTree.getChild (i);
        EXPECT_EQ (child.getType().toString(), childOrder[i]);
        // A default lives in the cached value, not in the tree, so an untouched state stores
        // nothing but its child types.
        EXPECT_EQ (child.getNumProperties(), 0) << childOrder[i];
        EXPECT_EQ (child.getNumChildren(), 0) << childOrder[i];
    }

    // ValueTree compares by identity, not by content, so these two checks show that a record is
    // bound to the very child under the root. Counting from 0, HumanizeState is child 10.
    EXPECT_EQ (state.multiSelectModelState.tree, state.rootTree.getChildWithName ("MultiSelectModel"));
    EXPECT_EQ (state.humanizeState.tree, state.rootTree.getChild (10));
}

// Every property of the table: bound to its record's tree, absent and reading its default; writing
// the default makes it present and is dispatched once; an equal write dispatches nothing; resetting
// removes it again, is dispatched, and reads the default inside the call.
TEST (HarvexState, EveryPropertyReadsItsDefaultAndFollowsTheWriteRule)
{
    HarvexState state;
    CountingStateListener changes;
    // Subscribed once per record type, so one listener hears the whole table and its last entry
    // tells which tree spoke.
    forEachRecordTree (state, [&] (juce::ValueTree& tree) { state.addStateListener (&changes, tree.getType()); });

    int numProperties = 0, numSettings = 0;
    // Names already met, per record. insert reports false for a repeated name, so two properties
    // of one record sharing an identifier fail, while the same name in two records is allowed.
    std::map<juce::String, std::set<juce::String>> identifiers;

    // The lambda is generic because the properties differ in type.
    state.forEachProperty (
        [&] (juce::ValueTree& recordTree, auto& value, bool isSetting)
        {
            ++numProperties;
            numSettings += isSetting ? 1 : 0;
            const auto key = recordTree.getType().toString() + "." + value.getPropertyID().toString();
            EXPECT_TRUE (identifiers[recordTree.getType().toString()].insert (value.getPropertyID().toString()).second)
                << key;

            EXPECT_EQ (value.getValueTree(), recordTree) << key;
            EXPECT_EQ (recordTree.getParent(), state.rootTree) << key;
            EXPECT_EQ (value.getUndoManager(), nullptr) << key;
            EXPECT_TRUE (value.isUsingDefault()) << key;
            EXPECT_TRUE (value.get() == value.getDefault()) << key;

            // The count starts again for each property, so the totals expected below are per
            // property: 1 after the write, still 1 after the equal write, 2 after the reset.
            changes.count = 0;
            // The value equals what is read already, yet this write must go through: the property
            // is absent, so storing it is a change.
            value = value.getDefault();
            EXPECT_FALSE (value.isUsingDefault()) << key;
            EXPECT_EQ (changes.count, 1) << key;
            EXPECT_EQ (changes.last, key);

            value = value.getDefault();
            EXPECT_EQ (changes.count, 1) << key;

            value.forceUpdateOfCachedValue(); // the stored form reads back as the value
            // Without the refresh this would compare only the cached copy and would miss a faulty
            // conversion to or from the stored form.
            EXPECT_TRUE (value.get() == value.getDefault()) << key;

            value.resetToDefault();
            EXPECT_TRUE (value.isUsingDefault()) << key;
            EXPECT_EQ (changes.count, 2) << key;
        });

    // These totals pin the table: adding or removing a property, or changing which ones are
    // settings, has to be matched here.
    EXPECT_EQ (numProperties, 123);
    EXPECT_EQ (numSettings, 18);
    // Each reset removed what its property had written, so the trees end as empty as they began.
    forEachRecordTree (state, [&] (juce::ValueTree& tree) { EXPECT_EQ (tree.getNumProperties(), 0); });
}

// The defaults that are easy to get wrong, as the tree stores them once written.
TEST (HarvexState, DefaultsThatDifferBetweenLookalikes)
{
    HarvexState state;
    EXPECT_EQ (state.expressionState.expressionSetUuid.get().toString(), "69a50343283f4a0a8ee85c78739d9f40");
    EXPECT_TRUE (state.browserState.chordSetUUID.get().isNull());
    EXPECT_TRUE (state.scaleExplorerState.selectedVoicingUuid.get().isNull());
    // The two selectedScale properties differ in type: the display one is an id that can be null,
    // the explorer one a string.
    EXPECT_TRUE (state.displayState.selectedScale.get().isNull());
    EXPECT_EQ (state.scaleExplorerState.selectedScale.get(), juce::String());
    // Same name, different default: 3 in the browser, 2 in the scale explorer.
    EXPECT_EQ (state.browserState.playbackOctave.get(), 3);
    EXPECT_EQ (state.scaleExplorerState.playbackOctave.get(), 2);
    EXPECT_EQ (state.scaleExplorerState.selectedNotePitch.get(), -1);
    for (auto* index : {&state.modulationState.mediants0SelectedIndex, &state.modulationState.mediants1SelectedIndex,
                        &state.modulationState.mediants2SelectedIndex, &state.modulationState.mediants3SelectedIndex})
        EXPECT_EQ (index->get(), -1);
    EXPECT_EQ (state.reverbState.wetLevel.get(), 0.33f);
    EXPECT_EQ (state.flutterState.lfoOneAmount.get(), 0.424f);
    EXPECT_EQ (state.displayState.uiWidth.get(), 1000);
    EXPECT_EQ (state.displayState.font.get(), "Saira");
    EXPECT_EQ (state.analyserState.analyserSource.get(), "midi");
    EXPECT_TRUE (state.analyserState.audioAnalyseRunning.get());
    EXPECT_EQ (state.audioState.playbackSoundId.get(), 41);
    EXPECT_EQ (state.triggerState.playbackSpeedFactor.get(), 2.0f);

    // A default is not in the tree until it is written, so it is assigned explicitly before its
    // stored text is read.
    state.expressionState.expressionSetUuid = state.expressionState.expressionSetUuid.getDefault();
    state.displayState.selectedScale = harvex::ScaleId{};
    state.voicingState.originalChordMidiNotes = IntList{{60, 64, 67}};
    state.progressionState.multiTabs = IntVectorList{{1, 3}};
    EXPECT_EQ (state.expressionState.tree["expressionSetUuid"].toString(), "69a50343283f4a0a8ee85c78739d9f40");
    // A missing property yields a void var, so isString shows that the null id was stored as text
    // and not left out.
    EXPECT_TRUE (state.displayState.tree["selectedScale"].isString());
    EXPECT_EQ (state.displayState.tree["selectedScale"].toString(), "");
    // Lists are stored as text joined by dashes.
    EXPECT_EQ (state.voicingState.tree["originalChordMidiNotes"].toString(), "60-64-67");
    EXPECT_EQ (state.progressionState.tree["multiTabs"].toString(), "1-3");
}

TEST (HarvexState, ALookalikePropertyInAnotherTreeIsAnotherKey)
{
    HarvexState state;
    std::vector<std::string> log;
    LoggingListener display (log, "display"), both (log, "both");
    state.addPropertyListener (&display, state.displayState.selectedScale);
    state.addPropertyListener (&both, state.displayState.selectedScale);
    state.addPropertyListener (&both, state.scaleExplorerState.selectedScale);
    int reverbCalls = 0;
    const auto handle = state.addPropertyCallback (state.reverbState.isOn, [&] { ++reverbCalls; });

    state.scaleExplorerState.selectedScale = "C Major scale";
    // One listener is on two keys with the same property name, and its entry does not name the
    // tree. The single entry shows that the display key did not fire as well.
    EXPECT_EQ (log, (std::vector<std::string>{"both:selectedScale"}));
    EXPECT_TRUE (state.displayState.selectedScale.isUsingDefault());

    // Both the flutter and the reverb record have an isOn; the tree type in the key is what keeps
    // the reverb callback from running here.
    state.flutterState.isOn = true;
    EXPECT_EQ (reverbCalls, 0);
    EXPECT_TRUE (state.reverbState.isOn.isUsingDefault());
    state.reverbState.isOn = true;
    EXPECT_EQ (reverbCalls, 1);

    state.removePropertyCallback (state.reverbState.isOn, handle);
    state.removePropertyListener (&display, state.displayState.selectedScale);
    state.removePropertyListener (&both, state.displayState.selectedScale);
    state.removePropertyListener (&both, state.scaleExplorerState.selectedScale);
}

TEST (HarvexState, DispatchRunsListenersThenCallbacksInHandleOrderThenStateListeners)
{
    HarvexState state;
    std::vector<std::string> log;
    LoggingListener first (log, "first"), second (log, "second"), trigger (log, "trigger");

    // Inside every call the cached value already holds the new value.
    auto check = [&] { EXPECT_EQ (state.triggerState.mappedOctave.get(), 4); };
    first.onChange = check;
    trigger.onChange = check;

    state.addStateListener (&trigger, state.triggerState);
    state.addPropertyListener (&first, state.triggerState.mappedOctave);
    std::vector<juce::Uuid> handles;
    // Each lambda looks up its handle when called, not when made: handles[i] does not exist yet
    // while addPropertyCallback runs. The vector is captured by reference and is full before the
    // write below starts the dispatch.
    for (int i = 0; i < 5; ++i)
        handles.push_back (state.addPropertyCallback (state.triggerState.mappedOctave,
                                                      [&log, &check, &handles, i]
                                                      {
                                                          check();
                                                          log.push_back ("callback:" +
                                                                         handles[(size_t) i].toString().toStdString());
                                                      }));
    state.addPropertyListener (&second, state.triggerState.mappedOctave);
    state.addPropertyListener (&second, state.triggerState.mappedOctave); // twice: called twice

    state.triggerState.mappedOctave = 4;

    // Handles are random Uuids, and callbacks run in the order of their sorted values, which need
    // not be the order of registration. Three listener calls, five callbacks and one state call
    // make nine entries.
    auto sorted = handles;
    std::sort (sorted.begin(), sorted.end());
    std::vector<std::string> expected{"first:mappedOctave", "second:mappedOctave", "second:mappedOctave"};
    for (const auto& h : sorted)
        expected.push_back ("callback:" + h.toString().toStdString());
    expected.push_back ("trigger:TriggerState.mappedOctave");
    EXPECT_EQ (log, expected);

    // One removal takes out both occurrences; removing strangers changes nothing.
    state.removePropertyListener (&second, state.triggerState.mappedOctave);
    // This listener is registered only for state changes, and the next line names one that never
    // joined ArpState, so both removals find nothing. Of the three property entries only the first
    // listener's is left.
    state.removePropertyListener (&trigger, state.triggerState.mappedOctave);
    state.removeStateListener (&first, state.arpState);
    EXPECT_EQ (state.getNumPropertyListeners ("TriggerState", "mappedOctave"), 1);
    EXPECT_EQ (state.getNumStateListeners ("TriggerState"), 1);

    // A state listener hears every property of its tree, the last played item included.
    log.clear();
    state.triggerState.scaleLock = true;
    // No property listener or callback is registered for scaleLock, so the state listener's entry
    // stands alone.
    EXPECT_EQ (log, (std::vector<std::string>{"trigger:TriggerState.scaleLock"}));

    state.removePropertyListener (&first, state.triggerState.mappedOctave);
    state.removeStateListener (&trigger, state.triggerState);
    for (const auto& h : handles)
        state.removePropertyCallback (state.triggerState.mappedOctave, h);
}

TEST (HarvexState, CallbackEntriesGoWithTheirLastCallback)
{
    HarvexState state;
    int calls = 0;
    const auto a = state.addPropertyCallback (state.displayState.uiWidth, [&] { ++calls; });
    const auto b = state.addPropertyCallback (state.displayState.uiHeight, [&] { ++calls; });
    EXPECT_NE (a, b);

    state.removePropertyCallback (state.displayState.uiWidth, juce::Uuid()); // not registered
    state.removePropertyCallback (state.displayState.uiHeight, a);           // registered, other key
    // Both counts stay at 1: a handle works only under the key it was issued for.
    EXPECT_EQ (state.getNumPropertyCallbacks ("DisplayState", "uiWidth"), 1);
    EXPECT_EQ (state.getNumPropertyCallbacks ("DisplayState", "uiHeight"), 1);

    state.removePropertyCallback (state.displayState.uiWidth, a);
    // Entries nest by tree type and then by property. The one for uiWidth goes with its last
    // callback, while uiHeight still keeps the DisplayState level in place; that level goes when
    // the callback on uiHeight does.
    EXPECT_FALSE (state.hasCallbackEntry ("DisplayState", "uiWidth"));
    EXPECT_TRUE (state.hasCallbackEntry ("DisplayState"));
    state.removePropertyCallback (state.displayState.uiHeight, b);
    EXPECT_FALSE (state.hasCallbackEntry ("DisplayState"));

    state.displayState.uiWidth = 1200;
    state.displayState.uiHeight = 800;
    EXPECT_EQ (calls, 0);
}

TEST (HarvexState, UnsubscribedChangesCallNothingAndCreateNoEntry)
{
    HarvexState state;
    state.arpState.isArpOn = true;
    state.rootTree.getChildWithName ("ArpState").removeProperty ("isArpOn", nullptr);
    // The removal was made on the tree itself, past the cached value, which still has to notice it
    // and fall back to its default.
    EXPECT_FALSE (state.arpState.isArpOn.get());
    EXPECT_EQ (state.getNumPropertyListeners ("ArpState", "isArpOn"), 0);
    EXPECT_FALSE (state.hasCallbackEntry ("ArpState"));
    EXPECT_EQ (state.getNumStateListeners ("ArpState"), 0);
}

// Subscribers that leave or join while a change is being dispatched.
TEST (HarvexState, SubscribersLeavingDuringADispatchAreNotCalledAfterwards)
{
    HarvexState state;
    std::vector<std::string> log;
    int viewCalls = 0;
    // The listeners on uiWidth are view, closer, secondView and late, in that order, followed by
    // the callbacks and the state listener. The closer then changes what comes behind it.
    auto view = std::make_unique<SubscribedView> (state, viewCalls);

    LoggingListener closer (log, "closer"), late (log, "late"), joiner (log, "joiner"), stateListener (log, "state");
    state.addPropertyListener (&closer, state.displayState.uiWidth);
    // The view was added before the closer, so it runs once; then the closer destroys it. Add a
    // second view after the closer to show a destroyed listener is skipped.
    int secondViewCalls = 0;
    auto secondView = std::make_unique<SubscribedView> (state, secondViewCalls);
    state.addPropertyListener (&late, state.displayState.uiWidth);
    state.addStateListener (&stateListener, state.displayState);

    juce::Uuid selfHandle, otherHandle;
    int selfCalls = 0, otherCalls = 0;
    // Runs in the middle of the dispatch. Destroying secondView unsubscribes it, so a dispatch
    // that walked a copied list without checking it again would call a dead object. The joiner
    // enters the list during the change but has to wait for the next one.
    closer.onChange = [&]
    {
        secondView.reset();
        state.removePropertyListener (&late, state.displayState.uiWidth);
        state.addPropertyListener (&joiner, state.displayState.uiWidth);
        state.removeStateListener (&stateListener, state.displayState);
    };

    // Whichever of the two callbacks runs first removes itself and the other.
    auto removeBoth = [&]
    {
        // The handles are captured by reference, as they are filled in only after the callbacks
        // exist. One of these calls removes the callback that is running, so its function object
        // has to stay alive until it returns.
        state.removePropertyCallback (state.displayState.uiWidth, selfHandle);
        state.removePropertyCallback (state.displayState.uiWidth, otherHandle);
    };
    selfHandle = state.addPropertyCallback (state.displayState.uiWidth,
                                            [&]
                                            {
                                                ++selfCalls;
                                                removeBoth();
                                            });
    otherHandle = state.addPropertyCallback (state.displayState.uiWidth,
                                             [&]
                                             {
                                                 ++otherCalls;
                                                 removeBoth();
                                             });

    state.displayState.uiWidth = 1100;

    EXPECT_EQ (viewCalls, 1);
    EXPECT_EQ (secondViewCalls, 0);
    EXPECT_EQ (log, (std::vector<std::string>{"closer:uiWidth"}));
    // The random handles decide which callback goes first, so only the sum is fixed.
    EXPECT_EQ (selfCalls + otherCalls, 1);
    EXPECT_FALSE (state.hasCallbackEntry ("DisplayState"));
    EXPECT_EQ (state.getNumStateListeners ("DisplayState"), 0);

    // The one that joined hears the next change.
    closer.onChange = nullptr;
    log.clear();
    state.displayState.uiWidth = 1200;
    EXPECT_EQ (log, (std::vector<std::string>{"closer:uiWidth", "joiner:uiWidth"}));
    EXPECT_EQ (viewCalls, 2);

    view.reset();
    // The closer and the joiner remain; the view's destructor took out its own entry.
    EXPECT_EQ (state.getNumPropertyListeners ("DisplayState", "uiWidth"), 2);
    state.removePropertyListener (&closer, state.displayState.uiWidth);
    state.removePropertyListener (&joiner, state.displayState.uiWidth);
}

TEST (HarvexState, AWriteFromInsideACallIsDispatchedBeforeTheOuterGoesOn)
{
    HarvexState state;
    std::vector<std::string> log;
    LoggingListener outer (log, "outer"), inner (log, "inner"), trailing (log, "trailing");
    state.addPropertyListener (&outer, state.arpState.isArpOn);
    // Registered behind the outer listener, so its entry shows when the outer dispatch resumes.
    state.addPropertyListener (&trailing, state.arpState.isArpOn);
    state.addPropertyListener (&inner, state.arpState.arpPatternId);
    // The nested write goes to another property, so it does not set off this listener again.
    outer.onChange = [&] { state.arpState.arpPatternId = 5; };

    state.arpState.isArpOn = true;
    // The nested change is dispatched in full inside the outer listener's call, not queued. A
    // listener can therefore hear of a later write before a neighbour has heard of the earlier
    // one.
    EXPECT_EQ (log, (std::vector<std::string>{"outer:isArpOn", "inner:arpPatternId", "trailing:isArpOn"}));

    state.removePropertyListener (&outer, state.arpState.isArpOn);
    state.removePropertyListener (&trailing, state.arpState.isArpOn);
    state.removePropertyListener (&inner, state.arpState.arpPatternId);
}

TEST (HarvexState, ResettingIsDispatchedAndReadsTheDefaultInsideTheCall)
{
    HarvexState state;
    state.voicingState.lowestNote = 48;
    int seen = 0;
    // Added after 48 was written, so only the reset can set seen, and the 60 must come from the
    // default.
    const auto handle =
        state.addPropertyCallback (state.voicingState.lowestNote, [&] { seen = state.voicingState.lowestNote; });
    state.voicingState.lowestNote.resetToDefault();
    EXPECT_EQ (seen, 60);
    state.removePropertyCallback (state.voicingState.lowestNote, handle);
}

TEST (HarvexState, NewDefaultShowsOnlyAfterARefreshOrReset)
{
    HarvexState state;
    auto& width = state.displayState.uiWidth;
    // setDefault changes the fallback but not the cached copy: 1000 is still read until the
    // refresh finds no stored property and takes 5.
    width.setDefault (5);
    EXPECT_EQ (width.get(), 1000);
    width.forceUpdateOfCachedValue();
    EXPECT_EQ (width.get(), 5);

    auto& height = state.displayState.uiHeight;
    // Here a value is stored, so the new default counts only once the reset has removed it: 900
    // first, then 5.
    height = 900;
    height.setDefault (5);
    EXPECT_EQ (height.get(), 900);
    height.resetToDefault();
    EXPECT_EQ (height.get(), 5);
    EXPECT_TRUE (height.isUsingDefault());
}

TEST (HarvexState, ChangesInTreesAddedUnderTheRootAreDispatchedByTheirType)
{
    HarvexState state;
    std::vector<std::string> log;
    LoggingListener listener (log, "content");
    state.addPropertyListener (&listener, "ProgressionContent", "selectedTab");

    // This type is none of the 19 records, so it has no cached values and is subscribed to by
    // plain names. The local and the appended child are handles to the same node, which is why a
    // write through the local reaches the state's dispatch.
    juce::ValueTree content ("ProgressionContent");
    state.rootTree.appendChild (content, nullptr);
    EXPECT_TRUE (log.empty()); // adding a child is not dispatched
    content.setProperty ("selectedTab", 2, nullptr);
    content.setProperty ("selectedTab", 2, nullptr); // unchanged: not dispatched
    EXPECT_EQ (log, (std::vector<std::string>{"content:selectedTab"}));

    state.removePropertyListener (&listener, "ProgressionContent", "selectedTab");
}
