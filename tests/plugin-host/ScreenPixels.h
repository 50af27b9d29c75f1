#pragma once

// What the screen shows, as a host test reads it back from the X server.

#include <juce_graphics/juce_graphics.h>

#include <set>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

/** The screen's pixels in an area (screen coordinates); black where the server gives none. */
inline juce::Image screenImage (Display* display, juce::Rectangle<int> area)
{
    juce::Image picture (juce::Image::RGB, juce::jmax (1, area.getWidth()), juce::jmax (1, area.getHeight()), true);
    auto* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                             (unsigned) picture.getWidth(), (unsigned) picture.getHeight(), AllPlanes, ZPixmap);
    if (image == nullptr)
        return picture;

    const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
        {
            const auto p = XGetPixel (image, x, y);
            pixels.setPixelColour (x, y,
                                   juce::Colour ((juce::uint8) (p >> 16), (juce::uint8) (p >> 8), (juce::uint8) p));
        }
    XDestroyImage (image);
    return picture;
}

/** The share of pixels of two pictures of one size that differ by more than the tolerance in a channel. */
inline double differingShare (const juce::Image& a, const juce::Image& b, int tolerance = 24)
{
    if (a.getBounds() != b.getBounds() || a.getWidth() * a.getHeight() == 0)
        return 1.0;

    int differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
            if (std::abs (p.getRed() - q.getRed()) > tolerance || std::abs (p.getGreen() - q.getGreen()) > tolerance ||
                std::abs (p.getBlue() - q.getBlue()) > tolerance)
                ++differing;
        }
    return (double) differing / (a.getWidth() * a.getHeight());
}

/** The number of distinct colours in a picture: a plain background has one or two. */
inline int distinctColours (const juce::Image& picture)
{
    std::set<juce::uint32> seen;
    for (int y = 0; y < picture.getHeight(); ++y)
        for (int x = 0; x < picture.getWidth(); ++x)
            seen.insert (picture.getPixelAt (x, y).getARGB());
    return (int) seen.size();
}

/** Writes a screenshot into build/test-artifacts, for a reviewer to look at. */
inline void writeScreenshot (const juce::Image& picture, const juce::String& name)
{
    const juce::File folder (HARVEX_TEST_ARTIFACTS_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (out.openedOk())
        juce::PNGImageFormat().writeImageToStream (picture, out);
}
