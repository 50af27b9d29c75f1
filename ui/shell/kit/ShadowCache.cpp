/*
 * Draws blurred drop shadows from pictures kept between draws, so that a repeated shape costs an
 * image copy instead of a new blur. draw() chooses a scale and calls find(), which returns a
 * stored picture or has make() render one. The store is shared by the whole process, and its lock
 * guards the index, the masks and the byte count, which must change together. A picture holds all
 * the shadows of one call, already coloured and layered, so their colours and order are part of
 * what identifies it.
 */
#include "ui/shell/kit/ShadowCache.h"

#include <unordered_map>

namespace harvex
{

namespace
{
    struct Store
    {
        juce::CriticalSection lock;
        // Plain pointers into masks, which owns the objects. It is a multimap because different
        // shapes can have the same key.
        std::unordered_multimap<size_t, ShadowCache::Mask*> index;
        std::vector<std::unique_ptr<ShadowCache::Mask>> masks;
        size_t bytes = 0;
    };

    Store& store()
    {
        static Store s;
        return s;
    }

    // Only the path's bounds enter the hash, not its outline: a rectangle and an ellipse with
    // equal bounds share a key. find() must therefore compare the full path as well.
    size_t keyOf (const juce::Rectangle<float>& bounds, const std::vector<juce::DropShadow>& shadows, float scale)
    {
        size_t h = std::hash<float>() (bounds.getX());
        const auto mix = [&h] (float v) { h = h * 1000003u ^ std::hash<float>() (v); };

        for (const auto v : {bounds.getY(), bounds.getWidth(), bounds.getHeight(), scale})
            mix (v);

        for (const auto& shadow : shadows)
        {
            h = h * 1000003u ^ std::hash<juce::uint32>() (shadow.colour.getARGB());
            for (const auto v : {shadow.radius, shadow.offset.x, shadow.offset.y})
                mix ((float) v);
        }

        return h;
    }

    bool sameShadows (const std::vector<juce::DropShadow>& a, const std::vector<juce::DropShadow>& b)
    {
        if (a.size() != b.size())
            return false;

        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].colour != b[i].colour || a[i].radius != b[i].radius || a[i].offset != b[i].offset)
                return false;

        return true;
    }

    /** The whole of a shadow, as drawForPath makes it when nothing of it is clipped away. */
    juce::Rectangle<int> areaOf (const juce::Path& path, const juce::DropShadow& shadow)
    {
        // A path at (10, 10) of 100 x 20 with offset (0, 2) and radius 4 gives (5, 7) and 110 x
        // 30.
        return (path.getBounds().getSmallestIntegerContainer() + shadow.offset).expanded (shadow.radius + 1);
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
            // The old value is kept, because the next step needs its left neighbour as it was
            // before this write.
            const juce::uint32 next = d[0];
            d[0] = (juce::uint8) ((last + d[0] + d[delta] + 1) / 3);
            d += delta;
            last = next;
        } while (--num > 0);

        d[0] = (juce::uint8) ((last + d[0] + 1) / 3);
    }

    // Radius 4 means eight passes along each row and then eight down each column. The step of one
    // byte along a row requires a single-channel image.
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
        // Four bytes a pixel, as in the ARGB pictures: 220 x 60 counts as 52800. A mask without a
        // picture counts as nothing.
        return image.isValid() ? (size_t) image.getWidth() * (size_t) image.getHeight() * 4 : 0;
    }

    // What a draw needs of a mask (its path stays in the cache).
    ShadowCache::Mask withoutPath (const ShadowCache::Mask& m)
    {
        ShadowCache::Mask copy;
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
                // Full level copies the colour and level zero leaves the cleared pixel; only the
                // levels between need the blend.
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
        // 2 and 3 pass; 1, 1.5 and 9 do not, and draw() then uses the mask made at scale 1.
        return scale > 1.0f && scale <= 8.0f && scale == std::floor (scale);
    }
} // namespace

ShadowCache::Mask ShadowCache::make (const juce::Path& path, const std::vector<juce::DropShadow>& shadows, float scale)
{
    Mask mask;
    mask.path = path;
    mask.shadows = shadows;
    mask.scale = scale;

    // The picture must hold every blurred shadow, so the areas are joined; shadows with no radius
    // add nothing.
    for (const auto& shadow : shadows)
        if (shadow.radius > 0)
            mask.area = mask.area.isEmpty() ? areaOf (path, shadow) : mask.area.getUnion (areaOf (path, shadow));

    // Too small to blur: the mask goes back without a picture. find() stores it all the same, so
    // the next draw of this shape does not come here again.
    if (mask.area.getWidth() <= 2 || mask.area.getHeight() <= 2)
        return mask;

    const auto whole = isWholeScale (scale);
    const auto pixels = whole ? mask.area.withZeroOrigin() * scale : mask.area.withZeroOrigin();
    mask.image =
        juce::Image (juce::Image::ARGB, pixels.getWidth(), pixels.getHeight(), true, juce::SoftwareImageType());

    for (const auto& shadow : shadows)
    {
        const auto area = areaOf (path, shadow);

        if (shadow.radius <= 0 || area.getWidth() <= 2 || area.getHeight() <= 2)
            continue;

        juce::Image unit (juce::Image::SingleChannel, area.getWidth(), area.getHeight(), true,
                          juce::SoftwareImageType());
        {
            juce::Graphics g (unit);
            g.setColour (juce::Colours::white);
            // Moves the path by the shadow's offset into the image's own coordinates: with offset
            // (0, 2) and the area at (5, 7), by (-5, -5).
            g.fillPath (path, juce::AffineTransform::translation ((float) (shadow.offset.x - area.getX()),
                                                                  (float) (shadow.offset.y - area.getY())));
        }
        blur (unit, shadow.radius);

        auto level = unit;

        if (whole)
        {
            // The unit mask resampled once, as a context at this scale resamples it on each draw.
            const auto scaledArea = area.withZeroOrigin() * scale;
            level = juce::Image (juce::Image::SingleChannel, scaledArea.getWidth(), scaledArea.getHeight(), true,
                                 juce::SoftwareImageType());
            juce::Graphics g (level);
            g.addTransform (juce::AffineTransform::scale (scale));
            g.setColour (juce::Colours::white);
            g.drawImageAt (unit, 0, 0, true);
        }

        // Each shadow over the ones before it, as the context would draw them one after another.
        const auto at = (area.getPosition() - mask.area.getPosition()) * (whole ? (int) scale : 1);
        // For an area at (8, 9) in a mask at (5, 7), scale 2 puts the shadow at pixel (6, 4).
        juce::Graphics g (mask.image);
        g.drawImageAt (tint (level, shadow.colour), at.x, at.y);
    }

    return mask;
}

ShadowCache::Mask ShadowCache::find (const juce::Path& path, const std::vector<juce::DropShadow>& shadows, float scale)
{
    auto& s = store();
    const auto key = keyOf (path.getBounds(), shadows, scale);

    {
        const juce::ScopedLock sl (s.lock);
        const auto range = s.index.equal_range (key);

        for (auto it = range.first; it != range.second; ++it)
        {
            const auto& m = *it->second;
            // The cheap comparisons come first and the point-by-point path comparison last.
            if (m.scale == scale && sameShadows (m.shadows, shadows) && m.path == path)
                return withoutPath (m);
        }
    }

    // Rendered outside the lock, so other threads are not held up by a blur. Two threads that miss
    // the same shape at once both store a mask; the two look alike and cost only memory.
    auto made = std::make_unique<Mask> (make (path, shadows, scale));
    // Image copies share their pixels, so the caller's picture outlives a clearing of the store by
    // another thread.
    auto copy = withoutPath (*made);
    const juce::ScopedLock sl (s.lock);

    // The store is emptied whole, not entry by entry. A picture larger than the limit by itself is
    // still stored, and the next miss clears it out.
    if (s.bytes + bytesOf (made->image) > maxBytes)
    {
        s.index.clear();
        s.masks.clear();
        s.bytes = 0;
    }

    s.bytes += bytesOf (made->image);
    // The index takes the pointer before made is moved from. It stays valid as the vector grows,
    // because only the owning pointers move, not the masks.
    s.index.emplace (key, made.get());
    s.masks.push_back (std::move (made));
    return copy;
}

void ShadowCache::draw (juce::Graphics& g, const juce::Path& path, const juce::DropShadow& shadow)
{
    draw (g, path, {shadow});
}

void ShadowCache::draw (juce::Graphics& g, const juce::Path& path, std::initializer_list<juce::DropShadow> shadows)
{
    // Without this, an empty list would reach std::prev() below with nothing before its end.
    if (shadows.size() == 0 || g.isClipEmpty())
        return;

    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto mask = find (path, std::vector<juce::DropShadow> (shadows), isWholeScale (scale) ? scale : 1.0f);

    if (mask.image.isValid() && g.getClipBounds().intersects (mask.area))
    {
        // The picture is premultiplied in the shadows' colours: drawn at full opacity.
        g.setColour (juce::Colours::black);

        if (mask.scale == 1.0f)
            g.drawImageAt (mask.image, mask.area.getX(), mask.area.getY());
        else
            g.drawImageTransformed (mask.image, juce::AffineTransform::scale (1.0f / mask.scale)
                                                    .translated ((float) mask.area.getX(), (float) mask.area.getY()));
    }

    // The context keeps the last shadow's colour, as drawForPath leaves it.
    g.setColour (std::prev (shadows.end())->colour);
}

int ShadowCache::getNumMasks()
{
    // Counts masks without a picture too.
    const juce::ScopedLock sl (store().lock);
    return (int) store().masks.size();
}

size_t ShadowCache::getBytesHeld()
{
    const juce::ScopedLock sl (store().lock);
    return store().bytes;
}

// Drops all masks at once; pictures already handed to a draw live on through their own reference.
void ShadowCache::clear()
{
    auto& s = store();
    const juce::ScopedLock sl (s.lock);
    s.index.clear();
    s.masks.clear();
    s.bytes = 0;
}

} // namespace harvex
