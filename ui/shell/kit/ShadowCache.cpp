#include "ui/shell/kit/ShadowCache.h"

#include <unordered_map>

namespace harvex
{

namespace
{
    struct Store
    {
        juce::CriticalSection lock;
        std::unordered_multimap<size_t, ShadowCache::Mask*> index;
        std::vector<std::unique_ptr<ShadowCache::Mask>> masks;
        size_t bytes = 0;
    };

    Store& store()
    {
        static Store s;
        return s;
    }

    size_t keyOf (const juce::Rectangle<float>& bounds, const juce::DropShadow& shadow, float scale)
    {
        const auto radius = shadow.radius;
        const auto offset = shadow.offset;
        size_t h = std::hash<juce::uint32>() (shadow.colour.getARGB());
        h = h * 1000003u ^ std::hash<float>() (bounds.getX());
        for (const auto v : {bounds.getY(), bounds.getWidth(), bounds.getHeight(), scale, (float) radius,
                             (float) offset.x, (float) offset.y})
            h = h * 1000003u ^ std::hash<float>() (v);
        return h;
    }

    // Three-tap passes along each row and then each column, as many as DropShadow makes (two per
    // unit of radius), so that the mask is the one it would draw.
    void blurLine (juce::uint8* d, int num, int delta) noexcept
    {
        juce::uint32 last = d[0];
        d[0] = (juce::uint8) ((d[0] + d[delta] + 1) / 3);
        d += delta;
        num -= 2;

        do
        {
            const juce::uint32 next = d[0];
            d[0] = (juce::uint8) ((last + d[0] + d[delta] + 1) / 3);
            d += delta;
            last = next;
        } while (--num > 0);

        d[0] = (juce::uint8) ((last + d[0] + 1) / 3);
    }

    void blur (juce::Image& image, int radius)
    {
        const juce::Image::BitmapData bm (image, juce::Image::BitmapData::readWrite);

        for (int y = 0; y < bm.height; ++y)
            for (int i = 0; i < 2 * radius; ++i)
                blurLine (bm.data + bm.lineStride * y, bm.width, 1);

        for (int x = 0; x < bm.width; ++x)
            for (int i = 0; i < 2 * radius; ++i)
                blurLine (bm.data + x, bm.height, bm.lineStride);
    }

    size_t bytesOf (const juce::Image& image)
    {
        return image.isValid() ? (size_t) image.getWidth() * (size_t) image.getHeight() * 4 : 0;
    }

    // What a draw needs of a mask (its path stays in the cache).
    ShadowCache::Mask withoutPath (const ShadowCache::Mask& m)
    {
        ShadowCache::Mask copy;
        copy.radius = m.radius;
        copy.offset = m.offset;
        copy.colour = m.colour;
        copy.scale = m.scale;
        copy.area = m.area;
        copy.image = m.image;
        return copy;
    }

    /** The mask in the shadow's colour, each pixel as JUCE's fill blends the colour at the mask's
        level, so that a draw is one copy of premultiplied pixels. */
    juce::Image tint (const juce::Image& mask, juce::Colour colour)
    {
        juce::Image tinted (juce::Image::ARGB, mask.getWidth(), mask.getHeight(), true, juce::SoftwareImageType());
        const juce::Image::BitmapData from (mask, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData to (tinted, juce::Image::BitmapData::writeOnly);
        const auto source = colour.getPixelARGB();

        for (int y = 0; y < from.height; ++y)
        {
            const auto* level = from.getLinePointer (y);
            auto* pixel = reinterpret_cast<juce::PixelARGB*> (to.getLinePointer (y));

            for (int x = 0; x < from.width; ++x)
            {
                const auto l = (juce::uint32) level[x];
                if (l == 255)
                    pixel[x] = source;
                else if (l > 0)
                    pixel[x].blend (source, l); // onto transparent black: the colour at that level
            }
        }

        return tinted;
    }

    // Whole scales above one map the mask's whole units onto whole pixels.
    bool isWholeScale (float scale)
    {
        return scale > 1.0f && scale <= 8.0f && scale == std::floor (scale);
    }
} // namespace

ShadowCache::Mask ShadowCache::make (const juce::Path& path, const juce::DropShadow& shadow, float scale)
{
    Mask mask;
    mask.path = path;
    mask.radius = shadow.radius;
    mask.offset = shadow.offset;
    mask.colour = shadow.colour;
    mask.scale = scale;
    // The whole of the shadow, as drawForPath makes it when nothing of it is clipped away.
    mask.area = (path.getBounds().getSmallestIntegerContainer() + shadow.offset).expanded (shadow.radius + 1);

    if (mask.area.getWidth() <= 2 || mask.area.getHeight() <= 2 || shadow.radius <= 0)
        return mask;

    juce::Image unit (juce::Image::SingleChannel, mask.area.getWidth(), mask.area.getHeight(), true,
                      juce::SoftwareImageType());
    {
        juce::Graphics g (unit);
        g.setColour (juce::Colours::white);
        g.fillPath (path, juce::AffineTransform::translation ((float) (shadow.offset.x - mask.area.getX()),
                                                              (float) (shadow.offset.y - mask.area.getY())));
    }
    blur (unit, shadow.radius);

    if (! isWholeScale (scale))
    {
        mask.image = tint (unit, shadow.colour);
        return mask;
    }

    // The unit mask resampled once, as a context at this scale resamples it on each draw.
    const auto pixels = mask.area.withZeroOrigin() * scale;
    juce::Image scaled (juce::Image::SingleChannel, juce::roundToInt ((float) pixels.getWidth()),
                        juce::roundToInt ((float) pixels.getHeight()), true, juce::SoftwareImageType());
    {
        juce::Graphics g (scaled);
        g.addTransform (juce::AffineTransform::scale (scale));
        g.setColour (juce::Colours::white);
        g.drawImageAt (unit, 0, 0, true);
    }
    mask.image = tint (scaled, shadow.colour);
    return mask;
}

ShadowCache::Mask ShadowCache::find (const juce::Path& path, const juce::DropShadow& shadow, float scale)
{
    auto& s = store();
    const auto key = keyOf (path.getBounds(), shadow, scale);

    {
        const juce::ScopedLock sl (s.lock);
        const auto range = s.index.equal_range (key);

        for (auto it = range.first; it != range.second; ++it)
        {
            const auto& m = *it->second;
            if (m.radius == shadow.radius && m.offset == shadow.offset && m.colour == shadow.colour &&
                m.scale == scale && m.path == path)
                return withoutPath (m);
        }
    }

    auto made = std::make_unique<Mask> (make (path, shadow, scale));
    auto copy = withoutPath (*made);
    const juce::ScopedLock sl (s.lock);

    if (s.bytes + bytesOf (made->image) > maxBytes)
    {
        s.index.clear();
        s.masks.clear();
        s.bytes = 0;
    }

    s.bytes += bytesOf (made->image);
    s.index.emplace (key, made.get());
    s.masks.push_back (std::move (made));
    return copy;
}

void ShadowCache::draw (juce::Graphics& g, const juce::Path& path, const juce::DropShadow& shadow)
{
    if (shadow.radius <= 0 || g.isClipEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto mask = find (path, shadow, isWholeScale (scale) ? scale : 1.0f);

    if (! mask.image.isValid() || ! g.getClipBounds().expanded (shadow.radius + 1).intersects (mask.area))
        return;

    // The picture is premultiplied in the shadow's colour: drawn at full opacity, and the context
    // keeps the shadow's colour afterwards, as drawForPath leaves it.
    g.setColour (juce::Colours::black);

    if (mask.scale == 1.0f)
        g.drawImageAt (mask.image, mask.area.getX(), mask.area.getY());
    else
        g.drawImageTransformed (mask.image, juce::AffineTransform::scale (1.0f / mask.scale)
                                                .translated ((float) mask.area.getX(), (float) mask.area.getY()));

    g.setColour (shadow.colour);
}

int ShadowCache::getNumMasks()
{
    const juce::ScopedLock sl (store().lock);
    return (int) store().masks.size();
}

size_t ShadowCache::getBytesHeld()
{
    const juce::ScopedLock sl (store().lock);
    return store().bytes;
}

void ShadowCache::clear()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    s.index.clear();
    s.masks.clear();
    s.bytes = 0;
}

} // namespace harvex
