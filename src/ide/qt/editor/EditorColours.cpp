/*
 * Derives the editor's colour set from the palette's base, text and highlight. The base's
 * lightness picks one of two fixed sets of syntax and mark colours; most backgrounds are thin
 * blends over the base, and muted text is strengthened step by step until its contrast suffices.
 * Nothing is kept between calls, so a changed palette needs a new FromPalette().
 */
#include "ide/qt/editor/EditorColours.h"

#include <algorithm>
#include <cmath>

namespace {

// `share` (0..1) of `over` laid on `base`.
QColor Blend(const QColor& base, const QColor& over, double share) {
    // Adding 0.5 before the cut to int rounds to the nearest: from 255 towards 0 at 0.55 gives
    // 115.25, so 115.
    auto mix = [share](int a, int b) { return static_cast<int>(a + (b - a) * share + 0.5); };
    return QColor(mix(base.red(), over.red()), mix(base.green(), over.green()), mix(base.blue(), over.blue()));
}

double RelativeLuminance(const QColor& colour) {
    auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// A muted text colour: as little of `text` over `base` as `share`, and more where that would not read.
QColor Muted(const QColor& base, const QColor& text, double share, const QColor& background) {
    QColor muted = Blend(base, text, share);
    // With black text on white, line numbers start at share 0.45 (grey 140 on 242, contrast about
    // 3.0) and stop at 0.60 (grey 102, about 5.1). Share 1 is the text colour itself and ends the
    // loop whatever its contrast.
    while (share < 1.0 && EditorColours::Contrast(muted, background) < EditorColours::kMinContrast) {
        share = std::min(1.0, share + 0.05);
        muted = Blend(base, text, share);
    }
    return muted;
}

} // namespace

double EditorColours::Contrast(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
    // The lighter colour goes on top, so the order of a and b does not matter; black and white
    // give 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

EditorColours EditorColours::FromPalette(const QPalette& palette) {
    QColor base = palette.color(QPalette::Active, QPalette::Base);
    QColor text = palette.color(QPalette::Active, QPalette::Text);
    QColor highlight = palette.color(QPalette::Active, QPalette::Highlight);
    EditorColours c;
    c.dark = base.lightness() < 128;
    if (c.dark) {
        c.keyword = QColor(0x82, 0xaa, 0xff);
        c.number = QColor(0xf7, 0x8c, 0x6c);
        c.string = QColor(0xc3, 0xe8, 0x8d);
        c.inlineAsm = QColor(0xff, 0xcb, 0x6b);
    } else {
        c.keyword = QColor(0x00, 0x33, 0xb3);
        c.number = QColor(0x17, 0x50, 0xeb);
        c.string = QColor(0x06, 0x7d, 0x17);
        c.inlineAsm = QColor(0x87, 0x10, 0x94);
    }
    c.comment = Muted(base, text, 0.55, base);
    c.inlineAsmBackground = Blend(base, c.inlineAsm, 0.08);
    c.currentLine = Blend(base, highlight, c.dark ? 0.22 : 0.12);
    c.gutterBackground = Blend(base, text, 0.05);
    // Measured against the gutter's own background, which must therefore be set first.
    c.gutterText = Muted(base, text, 0.45, c.gutterBackground);
    c.gutterCurrentText = text;
    c.errorMark = c.dark ? QColor(0xff, 0x6b, 0x6b) : QColor(0xd0, 0x1c, 0x1c);
    c.warningMark = c.dark ? QColor(0xff, 0xc1, 0x4d) : QColor(0xc7, 0x7c, 0x00);
    c.errorLine = Blend(base, c.errorMark, c.dark ? 0.20 : 0.12);
    c.warningLine = Blend(base, c.warningMark, c.dark ? 0.18 : 0.12);
    c.bracketMatch = Blend(base, highlight, c.dark ? 0.45 : 0.30);
    c.wordMatch = Blend(base, highlight, c.dark ? 0.30 : 0.18);
    return c;
}
