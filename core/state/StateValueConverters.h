#pragma once

#include "core/state/IntList.h"
#include "core/state/IntVectorList.h"
#include "core/state/OptionalPlayableItem.h"
#include "theory/ScaleId.h"

#include <juce_core/juce_core.h>

// How the state's own value types are written into a juce::ValueTree and read back. The stored
// form is also the attribute text of the saved state document.

namespace juce
{

template <>
struct VariantConverter<Uuid>
{
    /** 32 lower-case hexadecimal digits, no dashes. */
    static var toVar (const Uuid& uuid);

    /** Hexadecimal digit pairs in order, anything else skipped; missing bytes are zero. */
    static Uuid fromVar (const var& value);
};

template <>
struct VariantConverter<harvex::ScaleId>
{
    /** The empty text for a null id, else the 65-character text form. */
    static var toVar (const harvex::ScaleId& id);
    static harvex::ScaleId fromVar (const var& value);
};

template <>
struct VariantConverter<IntList>
{
    static var toVar (const IntList& list) { return IntList::toVar (list); }
    static IntList fromVar (const var& value) { return IntList::fromVar (value); }
};

template <>
struct VariantConverter<IntVectorList>
{
    static var toVar (const IntVectorList& list);
    static IntVectorList fromVar (const var& value);
};

template <>
struct VariantConverter<OptionalPlayableItem>
{
    /** The JSON text of OptionalPlayableItem::toObject: a cached value stores text, not the object. */
    static var toVar (const OptionalPlayableItem& item);

    /** Text that is not JSON, or JSON of another shape, reads as the empty value. */
    static OptionalPlayableItem fromVar (const var& value);
};

} // namespace juce
