#pragma once

namespace harvex::bench
{

/** The flag with which the bench runs itself as the start-up benchmark's fresh process; the home
    folder it is to use may follow it. */
inline constexpr const char* startupChildFlag = "--harvex-startup-child";

/** The child's side: starts the instances, prints its figures on one line; 0 when it could. */
int runStartupChild();

} // namespace harvex::bench
