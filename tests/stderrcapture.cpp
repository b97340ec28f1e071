// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "stderrcapture.h"

#include <QByteArray>

#include <unistd.h>

StderrCapture::StderrCapture()
    : file(std::tmpfile())
{
    std::fflush(stderr);
    savedDescriptor = dup(STDERR_FILENO);
    dup2(fileno(file), STDERR_FILENO);
}

StderrCapture::~StderrCapture()
{
    std::fflush(stderr);
    dup2(savedDescriptor, STDERR_FILENO);
    close(savedDescriptor);
    std::fclose(file);
}

QString StderrCapture::text() const
{
    std::fflush(stderr);
    QByteArray written;
    char buffer[4096];
    off_t offset = 0;
    ssize_t count;
    while ((count = pread(fileno(file), buffer, sizeof buffer, offset)) > 0) {
        written.append(buffer, count);
        offset += count;
    }
    return QString::fromUtf8(written);
}
