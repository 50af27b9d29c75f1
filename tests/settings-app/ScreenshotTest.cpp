#include "SettingsAppFixture.h"
#include "settings-app/HarvexSettingsApplication.h"

namespace harvex::test
{
namespace
{
    using ScreenshotTest = SettingsAppTest;

    float brightness (juce::Colour c)
    {
        return c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue();
    }

    /** The program's window on the headless display, rendered for each pane and two themes. The
        panel must darken the picture where the layout puts it, and leave it alone outside. */
    TEST_F (ScreenshotTest, PanelsAndRowsAreDrawnWhereTheLayoutPutsThem)
    {
        const juce::File artifacts (HARVEX_TEST_ARTIFACTS_DIR);
        ASSERT_TRUE (artifacts.createDirectory().wasOk());
        installManual (true);

        for (const auto theme : {"deepgrey", "lava"})
        {
            writeSettings ({{"defaultBackgroundColour", theme}});
            HarvexSettingsApplication::MainWindow window ("HarvexSettings");
            auto& app = window.getApp();
            ASSERT_TRUE (window.isOnDesktop());
            ASSERT_EQ (app.getBounds().getWidth(), 480);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (100);

            // The picture alone, as the App stretches it.
            juce::Image background (juce::Image::RGB, app.getWidth(), app.getHeight(), true);
            {
                juce::Graphics g (background);
                g.drawImage (look->backgroundImage, 0, 0, app.getWidth(), app.getHeight(), 0, 0, 2000, 1400);
            }

            const std::array<const char*, 3> names{"preferences", "playback", "help"};

            for (int tab = 0; tab < 3; ++tab)
            {
                app.selectTab (tab);
                const auto shot = app.createComponentSnapshot (app.getLocalBounds());
                const auto file =
                    artifacts.getChildFile (juce::String ("settings-") + theme + "-" + names[(size_t) tab] + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                ASSERT_TRUE (out.openedOk());
                ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (shot, out));

                const auto offset = tab == 2 ? app.helpPane.getPosition() : app.preferencesPane.getPosition();
                const auto panel = (tab == 0   ? app.preferencesPane.getPanel()
                                    : tab == 1 ? app.playbackPane.getPanel()
                                               : app.helpPane.getPanel().expanded (20.0f))
                                       .toNearestInt()
                                       .translated (offset.x, offset.y);

                // Inside the panel (clear of its rounded corners) the pixels differ from the picture's:
                // darker where only the panel lies, brighter where a row draws its text (a few
                // anti-aliased text edges may come out level with the picture).
                int darker = 0, differing = 0, samples = 0;
                for (int y = panel.getY() + 12; y < panel.getBottom() - 12; y += 7)
                {
                    for (int x = panel.getX() + 12; x < panel.getRight() - 12; x += 7, ++samples)
                    {
                        const auto drawn = brightness (shot.getPixelAt (x, y));
                        const auto picture = brightness (background.getPixelAt (x, y));
                        differing += std::abs (drawn - picture) > 0.02f ? 1 : 0;
                        darker += drawn < picture ? 1 : 0;
                    }
                }

                EXPECT_GT (samples, 20) << theme << " " << names[(size_t) tab];
                EXPECT_GT (differing, samples * 9 / 10) << theme << " " << names[(size_t) tab];
                EXPECT_GT (darker, samples * 3 / 4) << theme << " " << names[(size_t) tab];

                // Beside the panel, below the tabs, the picture shows as it is.
                for (const auto p : {juce::Point<int> (20, 200), juce::Point<int> (460, 300)})
                    EXPECT_LT (std::abs (brightness (shot.getPixelAt (p.x, p.y)) -
                                         brightness (background.getPixelAt (p.x, p.y))),
                               0.02f)
                        << theme << " " << names[(size_t) tab];

                // The first row's title is drawn in colour 270 inside the panel.
                if (tab < 2)
                {
                    auto& pane = tab == 0 ? (SettingsPane&) app.preferencesPane : (SettingsPane&) app.playbackPane;
                    const auto title =
                        pane.comboRows[0]->getLabel().getBounds() + pane.comboRows[0]->getPosition() + offset;
                    auto titleInk = 0;
                    for (int y = title.getY(); y < title.getBottom(); ++y)
                        for (int x = title.getX(); x < title.getX() + 60; ++x)
                            titleInk +=
                                brightness (shot.getPixelAt (x, y)) > brightness (background.getPixelAt (x, y)) + 0.3f;

                    EXPECT_GT (titleInk, 20) << theme << " " << names[(size_t) tab];
                }
            }
        }
    }
} // namespace
} // namespace harvex::test
