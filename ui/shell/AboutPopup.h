#pragma once

#include "ui/shell/kit/HarvexPopup.h"
#include "ui/shell/kit/ViewClock.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace harvex
{

class HarvexManager;
class AboutPopup;

/** What the main view offers the About box: showing a guide page over everything. */
class GuideHost
{
public:
    virtual ~GuideHost() = default;
    virtual void showGuide (const juce::String& guideName) = 0;
};

/** "Harvex 2.2.0 " and the plug-in format of the running build. */
juce::String getAboutVersionText (juce::AudioProcessor::WrapperType);

class AboutNavButton : public juce::TextButton
{
public:
    AboutNavButton (const juce::String& buttonText, int pageIndex);
    void paint (juce::Graphics&) override;
    void resized() override {}
    const int pageIndex;
};

class AboutNavPanel : public juce::Component
{
public:
    explicit AboutNavPanel (AboutPopup& popup);

    void resized() override;

    AboutPopup& popup;
    AboutNavButton credits{"Credits", 0}, help{"Help", 1}, legal{"Legal", 2};
};

class CreditsPage : public juce::Component
{
public:
    CreditsPage() = default;
    void paint (juce::Graphics&) override;
    void resized() override {}
    const int pageIndex = 0;
};

class HelpPage : public juce::Component
{
public:
    HelpPage();
    void resized() override;
    const int pageIndex = 1;

    PopupLinkLite welcome, manual, forum, videos;
    static const juce::String guideName, forumUrl, videosUrl;
};

/** A text editor that never takes the keyboard focus. */
class HarvexTextEditor : public juce::TextEditor
{
public:
    HarvexTextEditor();
};

class LegalPage : public juce::Component
{
public:
    LegalPage();
    void paint (juce::Graphics&) override;
    void resized() override;
    const int pageIndex = 2;

    HarvexTextEditor textBox;
    static juce::String getNotices();
};

/**
    The About box: a title band, the entries Credits, Help and Legal, the selected page, and the
    version and copyright footer. Escape or a click outside the frame closes it.
*/
class AboutPopup : public HarvexPopup, private ViewTimer
{
public:
    explicit AboutPopup (HarvexManager& manager);
    ~AboutPopup() override;

    void showSelectedPage();
    void close();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;

    HarvexManager& manager;
    const juce::Rectangle<int> frameArea{180, 100, 620, 400};
    const int titleHeight = 60, navWidth = 180;
    AboutNavPanel navPanel{*this};
    CreditsPage creditsPage;
    HelpPage helpPage;
    LegalPage legalPage;
    juce::String versionText;
    int selectedPage = 0;

    static const juce::String copyrightNotice;

private:
    void timerCallback() override;
};

} // namespace harvex
