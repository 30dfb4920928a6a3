#pragma once
// Cairo, opened only when a vector file is made: cairo brings a dozen
// libraries (fontconfig, freetype, pixman, X), whose loading alone costs a
// PNG or --raw render more than a third of its time.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include "platform/outcome.hpp"

namespace tool {

// clang-format off
#define ZQ_CAIRO_CALLS(X)                                                                      \
    X(cairo_clip) X(cairo_create) X(cairo_debug_reset_static_data) X(cairo_destroy)            \
    X(cairo_fill) X(cairo_get_current_point) X(cairo_get_font_matrix) X(cairo_get_user_data)   \
    X(cairo_has_current_point) X(cairo_line_to) X(cairo_matrix_init_scale) X(cairo_move_to)    \
    X(cairo_pdf_surface_create_for_stream) X(cairo_pdf_surface_set_metadata)                   \
    X(cairo_rectangle) X(cairo_restore) X(cairo_save) X(cairo_scale)                          \
    X(cairo_select_font_face) X(cairo_set_dash) X(cairo_set_font_matrix)                      \
    X(cairo_set_font_size) X(cairo_set_line_cap) X(cairo_set_line_join)                       \
    X(cairo_set_line_width) X(cairo_set_source_rgb) X(cairo_set_user_data) X(cairo_show_text) \
    X(cairo_status) X(cairo_stroke) X(cairo_surface_destroy) X(cairo_surface_finish)          \
    X(cairo_surface_status) X(cairo_svg_surface_create_for_stream)                            \
    X(cairo_svg_surface_set_document_unit) X(cairo_text_extents) X(cairo_translate)            \
    X(cairo_user_to_device) X(cairo_user_to_device_distance)                                  \
    X(cairo_image_surface_create) X(cairo_new_path) X(cairo_scaled_font_text_to_glyphs)        \
    X(cairo_get_scaled_font) X(cairo_glyph_free) X(cairo_show_page) X(cairo_show_text_glyphs)  \
    X(cairo_set_font_face) X(cairo_font_face_destroy) X(cairo_get_target)                     \
    X(cairo_surface_get_type) X(cairo_user_font_face_create)                                  \
    X(cairo_user_font_face_set_render_glyph_func) X(cairo_font_face_set_user_data)            \
    X(cairo_font_face_get_user_data) X(cairo_scaled_font_get_font_face)                       \
    X(cairo_user_font_face_set_init_func)
// clang-format on

struct CairoLibrary {
#define ZQ_CAIRO_FIELD(name) decltype(&::name) name = nullptr;
    ZQ_CAIRO_CALLS(ZQ_CAIRO_FIELD)
#undef ZQ_CAIRO_FIELD
    void (*FcFini)() = nullptr;  // fontconfig's, which cairo loads
    // FreeType's and cairo's own, for a face read straight from its file
    // (a library and a face are pointers to FreeType's records).
    int (*FT_Init_FreeType)(void** library) = nullptr;
    int (*FT_New_Face)(void* library, const char* path, long index, void** face) = nullptr;
    int (*FT_New_Memory_Face)(void* library, const unsigned char* bytes, long size, long index,
                              void** face) = nullptr;
    int (*FT_Done_Face)(void* face) = nullptr;
    int (*FT_Done_FreeType)(void* library) = nullptr;
    cairo_font_face_t* (*cairo_ft_font_face_create_for_ft_face)(void* face, int flags) = nullptr;
};

// Opens cairo the first time, or says why it cannot be.
platform::Outcome<> OpenCairo();
// The library opened; only after OpenCairo succeeded.
const CairoLibrary& Cairo();

// Makes DejaVu Sans, upright, in this weight the current face. Read from
// the file Debian installs it as, where it is there: asking fontconfig
// first reads every font configuration file, a tenth of a sheet's time.
// A PDF is given the face without its hinting (plain_face), which it would
// embed for nothing: its letters and their widths are the same.
void SelectSans(cairo_t* cr, cairo_font_weight_t weight);

// Gives back cairo's and fontconfig's caches, once no cairo object is left:
// a process that writes one file needs them no more.
void ReleaseCairoCaches();

}  // namespace tool
