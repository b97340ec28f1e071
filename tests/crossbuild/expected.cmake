# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# What every build writes for the cross check: the SHA-256 of the inputs that crossinputs writes, and of what
# each program prints for them on standard output and standard error, and its exit status. Written from this
# machine's native build; every target must write and print the same bytes.
set(table_input_sha256 a34883ca0cce3e21c3b4c7a1ed578399794b0c0c63b23835cb9b73b3f1cbb2d2)
set(table_stdout_sha256 825d55e0843a20c1883b3727e210335daefdf7ed0e7d0de7e10d837c47592332)
set(table_stderr_sha256 215aadd7f29464f570060e5ed09103e43e3e9fb5bd39aa7bf61355255afb5340)
set(table_status 1)
set(curvebits_input_sha256 9775a417937e5efc9fe08459e2ccf9164ab0d9c6bedaca436ef96fe2991b4b29)
set(curvebits_stdout_sha256 38e980c1763ea6b10e3ef12b261b2e668f70f262cf523c915ae1501a7faec874)
set(curvebits_stderr_sha256 e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855)
set(curvebits_status 0)
