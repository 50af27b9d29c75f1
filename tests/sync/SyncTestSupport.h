#pragma once

#include "core/HarvexManager.h"
#include "core/settings/SettingsTestSupport.h"
#include "engine/instrument/SamplerFixtures.h"
#include "progression/ProgressionTestSupport.h"
#include "sync/SyncFrame.h"
#include "sync/SyncMessage.h"
#include "sync/SyncPortFiles.h"
#include "support/RunLoop.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace harvex::test
{

/** Runs the message loop until the condition holds or the time is up; returns the condition. */
inline bool pumpUntil (const std::function<bool()>& condition, int timeoutMs = 3000)
{
    return runLoopUntil (condition, timeoutMs, 5);
}

inline void pumpFor (int milliseconds)
{
    pumpUntil ([] { return false; }, milliseconds);
}

/** The user's shared secret, as the instances of the scratch home wrote it. */
inline juce::String readSecret()
{
    return SyncPortFiles::getFolder().getChildFile ("secret").loadFileAsString();
}

/** Writes a port file as an instance does: the bytes alone, in a file only the user can read. */
inline bool writePortFile (const juce::File& file, const void* data, size_t size)
{
    const auto fd = ::open (file.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);

    if (fd < 0)
        return false;

    const auto written = ::write (fd, data, size);
    const auto modeSet = ::fchmod (fd, 0600);
    return ::close (fd) == 0 && modeSet == 0 && written == (ssize_t) size;
}

inline bool writePortFile (const juce::File& file, const juce::String& text)
{
    return writePortFile (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

/** Writes raw bytes to a loopback port and closes the connection. */
inline bool sendRaw (int port, const void* data, size_t size)
{
    juce::StreamingSocket socket;

    if (! socket.connect ("127.0.0.1", port, 500))
        return false;

    const auto written = socket.write (data, (int) size);
    socket.close();
    return written == (int) size;
}

inline bool sendText (int port, const juce::String& text)
{
    const auto frame = SyncFrame::encode (text);
    return sendRaw (port, frame.getData(), frame.getSize());
}

/** A message as a peer builds it: root, any children, then META with the given token. */
inline juce::String messageText (const char* root, int from, const juce::String& token,
                                 const juce::String& children = {})
{
    auto element = juce::parseXML ("<" + juce::String (root) + ">" + children + "</" + root + ">");
    return SyncMessage::createText (*element, from, 0, token, juce::String (root) == "SYNC");
}

/** Hubs share a scratch home, so they find each other through its port files. */
class SyncHubTest : public ::testing::Test
{
protected:
    TemporaryHome home;
    InstalledSound sound;
};

} // namespace harvex::test
