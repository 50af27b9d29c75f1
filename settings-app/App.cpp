/*
 * Keeps three things in step: the pane that shows, whether the guide file is present and what the
 * settings file's status says. The constructor wires the children and the manager's callbacks,
 * sizes the window, then runs both status checks. A change in either status ends in resized(),
 * which places one strip at most along the top, moves the rest below it and finishes with
 * updateTabs().
 */
#include "settings-app/App.h"

#include "core/settings/SettingsPaths.h"
#include "settings-app/ManagerImpl.h"

// The children take m because the member manager is declared after them and is not yet bound while
// they are built.
App::App (ManagerImpl& m)
    : preferencesTab (m)
    , playbackTab (m)
    , helpTab (m)
    , preferencesPane (m)
    , playbackPane (m)
    , helpPane (m)
    , logo (m)
    , banner (m)
    , notice (m)
    , manager (m)
{
    manager.addChangeListener (static_cast<StateManager::ChangeListener*> (this));
    setOpaque (true);

    addAndMakeVisible (logo);
    preferencesTab.setButtonText ("Preferences");
    playbackTab.setButtonText ("Playback Settings");
    helpTab.setButtonText ("Help");

    for (int i = 0; i < 3; ++i)
    {
        tabs()[(size_t) i]->onClick = [this, i] { selectTab (i); };
        addAndMakeVisible (tabs()[(size_t) i]);
    }

    addAndMakeVisible (preferencesPane);
    addAndMakeVisible (playbackPane);
    addAndMakeVisible (helpPane);
    banner.onRefresh = [this] { checkInstalled(); };
    addAndMakeVisible (banner);
    notice.onDismiss = [this]
    {
        dismissedNotice = notice.getMessage();
        updateNotice();
    };
    addChildComponent (notice);
    manager.onFileStatusChanged = [this] { updateNotice(); };

    // The 106 is 45 for the strip, 41 down to the lower edge of the tabs and 10 above and below
    // the pane, so the taller of these two panes keeps its full height while a strip shows.
    setSize (480, juce::jmax (preferencesPane.getPreferredHeight(), playbackPane.getPreferredHeight()) + 106);
    checkInstalled();
    updateNotice();
}

App::~App()
{
    // The callback captures this, so it is cleared here; the manager has to outlive this
    // component.
    manager.onFileStatusChanged = nullptr;
    manager.removeChangeListener (static_cast<StateManager::ChangeListener*> (this));
}

void App::checkInstalled()
{
    const auto found = harvex_settings_data::getManualFile().existsAsFile();

    if (found == installed)
        return;

    installed = found;
    banner.setVisible (! installed && ! notice.isVisible());
    resized();
}

void App::updateNotice()
{
    const auto text = describeFileStatus (manager.getFileStatus());
    // Dismissal goes by the exact text: the same message stays hidden, while a different one
    // brings the notice back.
    const auto show = text.isNotEmpty() && text != dismissedNotice;

    notice.setMessage (text);
    notice.setVisible (show);
    // The notice takes the banner's place while it shows: the panes keep their room.
    banner.setVisible (! installed && ! show);
    resized();
}

void App::selectTab (int index)
{
    selectedTab = index;
    updateTabs();
}

void App::updateTabs()
{
    for (int k = 0; k < 3; ++k)
    {
        tabs()[(size_t) k]->setToggleState (k == selectedTab, juce::dontSendNotification);
        panes()[(size_t) k]->setVisible (k == selectedTab);
    }
}

void App::stateChanged()
{
    sendLookAndFeelChange();
}

void App::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto top = 0;

    if (notice.isVisible())
    {
        notice.setBounds (0, 0, w, juce::jmin (h, 45));
        top = notice.getHeight();
    }
    else if (! installed)
    {
        banner.setBounds (0, 0, w, juce::jmin (h, 45));
        top = banner.getHeight();
    }

    logo.setBounds (8, top + 8, 110, 40);

    const auto rowWidth = 3 * 108 + 2 * 10;
    const auto spare = w - 118 - rowWidth;
    // At width 480, spare is 18 and the tabs start at 127, 245 and 363. From width 118 down, the
    // start stays at -54.
    const auto startX = 118 + (spare >= 0 ? spare / 2 : (w - 118 <= 0 ? -172 : spare / 2));
    auto tabY = top + 16;
    const auto below = h - tabY;

    if (below < 25)
        tabY -= (25 - below) / 2;

    for (int k = 0; k < 3; ++k)
        tabs()[(size_t) k]->setBounds (startX + k * 118, tabY, 108, 25);

    const auto rest = h - (top + 16 + 25);
    for (auto* pane : panes())
        pane->setBounds (10, top + 51, juce::jmax (w - 20, 0), juce::jmax (rest - 20, 0));

    updateTabs();
}

void App::paint (juce::Graphics& g)
{
    const auto& image = manager.getLookAndFeel().backgroundImage;

    if (image.isValid())
        g.drawImage (image, 0, 0, getWidth(), getHeight(), 0, 0, 2000, 1400);
}
