// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef TEXTCOLOUR_H
#define TEXTCOLOUR_H

class QColor;
class QPalette;

// The colour in which to draw text that the form describes in `described`, on a window with `palette`: the
// described colour itself where it reaches a contrast of 4.5:1 against the window background; otherwise the
// same hue and saturation at the nearest lightness, darker or lighter, that reaches it.
QColor readableColour(const QColor &described, const QPalette &palette);

// The contrast ratio of two colours as WCAG 2 defines it, from 1 to 21.
double contrastRatio(const QColor &a, const QColor &b);

#endif
