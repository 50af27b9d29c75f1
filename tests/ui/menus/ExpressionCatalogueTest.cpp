/*
 * Checks the expression pop-up menus built for each category: their order, texts, item ids and
 * headers. The fixture loads the shipped library into its own tables, makes them live and builds
 * the process-wide catalogue, in that order, because the build reads the live tables. Tests then
 * fetch a category's menu and flatten it to short strings, one level at a time, so that a whole
 * menu can be compared in one expectation. The last test covers what happens when the catalogue is
 * built or used while the library is empty.
 */
#include "ui/menus/ExpressionCatalogue.h"
#include "data/SharedMusicDatabase.h"

#include "data/ExpressionLibrary.h"
#include "theory/MusicDatabase.h"

#include <gtest/gtest.h>

using namespace harvex;

namespace
{
/** One menu line: a separator is "-", a header "[text]", a sub-menu "text>", an item "text#id". */
juce::StringArray linesOf (const juce::PopupMenu& menu)
{
    juce::StringArray lines;

    // The iterator does not descend into sub-menus, so a folder yields one line and its content
    // needs a second call on the sub-menu.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // The order of the tests matters: only what is neither separator, header nor folder is
        // printed with an id.
        if (item.isSeparator)
            lines.add ("-");
        else if (item.isSectionHeader)
            lines.add ("[" + item.text + "]");
        else if (item.subMenu != nullptr)
            lines.add (item.text + ">");
        else
            lines.add (item.text + "#" + juce::String (item.itemID));
    }

    return lines;
}

// Returns a pointer into the given menu, or null when no folder has that text. The menu has to
// outlive the pointer; a temporary menu lasts only to the end of the full expression it is used
// in.
const juce::PopupMenu* subMenuOf (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().subMenu != nullptr && it.getItem().text == text)
            return it.getItem().subMenu.get();

    return nullptr;
}

// Looks up the item id the menus should carry for a set, going from name key to uuid to id. An
// unknown name gives -1, while a set missing from the uuid table makes at() throw.
int idOf (const juce::String& nameKey)
{
    const auto set = getExpressionSetByName (nameKey);
    return set != nullptr ? ExpressionTables::get().expressionIdByUuid.at (set->uuid) : -1;
}

juce::PopupMenu catalogue (const juce::String& category)
{
    juce::PopupMenu menu;
    getExpressionCatalogue (menu, category);
    return menu;
}

/** The catalogue is process-wide: each test rebuilds it from the shipped library, loaded into
    tables of its own that are live while the test runs. */
class ExpressionCatalogueTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        loadExpressions (tables);
        ExpressionTables::setLive (&tables);
        buildExpressionCatalogue();
    }

    // The live pointer is withdrawn here because the tables are a member and are destroyed after
    // TearDown.
    void TearDown() override { ExpressionTables::setLive (nullptr); }

    MusicDatabaseHolder database;
    ExpressionTables tables;
};
} // namespace

TEST_F (ExpressionCatalogueTest, GroovesMenuListsItsSubFoldersWithTimeSignatureHeaders)
{
    const auto grooves = catalogue ("grooves");

    EXPECT_EQ (linesOf (grooves).joinIntoString ("|"),
               "Adagio>|Espressivo>|Moderato>|Vivace>|-|Triplet Feel>|Other Time Signatures>");

    const auto* adagio = subMenuOf (grooves, "Adagio");
    ASSERT_NE (adagio, nullptr);
    const auto adagioLines = linesOf (*adagio);
    // The ids run without a gap: 105 to 125 makes 21 entries.
    ASSERT_EQ (adagioLines.size(), 21);
    EXPECT_EQ (adagioLines[0], "Adagio 1#105");
    EXPECT_EQ (adagioLines[20], "Adagio 21#125");

    const auto* other = subMenuOf (grooves, "Other Time Signatures");
    ASSERT_NE (other, nullptr);
    const auto lines = linesOf (*other);
    juce::StringArray headers;

    for (int i = 0; i < lines.size(); ++i)
    {
        if (! lines[i].startsWith ("["))
            continue;

        // The header keeps its brackets here for the joined comparison below; only the signature
        // derived from it drops them, so "[3/4]" becomes "3/4".
        headers.add (lines[i]);
        // A header names the signature of the item right after it, and the item before has another one.
        const auto signature = lines[i].substring (1, lines[i].length() - 1);
        // An assertion, since a header on the last line would make the next index run past the
        // end.
        ASSERT_LT (i + 1, lines.size());
        EXPECT_TRUE (lines[i + 1].startsWith (signature + " ")) << lines[i + 1];

        if (i > 0)
        {
            EXPECT_FALSE (lines[i - 1].startsWith (signature + " ")) << lines[i - 1];
        }
    }

    EXPECT_EQ (headers.joinIntoString ("|"), "[3/4]|[5/4]|[6/8]|[12/8]");
    // Four headers and 20 items make 24 lines, with the first header at index 0 and the first item
    // at index 1.
    EXPECT_EQ (lines.size() - headers.size(), 20);
    EXPECT_TRUE (lines[1].startsWith ("3/4 Groove 1#"));
}

TEST_F (ExpressionCatalogueTest, PhraseItemsEndInOneSpaceAndOtherCategoriesDoNot)
{
    const auto phrases = catalogue ("phrases");
    EXPECT_EQ (linesOf (phrases).joinIntoString ("|"),
               "Con Amore>|Con Fuoco>|Con Moto>|Con Spirito>|-|Triplet Feel>|Other Time Signatures>");

    int items = 0;

    // The second argument makes the iterator enter sub-menus, so the items of all folders are
    // visited in one loop and the folder entries have to be skipped.
    for (juce::PopupMenu::MenuItemIterator it (phrases, true); it.next();)
    {
        const auto& item = it.getItem();

        if (item.subMenu != nullptr || item.isSectionHeader || item.isSeparator)
            continue;

        ++items;
        const auto set = getExpressionSetById (item.itemID);
        ASSERT_NE (set, nullptr);
        EXPECT_EQ (set->folder, "Phrases");
        EXPECT_EQ (item.text, set->name + " ");
    }

    EXPECT_EQ (items, 123);

    const auto rhythms = catalogue ("rhythms");
    EXPECT_EQ (linesOf (rhythms).joinIntoString ("|"),
               "Andante>|Intermedio>|Presto>|Volante>|-|Triplet Feel>|Other Time Signatures>");
    EXPECT_EQ (linesOf (*subMenuOf (rhythms, "Andante"))[0], "Andante 1#494");
}

TEST_F (ExpressionCatalogueTest, BassMenuHoldsEverySubFolderInOrder)
{
    const auto bass = catalogue ("bass");
    EXPECT_EQ (linesOf (bass).joinIntoString ("|"),
               "Funk Bass>|House Bass>|Jazz Bass>|Pop Bass>|Rock Bass>|Synthwave Bass>|Trance Bass>|Urban Bass>");

    const auto* jazz = subMenuOf (bass, "Jazz Bass");
    ASSERT_NE (jazz, nullptr);
    const auto lines = linesOf (*jazz);
    ASSERT_EQ (lines.size(), 10);
    EXPECT_EQ (lines[6], "Jazz 7#" + juce::String (idOf ("Bass-Jazz Bass-Jazz 7")));
}

TEST_F (ExpressionCatalogueTest, MelodyMenuGroupsSubFoldersAndListsTheBaseSetAsAll)
{
    const auto melody = catalogue ("melody");
    const auto lines = linesOf (melody);

    // Three groups of one header and ten folders give 33 lines, which puts the headers at 0, 11
    // and 22.
    ASSERT_EQ (lines.size(), 33);
    EXPECT_EQ (lines[0], "[ColorS]");
    EXPECT_EQ (lines[1], "Color A>");
    EXPECT_EQ (lines[10], "Color J>");
    EXPECT_EQ (lines[11], "[ContourS]");
    EXPECT_EQ (lines[22], "[MotionS]");
    EXPECT_EQ (lines[32], "Motion J>");

    const auto* colorA = subMenuOf (melody, "Color A");
    ASSERT_NE (colorA, nullptr);
    const auto colorLines = linesOf (*colorA);
    ASSERT_EQ (colorLines.size(), 5);
    // The set named like its folder comes first and is shown with "All" appended; the four
    // numbered sets follow.
    EXPECT_EQ (colorLines[0], "Color A All#" + juce::String (idOf ("Melody-Color A-Color A")));
    EXPECT_TRUE (colorLines[1].startsWith ("Color A 1#"));
    EXPECT_TRUE (colorLines[4].startsWith ("Color A 4#"));

    for (const auto& line : linesOf (*subMenuOf (melody, "Motion J")))
        EXPECT_TRUE (line.startsWith ("Motion J")) << line;
}

TEST_F (ExpressionCatalogueTest, OnlyTheFiveLowerCaseCategoriesFillTheMenu)
{
    for (const auto* category : {"Melody", "Grooves", "BASS", "", "chords"})
    {
        juce::PopupMenu menu;
        // The left-over entry shows that the given menu is emptied even when the category matches
        // nothing.
        menu.addItem (999, "left over");
        getExpressionCatalogue (menu, category);
        EXPECT_EQ (menu.getNumItems(), 0) << category;
    }
}

TEST_F (ExpressionCatalogueTest, CatalogueBuiltWhileTheLibraryWasEmptyIsBuiltAgainOnUse)
{
    tables.clear();
    buildExpressionCatalogue();
    EXPECT_EQ (catalogue ("melody").getNumItems(), 0);
    // The folder entry exists even without content; otherwise the lookup would return null and the
    // dereference would fail.
    EXPECT_EQ (linesOf (*subMenuOf (catalogue ("grooves"), "Adagio")).size(), 0);

    loadExpressions (tables);
    // No explicit rebuild comes before this call: asking for a menu is enough to build the
    // catalogue again once the library has sets. The 33 are 30 folders and 3 headers, which
    // getNumItems counts too.
    EXPECT_EQ (catalogue ("melody").getNumItems(), 30 + 3);
    EXPECT_EQ (linesOf (*subMenuOf (catalogue ("grooves"), "Adagio")).size(), 21);

    // Once built, clearing the library leaves the menus as they are.
    tables.clear();
    EXPECT_EQ (linesOf (*subMenuOf (catalogue ("grooves"), "Adagio")).size(), 21);
}
