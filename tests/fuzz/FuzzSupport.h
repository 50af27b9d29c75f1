#pragma once

// What several targets share: JUCE's message thread on the fuzzing thread, and a scratch folder
// for the readers that take a file.
#include <juce_events/juce_events.h>

#include <fcntl.h>
#include <unistd.h>

namespace harvex::fuzz
{

/** Makes the calling thread JUCE's message thread, once. JUCE is never shut down: at exit its
    singletons' list may already be gone. */
inline void initialiseJuce()
{
    static const auto* juce = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (juce);
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
}

/** Delivers what the last input queued on the message thread. */
inline void dispatchMessages()
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (0);
}

/** A folder of this process under the scratch home that scripts/fuzz.sh sets. */
inline juce::File scratchFolder()
{
    static const auto folder = []
    {
        auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("harvex-fuzz-" + juce::String (::getpid()));
        f.createDirectory();
        return f;
    }();
    return folder;
}

/** Writes the input as the whole file, readable by the user alone, as our own files are. */
inline bool writeFile (const juce::File& file, const uint8_t* data, size_t size)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    if (fd < 0)
        return false;

    size_t done = 0;

    while (done < size)
    {
        const auto got = ::write (fd, data + done, size - done);

        if (got <= 0)
            break;

        done += (size_t) got;
    }

    return ::close (fd) == 0 && done == size;
}

} // namespace harvex::fuzz

namespace harvex::fuzz
{
/** The user's secret in the message targets and their seeds. */
inline const char* const token = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";
} // namespace harvex::fuzz
