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

    model->lockItem (input, result);
}

} // namespace harvex
