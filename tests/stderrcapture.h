// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef STDERRCAPTURE_H
#define STDERRCAPTURE_H

#include <QString>

#include <cstdio>

// Sends everything written to the process's standard error into a temporary file while it lives.
class StderrCapture
{
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture &) = delete;
    StderrCapture &operator=(const StderrCapture &) = delete;

    // Everything written since the capture began.
    QString text() const;

private:
    std::FILE *file;
    int savedDescriptor;
};

#endif
