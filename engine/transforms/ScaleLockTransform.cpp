/*
 * Passes the item to the host's scale lock model to write the locked notes, or copies the notes
 * unchanged when there is no model.
 */
#include "engine/transforms/ScaleLockTransform.h"

#include "engine/mapping/ScaleLockModel.h"
#include "engine/transformer/TransformerHost.h"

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

    model->lockItem (input, result);
}

} // namespace harvex
