#pragma once

/** Moves the X server's pointer, or presses or releases its left button, as a user's mouse does
    (the XTEST extension), so that a plug-in's own window gets the events; false without a display
    or XTEST. */
bool movePointerTo (int x, int y);
bool setLeftButton (bool down);
