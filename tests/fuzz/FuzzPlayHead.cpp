// The host's play head: every value of its position taken from the input, NaN and infinities
// included, for a run of blocks with DAW sync on and a progression to follow.
#include "FuzzSupport.h"
#include "core/HarvexAudioProcessor.h"
#include "data/SharedMusicDatabase.h"
#include "theory/Chord.h"

#include <cstring>

namespace
{
// Treats the input as one stream of bytes that successive getPosition calls keep consuming, so the
// order of the reads below decides what each byte means. The cursor is mutable because getPosition
// is const.
struct InputPlayHead : juce::AudioPlayHead
{
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (take<uint8_t>() & 1)
            return {};

        // Each flag bit decides whether a field is set and its bytes consumed. Flags of 9, for
        // example, mean playing with a tempo, and the next eight bytes are that tempo.
        const auto flags = take<uint16_t>();
        PositionInfo info;
        info.setIsPlaying ((flags & 1) != 0);
        info.setIsRecording ((flags & 2) != 0);
        info.setIsLooping ((flags & 4) != 0);
        if (flags & 8)
            info.setBpm (take<double>());
        // Braces evaluate their items from left to right, so the numerator is read before the
        // denominator; the loop points below rely on this too.
        if (flags & 16)
            info.setTimeSignature (TimeSignature{take<int>(), take<int>()});
        if (flags & 32)
            info.setPpqPosition (take<double>());
        if (flags & 64)
            info.setPpqPositionOfLastBarStart (take<double>());
        if (flags & 128)
            info.setTimeInSamples (take<juce::int64>());
        if (flags & 256)
            info.setTimeInSeconds (take<double>());
        if (flags & 512)
            info.setBarCount (take<juce::int64>());
        if (flags & 1024)
            info.setLoopPoints (LoopPoints{take<double>(), take<double>()});
        if (flags & 2048)
            info.setEditOriginTime (take<double>());
        return info;
    }

    template <typename T>
    T take() const
    {
        T value{};
        // Near the end only the remaining bytes are copied and the rest of the value stays zero:
        // with 3 bytes left, a double gets 3 and the cursor stops at size. It never passes size,
        // so the subtraction cannot wrap.
        const auto n = juce::jmin (sizeof (T), size - at);
        if (n > 0)
            std::memcpy (&value, data + at, n);
        at += n;
        return value;
    }

    const uint8_t* data = nullptr;
    size_t size = 0;
    mutable size_t at = 0;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    harvex::fuzz::initialiseJuce();
    static harvex::MusicDatabaseHolder database;
    // Static because the processor, which is also kept between inputs, holds a pointer to it.
    static InputPlayHead head;
    static auto* processor = []
    {
        auto* p = new HarvexAudioProcessor (harvex::PluginVariant::instrument);
        auto& model = p->getManager().getProgressionModel();
        model.getUndoManager().perform (
            new harvex::ProgressionModel::AddSlotAt (model, 0, 0, harvex::getSharedChordByName ("C maj")));
        model.getUndoManager().perform (
            new harvex::ProgressionModel::AddSlotAt (model, 1, 0, harvex::getSharedChordByName ("G maj")));
        p->getManager().getState().triggerState.externalPlayback = true;
        p->setPlayHead (&head);
        p->setRateAndBufferSizeDetails (48000.0, 512);
        p->prepareToPlay (48000.0, 512);
        return p;
    }();

    head.data = data;
    head.size = size;
    // Without this rewind the next input would start at the previous one's end.
    head.at = 0;

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;

    // Stops once the input is used up. The cap of 64 also ends the run if the blocks read little
    // or nothing from the play head; an empty input runs no block.
    for (int block = 0; block < 64 && head.at < size; ++block)
    {
        buffer.clear();
        midi.clear();
        processor->processBlock (buffer, midi);
    }

    harvex::fuzz::dispatchMessages();
    return 0;
}
