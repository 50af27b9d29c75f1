#include "theory/ScaleLookups.h"

#include "theory/MusicDatabase.h"

#include <algorithm>
#include <set>

namespace harvex
{

namespace
{
    std::set<int> pitchClassesOf (const PlayableItem& item)
    {
        std::set<int> pitchClasses;
        for (auto pitch : item.getPitches (true))
            pitchClasses.insert (pitch % 12);
        return pitchClasses;
    }

    bool containsAll (const Scale& scale, const std::set<int>& pitchClasses)
    {
        return std::all_of (pitchClasses.begin(), pitchClasses.end(),
                            [&] (int pc) { return scale.containsPitchClass (pc); });
    }

    // The texts a search is matched against, read under the scale's lock.
    juce::StringArray searchCandidates (const Scale& scale, bool textIsNoteName)
    {
        const juce::ScopedLock sl (scale.getLock());
        const auto root = scale.getRootNote();
        const auto type = scale.getScaleType();
        juce::StringArray candidates;

        if (textIsNoteName)
        {
            if (root->isBlack)
                candidates.addArray ({root->sharpName, root->flatName});
            else
                candidates.add (root->name);
        }
        else if (scale.getNotes().size() == 5)
        {
            if (root->isBlack)
                candidates.addArray ({root->sharpName + " pentatonic", root->flatName + " pentatonic"});
            else
                candidates.add (root->name + " pentatonic");
        }
        else if (root->isBlack)
        {
            candidates.addArray (
                {scale.getSharpName(), scale.getFlatName(), root->sharpName + type->name, root->flatName + type->name});
        }
        else
        {
            candidates.addArray ({scale.getName(), root->name + type->name});
        }

        return candidates;
    }
} // namespace

ScalePtr getScaleById (const ScaleId& id)
{
    return getScaleByUuids (id.rootNoteUuid, id.scaleTypeUuid);
}

ScalePtr getScaleByName (const juce::String& name)
{
    const auto it = MusicDatabase::get().scalesByName.find (name);
    return it != MusicDatabase::get().scalesByName.end() ? it->second : nullptr;
}

std::map<int, ScaleTypePtr> getModesOfParentScale (const juce::String& family)
{
    // The catalogue writes families in upper case and the database keeps them in lower case.
    const auto it = MusicDatabase::get().modesByParentScale.find (family.toLowerCase());
    return it != MusicDatabase::get().modesByParentScale.end() ? it->second : std::map<int, ScaleTypePtr>{};
}

bool scaleSearchLess (const ScalePtr& a, const ScalePtr& b)
{
    const auto read = [] (const Scale& s)
    {
        const juce::ScopedLock sl (s.getLock());
        return std::make_tuple (s.getRootNote()->name.startsWithIgnoreCase ("B"), s.getScaleType()->priority,
                                s.getName());
    };

    const auto [aIsB, aPriority, aName] = read (*a);
    const auto [bIsB, bPriority, bName] = read (*b);

    if (aIsB != bIsB)
        return aIsB;

    if (aPriority != bPriority)
        return aPriority > bPriority;

    return aName.compare (bName) > 0;
}

std::vector<ScalePtr> findScales (const juce::String& noteFilter, const juce::String& typeFilter,
                                  const juce::String& searchText)
{
    const bool textIsNoteName = MusicDatabase::get().notesByName.count (searchText) > 0;

    int filterPitchClass = -1;
    if (noteFilter.isNotEmpty())
    {
        const auto note = MusicDatabase::get().notesByName.find (noteFilter);
        if (note == MusicDatabase::get().notesByName.end() || note->second == nullptr)
            return {};
        filterPitchClass = note->second->pitchClass;
    }

    std::vector<ScalePtr> result;
    for (const auto& scale : MusicDatabase::get().allScales)
    {
        {
            const juce::ScopedLock sl (scale->getLock());
            if (filterPitchClass >= 0 && scale->getRootNote()->pitchClass != filterPitchClass)
                continue;
            if (typeFilter.isNotEmpty() && scale->getScaleType()->name != typeFilter)
                continue;
        }

        if (searchText.isEmpty())
        {
            result.push_back (scale);
            continue;
        }

        const auto candidates = searchCandidates (*scale, textIsNoteName);
        if (std::any_of (candidates.begin(), candidates.end(),
                         [&] (const juce::String& c) { return c.containsIgnoreCase (searchText); }))
            result.push_back (scale);
    }

    if (searchText.startsWithIgnoreCase ("b"))
        std::sort (result.begin(), result.end(), scaleSearchLess);
    else if (typeFilter.isEmpty() && (searchText.isEmpty() || textIsNoteName) && result.size() >= 6)
        std::rotate (result.begin() + 1, result.begin() + 5, result.begin() + 6); // the minor after the major

    return result;
}

std::vector<ScalePtr> findScalesContainingAll (const PlayableItem& item,
                                               const std::vector<std::shared_ptr<PlayableItem>>& items)
{
    auto result = item.findScalesContainingNotes();
    for (const auto& other : items)
    {
        if (other == nullptr)
            continue;

        const auto pitchClasses = pitchClassesOf (*other);
        result.erase (std::remove_if (result.begin(), result.end(),
                                      [&] (const ScalePtr& s) { return ! containsAll (*s, pitchClasses); }),
                      result.end());
    }
    return result;
}

std::vector<ScalePtr> PlayableItem::findScalesContainingNotes() const
{
    const auto pitchClasses = pitchClassesOf (*this);
    std::vector<ScalePtr> result;
    for (const auto& scale : MusicDatabase::get().allScales)
        if (containsAll (*scale, pitchClasses))
            result.push_back (scale);
    return result;
}

} // namespace harvex
