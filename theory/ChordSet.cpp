/*
 * Builds chord sets and makes transposed copies that hold newly made voicings, so the source set
 * and its voicings stay untouched.
 */
#include "theory/ChordSet.h"

namespace harvex
{

ChordSet::ChordSet (juce::String n, std::vector<VoicingPtr> v, juce::String f, juce::String sf, juce::Uuid id,
                    juce::int32 i, juce::String t, juce::String c, juce::String s, juce::String file)
    : name (std::move (n))
    , voicings (std::move (v))
    , folder (std::move (f))
    , subfolder (std::move (sf))
    , uuid (id)
    , index (i)
    , type (std::move (t))
    , category (std::move (c))
    , source (std::move (s))
    , fileName (std::move (file))
{
}

std::shared_ptr<ChordSet> ChordSet::withTransposition (const std::shared_ptr<const ChordSet>& set, int semitones)
{
    if (set == nullptr)
        return {};

    std::vector<VoicingPtr> moved;
    moved.reserve (set->voicings.size());

    // Null voicings are dropped, so a voicing's position in the copy can be lower than in the
    // source.
    for (const auto& v : set->voicings)
        if (v != nullptr)
            moved.push_back (std::make_shared<const Voicing> (v->intervals, v->kind, v->relativePitch, semitones));

    // The copy keeps the source's uuid and index, so neither tells the two apart.
    auto result = std::make_shared<ChordSet> (set->name, std::move (moved), set->folder, set->subfolder, set->uuid,
                                              set->index, set->type, set->category, set->source, set->fileName);
    // The constructor takes no transposition, so the set's own value is stored here; the voicings
    // already received theirs above.
    result->setTransposition (semitones);
    return result;
}

} // namespace harvex
