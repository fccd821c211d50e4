#pragma once

// Gives assistive technology the window's true roles, which the toolkit cannot
// guess from plain widgets: the form is a window (a frame), the canvas a
// graphic, and labels are text that can be read. Call once, after the
// application object exists.
void installAccessibility();
