/*
 * Leaves all drawing and hit testing to the look-and-feel and keeps just the flags, readings and
 * channel choices. A paint goes in three steps, background, bar backgrounds, then bars, so that
 * each layer lies over the one before. The timer and changes of flags or readings ask for the next
 * paint.
 */
#include "ui/shell/kit/LevelMeter.h"

#include "ui/shell/kit/HarvexLookAndFeel.h"

namespace harvex
{

LevelMeter::LevelMeter (unsigned f)
    : flags (f)
{
    setOpaque (false);
}

LevelMeter::~LevelMeter() = default;

void LevelMeter::setMeterFlags (unsigned f)
{
    flags = f;
    getMeterLookAndFeel().updateMeterGradients();
    repaint();
}

void LevelMeter::setMeterSource (const LevelReadings* s)
{
    source = s;
    repaint();
}

void LevelMeter::setRefreshRateHz (int hz)
{
    // The interval is an integer division: 60 Hz gives 16 ms, and 2000 Hz would give 0, which is
    // raised to 1.
    if (hz > 0)
        startTimer (juce::jmax (1, 1000 / hz));
    else
        stopTimer();
}

LevelMeter::LookAndFeelMethods& LevelMeter::getMeterLookAndFeel() const
{
    if (auto* methods = dynamic_cast<LookAndFeelMethods*> (&getLookAndFeel()))
        return *methods;

    // Only a look without the meter's methods gets here: the editor's look has them.
    if (fallbackLook == nullptr)
        fallbackLook = std::make_unique<HarvexLookAndFeel>();

    // A cast to a reference throws std::bad_cast when the type does not match, where the pointer
    // cast above gives null.
    return dynamic_cast<LookAndFeelMethods&> (*fallbackLook);
}

void LevelMeter::paint (juce::Graphics& g)
{
    auto& look = getMeterLookAndFeel();
    const auto bounds = getLocalBounds().toFloat();
    const auto type = (MeterFlags) flags;

    look.drawBackground (g, type, bounds);
    // Without readings the look is told 0 channels here and gets a null source below, which it has
    // to accept.
    look.drawMeterBarsBackground (g, type, bounds, source != nullptr ? source->getNumChannels() : 0, fixedNumChannels);
    look.drawMeterBars (g, type, bounds, source, fixedNumChannels, selectedChannel);
}

void LevelMeter::resized()
{
    getMeterLookAndFeel().updateMeterGradients();
}

int LevelMeter::getClickedChannel (juce::Point<int> position) const
{
    auto& look = getMeterLookAndFeel();
    const auto type = (MeterFlags) flags;
    const auto inner = look.getMeterInnerBounds (getLocalBounds().toFloat(), type);

    // The clip light is asked first and wins where both would match; a negative result is a miss.
    const auto clip = look.hitTestClipIndicator (position, type, inner, source);
    return clip >= 0 ? clip : look.hitTestMaxNumber (position, type, inner, source);
}

void LevelMeter::mouseDown (const juce::MouseEvent& e)
{
    // Our readings keep no clip lights or maxima to reset; the hit tests are asked all the same.
    if (getClickedChannel (e.getPosition()) >= 0)
        repaint();
}

} // namespace harvex
