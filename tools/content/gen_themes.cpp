// Draws the settings program's nine theme pictures (2000 x 1400 JPEG): gradients and abstract
// shapes in each theme's colours, from a fixed seed, so the same build makes the same bytes.
//
//   harvex_gen_themes OUT_FOLDER            writes <id>.jpg for every theme
//   harvex_gen_themes --check OUT_FOLDER    draws them in memory and compares with the files there
#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// The band spacing, disc radii and leaf lengths below are plain pixel numbers, so a change of this
// size does not scale them; it spreads the same shapes over another area.
constexpr int width = 2000, height = 1400;

struct Theme
{
    // Names the output file and seeds the random sequence, so renaming a theme also changes its
    // picture.
    const char* id;
    // 0xAARRGGBB. The background takes top and bottom as they stand; for glow and shapes, colour()
    // puts its own alpha in place of the one given here.
    juce::uint32 top, bottom, accent, glow;
    enum class Shapes
    {
        waves,
        bokeh,
        leaves,
        blobs
    } shapes;
};

// Each theme is drawn from its own random sequence, so adding or reordering rows leaves the other
// pictures as they were.
constexpr Theme themes[] = {
    {"blue", 0xFF0F3A5C, 0xFF071726, 0xFF2B7FB8, 0xFF5FB4E6, Theme::Shapes::waves},
    {"deepblue", 0xFF0A1A38, 0xFF03070F, 0xFF1C3F7A, 0xFF3A6FC4, Theme::Shapes::waves},
    {"deepgrey", 0xFF2A2E33, 0xFF0E1012, 0xFF454B52, 0xFF6C747D, Theme::Shapes::waves},
    {"brown", 0xFF4A3420, 0xFF160E08, 0xFF8C6238, 0xFFC89A5E, Theme::Shapes::waves},
    {"grey", 0xFF50565C, 0xFF202326, 0xFF707880, 0xFF9AA3AC, Theme::Shapes::waves},
    {"purple", 0xFF3A1D52, 0xFF11081A, 0xFF6A3A94, 0xFFA070D0, Theme::Shapes::waves},
    {"lights", 0xFF1A1530, 0xFF06050C, 0xFFE0A040, 0xFF60C0F0, Theme::Shapes::bokeh},
    {"nature", 0xFF1F3A22, 0xFF08120A, 0xFF3E7A3A, 0xFF9CC86A, Theme::Shapes::leaves},
    {"lava", 0xFF3A0C08, 0xFF0C0302, 0xFFC0361A, 0xFFFF8C2A, Theme::Shapes::blobs},
};

juce::Colour colour (juce::uint32 argb, float alpha)
{
    return juce::Colour (argb).withAlpha (alpha);
}

// Lays seven translucent bands from top to bottom, each filled down past the lower edge, so later
// bands tint the earlier ones. Band 0 starts at a height of 250 to 310, band 6 at 1210 to 1270.
void drawWaves (juce::Graphics& g, const Theme& t, juce::Random& random)
{
    for (int band = 0; band < 7; ++band)
    {
        juce::Path p;
        const auto baseY = 250.0f + (float) band * 160.0f + random.nextFloat() * 60.0f;
        p.startNewSubPath (-50.0f, baseY);

        // Seven curves, the last ending at x = 2800, well past the right edge. End points stray up
        // to 60 pixels from baseY and control points up to 180.
        for (int x = 0; x <= width + 400; x += 400)
            p.quadraticTo ((float) x + 200.0f, baseY + (random.nextFloat() - 0.5f) * 360.0f, (float) x + 400.0f,
                           baseY + (random.nextFloat() - 0.5f) * 120.0f);

        // The closing corners lie 50 pixels outside the picture, which keeps the band's side and
        // bottom edges out of sight.
        p.lineTo ((float) width + 50.0f, (float) height + 50.0f);
        p.lineTo (-50.0f, (float) height + 50.0f);
        p.closeSubPath();
        g.setGradientFill (juce::ColourGradient (colour (band % 2 == 0 ? t.accent : t.glow, 0.10f), 0.0f, baseY,
                                                 colour (t.bottom, 0.0f), 0.0f, baseY + 700.0f, false));
        g.fillPath (p);
    }
}

void drawBokeh (juce::Graphics& g, const Theme& t, juce::Random& random)
{
    for (int i = 0; i < 140; ++i)
    {
        const auto r = 20.0f + random.nextFloat() * 120.0f;
        const auto x = random.nextFloat() * (float) width, y = random.nextFloat() * (float) height;
        const auto c = random.nextBool() ? t.accent : t.glow;
        // The gradient reaches zero alpha at distance r, exactly on the ellipse's outline, so the
        // disc has no hard rim.
        g.setGradientFill (juce::ColourGradient (colour (c, 0.05f + random.nextFloat() * 0.25f), x, y, colour (c, 0.0f),
                                                 x + r, y, true));
        g.fillEllipse (x - r, y - r, 2.0f * r, 2.0f * r);
    }
}

void drawLeaves (juce::Graphics& g, const Theme& t, juce::Random& random)
{
    for (int i = 0; i < 60; ++i)
    {
        const auto length = 150.0f + random.nextFloat() * 450.0f;
        juce::Path leaf;
        leaf.startNewSubPath (0.0f, 0.0f);
        // Two mirrored curves between stem and tip. A curve reaches half its control point's
        // offset: at length 300 the control points lie 66 off the axis and the leaf is 33 wide on
        // each side.
        leaf.quadraticTo (length * 0.5f, -length * 0.22f, length, 0.0f);
        leaf.quadraticTo (length * 0.5f, length * 0.22f, 0.0f, 0.0f);
        leaf.closeSubPath();
        // Rotation comes first, while the stem is still at the origin; after the move it would
        // swing the leaf about the picture's corner.
        leaf.applyTransform (juce::AffineTransform::rotation (random.nextFloat() * juce::MathConstants<float>::twoPi)
                                 .translated (random.nextFloat() * (float) width, random.nextFloat() * (float) height));
        g.setColour (colour (random.nextBool() ? t.accent : t.glow, 0.05f + random.nextFloat() * 0.12f));
        g.fillPath (leaf);
    }
}

void drawBlobs (juce::Graphics& g, const Theme& t, juce::Random& random)
{
    for (int i = 0; i < 24; ++i)
    {
        const auto r = 120.0f + random.nextFloat() * 380.0f;
        const auto x = random.nextFloat() * (float) width;
        // Centres fall between 630 and 1540, so the blobs gather in the lower part and some are
        // centred below the edge.
        const auto y = (float) height * (0.45f + random.nextFloat() * 0.65f);
        g.setGradientFill (juce::ColourGradient (colour (random.nextBool() ? t.glow : t.accent, 0.35f), x, y,
                                                 colour (t.accent, 0.0f), x + r, y, true));
        g.fillEllipse (x - r, y - r * 0.7f, 2.0f * r, 1.4f * r);
    }
}

juce::MemoryBlock drawTheme (const Theme& t)
{
    // The software image type keeps the drawing in JUCE's own renderer instead of the platform's
    // native one.
    juce::Image image (juce::Image::RGB, width, height, true, juce::SoftwareImageType());

    {
        // The inner block ends the Graphics object before the image is encoded.
        juce::Graphics g (image);
        g.setGradientFill (juce::ColourGradient (juce::Colour (t.top), 0.0f, 0.0f, juce::Colour (t.bottom),
                                                 (float) width * 0.3f, (float) height, false));
        g.fillAll();
        g.setGradientFill (juce::ColourGradient (colour (t.glow, 0.22f), (float) width * 0.8f, (float) height * 0.15f,
                                                 colour (t.glow, 0.0f), (float) width * 0.8f + 900.0f,
                                                 (float) height * 0.15f, true));
        g.fillAll();

        // The sequence depends on the id alone. One more or one fewer random call in a draw
        // function shifts the values after it and so changes the pictures that use it.
        juce::Random random (juce::String (t.id).hashCode64());

        switch (t.shapes)
        {
            case Theme::Shapes::waves:
                drawWaves (g, t, random);
                break;
            case Theme::Shapes::bokeh:
                drawBokeh (g, t, random);
                break;
            case Theme::Shapes::leaves:
                drawLeaves (g, t, random);
                break;
            case Theme::Shapes::blobs:
                drawBlobs (g, t, random);
                break;
        }
    }

    juce::MemoryBlock jpeg;
    juce::MemoryOutputStream out (jpeg, false);
    juce::JPEGImageFormat format;
    format.setQuality (0.85f);
    format.writeImageToStream (image, out);
    // The stream may grow the block ahead of the data; flushing trims it to the bytes written,
    // which both the comparison and the saved file's size rely on.
    out.flush();
    return jpeg;
}
} // namespace

int main (int argc, char** argv)
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const auto check = argc == 3 && juce::String (argv[1]) == "--check";

    if (argc != (check ? 3 : 2))
    {
        std::cerr << "usage: harvex_gen_themes [--check] OUT_FOLDER\n";
        return 2;
    }

    // A relative folder is taken from the working directory, an absolute one as given.
    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[argc - 1]));
    int stale = 0;

    for (const auto& theme : themes)
    {
        const auto jpeg = drawTheme (theme);
        const auto file = folder.getChildFile (juce::String (theme.id) + ".jpg");

        if (check)
        {
            juce::MemoryBlock committed;

            // Compares byte for byte; a file that is missing or unreadable counts as stale. The
            // loop goes on, so one run names each stale picture, whereas writing stops at the
            // first failure.
            if (! file.loadFileAsData (committed) || committed != jpeg)
            {
                std::cerr << file.getFullPathName() << " is not what the generator draws; run it again\n";
                ++stale;
            }
        }
        else if (! folder.createDirectory().wasOk() || ! file.replaceWithData (jpeg.getData(), jpeg.getSize()))
        {
            std::cerr << "could not write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    return stale == 0 ? 0 : 1;
}
