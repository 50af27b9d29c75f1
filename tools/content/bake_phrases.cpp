// Bakes the phrase archive for the build: reads data/resources/expressions.zip as the plug-in's
// archive reader does and writes what it read in the baked form, which loads without inflating
// or parsing, as a C++ source that compiles it in (HarvexBakedPhrases::phrases_bin).
// Usage: harvex_bake_phrases ARCHIVE OUTPUT.cpp
#include "data/PhraseArchive.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: harvex_bake_phrases ARCHIVE OUTPUT\n";
        return 2;
    }

    juce::MemoryBlock archive;

    if (! juce::File (juce::String::fromUTF8 (argv[1])).loadFileAsData (archive))
    {
        std::cerr << "harvex_bake_phrases: cannot read " << argv[1] << "\n";
        return 1;
    }

    const auto sets = harvex::readPhraseArchive (archive.getData(), archive.getSize());

    if (sets.empty())
    {
        std::cerr << "harvex_bake_phrases: no phrase read from " << argv[1] << "\n";
        return 1;
    }

    const juce::File output (juce::String::fromUTF8 (argv[2]));
    output.getParentDirectory().createDirectory();

    const auto baked = harvex::bakePhrases (sets);
    const auto* bytes = static_cast<const unsigned char*> (baked.getData());
    juce::MemoryOutputStream source;
    source << "// Made by harvex_bake_phrases from the phrase archive at build time.\n"
              "namespace HarvexBakedPhrases\n{\n"
              "extern const char* const phrases_bin;\nextern const int phrases_binSize;\n"
              "const char* const phrases_bin =\n";

    constexpr size_t bytesPerLine = 48;
    const char* const digits = "0123456789abcdef";

    for (size_t start = 0; start < baked.getSize(); start += bytesPerLine)
    {
        source << "    \"";

        for (auto i = start; i < juce::jmin (baked.getSize(), start + bytesPerLine); ++i)
            source << "\\x" << digits[bytes[i] >> 4] << digits[bytes[i] & 15];

        source << "\"\n";
    }

    source << "    ;\nconst int phrases_binSize = " << (int) baked.getSize()
           << ";\n} // namespace HarvexBakedPhrases\n";

    if (! output.replaceWithData (source.getData(), source.getDataSize()))
    {
        std::cerr << "harvex_bake_phrases: cannot write " << argv[2] << "\n";
        return 1;
    }

    return 0;
}
