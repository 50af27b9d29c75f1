#pragma once

namespace harvex
{

/** Which of the two plug-ins this processor is; handed in by the variant's entry point. */
enum class PluginVariant
{
    instrument,
    audioEffect
};

} // namespace harvex
