/*
 * Pins the choice lists of the settings schema: their labels, the values behind them, which choice
 * is selected or default, and which keys they write. A choice is addressed by its index, which
 * leads to a label for display and to a value that select stores through the manager. The playback
 * sound list differs from the others in that loadSounds rebuilds it from a catalogue and the
 * sample files found on disk. Each test sets up a TemporaryHome before its manager, so that
 * settings and sounds are looked up there.
 */
#include "core/settings/SettingsManager.h"

#include "SettingsTestSupport.h"

#include "HarvexSettingsData.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

using harvex::test::CapturedLog;
using harvex::test::TemporaryHome;
using harvex_settings_data::ISettingComboBoxData;
using harvex_settings_data::SettingsManager;

namespace
{
// An index of -1 stands for a row without a selected choice. One index serves for both the
// selection and the default, as no settings file overrides anything here.
struct RowExpectation
{
    const char* name;
    std::vector<juce::String> labels;
    int selected;
};

// Index and channel differ by one: index 0 is channel 1 and index 15 is channel 16.
std::vector<juce::String> channelLabels()
{
    std::vector<juce::String> labels;
    for (int c = 1; c <= 16; ++c)
        labels.push_back ("CHANNEL " + juce::String (c));
    return labels;
}

// The order matters, since index 0 has to mean off and index 1 on.
const std::vector<juce::String> offOn{"OFF", "ON"};

/** A settings manager that records every notified change, in order. */
struct RecordingSettings : SettingsManager
{
    // Keeps name and value as one text, so a single comparison covers the keys, the values, their
    // written form and the order of the notifications.
    void settingChanged (const juce::String& name, const juce::var& value) override
    {
        changes.add (name + "=" + value.toString());
    }
    juce::StringArray changes;
};

/** A short mono FLAC file, as the sample installer would leave one. */
void writeFixtureSample (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    juce::AudioBuffer<float> buffer (1, 441);
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        buffer.setSample (0, i, 0.25f * std::sin ((float) i * 0.1f));

    juce::FlacAudioFormat flac;
    auto stream = std::make_unique<juce::FileOutputStream> (file);
    // A failed ASSERT only leaves this helper; the calling test runs on with the failure recorded.
    ASSERT_TRUE (stream->openedOk());
    std::unique_ptr<juce::AudioFormatWriter> writer (flac.createWriterFor (stream.get(), 44100.0, 1, 16, {}, 0));
    ASSERT_NE (writer, nullptr);
    // The writer owns the stream once it exists. Releasing earlier would leak the stream if no
    // writer came back, and not releasing would delete it twice.
    stream.release();
    ASSERT_TRUE (writer->writeFromAudioSampleBuffer (buffer, 0, buffer.getNumSamples()));
}

struct MenuEntry
{
    bool heading;
    int id;
    juce::String text;
};

// Walks the top level only, as the iterator does not enter submenus by default. On the way it
// checks that choices are enabled and that nothing is ticked.
std::vector<MenuEntry> entriesOf (const juce::PopupMenu& menu)
{
    std::vector<MenuEntry> entries;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        entries.push_back ({item.isSectionHeader, item.itemID, item.text});
        EXPECT_TRUE (item.isSectionHeader || item.isEnabled) << item.text;
        EXPECT_FALSE (item.isTicked) << item.text;
    }
    return entries;
}
} // namespace

TEST (SettingsChoiceLists, RowsWithoutASettingsFile)
{
    // Listed in the order of schema.choiceLists, which the loop below matches by index. Playback
    // Sound expects -1 because its default, id 41, is not installed in a fresh home, and OFF does
    // not step in for it.
    const std::vector<RowExpectation> rows = {
        {"Theme",
         {"Classic - Blue", "Classic - Deepblue", "Classic - Deepgrey", "Classic - Bronze", "Classic - Grey",
          "Classic - Purple", "Abstract - Lights", "Abstract - Nature", "Abstract - Lava"},
         2},
        {"Font", {"Ubuntu", "Saira", "Poppins"}, 1},
        {"Chord Duration",
         {"1/2 Beat", "1 Beat", "2 Beats", "3 Beats", "4 Beats", "5 Beats", "6 Beats", "7 Beats", "8 Beats",
          "16 Beats"},
         2},
        {"Font Size", {"Small", "Default", "Large"}, 1},
        {"Play Quantize To", {"Next Beat", "Chord Duration"}, 0},
        {"Show Guide On Startup", offOn, 1},
        {"Render With OpenGL", offOn, 1},
        {"Daw Sync", offOn, 0},
        {"Chord Items", {"LIGHT", "DARK"}, 1},
        {"Play Chords On Change", offOn, 1},
        {"Blink Effect", offOn, 1},
        {"Export MIDI Markers", offOn, 0},
        {"Tooltips On Mouse Hover", offOn, 1},
        {"Show Bass/Inversion", offOn, 1},
        {"View Size",
         {"840 X 588", "1000 X 700", "1200 X 840", "1400 X 980", "1600 X 1120", "1800 X 1260", "2000 X 1400"},
         1},
        {"Midi Channel", channelLabels(), 0},
        {"Playback Sound", {"OFF"}, -1},
        {"Sustain Pedal CC", {"Consume", "Pass-Through"}, 0},
        {"Perform Mode", {"Retrigger", "Follow"}, 0},
    };

    TemporaryHome home;
    SettingsManager settings;
    auto& schema = settings.getSchema();
    ASSERT_EQ (schema.choiceLists.size(), rows.size());

    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto* list = schema.choiceLists[i];
        const auto& row = rows[i];
        EXPECT_EQ (list->name, row.name);
        EXPECT_EQ (list->labels, row.labels) << row.name;
        EXPECT_EQ (list->getSelectedIndex (settings), row.selected) << row.name;
        EXPECT_EQ (list->getDefaultIndex(), row.selected) << row.name;

        // Runs from one before the first choice to one past the last, and neither end may count as
        // selected. The test for index >= 0 matters for Playback Sound, where the expected -1
        // would otherwise equal the first index tried.
        for (int index = -1; index <= (int) row.labels.size(); ++index)
            EXPECT_EQ (list->isSelected (settings, index), index >= 0 && index == row.selected)
                << row.name << " " << index;
    }

    // Values run parallel to the labels, so position counts: "Classic - Bronze" is stored as
    // "brown", and Perform Mode stores 3 for Retrigger and 2 for Follow.
    EXPECT_EQ (schema.theme.values, (std::vector<juce::String>{"blue", "deepblue", "deepgrey", "brown", "grey",
                                                               "purple", "lights", "nature", "lava"}));
    EXPECT_EQ (schema.chordDuration.values,
               (std::vector<float>{0.5f, 1.0f, 2.0f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 16.0f}));
    EXPECT_EQ (schema.fontSize.values, (std::vector<float>{-1.0f, 0.0f, 1.0f}));
    EXPECT_EQ (schema.playQuantizeTo.values, (std::vector<int>{1, 2}));
    EXPECT_EQ (schema.chordItems.values, (std::vector<bool>{false, true}));
    EXPECT_EQ (schema.sustainPedalCC.values, (std::vector<int>{1, 2}));
    EXPECT_EQ (schema.performMode.values, (std::vector<int>{3, 2}));
    EXPECT_EQ (schema.midiChannel.values.front(), 1);
    EXPECT_EQ (schema.midiChannel.values.back(), 16);
    EXPECT_EQ (schema.playbackSound.values, (std::vector<int>{9999}));

    EXPECT_EQ (schema.soundsLocation.label, "Sounds Location");
    // Compared by address: the row must point at the schema's own setting, not at an equal one.
    EXPECT_EQ (schema.soundsLocation.setting, &schema.soundsFolderPath);
    EXPECT_EQ (schema.chordsetsLocation.label, "Chordsets Location");
    EXPECT_EQ (schema.chordsetsLocation.setting, &schema.setsFolderPath);

    // Building the manager and reading the rows must not create a settings file.
    EXPECT_FALSE (home.getSettingsFile().exists());
}

TEST (SettingsChoiceLists, SelectWritesTheChoiceValues)
{
    TemporaryHome home;
    RecordingSettings settings;
    auto& schema = settings.getSchema();

    schema.chordDuration.select (settings, 9);
    schema.viewSize.select (settings, 6);
    schema.chordItems.select (settings, 1);
    schema.showGuideOnStartup.select (settings, 0);
    schema.midiChannel.select (settings, 15);
    schema.theme.select (settings, 8);

    // Six selections give seven changes, because a view size writes its width and then its height.
    // Index 9 of the durations holds 16.0, and the bool choices arrive as 1 and 0.
    EXPECT_EQ (settings.changes, juce::StringArray ({"defaultPlaybackChordDuration=16.0", "defaultUiWidth=2000",
                                                     "defaultUiHeight=1400", "defaultDarkChordItem=1", "guide=0",
                                                     "defaultMidiChannel=16", "defaultBackgroundColour=lava"}));
    EXPECT_EQ (settings.getString ("defaultPlaybackChordDuration"), "16.0");
    EXPECT_EQ (schema.viewSize.getSelectedIndex (settings), 6);
    // The default index does not follow the value that was just stored.
    EXPECT_EQ (schema.viewSize.getDefaultIndex(), 1);
    EXPECT_EQ (schema.chordItems.getSelectedIndex (settings), 1);
    EXPECT_EQ (schema.showGuideOnStartup.getSelectedIndex (settings), 0);
    EXPECT_EQ (schema.midiChannel.getSelectedIndex (settings), 15);

    // Indexes outside a list write nothing.
    settings.changes.clear();
    // Tries the positions just before and just after each list, the nearest ones that a missing
    // range check would let through.
    for (auto* list : schema.choiceLists)
    {
        list->select (settings, -1);
        list->select (settings, (int) list->labels.size());
    }
    schema.viewSize.select (settings, 7);
    EXPECT_TRUE (settings.changes.isEmpty());
}

TEST (SettingsChoiceLists, StoredValuesThatMatchNoChoiceSelectNothing)
{
    TemporaryHome home;
    // Width 1000 belongs to index 1 and height 840 to index 2, so the pair matches no size. The
    // duration 2.5 lies between two choices and is not rounded to either.
    home.writeSettingsFile (R"(<PROPERTIES>
  <VALUE name="defaultUiWidth" val="1000"/>
  <VALUE name="defaultUiHeight" val="840"/>
  <VALUE name="defaultBackgroundColour" val="neon"/>
  <VALUE name="defaultPlaybackChordDuration" val="2.5"/>
</PROPERTIES>)");

    SettingsManager settings;
    auto& schema = settings.getSchema();
    EXPECT_EQ (schema.viewSize.getSelectedIndex (settings), -1);
    for (int i = 0; i < 7; ++i)
        EXPECT_FALSE (schema.viewSize.isSelected (settings, i));
    EXPECT_EQ (schema.theme.getSelectedIndex (settings), -1);
    EXPECT_EQ (schema.chordDuration.getSelectedIndex (settings), -1);
    EXPECT_EQ (schema.viewSize.getDefaultIndex(), 1);
}

TEST (SettingsChoiceLists, RowsKnowTheirKeys)
{
    TemporaryHome home;
    SettingsManager settings;
    auto& schema = settings.getSchema();

    // A view size answers to two keys. The sound row does not claim the key of the sounds folder,
    // although that folder decides what it lists, and keys are compared with case.
    EXPECT_TRUE (schema.viewSize.refersTo ("defaultUiWidth"));
    EXPECT_TRUE (schema.viewSize.refersTo ("defaultUiHeight"));
    EXPECT_TRUE (schema.playbackSound.refersTo ("defaultPlaybackSoundId"));
    EXPECT_FALSE (schema.playbackSound.refersTo ("soundsFolderPath"));
    EXPECT_FALSE (schema.theme.refersTo ("defaultbackgroundcolour"));

    int listsForKey = 0;
    for (auto* list : schema.choiceLists)
        listsForKey += list->refersTo ("defaultTooltips") ? 1 : 0;
    EXPECT_EQ (listsForKey, 1);
}

TEST (SettingsChoiceLists, PlaybackSoundWithoutAndWithOneInstalledSound)
{
    TemporaryHome home;
    SettingsManager settings;
    auto& sound = settings.getSchema().playbackSound;

    EXPECT_EQ (sound.values, (std::vector<int>{9999}));
    EXPECT_EQ (sound.labels, (std::vector<juce::String>{"OFF"}));
    auto entries = entriesOf (sound.menu);
    ASSERT_EQ (entries.size(), 1u);
    EXPECT_FALSE (entries[0].heading);
    // Menu ids are the choice index plus one, since a PopupMenu uses 0 for a menu closed without a
    // choice.
    EXPECT_EQ (entries[0].id, 1);
    EXPECT_EQ (entries[0].text, "OFF");
    EXPECT_EQ (sound.getDefaultIndex(), -1);

    const auto folder = home.folder.getChildFile ("Documents/Quindle Works/Harvex2/Sounds");
    writeFixtureSample (folder.getChildFile ("FeltPiano/FeltPiano-C3.flac"));
    // Another note of another sound does not make that sound installed.
    writeFixtureSample (folder.getChildFile ("GrandPiano/GrandPiano-D#3.flac"));
    // Installed files are looked up while loading, so the list has to be loaded again after the
    // folder's content has changed.
    sound.loadSounds (settings);

    EXPECT_EQ (sound.values, (std::vector<int>{9999, 41}));
    EXPECT_EQ (sound.labels, (std::vector<juce::String>{"OFF", "Felt Piano"}));
    entries = entriesOf (sound.menu);
    ASSERT_EQ (entries.size(), 3u);
    EXPECT_EQ (entries[0].id, 1);
    EXPECT_TRUE (entries[1].heading);
    EXPECT_EQ (entries[1].text, "Piano");
    EXPECT_FALSE (entries[2].heading);
    // The heading takes neither an id nor a value: Felt Piano is the third entry, but has id 2,
    // index 1 and value 41.
    EXPECT_EQ (entries[2].id, 2);
    EXPECT_EQ (entries[2].text, "Felt Piano");
    EXPECT_EQ (sound.getDefaultIndex(), 1);
    EXPECT_EQ (sound.getSelectedIndex (settings), 1);

    sound.select (settings, 0);
    EXPECT_EQ (settings.getInt ("defaultPlaybackSoundId"), 9999);

    // Pointing the folder elsewhere and loading again starts from scratch.
    settings.setValue ("soundsFolderPath", home.folder.getChildFile ("Nowhere").getFullPathName(), false);
    sound.loadSounds (settings);
    EXPECT_EQ (sound.values, (std::vector<int>{9999}));
    EXPECT_EQ (entriesOf (sound.menu).size(), 1u);
}

TEST (SettingsChoiceLists, PlaybackSoundListsTheWholeCatalogueInMenuOrder)
{
    TemporaryHome home;
    SettingsManager settings;
    auto& sound = settings.getSchema().playbackSound;

    const auto catalogue =
        juce::JSON::parse (juce::String::fromUTF8 (HarvexSettingsData::sounds_json, HarvexSettingsData::sounds_jsonSize));
    ASSERT_TRUE (catalogue.isArray());
    ASSERT_EQ (catalogue.size(), 40);

    const auto folder = juce::File (settings.getString ("soundsFolderPath"));
    for (const auto& entry : *catalogue.getArray())
    {
        // Equal priorities leave the name alone to decide the order within a group.
        EXPECT_EQ ((int) entry["priority"], 1000);
        EXPECT_EQ (entry["extension"].toString(), ".flac");
        EXPECT_EQ (entry["filename"].toString(), entry["folder"].toString() + "-");
        // The C3 note decides whether a sound counts as installed, for instance
        // FeltPiano/FeltPiano-C3.flac. An empty file is enough.
        const auto probe = folder.getChildFile (entry["folder"].toString())
                               .getChildFile (entry["filename"].toString() + "C3" + entry["extension"].toString());
        probe.getParentDirectory().createDirectory();
        ASSERT_TRUE (probe.create());
    }
    sound.loadSounds (settings);

    // Groups come in a fixed order that is not alphabetical, while names are sorted inside each
    // group. The ids play no part in the order.
    const std::vector<std::pair<const char*, std::vector<std::pair<int, const char*>>>> expected = {
        {"Piano",
         {{25, "Digital Piano"}, {35, "Electric Piano"}, {41, "Felt Piano"}, {33, "Grand Piano"}, {32, "Soft Piano"}}},
        {"Synth",
         {{28, "Celestial Existence"},
          {45, "Detroit"},
          {26, "Distance"},
          {14, "Dream On"},
          {11, "Dusty Nostalgia"},
          {24, "Ethereal Wonders"},
          {12, "Heavy Hitter"},
          {23, "Housey"},
          {27, "Marimba"},
          {21, "Old Swells"},
          {39, "Simple FM"},
          {40, "Simple Pulse"},
          {47, "Sine"},
          {13, "Square Saw"},
          {20, "Substantial"},
          {38, "Super Saw"},
          {16, "Wide Pad"}}},
        {"Guitar", {{44, "Acoustic Guitar"}, {30, "Alternative Guitar"}, {29, "Six Strings"}}},
        {"Hybrid", {{46, "Hybrid Keys"}, {37, "Hybrid Orchestra"}, {43, "Hybrid Staccato"}}},
        {"Orchestra",
         {{34, "Brass Ensemble"},
          {48, "Choir"},
          {42, "Staccato Strings"},
          {36, "String Ensemble"},
          {31, "Wood Ensemble"}}},
        {"Bass",
         {{49, "Bass Guitar"},
          {55, "Chorus Bass"},
          {50, "FM Bass"},
          {56, "Jazz Bass"},
          {54, "Retro Bass"},
          {52, "Saw Bass"},
          {53, "Tight Bass"}}},
    };

    std::vector<int> values{9999};
    std::vector<juce::String> labels{"OFF"};
    std::vector<juce::String> menuTexts{"OFF"};
    for (const auto& [group, sounds] : expected)
    {
        menuTexts.push_back (juce::String ("# ") + group);
        for (const auto& [id, name] : sounds)
        {
            // Pushed before the menu text is built, because the size after the push is the menu
            // id: the first sound makes values two long and gives "2 Digital Piano".
            values.push_back (id);
            labels.push_back (name);
            menuTexts.push_back (juce::String ((int) values.size()) + " " + name);
        }
    }
    menuTexts[0] = "1 OFF";

    EXPECT_EQ (sound.values, values);
    EXPECT_EQ (sound.labels, labels);

    std::vector<juce::String> actualMenu;
    for (const auto& e : entriesOf (sound.menu))
        actualMenu.push_back (e.heading ? "# " + e.text : juce::String (e.id) + " " + e.text);
    EXPECT_EQ (actualMenu, menuTexts);
}

TEST (SettingsChoiceLists, PlaybackSoundCatalogueRules)
{
    TemporaryHome home;
    SettingsManager settings;
    auto& sound = settings.getSchema().playbackSound;
    const auto folder = juce::File (settings.getString ("soundsFolderPath"));

    for (auto name : {"A", "B", "C", "D", "E", "Off", "Up"})
    {
        folder.getChildFile (name).createDirectory();
        ASSERT_TRUE (folder.getChildFile (name).getChildFile (juce::String (name) + "-C3.flac").create());
    }
    // Entry 7 would reach this file through its ".." folder. Its absence from the list therefore
    // shows that the path is refused, and not merely that no file was found.
    ASSERT_TRUE (home.folder.getChildFile ("Documents/Quindle Works/Harvex2/Up-C3.flac").create());

    // Pad leads because the Piano group comes before Bass, whatever the priorities. Within Bass
    // the higher priority 9 puts Zed first, and the two entries of priority 5 fall back to the
    // name, Alpha before beta. The Drums and DISABLED entries are dropped although their files
    // exist, Lost has no file, and the bare text is skipped without spoiling the rest.
    const auto catalogue = R"([
        { "id": 1, "name": "beta",  "group": "Bass",     "folder": "A", "filename": "A-", "extension": ".flac", "priority": 5 },
        { "id": 2, "name": "Alpha", "group": "Bass",     "folder": "B", "filename": "B-", "extension": ".flac", "priority": 5 },
        { "id": 3, "name": "Zed",   "group": "Bass",     "folder": "C", "filename": "C-", "extension": ".flac", "priority": 9 },
        { "id": 4, "name": "Pad",   "group": "Piano",    "folder": "D", "filename": "D-", "extension": ".flac", "priority": 1 },
        { "id": 5, "name": "Odd",   "group": "Drums",    "folder": "E", "filename": "E-", "extension": ".flac", "priority": 1 },
        { "id": 6, "name": "Gone",  "group": "DISABLED", "folder": "Off", "filename": "Off-", "extension": ".flac", "priority": 1 },
        { "id": 7, "name": "Climb", "group": "Piano",    "folder": "..", "filename": "Up-", "extension": ".flac", "priority": 1 },
        { "id": 8, "name": "Lost",  "group": "Piano",    "folder": "Missing", "filename": "M-", "extension": ".flac", "priority": 1 },
        "not an entry"
    ])";
    sound.loadSounds (settings, catalogue);
    EXPECT_EQ (sound.values, (std::vector<int>{9999, 4, 3, 2, 1}));
    EXPECT_EQ (sound.labels, (std::vector<juce::String>{"OFF", "Pad", "Zed", "Alpha", "beta"}));

    // The list is full before the first round, so a catalogue that cannot be used must empty it
    // down to OFF instead of leaving the old sounds in place.
    for (const auto* broken : {"{ \"id\": 41 }", "not json", ""})
    {
        CapturedLog log;
        sound.loadSounds (settings, broken);
        EXPECT_EQ (sound.values, (std::vector<int>{9999})) << broken;
        EXPECT_EQ (entriesOf (sound.menu).size(), 1u) << broken;
        EXPECT_TRUE (log.contains ("catalogue")) << broken;
    }

    // A fresh log, so the message has to come from the relative path. The catalogue is the good
    // one again, which leaves the folder as the reason for the empty list.
    CapturedLog log;
    settings.setValue ("soundsFolderPath", "relative/folder", false);
    sound.loadSounds (settings, catalogue);
    EXPECT_EQ (sound.values, (std::vector<int>{9999}));
    EXPECT_TRUE (log.contains ("not a full path"));
}
