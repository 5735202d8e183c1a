// The loss of a window's X11 connection: its server ended, or the connection
// was cut (xkill). Xlib's default answer is to print a line and end the
// process (exit 1) from within whatever call met the broken connection.
// Since libX11 1.7 a program may go on instead: while a window is watched,
// its connection has an exit handler that returns and the process-wide I/O
// error handler only notes the loss. From then on the window must make no
// call of SDL, which would wait for the lost server for ever; the loss is
// for the rest of the process.
//
// Compiled into the window display module alone. With another window
// system, or an Xlib without the exit handler, nothing is watched and
// Xlib's default stays.
#pragma once

struct SDL_Window;

namespace filtr {

// Starts watching the connection of the window, when SDL shows it on X11.
void WatchX11Connection(SDL_Window* window);

// Gives the I/O error handler back; after a loss there is nothing to give.
void StopWatchingX11Connection();

enum class X11Connection : unsigned char { Up, Lost };

X11Connection X11ConnectionState();

}  // namespace filtr
