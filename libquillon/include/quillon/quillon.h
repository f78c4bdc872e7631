/* libquillon: Quillon's text-to-GIF conversion for other programs, in C.
 *
 * A renderer is made once from a configuration (font folders, pixel limit, reduction method) and
 * renders option strings in Quillon's option language (colr='red' text='Hello', as the quillon
 * command takes them) into GIF bytes in memory, or into a file. Every result, success or not, is
 * a handle that holds the bytes, the warnings, the status and the message, freed with
 * quillon_result_free.
 *
 * Threads: one renderer may be used by any number of threads at once; each call renders with
 * text state of its own, and the faces loaded by one call are kept for the next. A configuration
 * and a result belong to one thread at a time. Freeing a renderer while a call on it runs is the
 * caller's fault.
 *
 * Every function refuses a NULL argument it needs with QUILLON_ERROR_NULL_ARGUMENT. No function
 * throws, aborts or prints; all text is UTF-8. */
#ifndef QUILLON_QUILLON_H
#define QUILLON_QUILLON_H

#include <stddef.h>
#include <stdint.h>

#if defined(__GNUC__)
#define QUILLON_API __attribute__((visibility("default")))
#else
#define QUILLON_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of the headers; quillon_version() gives the library's. */
#define QUILLON_VERSION_MAJOR 4
#define QUILLON_VERSION_MINOR 5
#define QUILLON_VERSION_PATCH 0
#define QUILLON_VERSION_STRING "4.5.0"
/* One number that grows with every version: major * 10000 + minor * 100 + patch. */
#define QUILLON_VERSION_NUMBER (QUILLON_VERSION_MAJOR * 10000 + QUILLON_VERSION_MINOR * 100 + QUILLON_VERSION_PATCH)

typedef enum quillon_status {
    QUILLON_OK = 0,
    /* A NULL where a value was needed. */
    QUILLON_ERROR_NULL_ARGUMENT = 1,
    /* An argument outside what the call takes: text that is not UTF-8, an unknown method, ... */
    QUILLON_ERROR_INVALID_ARGUMENT = 2,
    /* The options have an error (the option language's message): the bytes are the error image
     * that the quillon command writes for them. */
    QUILLON_ERROR_OPTION = 3,
    /* A value the option language cannot take (bord='ten'), no bytes. */
    QUILLON_ERROR_VALUE = 4,
    /* The image would pass the pixel limit or the GIF format's bounds, or the options are longer
     * than 1 MiB. */
    QUILLON_ERROR_LIMIT = 5,
    /* A file the options name (file=, bimg=) or a font folder cannot be read. */
    QUILLON_ERROR_UNREADABLE_INPUT = 6,
    /* The output file cannot be written; nothing was left in its place. */
    QUILLON_ERROR_OUTPUT = 7,
    QUILLON_ERROR_OUT_OF_MEMORY = 8,
    /* No font to draw with (none installed, or none in the font folders). */
    QUILLON_ERROR_NO_FONT = 9,
    /* Any other failure of the conversion; the message says which. */
    QUILLON_ERROR_FAILED = 10
} quillon_status;

/* The colour reduction methods by their codes, "Windows20" 1 to "QuantizeWindows" 8; 0 keeps the
 * image's exact colours, and an image of more than 256 fails (QUILLON_ERROR_LIMIT). */
typedef enum quillon_method {
    QUILLON_METHOD_NONE = 0,
    QUILLON_METHOD_WINDOWS20 = 1,
    QUILLON_METHOD_WINDOWS256 = 2,
    QUILLON_METHOD_WINDOWS_GRAY = 3,
    QUILLON_METHOD_MONOCHROME = 4,
    QUILLON_METHOD_GRAYSCALE = 5,
    QUILLON_METHOD_NETSCAPE = 6,
    QUILLON_METHOD_QUANTIZE = 7,
    QUILLON_METHOD_QUANTIZE_WINDOWS = 8
} quillon_method;

typedef struct quillon_config quillon_config;
typedef struct quillon_renderer quillon_renderer;
typedef struct quillon_result quillon_result;

/* "4.5.0": the version of the library that is loaded. */
QUILLON_API const char* quillon_version(void);
/* QUILLON_VERSION_NUMBER of the library that is loaded. */
QUILLON_API int quillon_version_number(void);
/* A short English text for a status ("option error", ...); never NULL. */
QUILLON_API const char* quillon_status_text(quillon_status status);

/* A configuration with the defaults: the system's fonts, the pixel limit of QUILLON_MAX_PIXELS or
 * 128 000 000, the Quantize method. NULL when out of memory. */
QUILLON_API quillon_config* quillon_config_new(void);
QUILLON_API void quillon_config_free(quillon_config* config);
/* Adds a folder of font files; its faces win over the system's faces of the same family, and
 * folders added earlier over later ones. QUILLON_ERROR_UNREADABLE_INPUT when it is no folder. */
QUILLON_API quillon_status quillon_config_add_font_folder(quillon_config* config, const char* folder);
/* With 0 the renderer uses the font folders alone and none of the system's fonts, so that its
 * output is the same on every machine; 1 (the default) uses both. */
QUILLON_API quillon_status quillon_config_use_system_fonts(quillon_config* config, int use);
/* The most pixels an image may have (at least 1); 0 goes back to QUILLON_MAX_PIXELS or its default. */
QUILLON_API quillon_status quillon_config_set_pixel_limit(quillon_config* config, uint64_t pixels);
/* The reduction method of the options that name none (QUILLON_METHOD_QUANTIZE unless set). */
QUILLON_API quillon_status quillon_config_set_method(quillon_config* config, quillon_method method);

/* Makes a renderer from a configuration (NULL for the defaults), which may be freed afterwards.
 * On failure *renderer is NULL and, when message is not NULL, *message is a text of the library's
 * own, valid until the next quillon_renderer_new call on the same thread. */
QUILLON_API quillon_status quillon_renderer_new(const quillon_config* config, quillon_renderer** renderer,
                                                const char** message);
QUILLON_API void quillon_renderer_free(quillon_renderer* renderer);

/* Renders the options into memory. lines (line_count texts, NULL when line_count is 0) are drawn
 * instead of the text= value, as the window draws its text box; a file= option still wins over
 * both. An outp= option is ignored. *result is set whenever result is not NULL (NULL only when
 * there was no memory for it) and holds the outcome, which is also returned. */
QUILLON_API quillon_status quillon_render(quillon_renderer* renderer, const char* options, const char* const* lines,
                                          size_t line_count, quillon_result** result);
/* Renders as quillon_render and writes the GIF to path, which appears only once it is complete
 * (an outp= option is ignored; path wins). With an option error the error image is written, as
 * the quillon command does. result may be NULL when only the status matters. */
QUILLON_API quillon_status quillon_render_file(quillon_renderer* renderer, const char* options,
                                               const char* const* lines, size_t line_count, const char* path,
                                               quillon_result** result);

QUILLON_API quillon_status quillon_result_status(const quillon_result* result);
/* The message of a failure (empty on success); owned by the result. */
QUILLON_API const char* quillon_result_message(const quillon_result* result);
/* The GIF file's bytes (NULL and 0 when there are none); owned by the result. */
QUILLON_API const unsigned char* quillon_result_data(const quillon_result* result, size_t* size);
/* What the conversion had to leave out or change (a missing picture, characters no font has). */
QUILLON_API size_t quillon_result_warning_count(const quillon_result* result);
QUILLON_API const char* quillon_result_warning(const quillon_result* result, size_t index);
QUILLON_API void quillon_result_free(quillon_result* result);

#ifdef __cplusplus
}
#endif

#endif
