// SPDX-License-Identifier: GPL-3.0-or-later
// scandir(3), which libpwquality calls to read its pwquality.conf.d folder
// and which Windows' C library lacks, on mingw-w64's opendir/readdir.
#include <cstdlib>
#include <cstring>
#include <dirent.h>

// Gathers a folder's entries as separately allocated copies in a growing array, filtered by keep
// and sorted by order; the caller frees each entry, then the array.
extern "C" int scandir(const char* folder, struct dirent*** list, int (*keep)(const struct dirent*),
                       int (*order)(const struct dirent**, const struct dirent**))
{
    DIR* dir = opendir(folder);
    if (!dir)
        return -1;
    struct dirent** entries = nullptr;
    int count = 0;
    int room = 0;
    while (const struct dirent* entry = readdir(dir)) {
        if (keep && !keep(entry))
            continue;
        if (count == room) {
            // Room goes 16, 32, 64; the first realloc gets a null pointer and so acts as malloc.
            room = room ? room * 2 : 16;
            auto* grown = static_cast<struct dirent**>(std::realloc(entries, sizeof(*entries) * size_t(room)));
            if (!grown)
                break;
            entries = grown;
        }
        auto* copy = static_cast<struct dirent*>(std::malloc(sizeof(struct dirent)));
        if (!copy)
            break;
        // The next readdir may overwrite its entry, so the array needs a copy.
        std::memcpy(copy, entry, sizeof(struct dirent));
        entries[count++] = copy;
    }
    closedir(dir);
    // With nothing kept, entries is still null and never reaches qsort.
    if (order && count > 1)
        std::qsort(entries, size_t(count), sizeof(*entries),
                   reinterpret_cast<int (*)(const void*, const void*)>(order));
    *list = entries;
    return count;
}
