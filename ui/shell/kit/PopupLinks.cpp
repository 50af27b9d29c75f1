/*
 * Turns clicks on link buttons into opened documents or web pages, and paints those buttons and a
 * shading strip. PopupLink::clicked picks the document if one is named, else the address, and
 * passes it to its LinkLauncher. The launcher's non-virtual methods check the target first and
 * then call the virtual runProgram or openInBrowser, so a replacement launcher keeps the same
 * checks. SystemLauncher is the one that really starts things.
 */
#include "ui/shell/kit/PopupLinks.h"

#include "core/settings/SettingsPaths.h"
#include "data/FolderPaths.h"
#include "ui/shell/kit/ColourIds.h"
#include "ui/shell/kit/Fonts.h"

#include <memory>
#include <vector>

namespace harvex
{

PopupButton::PopupButton (juce::String key)
    : HarvexButton (std::move (key))
{
}

//==============================================================================
namespace
{
    // Keeps the child processes it has started, since a child can be polled for its end only while
    // its object exists.
    class SystemLauncher : public LinkLauncher
    {
    public:
        bool runProgram (const juce::StringArray& commandLine) override
        {
            // Finished children are reaped here, so that none stays a zombie for long.
            running.erase (
                std::remove_if (running.begin(), running.end(), [] (const auto& p) { return ! p->isRunning(); }),
                running.end());

            auto process = std::make_unique<juce::ChildProcess>();

            // The 0 asks for neither the output nor the error stream, so there is no pipe that
            // somebody would have to read.
            if (! process->start (commandLine, 0))
            {
                juce::Logger::writeToLog ("PopupLink:: could not start " + commandLine[0]);
                return false;
            }

            // True means that the program started, not that it went on to open anything.
            running.push_back (std::move (process));
            return true;
        }

        bool openInBrowser (const juce::URL& address) override { return address.launchInDefaultBrowser(); }

    private:
        std::vector<std::unique_ptr<juce::ChildProcess>> running;
    };
} // namespace

LinkLauncher& LinkLauncher::getSystem()
{
    // Built on first use and then shared by all links that keep the default launcher, so they also
    // share one list of running children.
    static SystemLauncher launcher;
    return launcher;
}

bool LinkLauncher::isPlainWebAddress (const juce::String& address)
{
    if (! (address.startsWith ("https://") || address.startsWith ("http://")))
        return false;

    // The bound 0x20 takes in the blank and the control codes below it, tabs and line breaks
    // included; 0x7f is the one control code above the printable ASCII range.
    for (auto c : address)
        if (c <= 0x20 || c == 0x7f || juce::String ("\"'`$\\").containsChar (c))
            return false;

    return true;
}

bool LinkLauncher::openDocument (const juce::File& document)
{
    if (! document.existsAsFile())
        return false;

    // The path is a list element of its own, so blanks in a file name do not split it into several
    // arguments.
    return runProgram ({"xdg-open", document.getFullPathName()});
}

bool LinkLauncher::openWebAddress (const juce::String& address)
{
    if (! isPlainWebAddress (address))
    {
        // The log line leaves out the refused address itself.
        juce::Logger::writeToLog ("PopupLink:: [WARN] not a plain web address, not opened");
        return false;
    }

    return openInBrowser (juce::URL (address));
}

juce::File getInstalledDocumentsFolder()
{
    // Where the install puts the user guide, the one installed document.
    return harvex_settings_data::getManualFile().getParentDirectory();
}

//==============================================================================
PopupLink::PopupLink()
    : font (getRegularFont (14.0f))
{
}

void PopupLink::clicked()
{
    // A document name takes precedence: the url is not tried even when the document turns out to
    // be missing.
    if (documentName.isNotEmpty())
    {
        const auto document = FolderPaths::childOf (documentsFolder, documentName);

        // A name is a file of the folder, never a way out of it.
        if (FolderPaths::isInside (document, documentsFolder))
            launcher->openDocument (document);

        return;
    }

    if (url.isNotEmpty())
        launcher->openWebAddress (url);
}

void PopupLink::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    const auto area = getLocalBounds().toFloat();
    g.setFont (font);

    // The filled look is for hovering only; while pressed, the button goes back to its outlined
    // idle look.
    if (isMouseOver && ! isButtonDown)
    {
        g.setColour (findColour (colourId (ColourGroup::popupLink, 0x02)));
        g.fillRoundedRectangle (area, 2.0f);
        g.setColour (findColour (colourId (ColourGroup::popupLink, 0x01)));
    }
    else
    {
        g.setColour (findColour (colourId (ColourGroup::popupLink, 0x03)));
        g.drawRoundedRectangle (area, 2.0f, 2.0f);
        g.setColour (findColour (colourId (ColourGroup::popupLink, 0x00)));
    }

    g.drawText (getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

PopupLinkLite::PopupLinkLite() = default;

void PopupLinkLite::paintButton (juce::Graphics& g, bool isMouseOver, bool isButtonDown)
{
    g.setFont (font);
    // Hovering takes the palette's accent (100), while idle and pressed both take entry 140.
    g.setColour (findColour (isMouseOver && ! isButtonDown ? 100 : 140));
    g.drawText (getButtonText(), getLocalBounds(), juce::Justification (justification), true);
}

//==============================================================================
BottomShadow::BottomShadow (int style)
    : shadeStyle (style)
{
    setAlwaysOnTop (true);
}

// The alphas are out of 255, so 0x66 is 102, or 40%. Styles 1 and 2 have the darker row at the
// bottom, 3 and 4 at the top; style 4 is style 2 turned over.
std::pair<juce::uint8, juce::uint8> BottomShadow::getAlphas (int style)
{
    switch (style)
    {
        case 1:
            return {0x1c, 0x66};
        case 2:
            return {0x1a, 0x4c};
        case 3:
            return {0x38, 0x12};
        case 4:
            return {0x4c, 0x1a};
        default:
            return {0, 0};
    }
}

void BottomShadow::paint (juce::Graphics& g)
{
    // The alphas stay juce::uint8, which selects the withAlpha overload that counts from 0 to 255
    // rather than the float one from 0 to 1.
    const auto [top, bottom] = getAlphas (shadeStyle);
    // The row is 1 pixel high, or 0 when the strip has no height. At a height of 1 both fills land
    // on the same row and add up; at 10 the lower one is at y = 9.
    const auto w = getWidth(), h = getHeight(), row = juce::jmin (h, 1);

    g.setColour (juce::Colours::black.withAlpha (top));
    g.fillRect (0, 0, w, row);
    g.setColour (juce::Colours::black.withAlpha (bottom));
    g.fillRect (0, h - row, w, row);
}

} // namespace harvex
