/*
 * Drives code generation by macros that take a macro: each table receives another macro's name as
 * R or P and applies it once per entry, so one list yields whatever the caller's macro spells out.
 * HARVEX_STATE_RECORD_BODY pastes the record's name onto HARVEX_STATE_PROPERTIES_, which is how a
 * struct finds its table, and HARVEX_STATE_MEMBER turns each entry into a juce::CachedValue bound
 * to that struct's own tree. Entries are bare tokens until then, so the types they name must be
 * visible where a table is expanded, not here.
 */
#pragma once

// The one list of the state's records and properties. The records, the visitor over every
// property and the tests are all built from these tables; no property name is written anywhere else.
//
// HARVEX_STATE_RECORDS (R) lists the records in member order: R (Record, member, "tree type").
// HARVEX_STATE_PROPERTIES_<Record> (P) lists a record's properties in order:
// P (type, identifier, default, isSetting); a setting's default is replaced from the global settings.

#define HARVEX_STATE_RECORDS(R)                                                                                        \
    R (InfoState, infoState, "InfoState")                                                                              \
    R (DisplayState, displayState, "DisplayState")                                                                     \
    R (AnalyserState, analyserState, "AnalyserState")                                                                  \
    R (AudioState, audioState, "AudioState")                                                                           \
    R (TriggerState, triggerState, "TriggerState")                                                                     \
    R (MappingState, mappingState, "MappingState")                                                                     \
    R (ArpState, arpState, "ArpState")                                                                                 \
    R (StrumState, strumState, "StrumState")                                                                           \
    R (ExpressionState, expressionState, "ExpressionState")                                                            \
    R (VoicingState, voicingState, "VoicingState")                                                                     \
    R (BrowserState, browserState, "BrowserState")                                                                     \
    R (FilterState, filterState, "FilterState")                                                                        \
    R (HumanizeState, humanizeState, "HumanizeState")                                                                  \
    R (ScaleExplorerState, scaleExplorerState, "ScaleExplorerState")                                                   \
    R (ProgressionState, progressionState, "ProgressionState")                                                         \
    R (ModulationState, modulationState, "ModulationState")                                                            \
    R (MultiSelectModelState, multiSelectModelState, "MultiSelectModel")                                               \
    R (ReverbState, reverbState, "ReverbState")                                                                        \
    R (FlutterState, flutterState, "FlutterState")

// A record in HARVEX_STATE_RECORDS needs a table with its exact name, even for a single property:
// the name is pasted together, so a misspelt one leaves an unknown token in the struct and the
// build stops. The identifier is also the property key. This entry becomes the member
// versionNumber, bound to the key "versionNumber" in the InfoState tree, so renaming the member
// renames the key, and a tree written under the old key then reads as the default.
#define HARVEX_STATE_PROPERTIES_InfoState(P) P (juce::String, versionNumber, juce::String ("0.0"), false)

// The last argument splits this record: uiWidth and font are settings, while selectedScale and
// isSideMenuOpen are not. HARVEX_STATE_MEMBER ignores the flag, so a new record starts with the
// literals given here, 1000 by 700 for the size, until a setting's default is replaced. A default
// is not stored in the tree: uiWidth reads 1000 for as long as the property is absent, so changing
// the literal changes what such a tree reads.
#define HARVEX_STATE_PROPERTIES_DisplayState(P)                                                                        \
    P (juce::String, instrumentDisplayName, juce::String ("keyboard"), false)                                          \
    P (harvex::ScaleId, selectedScale, harvex::ScaleId{}, false)                                                       \
    P (bool, isEditingChord, false, false)                                                                             \
    P (juce::String, backgroundColour, juce::String ("deepgrey"), true)                                                \
    P (int, uiWidth, 1000, true)                                                                                       \
    P (int, uiHeight, 700, true)                                                                                       \
    P (bool, tooltips, true, true)                                                                                     \
    P (bool, darkChordItem, true, true)                                                                                \
    P (juce::String, font, juce::String ("Saira"), true)                                                               \
    P (bool, isSideMenuOpen, false, false)                                                                             \
    P (int, selectedSideMenuPanel, 1, false)                                                                           \
    P (int, selectedArticulationPanel, 1, false)                                                                       \
    P (bool, blinkActive, true, true)                                                                                  \
    P (float, userFontSizeDiff, 0.0f, true)                                                                            \
    P (bool, bassNotation, false, true)

// Each line but the last ends in a backslash, so a new last entry needs one added to the line
// before it. Lines are joined before comments are stripped, which means a // comment inside a
// table would swallow every entry after it; notes belong above the #define.
#define HARVEX_STATE_PROPERTIES_AnalyserState(P)                                                                       \
    P (bool, isRecording, false, false)                                                                                \
    P (juce::String, analyserSource, juce::String ("midi"), false)                                                     \
    P (bool, audioAnalyseRunning, true, false)

// The setting flag belongs to the property, not to the record: playbackSoundId has its default
// replaced from the global settings, while isSoundOutputOn keeps true as its default.
#define HARVEX_STATE_PROPERTIES_AudioState(P)                                                                          \
    P (bool, isSoundOutputOn, true, false)                                                                             \
    P (int, playbackSoundId, 41, true)

// TriggerState's setter and getter wrap lastPlayableItem so that callers deal in PlayableItem
// pointers, and both name it directly, so a rename here must reach them too. Its type has to
// convert to and from juce::var and be comparable, because juce::CachedValue stores it in the tree
// and writes only when the value differs or the property is still absent. Setting mappedOctave to
// 2 on a new record therefore does create the property, though the value read stays the same.
#define HARVEX_STATE_PROPERTIES_TriggerState(P)                                                                        \
    P (bool, scaleLock, false, false)                                                                                  \
    P (int, scaleLockMode, 1, false)                                                                                   \
    P (bool, scaleLockSingleNotesOnly, true, false)                                                                    \
    P (bool, scaleLockChordMuted, false, false)                                                                        \
    P (int, mappedOctave, 2, false)                                                                                    \
    P (int, outputMIDIChannel, 1, true)                                                                                \
    P (float, playbackSpeedFactor, 2.0f, true)                                                                         \
    P (bool, exportFullPatternOnDrag, false, false)                                                                    \
    P (bool, externalPlayback, false, true)                                                                            \
    P (bool, playChordOnChange, true, true)                                                                            \
    P (bool, multiTabsShrinkBindings, false, false)                                                                    \
    P (int, quantizeMode, 1, true)                                                                                     \
    P (bool, exportMIDIChordMarkers, false, true)                                                                      \
    P (int, sustainPedalBehaviour, 1, true)                                                                            \
    P (int, groupPlaybackBehaviour, 3, true)                                                                           \
    P (OptionalPlayableItem, lastPlayableItem, OptionalPlayableItem{}, false)

// Keys need to be unique only within a record, because each record has its own tree; that is why a
// word as general as source can stand without a prefix. Two entries of the same name in one table
// would declare a member twice and fail to compile.
#define HARVEX_STATE_PROPERTIES_MappingState(P)                                                                        \
    P (bool, isMapped, false, false)                                                                                   \
    P (int, source, 0, false)

// The pattern and timing are bare ids, 1 and 10 at the start, and neither the table nor
// juce::CachedValue applies a range, so limits are up to the code that writes or reads them. The
// duration is a whole number of percent, 100 rather than 1.0, and has to be divided by 100 before
// it can serve as a factor.
#define HARVEX_STATE_PROPERTIES_ArpState(P)                                                                            \
    P (bool, isArpOn, false, false)                                                                                    \
    P (int, arpPatternId, 1, false)                                                                                    \
    P (int, arpNoteDurationPercentage, 100, false)                                                                     \
    P (int, arpTimingId, 10, false)                                                                                    \
    P (bool, arpLatchOn, false, false)                                                                                 \
    P (bool, arpQuantizeOn, false, false)                                                                              \
    P (bool, arpBoundNotesOnly, true, false)                                                                           \
    P (int, arpOctaveRange, 1, false)

// Writing isStrumOn touches its own key alone. The profile and direction ids keep their values
// while the switch is off and are still there when it goes on again.
#define HARVEX_STATE_PROPERTIES_StrumState(P)                                                                          \
    P (bool, isStrumOn, false, false)                                                                                  \
    P (int, strumProfileId, 1, false)                                                                                  \
    P (int, strumDirectionId, 1, false)                                                                                \
    P (bool, strumQuantizeOn, false, false)                                                                            \
    P (bool, strumBoundNotesOnly, true, false)

// The expression set starts from a fixed Uuid literal, so new records begin with the same id; a
// plain juce::Uuid() would generate a random one at each construction. The text is parsed when the
// record is built, not by the compiler, so a wrong digit still compiles and names a different set.
#define HARVEX_STATE_PROPERTIES_ExpressionState(P)                                                                     \
    P (bool, isExpressionOn, false, false)                                                                             \
    P (juce::Uuid, expressionSetUuid, juce::Uuid ("69a50343283f4a0a8ee85c78739d9f40"), false)                          \
    P (int, expressionResolutionId, 100, false)                                                                        \
    P (bool, expressionLatchOn, false, false)                                                                          \
    P (bool, expressionQuantizeOn, false, false)                                                                       \
    P (bool, expressionBoundNotesOnly, true, false)                                                                    \
    P (int, expressionPhrasePlayStyle, 2, false)                                                                       \
    P (int, expressionPhrasePlayMode, 1, false)

// The preprocessor splits arguments at commas that are not inside parentheses, and braces or angle
// brackets do not protect them. A default written as IntList{60, 64} would count as two arguments,
// so it would need parentheses around the braces. lowestNote and highestNote start 12 semitones
// apart, at 60 and 72; they are separate properties, so moving both takes two writes, and a tree
// listener can see the new lowest note beside the old highest one.
#define HARVEX_STATE_PROPERTIES_VoicingState(P)                                                                        \
    P (bool, isVoicingPreviewOn, false, false)                                                                         \
    P (int, voicingProfileId, 1, false)                                                                                \
    P (int, lowestNote, 60, false)                                                                                     \
    P (int, highestNote, 72, false)                                                                                    \
    P (IntList, originalChordMidiNotes, IntList{}, false)                                                              \
    P (bool, voicingBoundNotesOnly, true, false)

// A default-constructed juce::Uuid is random, so the null id has to be asked for by name; with it,
// isNull() can tell that no chord set has been stored. selectedBrowserTab holds text, so code that
// compares it must use the same lower-case spelling as the default.
#define HARVEX_STATE_PROPERTIES_BrowserState(P)                                                                        \
    P (juce::Uuid, chordSetUUID, juce::Uuid::null(), false)                                                            \
    P (int, selectedScaleIdx, 0, false)                                                                                \
    P (juce::String, selectedBrowserTab, juce::String ("detect"), false)                                               \
    P (int, selectedTransposition, 0, false)                                                                           \
    P (harvex::ScaleId, selectedTargetScaleId, harvex::ScaleId{}, false)                                               \
    P (juce::String, selectedTargetMode, juce::String(), false)                                                        \
    P (int, playbackOctave, 3, false)

// Each filter has its own key, so changing textFilter leaves the other two in place. Clearing the
// whole filter means writing all three, and listeners are told about each change separately.
#define HARVEX_STATE_PROPERTIES_FilterState(P)                                                                         \
    P (juce::String, noteFilter, juce::String(), false)                                                                \
    P (juce::String, typeFilter, juce::String(), false)                                                                \
    P (juce::String, textFilter, juce::String(), false)

// The profile id already holds 1 while the switch is off, so turning the switch on needs no second
// write to supply an id.
#define HARVEX_STATE_PROPERTIES_HumanizeState(P)                                                                       \
    P (bool, isHumanizeOn, false, false)                                                                               \
    P (int, humanizeProfileId, 1, false)

// A name shared by two records means two separate keys in two trees, with nothing here tying them
// together: selectedScale is a juce::String in this record but a harvex::ScaleId in DisplayState,
// and playbackOctave starts at 2 here but at 3 in BrowserState. selectedNotePitch starts at -1
// because 0 is itself a MIDI note number and could not stand for no selection.
#define HARVEX_STATE_PROPERTIES_ScaleExplorerState(P)                                                                  \
    P (bool, isOpen, false, false)                                                                                     \
    P (juce::String, selectedScale, juce::String(), false)                                                             \
    P (juce::String, selectedDisplayMode, juce::String ("diatonic"), false)                                            \
    P (juce::Uuid, selectedVoicingUuid, juce::Uuid::null(), false)                                                     \
    P (int, selectedNotePitch, -1, false)                                                                              \
    P (IntList, diatonicShapes, IntList{}, false)                                                                      \
    P (int, playbackOctave, 2, false)

// multiTabs is one property holding a whole list. To change a part of it, read the list, edit the
// copy and assign it back; editing in place through operator* would alter the cached value and
// leave the tree, and so its listeners, unaware.
#define HARVEX_STATE_PROPERTIES_ProgressionState(P)                                                                    \
    P (bool, isPadOpen, false, false)                                                                                  \
    P (bool, isMatrixOpen, false, false)                                                                               \
    P (bool, isVoicingPanelCollapsed, false, false)                                                                    \
    P (bool, isTimingPanelCollapsed, true, false)                                                                      \
    P (bool, isPatternPanelCollapsed, true, false)                                                                     \
    P (IntVectorList, multiTabs, IntVectorList{}, false)

// The digit in the neoRiemannian chord names is the row: setNeoRiemannianSelectedChord (1, item)
// writes neoRiemannian1SelectedChord, and the getter reads the same entry. Both methods list the
// three members by hand and test the row against 3, so a fourth chord added here stays out of
// their reach until both arrays and both tests grow with it. The mediants indices start at -1,
// just before the first position 0, so an untouched row differs from one where the first item was
// chosen.
#define HARVEX_STATE_PROPERTIES_ModulationState(P)                                                                     \
    P (bool, isModulationOpen, false, false)                                                                           \
    P (int, selectedToolId, 0, false)                                                                                  \
    P (int, triadNum, 3, false)                                                                                        \
    P (int, suggestionNum, 0, false)                                                                                   \
    P (harvex::ScaleId, destinationScaleId, harvex::ScaleId{}, false)                                                  \
    P (int, mediants0SelectedIndex, -1, false)                                                                         \
    P (int, mediants1SelectedIndex, -1, false)                                                                         \
    P (int, mediants2SelectedIndex, -1, false)                                                                         \
    P (int, mediants3SelectedIndex, -1, false)                                                                         \
    P (bool, neoRiemannianTransformKeepVoicing, true, false)                                                           \
    P (bool, neoRiemannianSetNextRowOnClick, false, false)                                                             \
    P (OptionalPlayableItem, neoRiemannian0SelectedChord, OptionalPlayableItem{}, false)                               \
    P (OptionalPlayableItem, neoRiemannian1SelectedChord, OptionalPlayableItem{}, false)                               \
    P (OptionalPlayableItem, neoRiemannian2SelectedChord, OptionalPlayableItem{}, false)

// The tree type of this record is "MultiSelectModel", the one entry in the records list whose type
// differs from the record's name. The table must follow the record's name, since it is found by
// pasting, while a search for the tree must use the shorter text, which
// stateTreeTypes::MultiSelectModelState holds.
#define HARVEX_STATE_PROPERTIES_MultiSelectModelState(P)                                                               \
    P (bool, isMultiSelect, false, false)                                                                              \
    P (bool, isMultiPreview, false, false)

// The first six entries have the names, order and defaults of juce::Reverb::Parameters, so they
// can be copied across one to one. isOn has no counterpart there and is held apart from the
// levels: setting wetLevel does not switch it on.
#define HARVEX_STATE_PROPERTIES_ReverbState(P)                                                                         \
    P (float, roomSize, 0.5f, false)                                                                                   \
    P (float, damping, 0.5f, false)                                                                                    \
    P (float, wetLevel, 0.33f, false)                                                                                  \
    P (float, dryLevel, 0.4f, false)                                                                                   \
    P (float, width, 1.0f, false)                                                                                      \
    P (float, freezeMode, 0.0f, false)                                                                                 \
    P (bool, isOn, false, false)

// Members are brace-initialised, so a default that narrows does not compile: lfoOneDelay is an int
// and takes 1500, but 0.5 would be rejected. The two LFOs start with equal frequency and delay and
// differ only in amount, 0.424 against 0.68.
#define HARVEX_STATE_PROPERTIES_FlutterState(P)                                                                        \
    P (float, lfoOneFreq, 0.6f, false)                                                                                 \
    P (float, lfoOneAmount, 0.424f, false)                                                                             \
    P (int, lfoOneDelay, 1500, false)                                                                                  \
    P (float, lfoTwoFreq, 0.6f, false)                                                                                 \
    P (float, lfoTwoAmount, 0.68f, false)                                                                              \
    P (int, lfoTwoDelay, 1500, false)                                                                                  \
    P (float, lowPassDrive, 1.0f, false)                                                                               \
    P (float, lowPassResonance, 0.0f, false)                                                                           \
    P (bool, isOn, false, false)
