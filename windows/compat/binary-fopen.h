/* SPDX-License-Identifier: GPL-3.0-or-later */
/* cracklib built for Windows (scripts/build-windows.sh): its dictionary
 * files are binary, and Windows' C library opens a file as text (line ends
 * turned, stopped at the first 0x1A) unless the mode says "b". */
#pragma once
#include <stdio.h>

static inline FILE *hotaru_fopen_binary(const char *name, const char *mode)
{
    char binary[8];
    snprintf(binary, sizeof binary, "%sb", mode);
    return fopen(name, binary);
}
#define fopen hotaru_fopen_binary
