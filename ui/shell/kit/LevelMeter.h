/*
 * Splits a meter into its data, its component and its drawing. LevelReadings is a pull interface:
 * levels are asked for when needed, and InputLevelReadings adapts the processor's LevelMeterSource
 * to it. LevelMeter keeps a bare pointer to the readings and hands it, with its flags, to the
 * LookAndFeelMethods of its look-and-feel, or of a fallback look it owns when that one has none.
 * The timer does no more than ask for a repaint, so new levels become visible at the next paint.
 */
#pragma once

#include "core/LevelMeterSource.h"
#include "ui/shell/kit/ViewClock.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace harvex
{

/** What a meter reads of its levels, per channel; all levels are linear gains. */
struct LevelReadings
{
    virtual ~LevelReadings() = default;
    virtual int getNumChannels() const = 0;
    virtual float getRMSLevel (int channel) const = 0;
    virtual float getMaxLevel (int channel) const = 0;
    virtual float getMaxOverallLevel (int channel) const = 0;
    /** 1 means no reduction. */
    virtual float getReductionLevel (int channel) const = 0;
    virtual bool getClipFlag (int channel) const = 0;
};

/** The processor's input levels as a meter reads them: no reduction and no clip light; the held
    peak is also the overall maximum. */
class InputLevelReadings : public LevelReadings
{
public:
    // Keeps a reference and copies nothing, so the source must outlive this object.
    explicit InputLevelReadings (const LevelMeterSource& s)
        : source (s)
    {
    }

    // Nothing is cached: each call asks the source again, so two calls within one paint may give
    // different levels.
    int getNumChannels() const override { return source.getNumChannels(); }
    float getRMSLevel (int channel) const override { return source.getRmsLevel (channel); }
    float getMaxLevel (int channel) const override { return source.getMaxLevel (channel); }
    float getMaxOverallLevel (int channel) const override { return source.getMaxLevel (channel); }
    // A linear gain of 1.0 is 0 dB; returning 0.0 here would mean total reduction, not none.
    float getReductionLevel (int) const override { return 1.0f; }
    bool getClipFlag (int) const override { return false; }

private:
    const LevelMeterSource& source;
};

/**
    A level meter: the component keeps the flags, the selected channel and its readings, and every
    colour, rectangle and stroke comes from its look-and-feel's LookAndFeelMethods.
*/
class LevelMeter : public juce::Component, private ViewTimer
{
public:
    // Each flag but Default is one bit, so they combine with |: Horizontal with HasBorder is 1 + 8
    // = 9. The fixed underlying type lets such a sum be cast to MeterFlags although no enumerator
    // has that value.
    enum MeterFlags : unsigned
    {
        // Has no bit of its own, so a test with & cannot find it; compare with == instead.
        Default = 0,
        Horizontal = 1,
        Vintage = 2,
        SingleChannel = 4,
        HasBorder = 8,
        Reduction = 16,
        Minimal = 32,
        // The highest bit in use; a further flag would take 128 to stay apart from every
        // combination of these.
        MaxNumber = 64
    };

    /** The meter's drawing, by role, in the order the meter uses them. */
    struct LookAndFeelMethods
    {
        virtual ~LookAndFeelMethods() = default;
        virtual void setupDefaultMeterColours() = 0;
        // LevelMeter calls this on a resize and on a change of flags. It is told neither the size
        // nor the flags, so the call alone does not say which meter changed.
        virtual void updateMeterGradients() = 0;
        virtual juce::Rectangle<float> getMeterInnerBounds (juce::Rectangle<float> bounds, MeterFlags) const = 0;
        virtual juce::Rectangle<float> getMeterBounds (juce::Rectangle<float> bounds, MeterFlags, int numChannels,
                                                       int channel) const = 0;
        virtual juce::Rectangle<float> getMeterBarBounds (juce::Rectangle<float> bounds, MeterFlags) const = 0;
        virtual juce::Rectangle<float> getMeterTickmarksBounds (juce::Rectangle<float> bounds, MeterFlags) const = 0;
        virtual juce::Rectangle<float> getMeterClipIndicatorBounds (juce::Rectangle<float> bounds,
                                                                    MeterFlags) const = 0;
        // LevelMeter::paint ignores the returned rectangle and gives the following two steps the
        // full bounds again, so a look that wants an inset must work it out itself in each step.
        virtual juce::Rectangle<float> drawBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) = 0;
        // The readings are null while the meter has no source, and both channel numbers are -1
        // until they are set.
        virtual void drawMeterBars (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, const LevelReadings*,
                                    int fixedNumChannels, int selectedChannel) = 0;
        virtual void drawMeterBarsBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds,
                                              int numChannels, int fixedNumChannels) = 0;
        // LevelMeter calls none of the drawing steps from here on directly; they are there for the
        // look to build its bars from.
        virtual void drawMeterChannel (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, const LevelReadings*,
                                       int channel) = 0;
        virtual void drawMeterChannelBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) = 0;
        virtual void drawMeterBar (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, float rms,
                                   float peak) = 0;
        virtual void drawMeterReduction (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds,
                                         float reduction) = 0;
        virtual void drawMeterBarBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) = 0;
        virtual void drawTickMarks (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) = 0;
        virtual void drawClipIndicator (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds,
                                        bool hasClipped) = 0;
        virtual void drawClipIndicatorBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) = 0;
        virtual juce::Rectangle<float> getMeterMaxNumberBounds (juce::Rectangle<float> bounds, MeterFlags) const = 0;
        virtual void drawMaxNumber (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds, float maxGain) = 0;
        virtual void drawMaxNumberBackground (juce::Graphics&, MeterFlags, juce::Rectangle<float> bounds) = 0;
        // Gives the channel hit, or a negative number for a miss; getClickedChannel asks
        // hitTestMaxNumber only after a miss here. Both get the inner bounds, unlike the drawing
        // calls made by paint.
        virtual int hitTestClipIndicator (juce::Point<int>, MeterFlags, juce::Rectangle<float> bounds,
                                          const LevelReadings*) const = 0;
        virtual int hitTestMaxNumber (juce::Point<int>, MeterFlags, juce::Rectangle<float> bounds,
                                      const LevelReadings*) const = 0;
    };

    /** The meter's colour ids, read from the look-and-feel. */
    enum ColourIds
    {
        // The ids count up from this one, so the second is 0x2200002 and the last 0x2200011. An
        // entry put in the middle shifts all those after it.
        lmTextColour = 0x2200001,
        lmTextDeactiveColour,
        lmTextClipColour,
        lmTicksColour,
        lmOutlineColour,
        lmBackgroundColour,
        lmBackgroundClipColour,
        lmMeterForegroundColour,
        lmMeterOutlineColour,
        lmMeterBackgroundColour,
        lmMeterMaxNormalColour,
        lmMeterMaxWarnColour,
        lmMeterMaxOverColour,
        lmMeterGradientLowColour,
        lmMeterGradientMidColour,
        lmMeterGradientMaxColour,
        lmMeterReductionColour
    };

    explicit LevelMeter (unsigned flags = Default);
    ~LevelMeter() override;

    void setMeterFlags (unsigned flags);
    unsigned getMeterFlags() const noexcept { return flags; }

    /** The readings stay owned by the caller and must outlive the meter or be replaced first. */
    void setMeterSource (const LevelReadings* source);
    // Neither this setter nor the next one repaints, so a change shows with the next timer tick or
    // other repaint.
    void setSelectedChannel (int channel) { selectedChannel = channel; }
    void setFixedNumChannels (int numChannels) { fixedNumChannels = numChannels; }

    /** Repaints this often while it shows (0 stops). */
    void setRefreshRateHz (int hz);

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;

    /** The channel a click would reset, from the look-and-feel's hit tests; -1 for none. */
    int getClickedChannel (juce::Point<int> position) const;

private:
    // Repaints whether or not a level has changed, so the refresh rate sets the drawing cost
    // directly.
    void timerCallback() override { repaint(); }
    LookAndFeelMethods& getMeterLookAndFeel() const;

    // A plain unsigned, so that callers can pass flags joined with |; it is cast to MeterFlags
    // where the look is called.
    unsigned flags;
    const LevelReadings* source = nullptr;
    // The meter passes -1 on as it is and leaves its meaning to the look.
    int selectedChannel = -1, fixedNumChannels = -1;
    // Mutable because the const getter builds it on first need; it is then kept for the meter's
    // lifetime instead of being built for each paint.
    mutable std::unique_ptr<juce::LookAndFeel> fallbackLook;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LevelMeter)
};

} // namespace harvex
