// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gallery's page and data files precompressed, for web servers that send a file's ".gz" or
// ".br" twin to a browser that accepts it (nginx's gzip_static and brotli_static, Apache's
// rewrite rules) instead of compressing it at every request, or not at all.

#include "core/export/StagedFile.h"
#include "gallery/GalleryPage.h"

#include <QByteArray>
#include <QString>
#include <vector>

// Files this size or smaller stay as they are: their twin would save less than a packet.
constexpr qsizetype GalleryCompressMinBytes = 1024;

// The bytes as a gzip file (deflate at its best level, no name and no time in the header, so
// that the same page always gives the same bytes).
QByteArray GzipBytes(const QByteArray& bytes);

// True when this build writes Brotli twins (it was built with the distribution's Brotli).
bool GalleryBrotliAvailable();
// The bytes as Brotli (at a quality that costs little time); empty when this build has no Brotli.
QByteArray BrotliBytes(const QByteArray& bytes);

// The twins of the files over GalleryCompressMinBytes: "NAME.gz", and "NAME.br" where Brotli is
// available, each after its file's name.
std::vector<GalleryFile> GalleryCompressedTwins(const std::vector<GalleryFile>& files);

// Gives the file at twin the modification time of the file at original, as servers expect of a
// precompressed twin (both are native paths). False, with "path: reason", on failure.
bool GalleryMatchFileTime(const QByteArray& original, const QByteArray& twin, QString* error);

// Gives each staged twin ("NAME.gz", "NAME.br") the time of its staged file NAME, before both
// are renamed into place; staged[i] holds files[i].
bool GalleryMatchTwinTimes(const std::vector<GalleryFile>& files, const std::vector<StagedFile>& staged,
                           QString* error);
