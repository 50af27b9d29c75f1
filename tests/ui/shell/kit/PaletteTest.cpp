/*
 * Checks the colours that the look hands out against literal ARGB values, and the palette's own
 * blending against JUCE's. A first table feeds pairs of colours through both blend functions; a
 * second lists component colour ids with the values the look must return for them. The remaining
 * tests cover ids with no entry, JUCE's own widget ids, a second initialisation and a colour set
 * on a single component. Comparisons are exact to the last bit, so a change in rounding fails as
 * surely as a wrong colour.
 */
#include "ui/shell/kit/Palette.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    using PaletteTest = KitTest;

    // One blend: x is laid over y and must give result. All three are packed as 0xAARRGGBB with
    // plain, not premultiplied, colour channels. Where a row's remark names a component id, the
    // same result stands in componentColours under that id, so the two have to change together.
    struct Recipe
    {
        // For an opaque ground, take 0x80ffffff on 0xffdbdfe3: red goes from 219 towards 255 by
        // 128/255, which gives 237, or 0xed. With two translucent layers the alphas combine as
        // well: 0x80000000 on 0x8002a3da leaves about a quarter uncovered (127/255 squared), so
        // the alpha becomes 192, or 0xc0, and the lower colour is weighted by its remaining share
        // of that.
        juce::uint32 x, y, result;
    };

    // X on Y: the palette's composited greys and a few component colours, with their stored values.
    constexpr Recipe recipes[] = {
        {0x66000000, palette::withAlphaByte (0xff253450, 0x2e), 0x83070a10},
        {0x66000000, palette::withAlphaByte (0xff060b0f, 0x36), 0x87010203},
        {palette::withAlphaByte (0xff325764, 0x33), palette::withAlphaByte (0xffd8d8d8, 0x05), 0x383d606c},
        {0x40000000, palette::withAlphaByte (0xff122b3e, 0x38), 0x6b061017},
        {0x0fffffff, 0xff0b0d0e, 0xff1a1c1d},
        {0x807c848c, 0xffffffff, 0xffbcc1c5},
        {0x617c848c, 0xffffffff, 0xffcccfd2},
        {0x387c848c, 0xffffffff, 0xffe1e3e5},
        {0xb2ffffff, 0xffa9b7c5, 0xffe5e9ed},
        {0x26ffffff, 0xffdbdfe3, 0xffe0e3e7},
        {0x38ffffff, 0xffdbdfe3, 0xffe3e6e9},
        {0x4cffffff, 0xffdbdfe3, 0xffe5e8eb},
        {0x66ffffff, 0xffdbdfe3, 0xffe9ebee},
        {0x80ffffff, 0xffdbdfe3, 0xffedeff1},
        {0x99ffffff, 0xffdbdfe3, 0xfff0f2f3},
        {0xa6ffffff, 0xffdbdfe3, 0xfff2f3f5},
        {0xbfffffff, 0xffdbdfe3, 0xfff6f7f8},
        {0xd1ffffff, 0xffdbdfe3, 0xfff8f9f9},
        {0xe6ffffff, 0xffdbdfe3, 0xfffbfbfc},
        {0x26ffffff, 0xff3c434f, 0xff595f69}, // 0x0C010C03
        {0x80000000, 0x8002a3da, 0xc0003547}, // 0x0C010F0D: both translucent
        {0x4c000000, 0x80586069, 0xa72f3338}, // 0x0C010F0E
        {0xbf000000, 0xff02a3da, 0xff002836}, // the toggle's hover fill
        {0x26dde1e3, 0xff202d38, 0xff3c4852}, // P300/26 on the popup menu's ground
        {0x14ffffff, 0xff1a1c20, 0xff2c2e32}, // 0x0C011D04, over a composite
        {0xff848f9c, 0xffffffff, 0xff848f9c}, // an opaque colour covers
        {0x12345678, 0x00000000, 0x12345678}, // over nothing: X itself
    };

    // Both blend functions are held to the same stored number instead of to each other, so a
    // failure tells which of the two has moved, and an error common to both is still caught.
    TEST_F (PaletteTest, CompositingGivesTheStoredValuesAndAgreesWithJuce)
    {
        for (const auto& r : recipes)
        {
            EXPECT_EQ (palette::compositeOver (r.x, r.y), r.result) << std::hex << r.x << " on " << r.y;
            // The operands swap places here: overlaidWith is called on the ground and takes the
            // upper colour as its argument, while compositeOver takes the upper colour first.
            EXPECT_EQ (juce::Colour (r.y).overlaidWith (juce::Colour (r.x)).getARGB(), r.result)
                << std::hex << r.x << " on " << r.y;
        }
    }

    // The first half proves that the entries reach the look under their ids. The rest pins the
    // numbers that the entries and the alpha literals depend on.
    TEST_F (PaletteTest, PaletteHoldsItsValuesAndItsRecipesReproduceThem)
    {
        // The expected value comes from palette::entries itself, so this loop finds an entry that
        // is not registered or is overwritten later, but not a wrong number inside the list.
        for (const auto& entry : palette::entries)
            EXPECT_EQ (look->findColour (entry.id).getARGB(), entry.argb) << entry.id;

        // Alpha bytes are exact: 0.2, 0.3 and 0.7 of 255 round to 0x33, 0x4c and 0xb2.
        EXPECT_EQ (juce::Colours::white.withAlpha (0.2f).getAlpha(), 0x33);
        // 0.3 of 255 is 76.5 and 0.7 of 255 is 178.5. Both end on the even neighbour, 76 and 178;
        // rounding halves upwards would give 0x4d and 0xb3 and put colours built from float alphas
        // one step away from the stored ones.
        EXPECT_EQ (juce::Colours::white.withAlpha (0.3f).getAlpha(), 0x4c);
        EXPECT_EQ (juce::Colours::white.withAlpha (0.7f).getAlpha(), 0xb2);
        // Two entries repeated as literals, because the loop above would accept a changed number
        // in the list. Id 100 is the accent colour that many component colours resolve to.
        EXPECT_EQ (look->findColour (100).getARGB(), 0xff02a3dau);
        EXPECT_EQ (look->findColour (100001).getARGB(), 0xffd2c9adu);
    }

    // Every component colour with the ARGB its recipe gives; derived independently of the code.
    constexpr std::pair<int, juce::uint32> componentColours[] = {
        {0x0C010100, 0xff000000}, {0x0C010101, 0xff22252a}, {0x0C010102, 0x38ffffff}, {0x0C010103, 0xffffffff},
        {0x0C010104, 0x4c000000}, {0x0C010105, 0x26000000}, {0x0C010800, 0xffa9b7c5}, {0x0C010801, 0xffffffff},
        {0x0C010B00, 0xff000000}, {0x0C010B01, 0xff3c3c3c}, {0x0C010B02, 0xff000000}, {0x0C010C00, 0xffd2c9ad},
        {0x0C010C01, 0xff02a3da}, {0x0C010C02, 0xffffffff}, {0x0C010C03, 0xff595f69}, {0x0C010C04, 0xff94989e},
        {0x0C010C05, 0xfff2545b}, {0x0C010C06, 0xff7fb800}, {0x0C010C07, 0xff7fb800}, {0x0C010C08, 0xffffffff},
        {0x0C010C09, 0xffffffff}, {0x0C010C10, 0x1a000000}, {0x0C010C11, 0x4c000000}, {0x0C010C12, 0x33ffffff},
        {0x0C010E00, 0x1fdde1e3}, {0x0C010E01, 0xff0b0d0e}, {0x0C010E02, 0xff46505a}, {0x0C010E03, 0xff7c848c},
        {0x0C010F00, 0xff17191d}, {0x0C010F01, 0xff586069}, {0x0C010F02, 0xffffffff}, {0x0C010F03, 0xffb0b2b6},
        {0x0C010F04, 0xffdde1e3}, {0x0C010F05, 0xff02a3da}, {0x0C010F06, 0xff3f4349}, {0x0C010F07, 0x4c586069},
        {0x0C010F08, 0x8002a3da}, {0x0C010F09, 0x80586069}, {0x0C010F0A, 0x33000000}, {0x0C010F0B, 0xff7c848c},
        {0x0C010F0C, 0x00000000}, {0x0C010F0D, 0xc0003547}, {0x0C010F0E, 0xa72f3338}, {0x0C010F0F, 0xff02a3da},
        {0x0C010F10, 0xff586069}, {0x0C010F11, 0xffddd6c1}, {0x0C010F12, 0xffd2c9ad}, {0x0C010F13, 0xff000000},
        {0x0C011000, 0xffd2c9ad}, {0x0C011001, 0xff02a3da}, {0x0C011002, 0xffdde1e3}, {0x0C011003, 0xffffffff},
        {0x0C011004, 0xffb0b2b6}, {0x0C011005, 0xff000000}, {0x0C011006, 0xff17191d}, {0x0C011007, 0xff02a3da},
        {0x0C011008, 0xff848f9c}, {0x0C011009, 0xffddd6c1}, {0x0C01100A, 0xff156078}, {0x0C01100B, 0xb2848f9c},
        {0x0C01100C, 0xfff2545b}, {0x0C01100D, 0xff9d9fa2}, {0x0C01100E, 0xffdde1e3}, {0x0C01100F, 0xffb0b2b6},
        {0x0C011010, 0xffffffff}, {0x0C011011, 0xff02a3da}, {0x0C011012, 0xff939da8}, {0x0C011013, 0xffddd6c1},
        {0x0C011014, 0xff7fd0ec}, {0x0C011015, 0xffb5bbc3}, {0x0C011016, 0xfff2545b}, {0x0C011017, 0xff969ca3},
        {0x0C011018, 0xffdde1e3}, {0x0C011019, 0xffdde1e3}, {0x0C01101A, 0xff727376}, {0x0C01101B, 0xfff2545b},
        {0x0C01101D, 0xff000000}, {0x0C01101E, 0xff3f4349}, {0x0C01101F, 0xffffffff}, {0x0C011020, 0xff62656a},
        {0x0C011021, 0xffffffff}, {0x0C011022, 0xff5e626e}, {0x0C011023, 0xff02a3da}, {0x0C011024, 0xff848f9c},
        {0x0C011025, 0xffddd6c1}, {0x0C011026, 0xff6b6e79}, {0x0C011027, 0xff408cab}, {0x0C011028, 0xff9099a5},
        {0x0C011100, 0x80ffffff}, {0x0C011101, 0xffffffff}, {0x0C011200, 0x1fdde1e3}, {0x0C011201, 0xff0b0d0e},
        {0x0C011202, 0x66000000}, {0x0C011203, 0x00000000}, {0x0C011400, 0xff7c848c}, {0x0C011401, 0xffb0b2b6},
        {0x0C011402, 0xffdde1e3}, {0x0C011500, 0x1fdde1e3}, {0x0C011501, 0xff0b0d0e}, {0x0C011502, 0xff0b0d0e},
        {0x0C011503, 0xff000000}, {0x0C011504, 0x333f4349}, {0x0C011505, 0xff7c848c}, {0x0C011506, 0xff02a3da},
        {0x0C011507, 0xffb0b2b6}, {0x0C011600, 0xccffffff}, {0x0C011601, 0xf2ffffff}, {0x0C011602, 0xff02a3da},
        {0x0C011603, 0x0ddde1e3}, {0x0C011604, 0xff000000}, {0x0C011605, 0xff0b0d0e}, {0x0C011606, 0xff0b0d0e},
        {0x0C011607, 0xff0b0d0e}, {0x0C011800, 0xff17191d}, {0x0C011801, 0xffdde1e3}, {0x0C011900, 0xffcbcccf},
        {0x0C011901, 0xff02a3da}, {0x0C011902, 0xff02a3da}, {0x0C011903, 0xff1d2126}, {0x0C011904, 0xff2a2f35},
        {0x0C011905, 0x4c2a2f35}, {0x0C011906, 0xff17191d}, {0x0C011907, 0xff46505a}, {0x0C011908, 0xff586069},
        {0x0C011909, 0x4cffffff}, {0x0C01190A, 0xe6ffffff}, {0x0C011A00, 0xff02a3da}, {0x0C011A01, 0xff586069},
        {0x0C011A02, 0xff8a8f96}, {0x0C011B00, 0xffa9b7c5}, {0x0C011B01, 0xffdde1e3}, {0x0C011D00, 0xff1a1c20},
        {0x0C011D01, 0xffffffff}, {0x0C011D02, 0xffdde1e3}, {0x0C011D03, 0xff586069}, {0x0C011D04, 0xff2c2e32},
        {0x0C011E00, 0xffdde1e3}, {0x0C011E01, 0xffdde1e3}, {0x0C011E02, 0xffdde1e3}, {0x0C011E03, 0xff46505a},
        {0x0C011E04, 0xffeef0f1}, {0x0C011E05, 0xffeef0f1}, {0x0C011E06, 0xffeef0f1}, {0x0C011E07, 0xffa3a8ad},
        {0x0C011E08, 0xff02a3da}, {0x0C011E09, 0xffffffff}, {0x0C011E0A, 0xffffffff}, {0x0C011E0B, 0xff02a3da},
        {0x0C011E0C, 0xff17191d}, {0x0C011E0D, 0xff22252a}, {0x0C011E0E, 0xff00526e}, {0x0C011E0F, 0xff3c434f},
        {0x0C011E10, 0xff333943}, {0x0C011E11, 0xff02a3da}, {0x0C011E12, 0xff02a3da}, {0x0C011E13, 0xffffffff},
        {0x0C011E14, 0xffffffff}, {0x0C011E15, 0x0affffff}, {0x0C011E16, 0x0dffffff}, {0x0C011E17, 0xff0b0d0e},
        {0x0C011E18, 0xff17191d}, {0x0C011E19, 0xff22252a}, {0x0C011E1A, 0xff22252a}, {0x0C012000, 0xffdde1e3},
        {0x0C012001, 0xff02a3da}, {0x0C012002, 0xff7c848c}, {0x0C012003, 0xffdde1e3}, {0x0C012004, 0xffdde1e3},
        {0x0C012100, 0xff17191d}, {0x0C012101, 0xff22252a}, {0x0C012102, 0xff3c434f}, {0x0C012103, 0xff333943},
        {0x0C012104, 0xff0b0d0e}, {0x0C012105, 0xff17191d}, {0x0C012106, 0xff22252a}, {0x0C012107, 0xff22252a},
        {0x0C012108, 0x0affffff}, {0x0C012109, 0x0dffffff}, {0x0C01210A, 0x59ffffff}, {0x0C01210B, 0x99ffffff},
        {0x0C01210C, 0xff02a3da}, {0x0C01210D, 0xffb0b2b6}, {0x0C012300, 0xffffffff}, {0x0C012301, 0xff17191d},
        {0x0C012302, 0xffffffff}, {0x0C012303, 0xffffffff}, {0x0C012700, 0xff000000}, {0x0C012701, 0xff3c434f},
        {0x0C012702, 0xff333943}, {0x0C012703, 0x1affffff}, {0x0C012704, 0x0dffffff}, {0x0C012705, 0xff22252a},
        {0x0C012706, 0xff02a3da}, {0x0C012707, 0xff002836}, {0x0C012708, 0x801a1c1d}, {0x0C012709, 0xff018ab8},
        {0x0C01270A, 0x73018ab8}, {0x0C01270B, 0x00000000}, {0x0C01270C, 0x00000000}, {0x0C012800, 0x66ffffff},
        {0x0C012801, 0xffdde1e3}, {0x0C012802, 0xffb0b2b6}, {0x0C012803, 0xff17191d}, {0x0C012804, 0xff0b0d0e},
        {0x0C012805, 0xff02a3da}, {0x0C012806, 0x0002a3da}, {0x0C012807, 0xff02a3da}, {0x0C012808, 0xff7fb800},
        {0x0C012809, 0x007fb800}, {0x0C012810, 0xff7fb800}, {0x0C013300, 0xff02a3da}, {0x0C013301, 0xff02a3da},
        {0x0C013302, 0xff42bae3}, {0x0C013400, 0xff7c848c}, {0x0C013401, 0xff7c848c}, {0x0C013402, 0xffdde1e3},
        {0x0C013500, 0xffffffff}, {0x0C013501, 0x99ffffff}, {0x0C013700, 0xb2ffffff}, {0x0C013701, 0xffffffff},
        {0x0C013B00, 0xcc17191d}, {0x0C013B01, 0xff17191d}, {0x0C013B02, 0xff02a3da}, {0x0C013C00, 0xffdde1e3},
        {0x0C013C01, 0xff586069}, {0x0C014100, 0xffdde1e3}, {0x0C014101, 0xff7c848c}, {0x0C014300, 0xff333943},
        {0x0C014301, 0xff2a2f35}, {0x0C014302, 0xff22252a}, {0x0C014303, 0xff17191d}, {0x0C014304, 0xff2a2f35},
        {0x0C014305, 0xff22252a}, {0x0C014306, 0xff000000}, {0x0C014307, 0x03dde1e3}, {0x0C014308, 0xff17191d},
        {0x0C014309, 0xff3f4349}, {0x0C01430A, 0x1a000000}, {0x0C01430B, 0xffb0b2b6}, {0x0C01430C, 0xff02a3da},
        {0x0C01430D, 0xffffffff}, {0x0C01430E, 0xff272a2e}, {0x0C01430F, 0xff17191d}, {0x0C014600, 0xff798087},
        {0x0C014F00, 0xff3c434f}, {0x0C014F01, 0xff17191d}, {0x0C014F02, 0xff000000}, {0x0C014F03, 0xffffffff},
        {0x0C014F04, 0xff2a2f35}, {0x0C014F05, 0xffb0b2b6}, {0x0C014F06, 0xff17191d}, {0x0C014F07, 0x4c000000},
        {0x0C014F08, 0x26000000}, {0x0C014F09, 0x33ffffff}, {0x0C014F0A, 0x00000000}, {0x0C015100, 0xcc17191d},
        {0x0C015101, 0xff17191d}, {0x0C015102, 0xff02a3da}, {0x0C015103, 0xffa9b7c5}, {0x0C015104, 0xffffffff},
        {0x0C015105, 0xfff2545b}, {0x0C015106, 0xff17191d}, {0x0C015107, 0xffffffff}, {0x0C015108, 0x00ffffff},
        {0x0C015109, 0x00ffffff}, {0x0C01510A, 0xff17191d}, {0x0C01510B, 0xffd3d3d3}, {0x0C01510C, 0xff7c848c},
    };

    // Reads each listed id through the look, the way a component without a colour of its own would
    // get it, so both the recipe and its registration under the right id are covered.
    TEST_F (PaletteTest, EveryComponentColourHasItsExactValue)
    {
        // Guards the table itself: the loop below checks just the rows it is given, so a row lost
        // in an edit would otherwise pass unnoticed. Adding or removing a colour means changing
        // this count too.
        EXPECT_EQ (std::size (componentColours), 268u);

        // The id is printed in hex on failure, which is how the table spells it and makes the row
        // easy to find.
        for (const auto& [id, argb] : componentColours)
            EXPECT_EQ (look->findColour (id).getARGB(), argb) << std::hex << id;
    }

    // The low byte of an id counts entries within a group, and the bytes above it name the group.
    // An id without an entry must still give a defined, visible colour. Black alone does not prove
    // that an id is unlisted, since some listed colours, such as 0x0C010100, are opaque black too.
    TEST_F (PaletteTest, IdsTheListLeavesOutAreOpaqueBlack)
    {
        // Gaps inside groups, a group that does not exist and the entry after a group's last.
        for (const auto id : {0x0C010C0A, 0x0C010C0F, 0x0C01101C, 0x0C01280A, 0x0C01280F, 0x0C010200, 0x0C014601})
            EXPECT_EQ (look->findColour (id).getARGB(), 0xff000000u) << std::hex << id;

        // The single listed entry of the group probed last above: 0x0C014601 is black because the
        // group ends at 00, not because the whole group failed to register.
        EXPECT_EQ (look->findColour (0x0C014600).getARGB(), 0xff798087u);
        // Fully transparent entries keep their colour, which a reader's withAlpha brings back.
        EXPECT_EQ (look->findColour (0x0C012806).withAlpha ((juce::uint8) 0xff).getARGB(), 0xff02a3dau);
    }

    // JUCE widgets look up their own ids, not the component ids above, so the look has to supply
    // these separately for stock scroll bars, menus, tooltips and combo boxes to match the rest.
    TEST_F (PaletteTest, JuceWidgetColoursAreSetFromThePalette)
    {
        // The int in LassoComponent<int> has no bearing on the test: the ids are enum constants of
        // a class template and have the same numbers for any type argument.
        const std::pair<int, juce::uint32> ids[] = {
            {juce::ScrollBar::thumbColourId, 0x33ffffff},
            {juce::ListBox::backgroundColourId, 0x00000000},
            {juce::PopupMenu::backgroundColourId, 0x00000000},
            {juce::PopupMenu::headerTextColourId, 0xffb0b2b6},
            {juce::PopupMenu::highlightedBackgroundColourId, 0xff2b313b},
            {juce::PopupMenu::textColourId, 0xb2ffffff},
            {juce::PopupMenu::highlightedTextColourId, 0xf2ffffff},
            {juce::TooltipWindow::backgroundColourId, 0xffa9b7c5},
            {juce::TooltipWindow::outlineColourId, 0xff7c848c},
            {juce::TooltipWindow::textColourId, 0x99ffffff},
            {juce::ComboBox::backgroundColourId, 0xff22252a},
            {juce::ComboBox::arrowColourId, 0xffb0b2b6},
            {juce::ComboBox::outlineColourId, 0xff333943},
            {juce::ComboBox::buttonColourId, 0x00000000},
            {juce::LassoComponent<int>::lassoFillColourId, 0x26dde1e3},
            {juce::LassoComponent<int>::lassoOutlineColourId, 0x33ffffff},
        };

        for (const auto& [id, argb] : ids)
            EXPECT_EQ (look->findColour (id).getARGB(), argb) << std::hex << id;
    }

    // Initialising must overwrite what is there, not just fill in ids that have no colour yet;
    // otherwise a changed colour would survive it.
    TEST_F (PaletteTest, InitialisingAgainRestoresAChangedComponentColour)
    {
        // Two kinds of colour are changed: one with the same value as the accent, and one whose
        // value is a literal of its own, so that restoring just the palette-derived colours is not
        // enough to pass.
        look->setColour (0x0C011E0B, juce::Colours::red);
        look->setColour (0x0C011E0E, juce::Colours::red);
        look->initialiseColours();

        EXPECT_EQ (look->findColour (0x0C011E0B).getARGB(), 0xff02a3dau);
        EXPECT_EQ (look->findColour (0x0C011E0E).getARGB(), 0xff00526eu); // a literal, not the palette's
    }

    // A colour set on a component is stored with that component, and findColour looks there before
    // it asks the look. The look itself must stay unchanged, or one component's override would
    // recolour the others.
    TEST_F (PaletteTest, AComponentOverridesAnIdForItselfOnly)
    {
        // Neither component has a parent or a look of its own, so b's lookup ends at the default
        // look, which has to be the one that carries the palette.
        juce::Component a, b;
        a.setColour (100, juce::Colours::red);

        EXPECT_EQ (a.findColour (100), juce::Colours::red);
        EXPECT_EQ (b.findColour (100).getARGB(), 0xff02a3dau);
    }
} // namespace
} // namespace harvex::test
