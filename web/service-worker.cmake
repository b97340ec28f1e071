# SPDX-FileCopyrightText: 2026 The Tavrenel developers
#
# SPDX-License-Identifier: MIT

# Writes FOLDER/service-worker.js from TEMPLATE: the list of every other file in the folder, and a name for
# its cache made from their content, so that each build with other content caches anew.
# Usage: cmake -DFOLDER=... -DTEMPLATE=... -P service-worker.cmake
file(GLOB names RELATIVE ${FOLDER} ${FOLDER}/*)
list(REMOVE_ITEM names service-worker.js)
list(SORT names)
set(hashes "")
set(quoted "")
foreach(name ${names})
    file(SHA256 ${FOLDER}/${name} hash)
    string(APPEND hashes "${name} ${hash}\n")
    list(APPEND quoted "\"${name}\"")
endforeach()
list(JOIN quoted ", " FILES)
string(SHA256 CONTENT_HASH "${hashes}")
string(SUBSTRING ${CONTENT_HASH} 0 16 CONTENT_HASH)
configure_file(${TEMPLATE} ${FOLDER}/service-worker.js @ONLY)
