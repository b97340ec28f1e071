# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Writes OUTPUT from TEMPLATE with the WebAssembly module MODULE in it, in base64, for @MODULE@.
# Usage: cmake -DMODULE=... -DTEMPLATE=... -DOUTPUT=... -P embed.cmake
execute_process(COMMAND base64 --wrap=0 ${MODULE} OUTPUT_VARIABLE MODULE COMMAND_ERROR_IS_FATAL ANY)
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
