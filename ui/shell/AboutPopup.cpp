/*
 * Draws and runs the About box: navigation entries on the left, one of three pages on the right,
 * and a title band and footer painted around them. The shared state is the popup's selected page
 * number: a click on an entry stores that entry's number and calls showSelectedPage, which derives
 * page visibility and the entries' toggle states from it. The pages live as long as the popup and
 * are hidden, not destroyed, when another is chosen. Layout and painting both work from the same
 * fixed frame, so a change to its measures has to suit both.
 */
#include "ui/shell/AboutPopup.h"

#include "core/HarvexManager.h"
#include "core/settings/SettingsPaths.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"
#include "ui/shell/kit/Palette.h"

namespace harvex
{

namespace
{
    constexpr int backdropId = colourIds::popupBackdrop;
    constexpr int namesColourId = 140;

    // Closes both ways to the focus: wanting it and being clicked. The navigation buttons and the
    // notices box use this, so clicking them leaves the focus with the popup, whose keyPressed
    // handles Escape.
    void neverTakeFocus (juce::Component& c)
    {
        c.setWantsKeyboardFocus (false);
        c.setMouseClickGrabsKeyboardFocus (false);
    }
} // namespace

// Wrapper types outside the four listed, the standalone one included, fall through to the last
// branch: VST3 gives "Harvex 2.2.0 VST3", standalone gives "Harvex 2.2.0 Unknown".
juce::String getAboutVersionText (juce::AudioProcessor::WrapperType type)
{
    using P = juce::AudioProcessor;
    const juce::String format = type == P::wrapperType_VST         ? "VST"
                                : type == P::wrapperType_VST3      ? "VST3"
                                : type == P::wrapperType_AudioUnit ? "AU"
                                : type == P::wrapperType_AAX       ? "AAX"
                                                                   : "Unknown";
    return "Harvex 2.2.0 " + format;
}

//==============================================================================
AboutNavButton::AboutNavButton (const juce::String& buttonText, int index)
    : juce::TextButton (buttonText)
    , pageIndex (index)
{
    neverTakeFocus (*this);
}

// Replaces the whole TextButton drawing, so hover and pressed states look the same as the idle
// one. Only the toggle state shows, as the accent colour, and showSelectedPage is what sets it.
void AboutNavButton::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
    g.setColour (getToggleState() ? findColour (palette::accent) : juce::Colour (0xff7f7f7f));
    g.setFont (getLightFont (28.0f));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

AboutNavPanel::AboutNavPanel (AboutPopup& p)
    : popup (p)
{
    // The popup is still under construction when this runs, so the constructor may only keep the
    // reference. Its members are read later, inside the click handlers.
    for (auto* b : {&credits, &help, &legal})
    {
        addAndMakeVisible (b);
        b->onClick = [this, b]
        {
            // Store the number first: showSelectedPage takes no argument and works from this
            // member. The number has to equal the pageIndex of the page meant, or no page will be
            // shown.
            popup.selectedPage = b->pageIndex;
            popup.showSelectedPage();
        };
    }
}

void AboutNavPanel::resized()
{
    // Rows of 50 pixels are cut from the top. The jmin lets the last rows shrink to nothing in a
    // low panel: with 120 pixels of height they get 50, 50 and 20.
    auto area = getLocalBounds();
    for (auto* b : {&credits, &help, &legal})
        b->setBounds (area.removeFromTop (juce::jmin (area.getHeight(), 50)));
}

//==============================================================================
void CreditsPage::paint (juce::Graphics& g)
{
    const int W = getWidth(), H = getHeight();
    const auto headingFont = getLightFont (18.0f), namesFont = getRegularFont (16.0f);
    const auto headingColour = juce::Colour (0xff7f7f7f), namesColour = findColour (namesColourId);

    // The running top edge and the height left below it, both advanced by each section call. With
    // the page 300 pixels high they start at 30 and 270, and the sections then begin at 30, 82,
    // 160 and 212.
    int y0 = juce::jmin (H, 30), remaining = H - y0;
    // Draws one heading with its names and moves the cursor down. The lambda captures by reference
    // and changes y0 and remaining, so the order of the calls is the order on the page. The flag
    // of each part picks the heading font for it; the colour stays that of the names.
    const auto section =
        [&] (const juce::String& heading, std::initializer_list<std::pair<juce::String, bool>> parts, int height)
    {
        juce::AttributedString text;
        text.setJustification (juce::Justification::centredLeft);
        text.setWordWrap (juce::AttributedString::byWord);
        text.append (heading, headingFont, headingColour);
        for (auto& [part, isHeadingFont] : parts)
            text.append (part, isHeadingFont ? headingFont : namesFont, namesColour);
        const int x = juce::jmin (W, 50);
        text.draw (g, juce::Rectangle<int> (x, y0, W - x, juce::jmin (remaining, height)).toFloat());
        // The cursor moves by the reserved height, not by the height the text took, so a longer
        // list of names needs a larger number in its call or it runs out of its box.
        y0 += height;
        remaining -= height;
    };

    // Placeholder names of our own.
    section ("Original idea: \n", {{"\tAda Marlow ", false}, {"& ", true}, {"Tobin Reyes", false}}, 52);
    section ("Additional Consultation: \n", {{"\tNell Okafor, Ivo Brandt\n", false}, {"\tMina Solberg", false}}, 78);
    section ("Design and Development: \n", {{"\tQuindle Works", false}}, 52);
    section ("Distribution and Marketing: \n", {{"\tLantern Row Audio", false}}, 52);
}

//==============================================================================
const juce::String HelpPage::guideName = "QuickTour2.0";
const juce::String HelpPage::forumUrl = "https://forum.quindle-works.example/harvex2";
const juce::String HelpPage::videosUrl = "https://video.quindle-works.example/harvex2";

HelpPage::HelpPage()
{
    // The label ends in a character outside ASCII, which juce::String takes correctly only through
    // fromUTF8.
    welcome.setButtonText (juce::String::fromUTF8 ("Welcome Screen \xe2\x80\xba"));
    manual.setButtonText ("Open Manual (PDF)");
    forum.setButtonText ("Community Forum (Web)");
    videos.setButtonText ("Video Tutorials (Web)");

    // One name for the user guide wherever it is opened: the settings program installs it.
    manual.documentName = harvex_settings_data::getManualFile().getFileName();
    forum.url = forumUrl;
    videos.url = videosUrl;

    // The host is looked up at click time because the page has no parent yet while it is being
    // constructed. Without a GuideHost among the parents the click does nothing.
    welcome.onClick = [this]
    {
        if (auto* host = findParentComponentOfClass<GuideHost>())
            host->showGuide (guideName);
    };

    for (auto* link : {&welcome, &manual, &forum, &videos})
    {
        link->font = getRegularFont (18.0f);
        addAndMakeVisible (link);
    }
}

void HelpPage::resized()
{
    // The welcome link takes the top and the other three are stacked from the bottom edge upwards,
    // so the calls run in reverse of the visible order. On a page 300 pixels high, welcome spans
    // 20 to 70, manual 190 to 220, videos 220 to 250 and forum 250 to 280.
    auto area = getLocalBounds().withTrimmedLeft (40).withTrimmedTop (20).withTrimmedBottom (20);
    welcome.setBounds (area.removeFromTop (50));
    forum.setBounds (area.removeFromBottom (30));
    videos.setBounds (area.removeFromBottom (30));
    manual.setBounds (area.removeFromBottom (30));
}

//==============================================================================
HarvexTextEditor::HarvexTextEditor()
    : juce::TextEditor ({}, 0)
{
    // The TextEditor constructor asks for keyboard focus itself, so this has to run after it, in
    // the body.
    neverTakeFocus (*this);
}

LegalPage::LegalPage()
{
    textBox.setReadOnly (true);
    // Multi-line mode must be on before the text goes in: a single-line editor replaces line
    // breaks with spaces.
    textBox.setMultiLine (true, true);
    textBox.setCaretVisible (false);
    textBox.setPopupMenuEnabled (false);
    textBox.setFont (getLightFont (12.0f));
    textBox.setScrollBarThickness (15);
    // The second argument also makes this the colour of text inserted later, which is how the
    // still empty box passes it on to the notices.
    textBox.applyColourToAllText (juce::Colour (0xff939393), true);
    // Read-only stops the user's typing, not insertion from code.
    textBox.insertTextAtCaret (getNotices());
    textBox.moveCaretToTop (false); // open on the first notice
    addAndMakeVisible (textBox);
}

juce::String LegalPage::getNotices()
{
    // Ends each line with a break and adds one more after the last, so joined notices are
    // separated by an empty line: "a" and "b" become "a\nb\n\n".
    const auto notice = [] (std::initializer_list<const char*> lines)
    {
        juce::String text;
        for (auto* line : lines)
            text << line << "\n";
        return text + "\n";
    };

    const char* bsdDisclaimer =
        "THIS SOFTWARE IS PROVIDED BY THE COPYRIGHT HOLDERS AND CONTRIBUTORS \"AS IS\" AND ANY EXPRESS OR IMPLIED "
        "WARRANTIES, INCLUDING, BUT NOT LIMITED TO, THE IMPLIED WARRANTIES OF MERCHANTABILITY AND FITNESS FOR A "
        "PARTICULAR PURPOSE ARE DISCLAIMED. IN NO EVENT SHALL THE COPYRIGHT OWNER OR CONTRIBUTORS BE LIABLE FOR ANY "
        "DIRECT, INDIRECT, INCIDENTAL, SPECIAL, EXEMPLARY, OR CONSEQUENTIAL DAMAGES (INCLUDING, BUT NOT LIMITED TO, "
        "PROCUREMENT OF SUBSTITUTE GOODS OR SERVICES; LOSS OF USE, DATA, OR PROFITS; OR BUSINESS INTERRUPTION) "
        "HOWEVER CAUSED AND ON ANY THEORY OF LIABILITY, WHETHER IN CONTRACT, STRICT LIABILITY, OR TORT (INCLUDING "
        "NEGLIGENCE OR OTHERWISE) ARISING IN ANY WAY OUT OF THE USE OF THIS SOFTWARE, EVEN IF ADVISED OF THE "
        "POSSIBILITY OF SUCH DAMAGE.";

    // The libraries this build links: the dictionary kit, the resampler and the FFT.
    return notice ({"VST PlugIn Technology by Steinberg Media Technologies."}) +
           notice ({"dawgdic", "Copyright (c) 2009-2012, Susumu Yata", "All rights reserved.",
                    "- Redistributions of source code must retain the above copyright notice, this list of "
                    "conditions and the following disclaimer.",
                    "- Redistributions in binary form must reproduce the above copyright notice, this list of "
                    "conditions and the following disclaimer in the documentation and/or other materials provided "
                    "with the distribution.",
                    "- Neither the name of the University of Tokushima nor the names of its contributors may be "
                    "used to endorse or promote products derived from this software without specific prior written "
                    "permission.",
                    bsdDisclaimer}) +
           notice ({"libsamplerate", "Copyright (c) 2002-2021, Erik de Castro Lopo", "All rights reserved.",
                    "1. Redistributions of source code must retain the above copyright notice, this list of "
                    "conditions and the following disclaimer.",
                    "2. Redistributions in binary form must reproduce the above copyright notice, this list of "
                    "conditions and the following disclaimer in the documentation and/or other materials provided "
                    "with the distribution.",
                    bsdDisclaimer}) +
           notice ({"FFTW", "Copyright (c) 2003, 2007-14 Matteo Frigo",
                    "Copyright (c) 2003, 2007-14 Massachusetts Institute of Technology",
                    "FFTW is free software; you can redistribute it and/or modify it under the terms of the GNU "
                    "General Public License as published by the Free Software Foundation; either version 2 of the "
                    "License, or (at your option) any later version."});
}

void LegalPage::paint (juce::Graphics&)
{
    // Setting a colour that already has this value does not notify the editor, so repeated paints
    // do not set off further changes.
    textBox.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0xfffbfbfb));
    textBox.setColour (juce::TextEditor::textColourId, juce::Colour (0xff939393));
    textBox.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00ffffff));
}

void LegalPage::resized()
{
    textBox.setBounds (30, 30, juce::jmax (0, getWidth() - 60), juce::jmax (0, getHeight() - 40));
}

//==============================================================================
const juce::String AboutPopup::copyrightNotice = juce::String::fromUTF8 ("\xc2\xa9 2026 Quindle Works");

// The pages are added hidden, and showSelectedPage then reveals the one for the initial number, 0.
// The timer waits for a moment when the focus can be taken, see timerCallback.
AboutPopup::AboutPopup (HarvexManager& m)
    : manager (m)
    , versionText (getAboutVersionText (juce::PluginHostType::getPluginLoadedAs()))
{
    setWantsKeyboardFocus (true);
    addAndMakeVisible (navPanel);
    addChildComponent (creditsPage);
    addChildComponent (helpPage);
    addChildComponent (legalPage);
    showSelectedPage();
    startTimer (100);
}

AboutPopup::~AboutPopup()
{
    stopTimer();
}

// Brings pages and entries in line with selectedPage and can be called any number of times.
// dontSendNotification keeps the toggle change from being reported as if the user had clicked.
void AboutPopup::showSelectedPage()
{
    creditsPage.setVisible (creditsPage.pageIndex == selectedPage);
    helpPage.setVisible (helpPage.pageIndex == selectedPage);
    legalPage.setVisible (legalPage.pageIndex == selectedPage);

    for (auto* b : {&navPanel.credits, &navPanel.help, &navPanel.legal})
        b->setToggleState (b->pageIndex == selectedPage, juce::dontSendNotification);
}

void AboutPopup::close()
{
    askToClose();
}

// Reports the key as used only for Escape without Shift, Ctrl or Alt; returning false lets other
// keys travel on to the parent components.
bool AboutPopup::keyPressed (const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! mods.isShiftDown() && ! mods.isCtrlDown() &&
        ! mods.isAltDown())
    {
        close();
        return true;
    }
    return false;
}

void AboutPopup::mouseDown (const juce::MouseEvent& e)
{
    // The position is relative to the popup, as is the frame. The comparisons include both edges,
    // so x from 180 to 800 and y from 100 to 500 count as inside.
    const auto p = e.position.roundToInt();
    if (p.x >= frameArea.getX() && p.x <= frameArea.getRight() && p.y >= frameArea.getY() &&
        p.y <= frameArea.getBottom())
        return;
    close();
}

void AboutPopup::timerCallback()
{
    // Polls every 100 ms while the desktop's animator is still moving or fading this component,
    // then takes the focus once. The isShowing test is needed because JUCE expects a component to
    // be on screen when it grabs the focus.
    if (juce::Desktop::getInstance().getAnimator().isAnimating (this))
        return;

    stopTimer();
    if (isShowing())
        grabKeyboardFocus();
}

void AboutPopup::resized()
{
    const auto [x, y, w, h] =
        std::tuple (frameArea.getX(), frameArea.getY(), frameArea.getWidth(), frameArea.getHeight());
    // With the frame at 180, 100 and 620 by 400, the content starts at y = 170 and is 300 high,
    // leaving the last 30 pixels for the footer. The navigation gets x = 180 to 360 and each page
    // the 440 pixels beside it.
    const int top = y + titleHeight + 10;
    const int height = juce::jmax (0, juce::jmax (0, h - titleHeight - 10) - 30);
    const int nav = juce::jmin (navWidth, w);
    navPanel.setBounds (x, top, nav, height);
    for (juce::Component* page :
         {(juce::Component*) &creditsPage, (juce::Component*) &helpPage, (juce::Component*) &legalPage})
        page->setBounds (x + nav, top, w - nav, height);
}

void AboutPopup::paint (juce::Graphics& g)
{
    const auto [x, y, w, h] =
        std::tuple (frameArea.getX(), frameArea.getY(), frameArea.getWidth(), frameArea.getHeight());
    const int t = titleHeight, n = navWidth;

    g.fillAll (findColour (backdropId));
    g.setColour (juce::Colours::white);
    g.fillRoundedRectangle (frameArea.toFloat(), 6.0f);

    // The rounded band also rounds its lower corners, so a plain strip of up to 6 pixels is laid
    // over its bottom to make them square. For a band from y = 100 to 160 the strip covers 154 to
    // 160.
    const int band = juce::jmin (h, t), k = juce::jmin (band, 6);
    g.setColour (findColour (palette::accent));
    g.fillRoundedRectangle (juce::Rectangle<int> (x, y, w, band).toFloat(), 6.0f);
    g.fillRect (x, y + band - k, w, k);

    g.setColour (juce::Colours::white);
    g.setFont (getLightFont (40.0f));
    g.drawText ("About", juce::Rectangle<int> (x + 20, y, 200, t), juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xffdedede));
    // A line one pixel wide between navigation and page, here at x = 360 from y = 185 to 475. The
    // jmax calls keep the sizes from going negative if the frame is made smaller than its parts.
    g.fillRect (x + n, y + t + 25, juce::jmin (1, juce::jmax (0, w - n)),
                juce::jmax (0, juce::jmax (0, h - t - 25) - 25));

    auto footer = juce::Rectangle<int> (x + 14, y + h - juce::jmin (h, 30), juce::jmax (0, w - 28),
                                        juce::jmax (0, juce::jmin (h, 30)));
    g.setColour (juce::Colour (0xff939393));
    g.setFont (getLightFont (14.0f));
    g.drawText (versionText, footer.removeFromLeft (juce::jmin (200, footer.getWidth())),
                juce::Justification::centredLeft, true);
    g.drawText (copyrightNotice, footer.removeFromRight (juce::jmin (200, footer.getWidth())),
                juce::Justification::centredRight, true);
}

} // namespace harvex
