/*
 * Builds the scale menus from one filtered list of types and translates between a scale and its
 * menu id. The list is gathered from the music database on each call, and both menus walk it with
 * the same helper, so their order and headings agree. An id combines the note's index in
 * allNotes() with the type's index in the list, which ties encoding and decoding to the same order
 * and list length.
 */
#include "ui/explorer/ModulationMenus.h"

#include "theory/MusicDatabase.h"
#include "theory/ScaleLookups.h"

namespace harvex
{

std::vector<ListedScaleType> getSevenToneScaleTypes()
{
    std::vector<ListedScaleType> listed;
    const auto& types = MusicDatabase::get().scaleTypes;

    // The position is the index in the whole database list, so skipped null and other-sized
    // entries leave gaps in it.
    for (size_t i = 0; i < types.size(); ++i)
        if (types[i] != nullptr && types[i]->formula.size() == 7)
            listed.push_back ({(int) i, types[i]});

    return listed;
}

namespace
{
    template <typename AddHeading, typename AddItem>
    void listTypes (const std::vector<ListedScaleType>& types, AddHeading&& addHeading, AddItem&& addItem)
    {
        juce::String family;
        for (size_t k = 0; k < types.size(); ++k)
        {
            const auto& type = *types[k].type;
            // The k == 0 test gives the first type a heading whatever its family; a family that
            // returns after another one gets its heading again.
            if (k == 0 || type.parentScale != family)
                addHeading (capitaliseFirstLetter (type));
            family = type.parentScale;
            addItem (k, types[k]);
        }
    }
} // namespace

void fillScaleMenu (juce::PopupMenu& root)
{
    const auto types = getSevenToneScaleTypes();
    if (types.empty())
        return;

    const auto count = (int) types.size();
    const auto& notes = allNotes();

    for (size_t n = 0; n < notes.size(); ++n)
    {
        juce::PopupMenu sub;
        listTypes (
            types, [&sub] (const juce::String& heading) { sub.addSectionHeader (heading); },
            [&] (size_t k, const ListedScaleType& t)
            { sub.addItem (firstScaleMenuId + (int) n * count + (int) k, t.type->name); });

        const auto& note = *notes[n];
        root.addSubMenu (note.isBlack ? note.getSharpSpelledName() : note.name, sub);
    }
}

int getScaleMenuId (const Scale& scale)
{
    const auto types = getSevenToneScaleTypes();
    const auto root = scale.getRootNote();
    const auto type = scale.getScaleType();
    if (root == nullptr || type == nullptr)
        return 0;

    const auto& notes = allNotes();
    for (size_t n = 0; n < notes.size(); ++n)
        if (notes[n]->uuid == root->uuid)
            for (size_t k = 0; k < types.size(); ++k)
                if (types[k].type->uuid == type->uuid)
                    return firstScaleMenuId + (int) (n * types.size() + k);

    return 0;
}

ScalePtr getScaleForMenuId (int id)
{
    const auto types = getSevenToneScaleTypes();
    // An empty list has to leave here, since its size is the divisor below.
    if (id < firstScaleMenuId || types.empty())
        return nullptr;

    // With 20 listed types, note 2 and type 5 have the id 4 + 2 * 20 + 5 = 49; here 45 / 20 gives
    // back 2 and 45 % 20 gives 5.
    const auto n = (size_t) (id - firstScaleMenuId) / types.size();
    const auto k = (size_t) (id - firstScaleMenuId) % types.size();
    const auto& notes = allNotes();
    if (n >= notes.size())
        return nullptr;

    return getScaleById ({notes[n]->uuid, types[k].type->uuid});
}

void fillScaleTypeItems (juce::ComboBox& box)
{
    listTypes (
        getSevenToneScaleTypes(), [&box] (const juce::String& heading) { box.addSectionHeading (heading); },
        [&box] (size_t, const ListedScaleType& t) { box.addItem (t.type->name, firstScaleTypeId + t.position); });
}

} // namespace harvex
