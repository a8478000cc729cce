#pragma once

// X errors that SDL's own wakeup of a wait can cause as a window ends. SDL wakes its wait for
// the desktop's events with an event sent to the window on a second connection to the X
// server; when the program destroys the window on the first connection before the server has
// got to that event (a busy machine), the server answers BadWindow on the second, and Xlib's
// default handler would end the program with status 1 after a game that ended well.

namespace platform::sdl {

// Such errors (BadWindow to an event sent) are let pass; every other X error goes on to the
// handler there was. Called before SDL's video starts: SDL keeps the handler it finds, hands
// every error on to it, and puts it back at its end, when it closes that second connection and
// the error comes in. Without Xlib in use (another video driver) the handler is never called.
void letLateWakeupsPass();

}  // namespace platform::sdl
