/*
 * Sorts the library's expression sets into popup menus and hands out copies of them by category. A
 * build runs in stages: empty the menus, distribute the sets by folder and sub-folder, sort the
 * melody sets, add time signature headers, then assemble the category menus. The order matters
 * because addSubMenu takes its menu by value, so later changes to a sub-folder menu would not show
 * in its category. The static menus are shared by all callers, and getExpressionCatalogue triggers
 * the build itself.
 */
#include "ui/menus/ExpressionCatalogue.h"

#include "data/ExpressionLibrary.h"

#include <map>
#include <vector>

namespace harvex
{

namespace
{
    const char* const otherTimeSignature = "Other Time Signature";

    // Ties a library folder name to the category key callers use, and fixes which sub-folders
    // appear and in what order. Melody has no entry, since its sub-folders are taken from the sets
    // themselves.
    struct Category
    {
        const char* folder;
        const char* key;
        std::vector<const char*> subfolders;
        /** Where the separator goes: before this many sub-folders; 0 for none. */
        size_t separatorBefore;
    };

    const std::vector<Category>& listedCategories()
    {
        static const std::vector<Category> categories{
            {"Grooves",
             "grooves",
             {"Adagio", "Espressivo", "Moderato", "Vivace", "Triplet Feel", otherTimeSignature},
             4},
            {"Phrases",
             "phrases",
             {"Con Amore", "Con Fuoco", "Con Moto", "Con Spirito", "Triplet Feel", otherTimeSignature},
             4},
            {"Rhythms",
             "rhythms",
             {"Andante", "Intermedio", "Presto", "Volante", "Triplet Feel", otherTimeSignature},
             4},
            {"Bass",
             "bass",
             {"Funk Bass", "House Bass", "Jazz Bass", "Pop Bass", "Rock Bass", "Synthwave Bass", "Trance Bass",
              "Urban Bass"},
             0},
        };
        return categories;
    }

    // These are the keys of categoryMenus. Melody is included here although listedCategories
    // leaves it out.
    const std::vector<const char*>& categoryKeys()
    {
        static const std::vector<const char*> keys{"grooves", "phrases", "rhythms", "bass", "melody"};
        return keys;
    }

    /**
        The process-wide menus. The category menus are made in the constructor: the menus' leak
        counter then exists before this object and outlives it at exit.
    */
    struct CatalogueMenus
    {
        CatalogueMenus()
        {
            // Indexing the map is enough to create an empty menu for the key.
            for (const auto* key : categoryKeys())
                categoryMenus[key];
        }

        /** Folder, then sub-folder. */
        std::map<juce::String, std::map<juce::String, juce::PopupMenu>> subfolderMenus;
        // Keyed by sub-folder. The map's sorted order keeps sub-folders with the same first word
        // together, which the group headers in getExpressionCatalogue rely on.
        std::map<juce::String, juce::PopupMenu> melodyMenus;
        /** By category key ("grooves", ..., "melody"). */
        std::map<juce::String, juce::PopupMenu> categoryMenus;
    };

    CatalogueMenus& menus()
    {
        static CatalogueMenus catalogue;
        return catalogue;
    }

    /** The same items with a header before each run of items that share a time signature. */
    juce::PopupMenu withTimeSignatureHeaders (const juce::PopupMenu& menu)
    {
        juce::PopupMenu result;
        juce::String previousSignature;
        bool first = true;

        for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        {
            const auto& item = it.getItem();

            // The text before the first space counts as the signature: "3/4 A", "3/4 B", "6/8 C"
            // gives the headers 3/4 and 6/8. The first flag is needed because every string starts
            // with the empty previousSignature, so the first run would otherwise get no header.
            if (first || ! item.text.startsWith (previousSignature))
                result.addSectionHeader (item.text.upToFirstOccurrenceOf (" ", false, false));

            previousSignature = item.text.upToFirstOccurrenceOf (" ", false, false);
            first = false;
            result.addItem (item);
        }

        return result;
    }

    juce::String groupWordOf (const juce::String& subfolder)
    {
        return subfolder.upToFirstOccurrenceOf (" ", false, false);
    }
} // namespace

void buildExpressionCatalogue()
{
    auto& catalogue = menus();

    for (const auto* key : categoryKeys())
        catalogue.categoryMenus[key].clear();

    catalogue.subfolderMenus.clear();

    // Creates a menu for each listed sub-folder up front, even if no set falls into it. The loop
    // over the sets looks menus up with find and adds no new keys, so a set from an unlisted
    // folder or sub-folder is left out.
    for (const auto& category : listedCategories())
        for (const auto* subfolder : category.subfolders)
            catalogue.subfolderMenus[category.folder][subfolder].clear();

    struct MelodyItem
    {
        juce::String name;
        int id;
    };
    std::map<juce::String, std::vector<MelodyItem>> melodySets;

    for (const auto& [id, set] : ExpressionTables::get().expressionSetsById)
    {
        if (set->folder == "Melody")
        {
            // Melody sets are collected first because they are sorted by name before they become
            // menu items.
            melodySets[set->subfolder].push_back ({set->name, id});
            continue;
        }

        const auto folder = catalogue.subfolderMenus.find (set->folder);

        if (folder == catalogue.subfolderMenus.end())
            continue;

        const auto menu = folder->second.find (set->subfolder);

        // The item id is the set's library id, so a selected id can be resolved straight to its
        // set. Texts in Phrases carry a trailing space, which matters to code that compares item
        // text with set names.
        if (menu != folder->second.end())
            menu->second.addItem (id, set->folder == "Phrases" ? set->name + " " : set->name, true, false);
    }

    catalogue.melodyMenus.clear();

    for (auto& [subfolder, items] : melodySets)
    {
        // The sort is stable, so sets with equal names stay in id order.
        std::stable_sort (items.begin(), items.end(),
                          [] (const MelodyItem& a, const MelodyItem& b) { return a.name < b.name; });
        auto& menu = catalogue.melodyMenus[subfolder];

        for (const auto& item : items)
            menu.addItem (item.id, item.name == subfolder ? item.name + " All" : item.name, true, false);
    }

    // Runs once the menus hold all their items and before they are copied into the category menus
    // below. Bass has no such sub-folder, hence the check.
    for (auto& [folder, subfolders] : catalogue.subfolderMenus)
    {
        const auto other = subfolders.find (otherTimeSignature);

        if (other != subfolders.end())
            other->second = withTimeSignatureHeaders (other->second);
    }

    for (const auto& category : listedCategories())
    {
        auto& menu = catalogue.categoryMenus[category.key];
        auto& subfolders = catalogue.subfolderMenus[category.folder];

        for (size_t i = 0; i < category.subfolders.size(); ++i)
        {
            const juce::String subfolder (category.subfolders[i]);

            // With separatorBefore at 4, the line falls between the fourth sub-folder and "Triplet
            // Feel". Bass has 0 and gets no line.
            if (category.separatorBefore != 0 && i == category.separatorBefore)
                menu.addSeparator();

            menu.addSubMenu (subfolder == otherTimeSignature ? juce::String ("Other Time Signatures") : subfolder,
                             subfolders[subfolder]);
        }
    }

    // This flat menu feeds the completeness check in getExpressionCatalogue, which lists melody
    // from melodyMenus instead so that it can add headers.
    auto& melody = catalogue.categoryMenus["melody"];

    for (const auto& [subfolder, menu] : catalogue.melodyMenus)
        melody.addSubMenu (subfolder, menu);
}

void getExpressionCatalogue (juce::PopupMenu& menu, const juce::String& category)
{
    auto& catalogue = menus();
    bool complete = true;

    // The listed categories have entries after any build, even for an empty library. Melody has
    // some only if the library holds a melody set; until then each call builds again.
    for (const auto* key : categoryKeys())
        complete = complete && catalogue.categoryMenus[key].getNumItems() > 0;

    if (! complete)
        buildExpressionCatalogue();

    menu.clear();

    if (category == "melody")
    {
        juce::String group;
        bool first = true;

        for (const auto& [subfolder, subMenu] : catalogue.melodyMenus)
        {
            // A header starts each group of sub-folders with the same first word: "LEAD A" and
            // "LEAD B" both go under "LEADS".
            if (first || groupWordOf (subfolder) != group)
            {
                group = groupWordOf (subfolder);
                menu.addSectionHeader (group + "S");
            }

            first = false;
            menu.addSubMenu (subfolder, subMenu);
        }

        return;
    }

    const auto found = catalogue.categoryMenus.find (category);

    if (found == catalogue.categoryMenus.end())
        return;

    // Copies the items into the caller's own menu object, so a combo box can pass its root menu
    // and keep it.
    for (juce::PopupMenu::MenuItemIterator it (found->second); it.next();)
        menu.addItem (it.getItem());
}

} // namespace harvex
