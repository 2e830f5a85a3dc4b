#ifndef VKERNELCALLS_P_H
#define VKERNELCALLS_P_H

// What the application's start-up, shut-down and window procedure call in code that other parts of the toolkit
// define: widgets, fonts, the painter, images, styles and the clipboard.
//
// VELTO_DEFINED_ELSEWHERE marks a function whose definition has not joined the library yet. It is weak: the
// caller tests it and does without it meanwhile (a message without its translator goes to the default window
// procedure). A weak reference does not pull a definition out of a static library, so the mark must go as soon
// as the definition is in.

#include <vwindowdefs.h>

#define VELTO_DEFINED_ELSEWHERE __attribute__((weak))

class VStyle;
class VWidget;
template <typename T>
class VList;

// ---- Widgets ----

/// Creates the map from window handles to widgets (application start-up).
void velto_create_widget_mapper() VELTO_DEFINED_ELSEWHERE;
/// Destroys the windows of every parentless widget and deletes the map (application shut-down).
void velto_destroy_all_windows() VELTO_DEFINED_ELSEWHERE;

// ---- Styles, images, fonts, painter, clipboard ----

/// A new style for "windows", "motif", "platinum" or "cde"; null for another name.
VStyle* velto_create_style(const char* name) VELTO_DEFINED_ELSEWHERE;
/// Registers the PNG image format.
void velto_png_init() VELTO_DEFINED_ELSEWHERE;
void velto_font_init() VELTO_DEFINED_ELSEWHERE;
void velto_font_cleanup() VELTO_DEFINED_ELSEWHERE;
void velto_painter_init() VELTO_DEFINED_ELSEWHERE;
void velto_painter_cleanup() VELTO_DEFINED_ELSEWHERE;
/// Creates the converters between MIME types and clipboard formats.
void velto_init_mime_converters() VELTO_DEFINED_ELSEWHERE;

// ---- Cursors ----

/// Deletes the stack of override cursors, the current one with it.
void velto_delete_override_cursors() VELTO_DEFINED_ELSEWHERE;

/// Calls \a function when it is in the library.
template <class... A>
inline void velto_call_if_linked(void (*function)(A...), A... arguments)
{
    if (function)
        function(arguments...);
}

#endif
