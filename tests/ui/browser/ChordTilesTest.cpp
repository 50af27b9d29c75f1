/*
 * Checks the chord, note and rest tiles: the texts and band colours they take from the scale, what
 * presses, drags, hovers and menu commands do, and how the tiles look when painted. Rules such as
 * computeChordTexts() are called directly; tiles are driven by hand-built mouse events, or by a
 * command id passed to handleMenuResult() with the menu from buildContextMenu(). Tiles share the
 * hub's selection, transformer, key state and progression model, so tests often reset or count
 * from that state first. A tile's location number shapes its tooltip and menu, and a slot tile
 * finds its slot through a SlotTileHolder parent.
 */
#include "ui/browser/ChordTiles.h"

#include "support/ui/BrowserViewFixtures.h"
#include "theory/ChordIdentification.h"
#include "theory/Scale.h"
#include "theory/VoicingShape.h"

namespace harvex::test
{
namespace
{
    using TileTest = BrowserViewFixture<KitTest>;

    // Builds an event for c at now with the press at down, both in c's own coordinates; the
    // distance between the two is what the drag tests vary. The event counts as one click, and the
    // left button is held unless other modifiers are passed.
    juce::MouseEvent mouseAt (juce::Component& c, juce::Point<float> down, juce::Point<float> now,
                              juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), now, mods, 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &c, &c, juce::Time::getCurrentTime(), down, juce::Time::getCurrentTime(), 1,
                                 false);
    }

    /** The ids and texts of a menu, sub-menus flattened depth first. */
    void collect (const juce::PopupMenu& menu, std::vector<std::pair<int, juce::String>>& out,
                  std::vector<bool>* enabled = nullptr)
    {
        // The iterator walks one level, so the recursion below does the descent, and a parent
        // entry comes before its children. Texts and enabled flags are appended together, so
        // enabled[i] belongs to out[i] as long as both vectors started empty; a caller that reuses
        // them has to clear them first.
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();
            out.emplace_back (item.itemID, item.text);
            if (enabled != nullptr)
                enabled->push_back (item.isEnabled);
            if (item.subMenu != nullptr)
                collect (*item.subMenu, out, enabled);
        }
    }

    // Returns the first entry with the id, or null if there is none, so a test can also check that
    // an item is absent. The pointer leads into the vector and holds until that is changed.
    const std::pair<int, juce::String>* find (const std::vector<std::pair<int, juce::String>>& items, int id)
    {
        for (const auto& i : items)
            if (i.first == id)
                return &i;
        return nullptr;
    }

    TEST_F (TileTest, NumeralsAndBandsInAndOutsideTheScale)
    {
        // The assertion stops the test, because a null scale would quietly turn the scale cases
        // below into cases without a scale.
        const auto cMajor = getScaleByName ("C Major scale");
        ASSERT_NE (cMajor, nullptr);
        // Copies the shared chord so that a case works on its own object. The result is
        // dereferenced unchecked, so the name has to be one that getSharedChordByName() knows.
        const auto named = [] (const char* n) { return Chord (*getSharedChordByName (n)); };

        // A chord is diatonic when the scale holds it whole, while the numeral needs just its root
        // there: D maj is II in C major although its F sharp is outside, and C# maj has no numeral
        // at all. Without a scale the numeral is empty and the band takes the same colour id as a
        // diatonic chord.
        struct Case
        {
            const char* chord;
            bool withScale;
            const char* numeral;
            bool diatonic, hasNumeral;
            int band;
        } cases[] = {
            {"C maj", true, "I", true, true, 0x0C010C01},    {"D min", true, "ii", true, true, 0x0C010C01},
            {"D maj", true, "II", false, true, 0x0C010C04},  // root in the scale, chord borrowed
            {"C# maj", true, "", false, false, 0x0C010C03},  // root outside the scale
            {"C# maj", false, "", false, false, 0x0C010C01}, // no scale: one colour for all
            {"D min", false, "", false, false, 0x0C010C01},
        };

        for (const auto& c : cases)
        {
            const auto texts = computeChordTexts (named (c.chord), c.withScale ? cMajor : nullptr, false);
            SCOPED_TRACE (c.chord);
            EXPECT_EQ (texts.numeral, c.numeral);
            EXPECT_EQ (texts.isDiatonic, c.diatonic);
            EXPECT_EQ (texts.hasNumeral, c.hasNumeral);
            // The band depends on whether a scale is selected, on the texts just computed and on
            // the drop state, which is 0 here for no drop feedback.
            EXPECT_EQ (getBandColourId (c.withScale, texts, 0), c.band);
        }

        // The suffix is the superscript of the chord's type and is kept apart from the numeral, so
        // the two can be compared separately.
        EXPECT_EQ (computeChordTexts (named ("D min"), cMajor, false).numeralSuffix,
                   getSharedChordByName ("D min")->getType()->superscript);
        EXPECT_EQ (computeChordTexts (*getRestChord(), cMajor, false).chordName, "Rest");
        // Drop feedback overrides the scale's colour.
        EXPECT_EQ (getBandColourId (true, {}, 1), 0x0C010C05);
        EXPECT_EQ (getBandColourId (true, {}, 3), 0x0C010C07);
    }

    TEST (ChordTileRules, TooltipPerLocation)
    {
        const juce::String list = "Click to listen\nDrag to add to progression",
                           slot = "Click to listen\nRight-click to edit";
        // The cases sit where the text changes: 1 to 3 and 12 to 18 give the list text, 4 to 11
        // the slot text, 0 and 19 offer listening alone, and -1 and 20 give nothing. A new
        // location number has to land on the right side of these borders.
        const std::pair<int, juce::String> cases[] = {{-1, ""},
                                                      {0, "Click to listen"},
                                                      {1, list},
                                                      {2, list},
                                                      {3, list},
                                                      {4, slot},
                                                      {5, slot},
                                                      {11, slot},
                                                      {12, list},
                                                      {18, list},
                                                      {19, "Click to listen"},
                                                      {20, ""}};
        for (const auto& [location, text] : cases)
            EXPECT_EQ (getChordItemTooltip (location), text) << location;
    }

    TEST (ChordTileRules, DragThresholdAndMultiImageBounds)
    {
        // The limit is not sharp at 14: a distance of 14.49 is still a press and 14.6 is a drag,
        // which is what rounding to whole pixels and asking for more than 14 gives.
        EXPECT_FALSE (exceedsDragThreshold (14.0f));
        EXPECT_FALSE (exceedsDragThreshold (14.49f));
        EXPECT_TRUE (exceedsDragThreshold (14.6f));
        EXPECT_TRUE (exceedsDragThreshold (15.0f));
        // The box takes 92 px per tile, so it is 3 * 92 = 276 wide and 56 high, and it is centred
        // on the point: x is 40 - 138 = -98 and y is 30 - 28 = 2. A negative x is kept, not moved
        // to 0.
        EXPECT_EQ (getMultiDragBounds ({40, 30}, 3), juce::Rectangle<int> (40 - 138, 2, 276, 56));
    }

    TEST_F (TileTest, NoteTileSpelling)
    {
        const auto fMajor = getScaleByName ("F Major scale");
        ASSERT_NE (fMajor, nullptr);
        // Pitch class 10 is in F major and 1 is not, so the first note takes the scale's spelling
        // and the second has to fall back to its own name, as it also does when there is no scale.
        const auto bb = getNoteForPitchClass (10), cs = getNoteForPitchClass (1);

        const auto inside = getNoteTileText (*bb, fMajor);
        EXPECT_EQ (inside.text, fMajor->getSpelledNoteName (10));
        EXPECT_EQ (inside.colourId, 0x0C010C01);
        const auto outside = getNoteTileText (*cs, fMajor);
        EXPECT_EQ (outside.text, cs->name);
        EXPECT_EQ (outside.colourId, 0x0C010C03);
        EXPECT_EQ (getNoteTileText (*cs, nullptr).text, cs->name);
    }

    TEST_F (TileTest, TileFollowsTheSelectedScaleWithoutRebuilding)
    {
        // The same tile object is asked throughout: D min is ii in C major and vi in F major.
        // pump() runs between a scale change and the reading, so that an update sent through the
        // message loop has arrived.
        ChordItem tile (&hub, chord ("D min"), 0, 2, nullptr);
        EXPECT_EQ (tile.getTooltip(), getChordItemTooltip (2));
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        pump();
        EXPECT_EQ (tile.getTexts().numeral, "ii");
        hub.setSelectedScale (getScaleByName ("F Major scale"));
        pump();
        EXPECT_EQ (tile.getTexts().numeral, "vi");
    }

    TEST_F (TileTest, PressPreviewsThroughTheTransformerAndReleaseStops)
    {
        juce::Component parent;
        ChordItem tile (&hub, chord ("C maj"), 3, 2, nullptr);
        parent.addAndMakeVisible (tile);
        auto& transformer = hub.getTransformer();

        // The count goes up by one for a preview that starts and by one for its stop, so a plain
        // click adds two.
        tile.mouseDown (mouseAt (tile, {10, 10}, {10, 10}));
        EXPECT_EQ (transformer.getQueuedPreviewCount(), 1);
        tile.mouseUp (mouseAt (tile, {10, 10}, {10, 10}));
        EXPECT_EQ (transformer.getQueuedPreviewCount(), 2) << "a start and its stop";

        // With the voicing preview on, the release leaves the shared chord as its owner last set it.
        state.voicingState.isVoicingPreviewOn = true;
        // The tile holds a shared chord, so a preview that wrote its own notes back would change
        // the chord for its other holders too. Setting 48, 60, 64 and 67 first and finding them
        // after the click shows that the object is left alone.
        tile.getChord()->replaceNotes ({48, 60, 64, 67}, 0.5f);
        tile.mouseDown (mouseAt (tile, {10, 10}, {10, 10}));
        tile.mouseUp (mouseAt (tile, {10, 10}, {10, 10}));
        EXPECT_EQ (tile.getChord()->getPitches (false), (std::vector<int>{48, 60, 64, 67}));
        state.voicingState.isVoicingPreviewOn = false;

        // Alt-click: nothing on the press, the preview on the release.
        const auto alt = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
        // Counting from here keeps the earlier clicks out of it. A whole Alt-click adds one entry,
        // where a plain click adds two.
        const int before = transformer.getQueuedPreviewCount();
        tile.mouseDown (mouseAt (tile, {10, 10}, {10, 10}, alt));
        EXPECT_EQ (transformer.getQueuedPreviewCount(), before);
        tile.mouseUp (mouseAt (tile, {10, 10}, {10, 10}, alt));
        EXPECT_EQ (transformer.getQueuedPreviewCount(), before + 1);
    }

    TEST_F (TileTest, CtrlClicksSelectAndNumberTheTiles)
    {
        // Both tiles use the selection of the same hub, so their numbers come from one list: they
        // count from 0 in the order of the clicks, and a tile that is not in it reports -1.
        ChordItem a (&hub, chord ("C maj"), 0, 2, nullptr), b (&hub, chord ("F maj"), 1, 2, nullptr);
        const auto ctrl =
            juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier);
        // Built from the raw flags of ctrl, so the left button and Ctrl stay set and Shift is
        // added to them.
        const auto ctrlShift = juce::ModifierKeys (ctrl.getRawFlags() | juce::ModifierKeys::shiftModifier);
        const int queued = hub.getTransformer().getQueuedPreviewCount();

        a.mouseDown (mouseAt (a, {5, 5}, {5, 5}, ctrl));
        a.mouseUp (mouseAt (a, {5, 5}, {5, 5}, ctrl));
        b.mouseDown (mouseAt (b, {5, 5}, {5, 5}, ctrl));
        b.mouseUp (mouseAt (b, {5, 5}, {5, 5}, ctrl));
        EXPECT_EQ (a.getSelectionNumber(), 0);
        EXPECT_EQ (b.getSelectionNumber(), 1);
        EXPECT_EQ (hub.getTransformer().getQueuedPreviewCount(), queued) << "selecting plays nothing";

        // Ctrl alone toggles, so a further Ctrl-click takes b out again. With Shift held as well,
        // a tile that is already selected stays in and keeps its number.
        b.mouseDown (mouseAt (b, {5, 5}, {5, 5}, ctrlShift));
        b.mouseUp (mouseAt (b, {5, 5}, {5, 5}, ctrlShift));
        EXPECT_EQ (b.getSelectionNumber(), 1) << "Ctrl+Shift keeps it";
        b.mouseDown (mouseAt (b, {5, 5}, {5, 5}, ctrl));
        b.mouseUp (mouseAt (b, {5, 5}, {5, 5}, ctrl));
        EXPECT_EQ (b.getSelectionNumber(), -1);
    }

    // Keeps the last drag handed to it and counts the drags, so a test can look at the
    // description, source, image and offset afterwards. It is a component and a drag container at
    // once, so tiles placed in it find it as their container.
    struct DragHost : public juce::Component, public juce::DragAndDropContainer
    {
        juce::String lastDescription;
        juce::Component* lastSource = nullptr;
        juce::Image lastImage;
        juce::Point<int> lastOffset;
        int drags = 0;
    };

    // A tile that records the drag it hands to its container instead of starting it: a real drag
    // needs a mouse that the system is dragging.
    struct RecordingTile : ChordItem
    {
        using ChordItem::ChordItem;

        // The cast to a reference throws if the container is not a DragHost, so a tile of this
        // type has to sit in one. A null offset is recorded as (0, 0). Nothing is passed on to
        // JUCE, so no drag really begins.
        void beginDrag (juce::DragAndDropContainer& container, const juce::String& description, juce::Component* source,
                        const juce::Image& image, const juce::Point<int>* offset,
                        const juce::MouseInputSource&) override
        {
            auto& host = dynamic_cast<DragHost&> (container);
            host.lastDescription = description;
            host.lastSource = source;
            host.lastImage = image;
            host.lastOffset = offset != nullptr ? *offset : juce::Point<int>();
            ++host.drags;
        }
    };

    TEST_F (TileTest, DragStartsPastTheThresholdAloneOrWithTheSelection)
    {
        // Two hosts keep the counts apart: the drag of a single tile lands in host, the drag of
        // the selection in second.
        DragHost host, second;
        host.setBounds (0, 0, 400, 100);
        second.setBounds (0, 0, 400, 100);
        RecordingTile a (&hub, chord ("C maj"), 0, 2, nullptr), b (&hub, chord ("F maj"), 1, 2, nullptr),
            c (&hub, chord ("G maj"), 2, 2, nullptr);
        for (auto* t : {&a, &b, &c})
            host.addAndMakeVisible (*t);
        a.setBounds (0, 0, 80, 56);
        b.setBounds (92, 0, 80, 56);
        c.setBounds (184, 0, 80, 56);

        auto& selection = LassoableSelection::of (hub);
        // b and c are selected and a is not, so dragging a has to take a alone and empty the
        // selection.
        selection.addToSelection (&b);
        selection.addToSelection (&c);

        a.mouseDrag (mouseAt (a, {10, 10}, {24, 10}));
        EXPECT_EQ (host.drags, 0) << "14 pixels is still a press";
        // The event ends 30 px from the press, well past the limit, so it is the button that
        // prevents the drag. withNewPosition() moves the event but keeps where the press was.
        a.mouseDrag (mouseAt (a, {10, 10}, {10, 10}, juce::ModifierKeys::rightButtonModifier)
                         .withNewPosition (juce::Point<float> (40, 10)));
        EXPECT_EQ (host.drags, 0) << "right-button drags start nothing";

        // From 10 to 25 is 15 px, one more than the first try, and the drag begins.
        a.mouseDrag (mouseAt (a, {10, 10}, {25, 10}));
        ASSERT_EQ (host.drags, 1);
        EXPECT_EQ (host.lastDescription, "ChordItem");
        EXPECT_EQ (host.lastSource, &a);
        EXPECT_EQ (selection.getNumSelected(), 0) << "an unselected tile drags alone";

        // A Ctrl drag selects and never drags.
        a.mouseDrag (
            mouseAt (a, {10, 10}, {40, 10},
                     juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
        EXPECT_EQ (host.drags, 1);

        // Adding b and c to second takes them out of host, while their bounds stay as they were.
        // They have to be selected again because a's drag emptied the selection.
        second.addAndMakeVisible (b);
        second.addAndMakeVisible (c);
        selection.addToSelection (&b);
        selection.addToSelection (&c);
        b.mouseDrag (mouseAt (b, {10, 10}, {40, 10}));
        ASSERT_EQ (second.drags, 1);
        EXPECT_EQ (second.lastDescription, "ChordItemMulti");
        // The source of this drag is not the pressed tile but a ChordItemMulti, which shows the
        // selected tiles side by side: two of them take 2 * 92 = 184 px.
        auto* multi = dynamic_cast<ChordItemMulti*> (second.lastSource);
        ASSERT_NE (multi, nullptr);
        EXPECT_EQ (multi->getWidth(), 2 * 92);
        EXPECT_EQ (multi->getHeight(), 56);
        ASSERT_EQ (multi->getCopies().size(), 2u);
        EXPECT_EQ (multi->getCopies()[1]->getBounds(), juce::Rectangle<int> (92, 0, 80, 56));
        // The copies are new tiles around the same chord objects, as the equal pointers show.
        EXPECT_EQ (multi->getCopies()[1]->getChord(), c.getChord());
        EXPECT_EQ (second.lastImage.getWidth(), 184);
        EXPECT_EQ (second.lastImage.getHeight(), 56);
        // The vertical part is half the 56 px height and does not come from the mouse's y of 10.
        EXPECT_EQ (second.lastOffset, juce::Point<int> (-40, -28));
        // The mouse is at x 40 in b's own coordinates, and the 92 is half the 184 px width, not
        // b's position in the host. The multi tile therefore starts at -52.
        EXPECT_EQ (multi->getX(), 10 + 30 - 92) << "centred on the mouse";
    }

    TEST_F (TileTest, MenuOfABrowserTileAndItsPatternCommands)
    {
        ChordItem tile (&hub, chord ("C maj"), 0, 2, nullptr);
        auto& progression = hub.getProgressionModel();
        // handleMenuResult() is given the menu along with the id, because an id such as 4000 plus
        // an index stands for an entry in the lists kept in built.
        auto built = tile.buildContextMenu();
        std::vector<std::pair<int, juce::String>> items;
        collect (built.menu, items);

        ASSERT_FALSE (items.empty());
        EXPECT_EQ (items.front().second, "Detect");
        // This is an assertion rather than an expectation because the next line dereferences the
        // result.
        ASSERT_NE (find (items, 6001), nullptr);
        EXPECT_TRUE (find (items, 6001)->second.startsWith ("Add to [1] - \""));
        // Id 1 removes and 2 edits, and a tile at location 2 offers neither. Id 3, which selects
        // the tile, is there, and so is the preview under 99.
        EXPECT_EQ (find (items, 1), nullptr) << "a chord-set tile cannot be removed";
        EXPECT_EQ (find (items, 2), nullptr);
        EXPECT_NE (find (items, 3), nullptr);
        EXPECT_TRUE (find (items, 99)->second.endsWith ("Preview chord"));
        EXPECT_FALSE (built.exploreScales.empty());
        // The scales to explore have the ids from 4000 up, one for each list entry, so the id one
        // past the last must not be in the menu.
        EXPECT_EQ (find (items, 4000 + (int) built.exploreScales.size()), nullptr);

        // Adding hands the progression a copy: the tile's chord object is never the slot's.
        auto& undo = progression.getUndoManager();
        // With the history cleared first, canUndo() can become true only through the step that
        // adding makes, and a single undo has to empty the pattern again.
        undo.clearUndoHistory();
        tile.handleMenuResult (6000, built);
        const auto chords = progression.getSelectedTabChords();
        ASSERT_EQ (chords.size(), 1u);
        EXPECT_EQ (chords[0]->getName (false), tile.getChord()->getName (false));
        EXPECT_NE (chords[0].get(), tile.getChord().get());
        EXPECT_TRUE (undo.canUndo());
        undo.undo();
        EXPECT_TRUE (progression.getSelectedTabChords().empty());

        // New pattern: one more tab with the chord, until the limit disables the item.
        const int tabs = progression.getNumTabs();
        tile.handleMenuResult (6010, built);
        EXPECT_EQ (progression.getNumTabs(), tabs + 1);
        // Fills the model up to its limit and then builds a fresh menu, since the menu in built
        // was made while there was still room. items is emptied in between because collect()
        // appends.
        while (progression.canAddTab())
            progression.addNewTab (true);
        items.clear();
        std::vector<bool> enabled;
        collect (tile.buildContextMenu().menu, items, &enabled);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].first == 6010)
            {
                EXPECT_FALSE (enabled[i]);
            }
    }

    TEST_F (TileTest, MenuInMultiModeCountsAndActsOnTheSelection)
    {
        ChordItem a (&hub, chord ("C maj"), 0, 2, nullptr), b (&hub, chord ("F maj"), 1, 2, nullptr);
        // Of the three tiles, this is the one with a recorded item behind it, which is why the
        // remove label below counts 1 of 3.
        auto recorded = std::make_shared<RecordedItem> (chord ("G maj"));
        ChordItem detected (&hub, recorded->getChord(), 2, 1, recorded);
        auto& selection = LassoableSelection::of (hub);
        // The selection order is a, b, detected. The command that adds chords follows it, so b's
        // chord is expected second.
        for (auto* t : {&a, &b, &detected})
            selection.addToSelection (t);

        auto built = a.buildContextMenu();
        std::vector<std::pair<int, juce::String>> items;
        std::vector<bool> enabled;
        collect (built.menu, items, &enabled);
        // A label shows the size of the selection. Where a command suits some of the tiles and not
        // others, the number it can act on comes first, as in 1/3.
        EXPECT_TRUE (find (items, 99)->second.endsWith ("Preview selected chords (3)"));
        EXPECT_TRUE (find (items, 1)->second.endsWith ("Remove (1/3)")) << "only the detected tile can go";
        EXPECT_EQ (find (items, 6), nullptr) << "no slot tile to replace";
        EXPECT_NE (find (items, 5), nullptr);
        EXPECT_TRUE (find (items, 7000)->second.endsWith ("(3)"));
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].first == 7)
            {
                EXPECT_FALSE (enabled[i]) << "extracting needs a single tile";
            }

        // Adding takes every selected chord in order, as copies, and clears the selection.
        a.handleMenuResult (6000, built);
        const auto chords = hub.getProgressionModel().getSelectedTabChords();
        ASSERT_EQ (chords.size(), 3u);
        EXPECT_EQ (chords[1]->getName (false), b.getChord()->getName (false));
        EXPECT_NE (chords[1].get(), b.getChord().get());
        EXPECT_EQ (selection.getNumSelected(), 0);

        for (auto* t : {&a, &b})
            selection.addToSelection (t);
        // Three commands on the selection itself: 5 empties it, 3 puts a in as number 0 and 4
        // takes a out again. The menu is built anew for each of them, since its entries depend on
        // what is selected.
        a.handleMenuResult (5, a.buildContextMenu());
        EXPECT_EQ (selection.getNumSelected(), 0);
        a.handleMenuResult (3, a.buildContextMenu());
        EXPECT_EQ (a.getSelectionNumber(), 0);
        a.handleMenuResult (4, a.buildContextMenu());
        EXPECT_EQ (a.getSelectionNumber(), -1);
    }

    TEST_F (TileTest, MenuVoicingDetectAndExploreCommands)
    {
        ChordItem tile (&hub, chord ("C maj"), 0, 2, nullptr);
        // This menu is built while the voicing preview is off and serves the later commands; item
        // 8 gets a menu of its own, built with the preview on.
        auto built = tile.buildContextMenu();

        // "Extract Original Voicing" is offered only while the voicing preview is on.
        state.voicingState.isVoicingPreviewOn = true;
        tile.handleMenuResult (8, tile.buildContextMenu());
        state.voicingState.isVoicingPreviewOn = false;
        IntList expected;
        auto pitches = tile.getChord()->getPitches (false);
        // The stored list is in ascending order, so the chord's pitches are sorted before the two
        // are compared.
        std::sort (pitches.begin(), pitches.end());
        for (auto p : pitches)
            expected.values.add (p);
        EXPECT_EQ (state.voicingState.originalChordMidiNotes.get(), expected);

        tile.handleMenuResult (7, built);
        // Command 7 writes to the same state as command 8, but with the voicing as it is rendered,
        // so octaves and doublings may differ from the chord's own. Reducing the pitches to
        // classes leaves what must hold: C, E and G, which are 0, 4 and 7.
        juce::Array<int> classes;
        for (auto p : state.voicingState.originalChordMidiNotes.get().values)
            classes.addIfNotAlreadyThere (p % 12);
        classes.sort();
        EXPECT_EQ (classes, juce::Array<int> ({0, 4, 7})) << "the rendered voicing keeps the chord's notes";

        // Exploring opens the scales page with the scale the menu listed.
        ASSERT_FALSE (built.exploreScales.empty());
        // 4000 is the first scale in the list, which the assertion above has shown not to be
        // empty.
        tile.handleMenuResult (4000, built);
        EXPECT_EQ (state.browserState.selectedBrowserTab.get(), "scales");

        tile.handleMenuResult (7010, built);
        // The detected items are read after pump(), so that work posted by the command has run.
        // The assertion on the size guards the index that follows.
        pump();
        const auto detected = hub.getAnalyse().getItems();
        ASSERT_EQ (detected.size(), 1u);
        EXPECT_NE (detected[0]->getChord().get(), tile.getChord().get()) << "detection gets a copy";

        // Dismissing the menu clears the hover layers.
        hub.getKeyState().setKeys ({60}, 2, true);
        // Id 0 is what a JUCE menu reports when it closes without a choice. Hovering lights keys
        // on layer 2, so a key is lit there by hand to see the dismissal put it out.
        tile.handleMenuResult (0, built);
        EXPECT_FALSE (hub.getKeyState().isKeyOn (60, 2));
    }

    TEST_F (TileTest, RestTileMenuHasNoPreviewOrHarmony)
    {
        // A location of -1 gives no tooltip. The preview item 99 stays in the menu but is
        // disabled, while the harmony item 5000 and the voicing item 7 are left out.
        RestChordItem rest (&hub, 0, -1);
        EXPECT_TRUE (rest.isRest());
        EXPECT_EQ (rest.getDisplayName(), "Rest");
        EXPECT_EQ (rest.getTooltip(), "");
        std::vector<std::pair<int, juce::String>> items;
        std::vector<bool> enabled;
        collect (rest.buildContextMenu().menu, items, &enabled);
        EXPECT_EQ (find (items, 5000), nullptr);
        EXPECT_EQ (find (items, 7), nullptr);
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].first == 99)
            {
                EXPECT_FALSE (enabled[i]);
            }
    }

} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    using DisplayTiles = BrowserViewFixture<DisplayTest>;

    // Paints a filled ground behind the tiles, so that the pixels around them in a snapshot have a
    // known colour instead of staying transparent.
    struct TileGround : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (findColour (200)); }
    };

    // An expectation lets the test go on after a mismatch, so its later checks and pictures are
    // still reported.
    void expectGolden (const juce::Image& picture, const juce::String& name)
    {
        const auto result = compareWithGolden (picture, name);
        EXPECT_TRUE (result.matches) << result.message;
    }

    // Every tile of an instance is lit by one shared timer, which runs while a tile lives: a tick
    // lights the slot tile of the playing slot on a shown window and no other.
    TEST_F (DisplayTiles, OneTimerLightsEveryTileOfTheInstance)
    {
        auto& poll = TileLightPoll::of (hub);
        // The poll belongs to the hub, so it has to begin with no tiles for the count of three
        // below to mean the tiles made here.
        ASSERT_EQ (poll.getNumTiles(), 0u);
        {
            // ground is declared before the tiles and so is destroyed after them. The end of this
            // block destroys the tiles, which takes them off the poll and stops its timer, as the
            // last two checks show.
            TileGround ground;
            ChordItem first (&hub, chord ("C maj"), 0, ChordItemLocation::slot, nullptr),
                second (&hub, chord ("F maj"), 1, ChordItemLocation::slot, nullptr);
            NoteItem note (&hub, getNoteForPitchClass (4), 2, nullptr);
            for (auto* tile : std::initializer_list<juce::Component*>{&first, &second, &note})
                ground.addAndMakeVisible (*tile);
            first.setBounds (0, 0, 80, 56);
            second.setBounds (90, 0, 80, 56);
            note.setBounds (180, 0, 33, 24);
            // Chord and note tiles both count, and they do so before the window is shown.
            EXPECT_EQ (poll.getNumTiles(), 3u);
            EXPECT_TRUE (poll.isRunning());

            // playingSlotIdx counts from one while a tile's index counts from zero, so 2 stands
            // for the tile with index 1. With -1 no slot is playing.
            hub.getProgressionModel().playingSlotIdx = 2;
            // Calling poll() directly makes a tick happen at once, without waiting for the timer.
            poll.poll();
            EXPECT_FALSE (second.isLit()) << "not on the desktop";

            showOnDesktop (ground, 220, 60);
            poll.poll();
            EXPECT_FALSE (first.isLit());
            EXPECT_TRUE (second.isLit());

            hub.getProgressionModel().playingSlotIdx = -1;
            poll.poll();
            EXPECT_FALSE (second.isLit());
        }
        EXPECT_EQ (poll.getNumTiles(), 0u);
        EXPECT_FALSE (poll.isRunning());
    }

    // The poll's ticks come from the view clock: a stepped clock lights the tile at the 50 ms
    // tick and not a millisecond before.
    TEST_F (DisplayTiles, TheLightPollTicksOnTheViewClock)
    {
        TileGround ground;
        ChordItem tile (&hub, chord ("C maj"), 1, ChordItemLocation::slot, nullptr);
        ground.addAndMakeVisible (tile);
        tile.setBounds (0, 0, 80, 56);
        showOnDesktop (ground, 100, 60);
        // One full interval passes with nothing playing, which leaves the next tick a whole
        // interval away. The tile being dark after 49 ms and lit after 50 then measures one
        // complete period.
        clock.advance (TileLightPoll::intervalMs);

        hub.getProgressionModel().playingSlotIdx = 2; // the second slot, as above
        clock.advance (TileLightPoll::intervalMs - 1);
        EXPECT_FALSE (tile.isLit());
        clock.advance (1);
        EXPECT_TRUE (tile.isLit());
        hub.getProgressionModel().playingSlotIdx = -1;
    }

    // The states side by side: diatonic, borrowed, outside, selected, drop target and rest; then
    // a note tile inside and one outside the scale.
    TEST_F (DisplayTiles, TileStatesNoteTilesAndDragImage)
    {
        // The pictures contain text, so without the typefaces they could not match.
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        hub.setSelectedScale (getScaleByName ("C Major scale"));
        pump();

        TileGround ground;
        // In C major, D min is diatonic, D maj has its root in the scale but borrows a note, and
        // C# maj lies outside. The drop target is at location 4, a slot tile, while the other
        // chord tiles are at location 2.
        ChordItem diatonic (&hub, chord ("D min"), 0, 2, nullptr), borrowed (&hub, chord ("D maj"), 1, 2, nullptr),
            outside (&hub, chord ("C# maj"), 2, 2, nullptr), selectedA (&hub, chord ("C maj"), 3, 2, nullptr),
            selectedB (&hub, chord ("G maj"), 4, 2, nullptr), target (&hub, chord ("F maj"), 5, 4, nullptr);
        RestChordItem rest (&hub, 6, -1);
        NoteItem inScale (&hub, getNoteForPitchClass (4), 7, nullptr),
            offScale (&hub, getNoteForPitchClass (1), 8, nullptr);

        std::vector<juce::Component*> tiles{&diatonic, &borrowed, &outside, &selectedA, &selectedB, &target, &rest};
        // Seven tiles stand 92 px apart after a margin of 6 px. The two note tiles come after
        // them, at 6 + 92 * 7 = 650 and 45 px further on.
        for (size_t i = 0; i < tiles.size(); ++i)
        {
            ground.addAndMakeVisible (*tiles[i]);
            tiles[i]->setBounds (6 + 92 * (int) i, 6, 80, 56);
        }
        ground.addAndMakeVisible (inScale);
        inScale.setBounds (6 + 92 * 7, 22, 33, 24);
        ground.addAndMakeVisible (offScale);
        offScale.setBounds (6 + 92 * 7 + 45, 22, 33, 24);

        auto& selection = LassoableSelection::of (hub);
        selection.addToSelection (&selectedA);
        selection.addToSelection (&selectedB);
        // Set by hand, as nothing is being dragged. State 1 overrides the band colour that the
        // scale would give.
        target.setDragOverState (1);

        showOnDesktop (ground, 6 + 92 * 8 + 45, 68);
        const auto shot = snapshot (ground);
        expectGolden (shot, "chord-tiles-states");

        // The band colours of the first three tiles differ: diatonic, borrowed, outside.
        const auto bandAt = [&shot] (int i) { return shot.getPixelAt (6 + 92 * i + 40, 6 + 8); };
        EXPECT_NE (bandAt (0), bandAt (1));
        EXPECT_NE (bandAt (1), bandAt (2));

        // Two tiles centred on (100, 28) give x 100 - 92 = 8 and y 28 - 28 = 0. The multi tile is
        // then moved to the origin of a ground of exactly its own size.
        ChordItemMulti multi ({&selectedA, &selectedB});
        multi.setBounds (getMultiDragBounds ({100, 28}, 2));
        EXPECT_EQ (multi.getBounds(), juce::Rectangle<int> (8, 0, 184, 56));
        TileGround dragGround;
        dragGround.addAndMakeVisible (multi);
        multi.setTopLeftPosition (0, 0);
        showOnDesktop (dragGround, 184, 56);
        // The snapshot is taken of the multi tile, not of the ground behind it. It is converted to
        // ARGB because multiplyAllAlphas() works on an alpha channel, which a snapshot may lack.
        auto image =
            multi.createComponentSnapshot (multi.getLocalBounds(), true, 1.0f).convertedToFormat (juce::Image::ARGB);
        image.multiplyAllAlphas (0.5f);
        EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 184, 56));
        expectGolden (image, "chord-tiles-drag-image");
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    using SlotTileTest = BrowserViewFixture<KitTest>;

    // Plays the part of the parent that tells a slot tile where it sits. Commands such as remove
    // and edit go to this tab and slot, so a tile outside a holder has no slot to act on.
    struct Holder : juce::Component, SlotTileHolder
    {
        Holder (int t, int s)
            : tab (t)
            , slot (s)
        {
        }
        int getHolderTab() const override { return tab; }
        int getHolderSlot() const override { return slot; }
        int tab, slot;
    };

    // Reads the selected pattern as a list of names, with a dash where there is no chord so that
    // the positions stay true. Comparing two such lists shows whether a command changed the chords
    // or their order.
    std::vector<juce::String> namesOfTab (ProgressionModel& model)
    {
        std::vector<juce::String> names;
        for (const auto& c : model.getSelectedTabChords())
            names.push_back (c != nullptr ? c->getName (false) : juce::String ("-"));
        return names;
    }

    // Flattens a menu as collect() does, with the flags required instead of optional. The text and
    // the flag of an entry share an index, provided that both vectors come in with the same
    // length.
    void collectAll (const juce::PopupMenu& menu, std::vector<std::pair<int, juce::String>>& out,
                     std::vector<bool>& enabled)
    {
        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            out.emplace_back (it.getItem().itemID, it.getItem().text);
            enabled.push_back (it.getItem().isEnabled);
            if (it.getItem().subMenu != nullptr)
                collectAll (*it.getItem().subMenu, out, enabled);
        }
    }

    // Puts six chords into a pattern and makes a slot tile at location 4 for each of them, inside
    // a Holder that reports tab 0 and the tile's own index.
    class SlotTiles : public SlotTileTest
    {
    protected:
        void SetUp() override
        {
            // The base is set up before the model is touched. Clearing the history after the
            // chords are in means that an undo in a test takes back the test's own step and not
            // this filling.
            SlotTileTest::SetUp();
            auto& model = hub.getProgressionModel();
            model.addSlotsFromMultiSelect (chords (6), 0, true);
            model.getUndoManager().clearUndoHistory();
            const auto tabChords = model.getSelectedTabChords();
            for (int i = 0; i < 6; ++i)
            {
                holders.push_back (std::make_unique<Holder> (0, i));
                tiles.push_back (std::make_unique<ChordItem> (&hub, tabChords[(size_t) i], i, 4, nullptr));
                holders.back()->addAndMakeVisible (*tiles.back());
            }
        }

        void TearDown() override
        {
            // Tiles go before the holders that are their parents, and both go before the base is
            // torn down, since the tiles were built on its hub.
            tiles.clear();
            holders.clear();
            SlotTileTest::TearDown();
        }

        std::vector<std::unique_ptr<Holder>> holders;
        std::vector<std::unique_ptr<ChordItem>> tiles;
    };

    TEST_F (SlotTiles, MenuOfASlotTile)
    {
        std::vector<std::pair<int, juce::String>> items;
        std::vector<bool> enabled;
        collectAll (tiles[1]->buildContextMenu().menu, items, enabled);
        // Of the ids asked for here, 2 edits the slot, 1 removes it and 6 replaces it by a rest.
        // The substitutions start at 1000 and need a selected scale.
        const auto has = [&items] (int id)
        { return std::any_of (items.begin(), items.end(), [id] (const auto& i) { return i.first == id; }); };
        EXPECT_FALSE (has (6000)) << "no Add Chord to on a slot";
        EXPECT_TRUE (has (2));
        EXPECT_TRUE (has (1));
        EXPECT_TRUE (has (6));
        EXPECT_TRUE (has (10));
        EXPECT_TRUE (has (12));
        EXPECT_FALSE (has (1000)) << "no substitutions without a selected scale";

        // Without a holder the slot commands change nothing.
        ChordItem loose (&hub, chord ("C maj"), 0, 4, nullptr);
        const auto before = namesOfTab (hub.getProgressionModel());
        loose.handleMenuResult (1, loose.buildContextMenu());
        loose.handleMenuResult (6, loose.buildContextMenu());
        EXPECT_EQ (namesOfTab (hub.getProgressionModel()), before);
    }

    TEST_F (SlotTiles, ApplyVoicingLaysTheExtractedVoicingOntoACopyInTheSlotAsOneUndoStep)
    {
        // Builds a new menu on each call, so the flag reflects the present state. Returns the
        // label and the flag of item 9, or an empty label and false if the item is missing, in
        // which case the check of the label fails.
        const auto item9 = [this] (ChordItem& tile)
        {
            std::vector<std::pair<int, juce::String>> items;
            std::vector<bool> enabled;
            collectAll (tile.buildContextMenu().menu, items, enabled);
            // The cast turns the proxy that vector<bool> hands out into a plain bool, so that both
            // return statements give the same pair type.
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].first == 9)
                    return std::make_pair (items[i].second, (bool) enabled[i]);
            return std::make_pair (juce::String(), false);
        };
        EXPECT_TRUE (item9 (*tiles[1]).first.contains ("Apply Voicing"));
        EXPECT_FALSE (item9 (*tiles[1]).second) << "off until a voicing was extracted";

        // A spread voicing: root, fifth, then the third and the root an octave up.
        IntList spread;
        for (int pitch : {48, 55, 64, 72})
            spread.values.add (pitch);
        state.voicingState.originalChordMidiNotes = spread;
        // Writing the notes to the state is enough for the voicing model to have a shape, with no
        // pump() in between, and having a shape is what enables item 9.
        ASSERT_TRUE (hub.getVoicingModel().hasShape());
        EXPECT_TRUE (item9 (*tiles[1]).second);

        auto& model = hub.getProgressionModel();
        // This is slot 1 of tab 0. Keeping the old pointer allows two checks below: the slot has
        // to hold another object, and the old one has to keep its pitches.
        const auto shared = model.getSlot (1, 0)->getChord();
        const auto before = shared->getPitches (false);
        tiles[1]->handleMenuResult (9, tiles[1]->buildContextMenu());

        const auto after = model.getSlot (1, 0)->getChord();
        EXPECT_NE (after, shared) << "a re-voiced copy, not the shared chord";
        EXPECT_EQ (shared->getPitches (false), before);
        EXPECT_EQ (after->getName (false), shared->getName (false));
        EXPECT_NE (after->getPitches (false), before);
        // The expected pitches come from applyVoicingShape() itself, so this checks that the
        // command lays the model's shape onto the slot's chord, not what the shape does. They are
        // sorted because the new chord lists its pitches in ascending order.
        auto expected = applyVoicingShape (shared, hub.getVoicingModel().getShape());
        std::sort (expected.begin(), expected.end());
        EXPECT_EQ (after->getPitches (false), expected);

        ASSERT_TRUE (model.getUndoManager().undo());
        EXPECT_EQ (model.getSlot (1, 0)->getChord()->getPitches (false), before);
    }

    TEST_F (SlotTiles, EditButtonShowsOnEverySlotButTheEditedOne)
    {
        // resized() settles whether the edit button shows, so the tiles get bounds first and
        // resized() is called again once the state below has changed.
        for (auto& t : tiles)
            t->setBounds (0, 0, 80, 56);
        EXPECT_FALSE (tiles[0]->getEditButton().isVisible()) << "hidden while the editor is closed";

        state.displayState.isEditingChord = true;
        auto& model = hub.getProgressionModel();
        // Index and tab together name the edited slot, so tile 1 hides its button while tile 0
        // shows one.
        model.isEditingIndex = 1;
        model.isEditingTabNum = 0;
        for (auto& t : tiles)
            t->resized();
        EXPECT_FALSE (tiles[1]->getEditButton().isVisible());
        EXPECT_TRUE (tiles[0]->getEditButton().isVisible());
        // The button is 25 px square and sits 3 px from the top and right edges of the 80 px tile:
        // 80 - 25 - 3 = 52.
        EXPECT_EQ (tiles[0]->getEditButton().getBounds(), juce::Rectangle<int> (52, 3, 25, 25));

        // Location 2 is not a slot, so the button stays hidden although the editor is open.
        ChordItem browserTile (&hub, chord ("C maj"), 0, 2, nullptr);
        browserTile.setBounds (0, 0, 80, 56);
        EXPECT_FALSE (browserTile.getEditButton().isVisible());

        // "Edit Chord" marks the tile's slot as the edited one.
        tiles[3]->handleMenuResult (2, tiles[3]->buildContextMenu());
        EXPECT_EQ (model.isEditingIndex.load(), 3);
    }

    TEST_F (SlotTiles, RemoveAndReplaceByRestOneAndMany)
    {
        auto& model = hub.getProgressionModel();
        auto& undo = model.getUndoManager();
        const auto before = namesOfTab (model);

        // Nothing is selected here, so the command acts on the tile whose menu was opened, and
        // slot 1 holds a rest until the undo.
        tiles[1]->handleMenuResult (6, tiles[1]->buildContextMenu());
        EXPECT_TRUE (model.getSelectedTabChords()[1]->isRest());
        undo.undo();
        EXPECT_EQ (namesOfTab (model), before);

        // Slots 2 and 5 through the selection: 5 goes first, so slot 2's neighbours close up behind it.
        auto& selection = LassoableSelection::of (hub);
        selection.addToSelection (tiles[5].get());
        selection.addToSelection (tiles[2].get());
        ChordItem browserTile (&hub, chord ("E min"), 0, 2, nullptr);
        // The browser tile can be neither removed nor replaced, which is why the labels below
        // count 2 of 3. Removing passes over it and still empties the whole selection.
        selection.addToSelection (&browserTile);

        std::vector<std::pair<int, juce::String>> items;
        std::vector<bool> enabled;
        collectAll (tiles[2]->buildContextMenu().menu, items, enabled);
        for (const auto& [id, text] : items)
        {
            if (id == 1)
            {
                EXPECT_TRUE (text.endsWith ("Remove (2/3)")) << text;
            }
            if (id == 6)
            {
                EXPECT_TRUE (text.endsWith ("Replace by Rest (2/3)")) << text;
            }
        }

        tiles[2]->handleMenuResult (1, tiles[2]->buildContextMenu());
        // The expected list is cut from the back as well: erasing index 2 first would leave five
        // names, and index 5 would then be past the last of them.
        auto expected = before;
        expected.erase (expected.begin() + 5);
        expected.erase (expected.begin() + 2);
        EXPECT_EQ (namesOfTab (model), expected);
        EXPECT_EQ (selection.getNumSelected(), 0);
        undo.undo();
        EXPECT_EQ (namesOfTab (model), before) << "one undo step";
    }

    TEST_F (SlotTiles, RemoveIsDisabledWhenNoSelectedTileCanGo)
    {
        // Opened on a single tile at location 2, the menu has no remove item. In a selection the
        // item is listed, but disabled when none of the tiles can be removed.
        ChordItem a (&hub, chord ("C maj"), 0, 2, nullptr), b (&hub, chord ("F maj"), 1, 2, nullptr);
        auto& selection = LassoableSelection::of (hub);
        selection.addToSelection (&a);
        selection.addToSelection (&b);
        std::vector<std::pair<int, juce::String>> items;
        std::vector<bool> enabled;
        collectAll (a.buildContextMenu().menu, items, enabled);
        // The flag makes the test fail if the item is missing, since the loop alone would then
        // check nothing.
        bool found = false;
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].first == 1)
            {
                found = true;
                EXPECT_FALSE (enabled[i]);
            }
        EXPECT_TRUE (found);
    }

    TEST_F (SlotTiles, SubstitutionsResolveFromTheListTheMenuShowed)
    {
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        pump();
        auto& model = hub.getProgressionModel();
        const auto before = namesOfTab (model);

        // The same built serves both commands below, although the first one changes the slot's
        // chord. The ids are places in its lists, so a choice has to match what the menu showed
        // and not lists worked out anew.
        auto built = tiles[0]->buildContextMenu();
        ASSERT_FALSE (built.commonToneChords.empty());
        ASSERT_FALSE (built.modalInterchangeChords.empty());
        // Replacing a chord by itself would change nothing, so the tile's own chord must not be
        // among the offers.
        for (const auto& c : built.modalInterchangeChords)
            EXPECT_NE (c->getName (false), tiles[0]->getChord()->getName (false));

        std::vector<std::pair<int, juce::String>> items;
        std::vector<bool> enabled;
        collectAll (built.menu, items, enabled);
        // Ids follow the list from 1000, so with n chords the last one is 1000 + n - 1. Choosing
        // the last rather than the first also catches a mapping that is off by one.
        const auto last = 1000 + (int) built.commonToneChords.size() - 1;
        const auto it = std::find_if (items.begin(), items.end(), [last] (const auto& i) { return i.first == last; });
        ASSERT_NE (it, items.end());
        EXPECT_TRUE (it->second.startsWith (built.commonToneChords.back()->getName (false) + " ("));

        tiles[0]->handleMenuResult (last, built);
        const auto chosen = model.getSelectedTabChords()[0];
        EXPECT_EQ (chosen->getName (false), built.commonToneChords.back()->getName (false));
        EXPECT_NE (chosen.get(), built.commonToneChords.back().get()) << "the slot gets a copy";

        // The modal interchange chords have their ids from 3000, so this picks the first of them.
        tiles[0]->handleMenuResult (3000, built);
        EXPECT_EQ (model.getSelectedTabChords()[0]->getName (false), built.modalInterchangeChords[0]->getName (false));
        // Two substitutions were made, one undo step each, so it takes two undos to get back to
        // the start.
        model.getUndoManager().undo();
        model.getUndoManager().undo();
        EXPECT_EQ (namesOfTab (model), before);
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    using TileOutputTest = BrowserViewFixture<KitTest>;

    // The processor's own path: the press queues the preview, the next block sends the chord's notes
    // to the MIDI output and the preview instrument sounds them.
    TEST_F (TileOutputTest, PressSendsTheChordToTheMidiOutputAndThePreviewInstrumentAtTheNextBlock)
    {
        // The processor needs the rate and the block size before it renders. At 48000 Hz a block
        // of 512 samples lasts about 10.7 ms.
        processor.setRateAndBufferSizeDetails (48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        midi.ensureSize (65536);

        state.audioState.playbackSoundId = 54; // the fixture's installed sound
        // The sound is loaded before the press. Without a single file the loop at the end could
        // find no sound, so the test stops here.
        ASSERT_GE (hub.getSoundManager().loadCurrentSound().filesLoaded, 1);
        bool sounding = false;

        juce::Component parent;
        ChordItem tile (&hub, chord ("C maj"), 0, 2, nullptr);
        parent.addAndMakeVisible (tile);
        tile.setBounds (0, 0, 80, 56);
        // No release follows, so no stop is queued while the blocks below are rendered.
        tile.mouseDown (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {10, 10},
                                          juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &tile,
                                          &tile, juce::Time::getCurrentTime(), {10, 10}, juce::Time::getCurrentTime(),
                                          1, false));

        buffer.clear();
        processor.processBlock (buffer, midi);
        std::vector<int> on;
        // A status of 0x9n is a note-on on any channel, and one with velocity 0 counts as a
        // note-off in MIDI, so those are left out. Octaves are folded and repeats removed, because
        // the voicing may double a note of the chord.
        for (const auto meta : midi)
            if ((meta.data[0] & 0xf0) == 0x90 && meta.data[2] > 0)
                on.push_back (meta.data[1] % 12);
        std::sort (on.begin(), on.end());
        on.erase (std::unique (on.begin(), on.end()), on.end());
        EXPECT_EQ (on, (std::vector<int>{0, 4, 7})) << "C, E and G in the first block";

        // The first pass looks at the block rendered above, and further blocks are rendered until
        // there is sound. Eight blocks are about 85 ms, which gives the instrument some time to
        // begin.
        for (int i = 0; i < 8 && ! sounding; ++i)
        {
            sounding = buffer.getMagnitude (0, 0, 512) > 0.0f;
            midi.clear();
            buffer.clear();
            processor.processBlock (buffer, midi);
        }
        EXPECT_TRUE (sounding) << "the preview instrument plays the chord";
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    using ParallelHarmonyTest = BrowserViewFixture<KitTest>;

    TEST_F (ParallelHarmonyTest, ACMajorTriadFillsPatternsWithItsChromaticTransposesAsOneUndoStep)
    {
        auto& model = hub.getProgressionModel();
        // Two chords go in beforehand and the history is cleared, so the checks below show what
        // happens to a pattern in use, and an undo step can only come from the generating.
        model.addSlotsFromMultiSelect (chords (2), 0, true);
        model.getUndoManager().clearUndoHistory();

        ChordItem tile (&hub, chord ("C maj"), 0, 2, nullptr);
        // Without the editor the confirmation has nowhere to show: nothing changes.
        tile.handleMenuResult (5000, tile.buildContextMenu());
        EXPECT_EQ (model.getSelectedTabChords().size(), 2u);

        // Called directly, because the menu command goes through the confirmation that cannot show
        // here.
        tile.generateParallelHarmony();
        std::vector<juce::String> names;
        std::vector<int> roots;
        // Gathers the slots of all tabs in order. A total of 24 means two octaves of transposes,
        // with the two chords from before no longer beside them.
        for (int t = 0; t < model.getNumTabs(); ++t)
            for (const auto& slot : model.getTabSlots (t, true))
            {
                names.push_back (slot->getChord()->getName (false));
                roots.push_back (slot->getChord()->getRoot()->pitchClass);
            }
        ASSERT_EQ (names.size(), 24u);
        for (int i = 0; i < 24; ++i)
            EXPECT_EQ (roots[(size_t) i], i % 12) << "chromatic from C";
        EXPECT_EQ (names[0], tile.getChord()->getName (false));
        // Just the ending is checked, since the root one semitone above C can be spelled as a
        // sharp or as a flat.
        EXPECT_TRUE (names[1].endsWith (" maj"));
        EXPECT_EQ (names[12], names[0]) << "the second octave repeats the names";
        EXPECT_GE (model.getNumTabs(), 3);
        EXPECT_TRUE (model.getUndoManager().canUndo());
    }

    TEST_F (ParallelHarmonyTest, AnOpenVoicingKeepsItsLayoutInEveryTransposeAndThroughAnOctaveStep)
    {
        // The layout is what counts: 7 and then 9 semitones between the notes. One semitone up
        // gives 49, 56, 65, and the octave step adds 12 to each, giving 61, 68, 77. A chord
        // rebuilt in close position would not have these gaps.
        PlayableItem open;
        for (auto pitch : {48, 55, 64}) // C, G, E an octave and a tenth up
            open.addNote (pitch, 0.7f, 0.0, 1.0);
        ChordItem tile (&hub, identifyChordFromNotes (open), 0, 2, nullptr);
        tile.generateParallelHarmony();

        auto& model = hub.getProgressionModel();
        // Slot 0 holds the chord itself, so slot 1 is the first place where a transpose can be
        // seen.
        const auto slot = model.getSlot (1, 0);
        ASSERT_NE (slot, nullptr);
        EXPECT_EQ (slot->getChord()->getPitches (false), (std::vector<int>{49, 56, 65}));

        // The octave goes up by one and the inversion is passed back unchanged, so the stored
        // layout has to move as a whole.
        model.setSlotVoicing (1, slot->getOctave() + 1, slot->getInversion(), true);
        EXPECT_EQ (model.getSlot (1, 0)->getChord()->getPitches (false), (std::vector<int>{61, 68, 77}));
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    using HoverTest = BrowserViewFixture<KitTest>;

    TEST_F (HoverTest, HoverLightsTheChordAndOnTheFretboardEveryOctaveOfItsNotes)
    {
        ChordItem tile (&hub, chord ("C maj"), 0, 2, nullptr);
        auto& keys = hub.getKeyState();
        const auto pitches = tile.getChord()->getPitches (false);
        ASSERT_FALSE (pitches.empty());

        // Entering the tile lights the chord's pitches on layer 2. Layer 6 belongs to the
        // fretboard, which is not the instrument shown yet.
        tile.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                           0.0f, 0.0f, &tile, &tile, {}, {}, {}, 1, false));
        EXPECT_TRUE (keys.isKeyOn (pitches.front(), 2));
        EXPECT_FALSE (keys.isKeyOn (4, 6)) << "no fretboard, no layer 6";
        tile.mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, &tile, &tile, {}, {}, {}, 1, false));
        EXPECT_FALSE (keys.isKeyOn (pitches.front(), 2));

        // Changing the instrument between two hovers is enough, with the same tile, for the next
        // one to light layer 6 too.
        state.displayState.instrumentDisplayName = juce::String ("fretboard");
        tile.mouseEnter (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                           0.0f, 0.0f, &tile, &tile, {}, {}, {}, 1, false));
        // The pitch class decides, not the octave: 100 % 12 = 4 is E and 127 % 12 = 7 is G, the
        // highest MIDI note, while 1 is C sharp and stays dark.
        for (int note : {4, 7, 48, 100, 127})
            EXPECT_TRUE (keys.isKeyOn (note, 6)) << note; // E, G and C in every octave
        EXPECT_FALSE (keys.isKeyOn (1, 6));
        tile.mouseExit (juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                          0.0f, 0.0f, &tile, &tile, {}, {}, {}, 1, false));
        EXPECT_FALSE (keys.isKeyOn (100, 6));
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    using NoteTileTest = BrowserViewFixture<KitTest>;

    // Makes one recorded item out of the named notes, so that they form a group that is played and
    // removed as a whole. The names are not checked here.
    std::shared_ptr<RecordedItem> notesItem (std::vector<const char*> names)
    {
        std::vector<NotePtr> notes;
        for (auto* n : names)
            notes.push_back (getNoteByName (n));
        return std::make_shared<RecordedItem> (notes);
    }

    TEST_F (NoteTileTest, PressSoundsTheWholeGroupAndRemoveTakesTheSelectionOrTheTileAlone)
    {
        auto first = notesItem ({"D", "E"}), second = notesItem ({"G", "A"});
        auto& analyse = hub.getAnalyse();
        analyse.addItem (first, true);
        analyse.addItem (second, true);
        ASSERT_EQ (analyse.getItems().size(), 2u);

        // A note tile gets its note and the item that the note belongs to; b and c share one item.
        // The indices run over both groups, with 1 left out for the E that has no tile here.
        NoteItem a (&hub, first->getNoteList()[0], 0, first), b (&hub, second->getNoteList()[0], 2, second),
            c (&hub, second->getNoteList()[1], 3, second);
        EXPECT_EQ (a.getTooltip(), "Click to listen");
        auto& transformer = hub.getTransformer();
        const int queued = transformer.getQueuedPreviewCount();
        clickWithMouse (a);
        // The group has two notes but adds two entries in total, one start and one stop, not a
        // pair for each note.
        EXPECT_EQ (transformer.getQueuedPreviewCount(), queued + 2) << "the group starts and stops";

        // Without an item there is no group to play, so a click on this tile leaves the count as
        // it was.
        NoteItem empty (&hub, getNoteByName ("C"), 5, nullptr);
        clickWithMouse (empty);
        EXPECT_EQ (transformer.getQueuedPreviewCount(), queued + 2) << "nothing to sound";

        // One item selected: only the tile's own item goes.
        auto& selection = LassoableSelection::of (hub);
        selection.addToSelection (&a);
        b.removeItem();
        ASSERT_EQ (analyse.getItems().size(), 1u);
        EXPECT_EQ (analyse.getItems()[0], first);

        analyse.addItem (second, true);
        // a and c are selected now, which is more than one, so removing through a takes the items
        // of both. c's item is second, which was added back just before.
        selection.addToSelection (&c);
        a.removeItem();
        EXPECT_TRUE (analyse.getItems().empty()) << "both selected tiles' items";
    }
} // namespace
} // namespace harvex::test

namespace harvex::test
{
namespace
{
    using DisplaySlotTile = BrowserViewFixture<DisplayTest>;

    // Serves as the painted ground of the picture and as the slot holder in one, reporting slot 2
    // of tab 0.
    struct GroundHolder : juce::Component, SlotTileHolder
    {
        void paint (juce::Graphics& g) override { g.fillAll (findColour (200)); }
        int getHolderTab() const override { return 0; }
        int getHolderSlot() const override { return 2; }
    };

    TEST_F (DisplaySlotTile, EditCornerOfASlotTile)
    {
        if (! haveFonts())
            GTEST_SKIP() << "built without the typefaces";

        // Set before the tile gets its bounds, because the edit button's visibility is settled in
        // resized(). The assertion on the button below makes sure that the picture has a corner to
        // show.
        state.displayState.isEditingChord = true;
        GroundHolder ground;
        ChordItem tile (&hub, chord ("A min"), 2, 4, nullptr);
        ground.addAndMakeVisible (tile);
        tile.setBounds (6, 6, 80, 56);
        ASSERT_TRUE (tile.getEditButton().isVisible());
        showOnDesktop (ground, 92, 68);
        const auto shot = snapshot (ground);
        const auto result = compareWithGolden (shot, "chord-tile-edit-corner");
        EXPECT_TRUE (result.matches) << result.message;
        // The corner is orange at its top right.
        const auto corner = shot.getPixelAt (6 + 80 - 6, 6 + 5);
        EXPECT_GT (corner.getRed(), 200);
        EXPECT_LT (corner.getBlue(), 80);
    }

    // Every entry a tile's menu offers does something: a slot tile with the substitutions, the
    // voicing and performance items, and the same tile in a selection of two.
    TEST_F (SlotTiles, EveryItemOfTheMenuCarriesItsAction)
    {
        // The scale brings in the substitutions and the voicing preview adds the item for the
        // original voicing, so the walk below covers those entries too. pump() lets the changes
        // arrive before a menu is built.
        hub.setSelectedScale (getScaleByName ("C Major scale"));
        state.voicingState.isVoicingPreviewOn = true;
        pump();

        // Walks a menu with its sub-menus and returns how many entries can be chosen. Separators,
        // headings and entries that open a sub-menu are passed over, as they are not commands. Id
        // 0 is refused because JUCE reports it for a menu closed without a choice.
        const auto check = [] (const juce::PopupMenu& menu)
        {
            int choosable = 0;
            for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
            {
                const auto& item = it.getItem();
                if (item.isSeparator || item.isSectionHeader || item.subMenu != nullptr)
                    continue;
                ++choosable;
                EXPECT_NE (item.itemID, 0) << item.text;
                EXPECT_NE (item.action, nullptr) << item.text;
            }
            return choosable;
        };

        // The lower bounds guard against a walk that finds few entries or none and so checks
        // nothing. For a selection of two the bound is lower, 10 instead of 20.
        EXPECT_GT (check (tiles[0]->buildContextMenu().menu), 20);
        auto& selection = LassoableSelection::of (hub);
        selection.addToSelection (tiles[0].get());
        selection.addToSelection (tiles[1].get());
        EXPECT_GT (check (tiles[0]->buildContextMenu().menu), 10);
        state.voicingState.isVoicingPreviewOn = false;
    }
} // namespace
} // namespace harvex::test
