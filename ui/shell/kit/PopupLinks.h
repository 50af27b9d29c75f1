#pragma once

#include "ui/shell/kit/HarvexButton.h"

#include <functional>

namespace harvex
{

/** The button of the popups: CLOSE, and YES and NO of a confirmation ("harvex2bt2"). */
class PopupButton : public HarvexButton
{
public:
    explicit PopupButton (juce::String styleKey);
};

/**
    What a link opens things with. Nothing here goes through a shell: a document is handed to
    xdg-open as one argument, and a web address goes to JUCE's browser launch only when it is a plain
    http or https address (JUCE's launch on Linux quotes it into a shell command line, so an address
    with quotes, dollars, back-quotes, backslashes or blanks is refused). Tests put in their own.
*/
class LinkLauncher
{
public:
    virtual ~LinkLauncher() = default;

    /** Starts a program with these arguments (the first is the program); false when it could not. */
    virtual bool runProgram (const juce::StringArray& commandLine) = 0;
    /** Opens a web address in the default browser; false when it could not. */
    virtual bool openInBrowser (const juce::URL& address) = 0;

    /** The launcher of the plug-in: juce::ChildProcess and juce::URL::launchInDefaultBrowser. */
    static LinkLauncher& getSystem();

    /** Opens an existing document with the desktop's default application; false for anything else. */
    bool openDocument (const juce::File& document);
    /** Opens a plain http or https address; false for anything else. */
    bool openWebAddress (const juce::String& address);

    /** True for an absolute http or https address with none of the characters a shell reads. */
    static bool isPlainWebAddress (const juce::String& address);
};

/** The folder of the documents installed with the plug-in (the user guide). */
juce::File getInstalledDocumentsFolder();

/**
    A link-like button: a click opens the document named documentName from the installed documents
    folder when it is a file there that exists, or else the web address url. A missing document, or
    a name that leaves the folder, opens nothing.
*/
class PopupLink : public BasicHarvexTextButton
{
public:
    PopupLink();

    juce::String url;
    juce::String documentName;
    juce::Font font;

    /** Not owned; the system launcher unless a test puts in another. */
    LinkLauncher* launcher = &LinkLauncher::getSystem();
    /** Where documentName is looked for. */
    juce::File documentsFolder = getInstalledDocumentsFolder();

    using juce::Button::clicked;
    void clicked() override;
    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
};

/** A link drawn as plain text. */
class PopupLinkLite : public PopupLink
{
public:
    PopupLinkLite();

    int justification = juce::Justification::left;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
};

/** A thin strip that shades the top and bottom row of the area it covers; always on top. */
class BottomShadow : public juce::Component
{
public:
    explicit BottomShadow (int shadeStyle);

    int shadeStyle;

    /** The alphas of the top and bottom rows of a style (0 for a style outside 1 to 4). */
    static std::pair<juce::uint8, juce::uint8> getAlphas (int shadeStyle);

    void paint (juce::Graphics&) override;
};

} // namespace harvex
