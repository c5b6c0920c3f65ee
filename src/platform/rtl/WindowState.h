// How a window stands on the desktop, shared by forms and by settings that open windows.
#pragma once

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
