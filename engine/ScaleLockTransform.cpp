#include "engine/ScaleLockTransform.h"

#include "engine/ScaleLockModel.h"
#include "engine/TransformerHost.h"

namespace harvex
{

void ScaleLockTransform::apply (const EngineItem& input, EngineItem& result) const noexcept
{
    result.clear();
    auto* model = host->getScaleLockModel();

    if (model == nullptr)
    {
        result.addNotesFrom (input);
        return;
    }

    model->takeLatestTables();

    // The input is in pitch order already; a muted key (-1) is refused by addNote.
    for (int i = 0; i < input.getNoteCount (true); ++i)
    {
        const auto& note = input[i];
        result.addNote (model->mapNoteWithCurrentScale (note.pitch), note.velocity, 0.0, 500.0);
    }
}

} // namespace harvex
