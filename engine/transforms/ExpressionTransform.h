#pragma once

#include "engine/transformer/EngineItem.h"
#include "engine/transformer/TransformerParameters.h"
#include "engine/transforms/ExpressionPhraseBook.h"
#include "engine/transforms/Transform.h"

#include <atomic>
#include <memory>
#include <vector>

namespace harvex
{

class TransformerHost;

/** Plays a chord as a phrase of the expression library, carried into the chord's scale. */
class ExpressionTransform : public NoteTransform
{
public:
    /** Prepares the phrase book from the live library. Message thread. */
    explicit ExpressionTransform (TransformerHost& hostToUse);
    ~ExpressionTransform();

    /** Prepares the phrase book again after the library changed; the audio thread moves to the new
        one at its next call. Message thread. */
    void rebuildPhraseBook();
    void rebuildPhraseBook (const ExpressionTables& tables);

    /** ScaleExplorerState.playbackOctave, mirrored for the audio thread. */
    void setPlaybackOctave (int octave) noexcept { playbackOctave = octave; }

    //==============================================================================
    /** Writes the phrase into result (without a property map). Audio thread. */
    void apply (const EngineItem& input, EngineItem& result, const TransformerParameters& parameters) const noexcept;

    /** The phrase's length in ticks for a chord of that many notes; 0 when there is no phrase. */
    double getPhraseLength (int noteCount, const juce::Uuid& setUuid, int resolutionId) const noexcept;

    /** The scale the set was written in, or null. */
    const Scale* getSetReferenceScale (const juce::Uuid& setUuid) const noexcept;

    /** The scale a phrase on the item is carried into, or null. */
    const Scale* getPhraseScale (const EngineItem& item, int playMode, const ScaleId& scaleId,
                                 bool melodyOrBass) const noexcept;

private:
    using Phrase = ExpressionPhraseBook::Phrase;

    void use (std::shared_ptr<const ExpressionPhraseBook> fresh);

    int findPhraseScale (const ExpressionPhraseBook& book, const EngineItem& item, int playMode, const ScaleId& scaleId,
                         bool melodyOrBass) const noexcept;
    void playRhythm (const Phrase& phrase, const EngineItem& item, double timeScale, bool extend,
                     EngineItem& result) const noexcept;
    void playGroove (const Phrase& phrase, const EngineItem& item, double timeScale, EngineItem& result) const noexcept;
    void playPhrase (const ExpressionPhraseBook& book, const Phrase& phrase, const EngineItem& item,
                     const TransformerParameters& parameters, double timeScale, EngineItem& result) const noexcept;

    TransformerHost* host;
    std::atomic<const ExpressionPhraseBook*> book{nullptr};
    // Every book built stays until the transform goes, so the audio thread never reads a freed one;
    // the library changes rarely.
    std::vector<std::shared_ptr<const ExpressionPhraseBook>> books;
    std::atomic<int> playbackOctave{2};
    // The audio thread's re-voiced chord: too large for its stack.
    mutable EngineItem workItem;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExpressionTransform)
};

} // namespace harvex
