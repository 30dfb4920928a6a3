/*
 * Lays out and draws the key to a plot's curves: for each one a sample of its line, then its
 * caption in one or more rows. WrapLegend measures the captions on a throwaway surface and stores
 * their rows in the picture, so it has to run before the other two if long captions are to be
 * broken. LegendHeight and DrawLegend both count a line without rows as one row, which keeps the
 * space reserved and the space drawn in step.
 */
#include "tool/private/plot_legend.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "tool/private/cairo_library.hpp"
#include "tool/private/caption_text.hpp"
#include "tool/private/word_layer.hpp"

namespace tool {
namespace {

constexpr double kLegendLine = 26;    // units from one legend line to the next
constexpr double kLegendText = 17;    // the legend's letters
constexpr double kLegendSample = 48;  // the stretch of line before each caption
// The sample runs from 8 to 56, so captions start at 64, 8 units clear of it.
constexpr double kCaptionLeft = 16 + kLegendSample;
constexpr double kCaptionRight = kPictureWidth - 8;
constexpr double kDejaVuCapitals = 0.73;  // DejaVu Sans's capitals, of its size

// Where a run sits: its size and how far its baseline is raised.
double SizeOf(const TextRun& run) {
    return run.level == TextLevel::Base ? kLegendText : kLegendText * 0.7;
}
double RaiseOf(const TextRun& run) {
    // Positive is upwards; DrawCaptionRow negates it, since Cairo's y grows downwards.
    if (run.level == TextLevel::Raised) return kLegendText * 0.4;
    if (run.level == TextLevel::Lowered) return -kLegendText * 0.2;
    return 0;
}

// Leaves the run's size set in cr. The advance is taken, not the width of the ink, so that spaces
// count and runs can be set end to end.
double RunWidth(cairo_t* cr, const TextRun& run) {
    Cairo().cairo_set_font_size(cr, SizeOf(run));
    cairo_text_extents_t extents{};
    Cairo().cairo_text_extents(cr, run.text.c_str(), &extents);
    return extents.x_advance;
}

double RowWidth(cairo_t* cr, const std::vector<TextRun>& row) {
    double width = 0;
    for (const TextRun& run : row) width += RunWidth(cr, run);
    return width;
}

// The caption's words: runs split at the spaces of ordinary text, each
// word keeping the space after it.
std::vector<std::vector<TextRun>> WordsOf(const std::vector<TextRun>& caption) {
    // Starts with one empty word, so that back() is valid from the first run.
    std::vector<std::vector<TextRun>> words(1);
    for (const TextRun& run : caption) {
        // A raised or lowered run joins the word before it whole, so a power is never parted from
        // its base.
        if (run.level != TextLevel::Base) {
            words.back().push_back(run);
            continue;
        }
        std::size_t at = 0;
        while (at < run.text.size()) {
            const std::size_t space = run.text.find(' ', at);
            // In "sin x" the space is at 3 and end is 4, which gives "sin " and then "x".
            const std::size_t end = space == std::string::npos ? run.text.size() : space + 1;
            words.back().push_back({TextLevel::Base, run.text.substr(at, end - at)});
            if (space != std::string::npos) words.emplace_back();
            at = end;
        }
    }
    // A caption that is empty or ends in a space leaves its last word empty.
    if (words.back().empty()) words.pop_back();
    return words;
}

// Fills rows greedily: each word goes on the last row if the result still fits, else it starts a
// new one. An empty caption gives no rows.
std::vector<std::vector<TextRun>> WrappedRows(cairo_t* cr, const std::vector<TextRun>& caption) {
    std::vector<std::vector<TextRun>> rows;
    for (const std::vector<TextRun>& word : WordsOf(caption)) {
        std::vector<TextRun> longer = rows.empty() ? word : rows.back();
        if (!rows.empty()) longer.insert(longer.end(), word.begin(), word.end());
        // Trailing spaces take no room at the end of a row.
        std::vector<TextRun> trimmed = longer;
        // Only the copy that is measured loses its spaces; the row itself keeps them, since
        // another word may follow.
        while (!trimmed.empty() && trimmed.back().level == TextLevel::Base &&
               trimmed.back().text.ends_with(' ')) {
            trimmed.back().text.pop_back();
            if (trimmed.back().text.empty()) trimmed.pop_back();
        }
        if (!rows.empty() && RowWidth(cr, trimmed) <= kCaptionRight - kCaptionLeft) {
            rows.back() = longer;
        } else if (rows.empty() && RowWidth(cr, trimmed) <= kCaptionRight - kCaptionLeft) {
            rows.push_back(longer);
        } else {
            // A word too wide for any row also lands here, alone at first, and DrawCaptionRow
            // narrows it.
            rows.push_back(word);
        }
    }
    return rows;
}

// The letters in the file's font, read as no text: the words under them
// say what they mean. Far smaller than their outlines.
void ShowUnread(cairo_t* cr, const std::string& text, double x, double y) {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    // With glyphs null, Cairo allocates the array itself, so it must be given back below.
    const cairo_status_t status = Cairo().cairo_scaled_font_text_to_glyphs(
        Cairo().cairo_get_scaled_font(cr), x, y, text.c_str(), static_cast<int>(text.size()),
        &glyphs, &count, nullptr, nullptr, nullptr);
    if (status == CAIRO_STATUS_SUCCESS && count > 0) {
        // One cluster maps all the glyphs to zero bytes of text, so the file records no characters
        // for them.
        const cairo_text_cluster_t unread{0, count};
        Cairo().cairo_show_text_glyphs(cr, "", 0, glyphs, count, &unread, 1,
                                       static_cast<cairo_text_cluster_flags_t>(0));
    }
    Cairo().cairo_glyph_free(glyphs);
}

void DrawCaptionRow(cairo_t* cr, const PlotPicture& picture, const LegendLine& line,
                    const std::vector<TextRun>& row, double baseline) {
    const double room = kCaptionRight - kCaptionLeft;
    const double width = RowWidth(cr, row);
    // A word longer than a whole row is narrowed to fit.
    const double squeeze = width > room ? room / width : 1;
    // The reader's words under the letters, which read as nothing.
    SetInk(cr, picture.palette, platform::kBlack);
    // The words take the width after narrowing, to lie exactly under the letters.
    LayWords(cr, ReadableText(row), kCaptionLeft, baseline, width * squeeze,
             kLegendText * kDejaVuCapitals);
    SetInk(cr, picture.palette, line.colour);
    Cairo().cairo_save(cr);
    // The origin moves to the caption's left end before the scaling, so a narrowed row still
    // starts there. A row 1.25 times the room is scaled by 0.8 across, and its height is kept.
    Cairo().cairo_translate(cr, kCaptionLeft, baseline);
    Cairo().cairo_scale(cr, squeeze, 1);
    // Counted in units before narrowing, as RunWidth measures them.
    double x = 0;
    for (const TextRun& run : row) {
        Cairo().cairo_move_to(cr, x, -RaiseOf(run));
        Cairo().cairo_set_font_size(cr, SizeOf(run));
        ShowUnread(cr, run.text, x, -RaiseOf(run));
        x += RunWidth(cr, run);
    }
    Cairo().cairo_restore(cr);
}

}  // namespace

void DrawLegend(cairo_t* cr, const PlotPicture& picture) {
    if (picture.legend.empty()) return;
    Cairo().cairo_save(cr);
    SelectSans(cr, CAIRO_FONT_WEIGHT_NORMAL);
    // The middle of the first row: with one row the legend is 34 high and its line runs at 17.
    double y = kLegendLine * 0.5 + 4;
    for (const LegendLine& line : picture.legend) {
        // The curve's own line, as it is drawn.
        SetInk(cr, picture.palette, line.colour);
        // Cairo strokes nothing at width 0, so a pen without a width is drawn at 1.
        const CurvePen pen = line.pen.width == 0 ? CurvePen{line.pen.pattern, 1} : line.pen;
        SetPen(cr, pen);
        Cairo().cairo_move_to(cr, 8, y);
        Cairo().cairo_line_to(cr, 8 + kLegendSample, y);
        Cairo().cairo_stroke(cr);
        const std::vector<std::vector<TextRun>> one = {line.caption};
        for (const std::vector<TextRun>& row : line.rows.empty() ? one : line.rows) {
            // The baseline lies about half a capital's height below the sample, which centres the
            // letters on it.
            DrawCaptionRow(cr, picture, line, row, y + kLegendText * 0.36);
            // Moves on for each row, so the next curve's sample starts below the last row of this
            // caption.
            y += kLegendLine;
        }
    }
    Cairo().cairo_restore(cr);
}

// Two captions of one and two rows take 26 * 3 + 8 = 86 units; no legend takes none.
double LegendHeight(const PlotPicture& picture) {
    std::size_t rows = 0;
    for (const LegendLine& line : picture.legend)
        rows += std::max<std::size_t>(1, line.rows.size());
    return picture.legend.empty() ? 0 : kLegendLine * static_cast<double>(rows) + 8;
}

platform::Outcome<> WrapLegend(PlotPicture& picture) {
    if (const platform::Outcome<> opened = OpenCairo(); !opened) return opened;
    // Nothing is drawn on this surface; it exists only because Cairo measures text through a
    // context.
    cairo_surface_t* surface = Cairo().cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = Cairo().cairo_create(surface);
    SelectSans(cr, CAIRO_FONT_WEIGHT_NORMAL);
    for (LegendLine& line : picture.legend) line.rows = WrappedRows(cr, line.caption);
    // An error stays with a Cairo context once it occurs, so one check covers all the measuring,
    // but it has to come before the context is destroyed.
    const bool ok = Cairo().cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    Cairo().cairo_destroy(cr);
    Cairo().cairo_surface_destroy(surface);
    if (!ok) return platform::FailedBecause("cairo could not measure the legend");
    return platform::Done{};
}

}  // namespace tool
