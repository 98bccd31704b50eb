#pragma once

// Synthetic input for tests of the application shell: each call puts one event into SDL's
// queue, as the system would, for the next App::step to deliver.

#include "platform/app/App.h"

#include <cstdint>

namespace kv::testevents {

enum class Window { FocusLost, FocusGained, Minimized, Restored };
enum class Lifecycle { WillEnterBackground, DidEnterBackground, DidEnterForeground };

// A change of the window's focus or visibility, and a step of the mobile lifecycle.
void pushWindow(const App& app, Window change);
void pushLifecycle(Lifecycle change);
// Mouse positions are in window units. `fromTouch` marks the copy SDL makes of a finger.
void pushMouseButton(const App& app, bool down, int x, int y, bool fromTouch = false);
void pushMouseMotion(const App& app, int x, int y, bool leftHeld, bool fromTouch = false);
// Finger positions are normalised to 0..1 of the window. `fromMouse` marks the copy SDL makes
// of a mouse press.
void pushFinger(TouchPhase phase, int64_t finger, float x, float y, bool fromMouse = false);
void pushText(const char* utf8);
// A key press by SDL key name; `repeat` as sent while the key is held.
void pushKey(const char* name, bool repeat = false);
void pushQuit();
// Resizes the window as a user dragging its border would.
void resizeWindow(const App& app, int width, int height);

} // namespace kv::testevents
