/*
 * Converts the state's value types for storage in a juce::ValueTree and back, mostly by handing
 * over to the types' own text functions. A playable item takes two steps each way, through its
 * object form and the JSON text of that object.
 */
#include "core/state/StateValueConverters.h"

#include "core/state/IntListText.h"
#include "data/JsonTree.h"

juce::var juce::VariantConverter<juce::Uuid>::toVar (const juce::Uuid& uuid)
{
    return uuid.toString();
}

juce::Uuid juce::VariantConverter<juce::Uuid>::fromVar (const juce::var& value)
{
    const auto text = value.toString();
    // Empty text gives the null id without going through the hexadecimal parser.
    return text.isEmpty() ? juce::Uuid::null() : juce::Uuid (text);
}

juce::var juce::VariantConverter<harvex::ScaleId>::toVar (const harvex::ScaleId& id)
{
    return id.isNull() ? juce::String() : id.toString();
}

harvex::ScaleId juce::VariantConverter<harvex::ScaleId>::fromVar (const juce::var& value)
{
    return harvex::ScaleId::fromVar (value);
}

juce::var juce::VariantConverter<IntVectorList>::toVar (const IntVectorList& list)
{
    return harvex::writeIntListText (list.values.data(), list.values.size());
}

IntVectorList juce::VariantConverter<IntVectorList>::fromVar (const juce::var& value)
{
    return {harvex::readIntListText (value)};
}

juce::var juce::VariantConverter<OptionalPlayableItem>::toVar (const OptionalPlayableItem& item)
{
    return juce::JSON::toString (item.toObject());
}

OptionalPlayableItem juce::VariantConverter<OptionalPlayableItem>::fromVar (const juce::var& value)
{
    // The text comes from the host's chunk: read it with the strict reader, not juce::JSON.
    const auto text = value.toString();
    harvex::JsonTree json;

    // The length counts bytes, not characters, and leaves out the terminating zero.
    if (! json.parse (text.toRawUTF8(), text.getNumBytesAsUTF8()))
        return {};

    // Valid JSON can still have the wrong shape: "[1, 2]" parses, but fromObject finds no object
    // and returns the empty value.
    return OptionalPlayableItem::fromObject (json.toVar (json.root()));
}
