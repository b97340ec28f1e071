// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "textcolour.h"

#include <QColor>
#include <QPalette>

#include <algorithm>
#include <cmath>

namespace {

// WCAG 2: the relative luminance of an sRGB colour.
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

double contrastRatio(const QColor &a, const QColor &b)
{
    const double first = luminance(a);
    const double second = luminance(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

QColor readableColour(const QColor &described, const QPalette &palette)
{
    constexpr double wanted = 4.5;
    const QColor background = palette.color(QPalette::Window);
    if (contrastRatio(described, background) >= wanted)
        return described;

    // On each side of the described lightness, contrast grows as the text moves away from the background, so
    // the nearest lightness that reaches the ratio, in whichever direction, is the least change; on a tie, the
    // way of the window's own text. Black and white each reach 4.58:1 against any background, so one side
    // always gets there. Hue and saturation stay as described.
    const int towardsText = luminance(background) >= luminance(palette.color(QPalette::WindowText)) ? -1 : 1;
    const QColor hsl = described.toHsl();
    for (int change = 1;; ++change) {
        for (const int lightness : {hsl.lightness() + towardsText * change, hsl.lightness() - towardsText * change}) {
            if (lightness < 0 || lightness > 255)
                continue;
            const QColor candidate = QColor::fromHsl(hsl.hslHue(), hsl.hslSaturation(), lightness);
            if (contrastRatio(candidate, background) >= wanted)
                return candidate;
        }
    }
}
