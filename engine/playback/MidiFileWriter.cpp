/*
 * Writes a note sequence as a two-track MIDI file, with tempo and time signature in the first
 * track and the notes in the second. The stream and file variants share makeFile; the file variant
 * goes through a temporary file, so a failed write leaves the old target in place.
 * prepareDragOutFolder is a separate step that creates or checks a folder for the current user
 * alone.
 */
#include "engine/playback/MidiFileWriter.h"

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace harvex
{

namespace
{
    juce::MidiFile makeFile (const juce::MidiMessageSequence& sequence, const MidiFileWriter::Timing& timing)
    {
        juce::MidiMessageSequence timingTrack;
        // Zero, negative, NaN and values from 1000 up fail the comparisons and become 90.
        const auto bpm = timing.bpm > 0.0 && timing.bpm < 1000.0 ? timing.bpm : 90.0;
        // The event holds microseconds per quarter note: 120 bpm gives 500000.
        timingTrack.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60000000.0 / bpm)), 0.0);

        // The denominator must be a power of two for the file to hold it.
        auto denominator = timing.denominator;
        // A power of two shares no bit with its predecessor: 8 & 7 is 0 and stays, while 6 & 5 is
        // 4, so 6 becomes 4.
        if (denominator < 1 || denominator > 64 || (denominator & (denominator - 1)) != 0)
            denominator = 4;
        const auto numerator = juce::jlimit (1, 255, timing.numerator);
        timingTrack.addEvent (juce::MidiMessage::timeSignatureMetaEvent (numerator, denominator), 0.0);

        // Pairing changes the sequence, so it works on a copy and the caller's stays as it was.
        auto notes = sequence;
        notes.updateMatchedPairs();

        juce::MidiFile file;
        file.setTicksPerQuarterNote (MidiFileWriter::ticksPerQuarterNote);
        file.addTrack (timingTrack);
        file.addTrack (notes);
        return file;
    }
} // namespace

bool MidiFileWriter::write (const juce::MidiMessageSequence& sequence, const Timing& timing, juce::OutputStream& out)
{
    // Type 1 lets the two tracks play at the same time.
    return makeFile (sequence, timing).writeTo (out, 1);
}

juce::Result MidiFileWriter::writeToFile (const juce::MidiMessageSequence& sequence, const Timing& timing,
                                          const juce::File& target)
{
    return writeFileToTarget (makeFile (sequence, timing), target);
}

juce::Result MidiFileWriter::writeFileToTarget (const juce::MidiFile& file, const juce::File& target)
{
    juce::TemporaryFile temporary (target);
    {
        // The inner block closes the stream before the temporary file replaces the target.
        juce::FileOutputStream out (temporary.getFile(), 16384);
        if (out.failedToOpen())
            return juce::Result::fail ("Could not write " + target.getFullPathName() + ": " +
                                       out.getStatus().getErrorMessage());

        if (! file.writeTo (out, 1))
            return juce::Result::fail ("Could not write " + target.getFullPathName());

        // Buffered bytes may fail only when flushed, so the status is checked again afterwards.
        out.flush();
        if (out.getStatus().failed())
            return juce::Result::fail ("Could not write " + target.getFullPathName() + ": " +
                                       out.getStatus().getErrorMessage());
    }

    if (! temporary.overwriteTargetFileWithTemporary())
        return juce::Result::fail ("Could not replace " + target.getFullPathName());

    return juce::Result::ok();
}

juce::Result MidiFileWriter::prepareDragOutFolder (const juce::File& folder)
{
    const auto path = folder.getFullPathName();
    struct stat info
    {
    };

    // lstat reports a symbolic link itself rather than what it points to, which the link test
    // below depends on.
    if (::lstat (path.toRawUTF8(), &info) != 0)
    {
        // The second lstat fills info for the new folder, so it passes through the same checks as
        // an existing one.
        if (::mkdir (path.toRawUTF8(), 0700) != 0 || ::lstat (path.toRawUTF8(), &info) != 0)
            return juce::Result::fail ("Could not create the folder " + path);
    }

    if (S_ISLNK (info.st_mode) || ! S_ISDIR (info.st_mode))
        return juce::Result::fail ("The folder " + path + " is not a plain folder");

    if (info.st_uid != ::getuid())
        return juce::Result::fail ("The folder " + path + " belongs to another user");

    // Any group or other bit triggers the change: 0755 & 0077 leaves 0055, while 0700 leaves 0 and
    // is not touched.
    if ((info.st_mode & 0077) != 0 && ::chmod (path.toRawUTF8(), 0700) != 0)
        return juce::Result::fail ("Could not make the folder " + path + " private");

    return juce::Result::ok();
}

} // namespace harvex
