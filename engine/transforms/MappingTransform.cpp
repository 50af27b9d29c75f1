/*
 * Replaces each mapped key with the notes bound to it and passes the other keys on. The bound
 * notes keep their own start and duration, while the key's velocity scales theirs.
 */
#include "engine/transforms/MappingTransform.h"

#include "engine/mapping/MappingController.h"
#include "engine/transformer/TransformerHost.h"

namespace harvex
{

void MappingTransform::apply (const EngineItem& keys, EngineItem& result) const noexcept
{
    const auto& mapping = host->getMappingController();
    result.clear();
    // Comes before the loop, so that the properties of bound chords are copied in after those of
    // the keys, the last bound key's last.
    result.copyPropertiesFrom (keys);

    for (int i = 0; i < keys.getNoteCount (true); ++i)
    {
        const auto& key = keys[i];

        // A mapped key's entry exists but may hold no chord: then the key adds nothing.
        if (mapping.getKeyPosition (key.pitch) >= 0 && mapping.isKeyMapped (key.pitch))
        {
            if (const auto* bound = mapping.getItemForKey (key.pitch))
            {
                for (int n = 0; n < bound->getNoteCount (true); ++n)
                {
                    const auto& note = (*bound)[n];
                    // A bound note at 0.8 under a key at 0.5 is added at 0.4.
                    result.addNote (note.pitch, note.velocity * key.velocity, note.getStart(), note.getDuration());
                }
                result.copyPropertiesFrom (*bound);
            }
            continue;
        }

        result.addMidiNote (key);
    }
}

} // namespace harvex
