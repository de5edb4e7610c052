/* SPDX-License-Identifier: GPL-3.0-or-later */
/* cracklib and libpwquality built for Windows (scripts/build-windows.sh):
 * Windows has no passwd database, so a lookup of a user finds nobody and
 * the checks against the account's own name and GECOS field, which need
 * it, are passed over. The program calls neither with a user. */
#pragma once
#include <errno.h>
#include <stddef.h>

struct passwd {
    char *pw_name;
    char *pw_gecos;
    char *pw_dir;
};

static inline int getuid(void) { return -1; }
static inline struct passwd *getpwuid(int uid) { (void)uid; return NULL; }
static inline int getpwuid_r(int uid, struct passwd *p, char *b, size_t n, struct passwd **r)
{
    (void)uid; (void)p; (void)b; (void)n;
    *r = NULL;
    return 0;
}
static inline int getpwnam_r(const char *u, struct passwd *p, char *b, size_t n, struct passwd **r)
{
    (void)u; (void)p; (void)b; (void)n;
    *r = NULL;
    return 0;
}
/* No limit to ask for: the library's own buffer size. */
#define _SC_GETPW_R_SIZE_MAX 0
#define sysconf(name) (-1L)
