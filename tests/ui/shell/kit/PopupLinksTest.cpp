/*
 * Checks what a click on a popup link starts, how the links are painted, and the rows drawn by the
 * bottom shadow. A click goes to a recording launcher in place of the system's, so the tests can
 * read which program or address would have been opened. One test does use the system launcher, to
 * prove that arguments reach the new process unparsed. A named document is looked up inside a
 * given folder; the address is used when no document is named.
 */
#include "ui/shell/kit/PopupLinks.h"
#include "support/ui/KitFixtures.h"

namespace harvex::test
{
namespace
{
    /** Records what would be started, and starts nothing. */
    struct RecordingLauncher : LinkLauncher
    {
        // Reports success, so the link sees a launch that worked while nothing has run.
        bool runProgram (const juce::StringArray& commandLine) override
        {
            programs.push_back (commandLine);
            return true;
        }

        bool openInBrowser (const juce::URL& address) override
        {
            // With true, the URL's parameters are part of the recorded text.
            addresses.add (address.toString (true));
            return true;
        }

        std::vector<juce::StringArray> programs;
        juce::StringArray addresses;
    };

    class PopupLinkTest : public KitTest
    {
    protected:
        // The base fixture comes up first and goes down last. If an assertion here fails, the test
        // body is skipped, but TearDown still runs and removes the folder.
        void SetUp() override
        {
            KitTest::SetUp();
            // createTempFile just picks an unused name; the directory has to be created
            // explicitly.
            folder = juce::File::createTempFile ("docs");
            ASSERT_TRUE (folder.createDirectory());
            // Spaces, a semicolon and a dollar sign are legal in a file name, but would split or
            // expand if a shell ever saw it.
            guide = folder.getChildFile ("Guide; rm -rf $HOME.pdf");
            ASSERT_TRUE (guide.replaceWithText ("%PDF"));
        }

        void TearDown() override
        {
            folder.deleteRecursively();
            KitTest::TearDown();
        }

        // Puts the recorder and the temporary folder in place before clicked() reads them; without
        // that the click would use the link's own launcher and folder. It calls clicked()
        // directly, so no window or mouse event is needed.
        void click (PopupLink& link)
        {
            link.launcher = &launcher;
            link.documentsFolder = folder;
            link.clicked();
        }

        juce::File folder, guide;
        RecordingLauncher launcher;
    };

    TEST_F (PopupLinkTest, AnExistingDocumentOpensThroughXdgOpenAsOneArgument)
    {
        PopupLink link;
        link.documentName = guide.getFileName();
        link.url = "https://example.org/forum";
        click (link);

        // The document wins over the address, and its name is never parsed by a shell.
        ASSERT_EQ (launcher.programs.size(), 1u);
        // Two separate elements, program and full path: joined into one string, the name's spaces
        // would break it into several arguments.
        juce::StringArray expected;
        expected.add ("xdg-open");
        expected.add (guide.getFullPathName());
        EXPECT_EQ (launcher.programs[0], expected);
        EXPECT_TRUE (launcher.addresses.isEmpty());
    }

    TEST_F (PopupLinkTest, AMissingDocumentOrOneOutsideTheFolderOpensNothing)
    {
        // This file really exists next to the folder, so "../outside.pdf" is refused for where it
        // lies and not because nothing is found there.
        const auto outside = folder.getSiblingFile ("outside.pdf");
        ASSERT_TRUE (outside.replaceWithText ("%PDF"));

        // In turn: no such file, a path that climbs out, an absolute path, and the folder itself,
        // which exists but is no document. The address is set as well, to show that a refused
        // document does not fall back to it.
        for (const auto* name : {"Missing.pdf", "../outside.pdf", "/etc/passwd", "."})
        {
            PopupLinkLite link;
            link.documentName = name;
            link.url = "https://example.org/forum";
            click (link);
            EXPECT_TRUE (launcher.programs.empty()) << name;
            EXPECT_TRUE (launcher.addresses.isEmpty()) << name;
        }

        // It lies beside the folder, so TearDown would leave it behind.
        outside.deleteFile();
    }

    TEST_F (PopupLinkTest, OnlyPlainWebAddressesReachTheBrowser)
    {
        struct Case
        {
            const char* address;
            bool opens;
        };

        // The scheme must be http or https and written out. An encoded blank, %20, passes, while a
        // literal blank, quotes, a backtick or a backslash anywhere in the address refuses it.
        const Case cases[] = {
            {"https://example.org/forum?page=2&x=%20", true},
            {"http://example.org/", true},
            {"", false},
            {"file:///etc/passwd", false},
            {"example.org", false},
            {"https://example.org/\"$(touch /tmp/x)\"", false},
            {"https://example.org/`id`", false},
            {"https://example.org/a b", false},
            {"https://example.org/a\\b", false},
            {"https://example.org/'x'", false},
        };

        for (const auto& c : cases)
        {
            // The recorder is shared by the rows, so an address left from one would be counted in
            // the next.
            launcher.addresses.clear();
            PopupLink link;
            link.url = c.address;
            click (link);
            EXPECT_EQ (launcher.addresses.size(), c.opens ? 1 : 0) << c.address;
            EXPECT_TRUE (launcher.programs.empty());
        }

        EXPECT_FALSE (LinkLauncher::isPlainWebAddress ("https://x.org/\n"));
    }

    TEST_F (PopupLinkTest, LinksDrawAFrameOrAFillAndLiteLinksPlainText)
    {
        PopupLink link;
        link.setButtonText ("Forum");
        link.setBounds (0, 0, 120, 24);

        // Paints into a recording context and returns it, so the drawn shapes and texts can be
        // examined without comparing pixels.
        const auto paint = [] (auto& b, bool over)
        {
            RecordingContext r (b.getLocalBounds());
            juce::Graphics g (r);
            b.paintButton (g, over, false);
            return r;
        };

        auto r = paint (link, false);
        ASSERT_EQ (r.fills().size(), 1u); // the 2-pixel outline
        EXPECT_EQ (r.fills()[0]->colour(), link.findColour (0x0C012303));
        EXPECT_EQ (r.textRuns()[0].colour, link.findColour (0x0C012300));

        // Hovering swaps the scheme: the frame becomes a filled shape and the text takes a second
        // colour, dark on white with the palette's values.
        r = paint (link, true);
        EXPECT_EQ (r.fills()[0]->path, roundedRectangle ({0, 0, 120, 24}, 2.0f));
        EXPECT_EQ (r.fills()[0]->colour(), link.findColour (0x0C012302));
        EXPECT_EQ (r.textRuns()[0].colour, link.findColour (0x0C012301));

        PopupLinkLite lite;
        lite.setButtonText ("Shop");
        lite.setBounds (0, 0, 120, 24);
        r = paint (lite, false);
        EXPECT_TRUE (r.fills().empty());
        EXPECT_EQ (r.textRuns()[0].colour, lite.findColour (140));
        // Left-aligned: centred in 120 pixels, so short a word would start much further in.
        EXPECT_LT (r.textRuns()[0].bounds.getX(), 3.0f);
        EXPECT_EQ (paint (lite, true).textRuns()[0].colour, lite.findColour (100));
        EXPECT_FALSE (lite.getWantsKeyboardFocus());
    }

    TEST (LinkLauncherTest, TheSystemLauncherPassesArgumentsWithoutAShell)
    {
        const auto folder = juce::File::createTempFile ("launch");
        ASSERT_TRUE (folder.createDirectory());
        // Run through a shell, this name would end the command at the semicolon and create files
        // called b and c.
        const auto odd = folder.getChildFile ("a;$(touch b) `touch c`");
        juce::StringArray commandLine;
        commandLine.add ("/usr/bin/touch");
        commandLine.add (odd.getFullPathName());

        ASSERT_TRUE (LinkLauncher::getSystem().runProgram (commandLine));
        // A process of its own: wait for its one file, a few seconds at most.
        for (int i = 0; i < 500 && ! odd.existsAsFile(); ++i)
            juce::Thread::sleep (10);

        EXPECT_TRUE (odd.existsAsFile());
        // Exactly one entry, the oddly named file itself; a split command would have left others
        // here, or b in the working directory.
        EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
        EXPECT_FALSE (juce::File::getCurrentWorkingDirectory().getChildFile ("b").exists());

        folder.deleteRecursively();
    }

    TEST (LinkLauncherTest, DocumentsAreLookedForWhereTheGuideIsInstalled)
    {
        // The expected path is built from the current user's documents directory, and the folder
        // need not exist.
        EXPECT_EQ (getInstalledDocumentsFolder().getFullPathName(),
                   juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                       .getChildFile ("Quindle Works/Harvex2/Documents")
                       .getFullPathName());
    }

    TEST (BottomShadowTest, RowsByStyle)
    {
        struct Case
        {
            int style, height;
            juce::uint32 top, bottom;
        };

        // Colours are black with varying alpha. At height 1 both rows fall on the same line, as
        // the bottom one starts at 1 - 1 = 0. Styles outside 1 to 4 still make two fills, but
        // fully transparent ones.
        const Case cases[] = {{1, 10, 0x1c000000, 0x66000000},
                              {2, 10, 0x1a000000, 0x4c000000},
                              {3, 10, 0x38000000, 0x12000000},
                              {4, 1, 0x4c000000, 0x1a000000},
                              {0, 10, 0, 0},
                              {5, 10, 0, 0}};

        for (const auto& c : cases)
        {
            BottomShadow shadow (c.style);
            EXPECT_TRUE (shadow.isAlwaysOnTop());
            shadow.setBounds (0, 0, 50, c.height);
            const auto r = recordPaint (shadow);
            const auto fills = r.fills();
            ASSERT_EQ (fills.size(), 2u) << c.style;
            EXPECT_EQ (fills[0]->bounds, juce::Rectangle<float> (0, 0, 50, 1));
            EXPECT_EQ (fills[1]->bounds, juce::Rectangle<float> (0, (float) c.height - 1, 50, 1));
            EXPECT_EQ (fills[0]->colour().getARGB(), c.top) << c.style;
            EXPECT_EQ (fills[1]->colour().getARGB(), c.bottom) << c.style;
        }
    }
} // namespace
} // namespace harvex::test
