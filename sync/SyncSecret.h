#pragma once

#include <juce_core/juce_core.h>

namespace harvex
{

/**
    The secret that the user's own instances share: 32 random bytes as 64 hexadecimal digits in
    ".sync/secret", readable by the user alone. Any local process can reach a loopback port, but
    only the user can read this file, so a message that carries the secret comes from one of the
    user's instances.
*/
class SyncSecret
{
public:
    SyncSecret() = delete;

    static constexpr int numBytes = 32;

    /** Reads the folder's secret, creating it first when there is none (written under a temporary
        name and linked into place, mode 0600); empty when the folder's secret is unusable. */
    static juce::String loadOrCreate (const juce::File& folder);

    /** 64 lower-case hexadecimal digits. */
    static bool isWellFormed (const juce::String& secret);

    /** Compares in time that does not depend on where the texts differ. */
    static bool matches (const juce::String& expected, const juce::String& given);
};

} // namespace harvex
