# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# What every build prints for the cross check's inputs: the SHA-256 of standard output and standard error, and
# the exit status. Written from this machine's native build; every target must print the same bytes.
set(table_stdout_sha256 485ac7c782ccca682e1dc09945fa834fcac175e103a8711529bfc5fa7fc4d512)
set(table_stderr_sha256 a28e143b1b5059ccd8fa1ae4a5462243d0253bf89b97a64b6eea1fb917068f89)
set(table_status 1)
set(curvebits_stdout_sha256 27c5a4a9ee5c7d095f63371660f46212c17c6f75ac232886dad1c03bcfa475b2)
set(curvebits_stderr_sha256 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855)
set(curvebits_status 0)
