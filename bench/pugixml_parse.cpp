// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the export's speed: a DOM parse of the same "DVD.plist" with pugixml, walking
// the four keys (Titre, Jaquette, Media, Duree) of every record, as the export reads them.
//   pugixml_parse FILE
// Prints the films found, the time of load + walk, and the peak memory.

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <sys/resource.h>

namespace
{

// Walks every dictionary of the array and copies out the value after each of the four keys.
long walk(const pugi::xml_node& array, size_t& bytes)
{
    static const char* const keys[] = {"Titre", "Jaquette", "Media", "Duree"};
    long films = 0;
    for (pugi::xml_node dict = array.child("dict"); dict; dict = dict.next_sibling("dict")) {
        ++films;
        for (const char* wanted : keys) {
            for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
                if (std::strcmp(key.child_value(), wanted) == 0) {
                    bytes += std::strlen(key.next_sibling().child_value());
                    break;
                }
            }
        }
    }
    return films;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pugixml_parse FILE\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    pugi::xml_document document;
    const pugi::xml_parse_result result = document.load_file(argv[1]);
    if (!result) {
        std::fprintf(stderr, "pugixml_parse: %s: %s\n", argv[1], result.description());
        return 1;
    }
    size_t bytes = 0;
    const long films = walk(document.child("plist").child("array"), bytes);
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("pugixml: films %ld, value bytes %zu, load + walk %.1f ms, peak memory %.1f MB\n", films,
                bytes, ms, usage.ru_maxrss / 1024.0);
    return 0;
}
