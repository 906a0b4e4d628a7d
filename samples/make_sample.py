#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the sample catalogue samples/Filmstash.fsdb: a DVD.plist of twelve films and
their covers, drawn here as small SVG pictures. Run it again to remake the sample."""

import html
import os
import shutil

FILMS = [
    # title, media, duration, cover colours
    ("Le Voyage dans la Lune", "DVD", 14, ("#1d3557", "#f1faee")),
    ("Nosferatu", "Blu-ray", 94, ("#2b2d42", "#edf2f4")),
    ("Metropolis", "DVD", 153, ("#6d597a", "#ffcdb2")),
    ("La Passion de Jeanne d'Arc", "DVD", 82, ("#3d405b", "#f2cc8f")),
    ("L'Atalante", "VHS", 89, ("#264653", "#e9c46a")),
    ("Les  Temps   modernes ", "Blu-ray", 87, ("#e76f51", "#264653")),
    ("La Grande Illusion", "DVD", 114, ("#588157", "#dad7cd")),
    ("Tom & Jerry : le film", "DVD", 84, ("#ffb703", "#023047")),
    ("Les Enfants du paradis", "Blu-ray", 190, ("#9d0208", "#ffba08")),
    ("Le Corbeau", "DVD", 92, ("#000000", "#d9d9d9")),
    ("Jour de fête", "DVD", 87, ("#219ebc", "#ffb703")),
    ("Les Vacances de Monsieur Hulot", "VHS", 114, ("#8ecae6", "#023047")),
]


def cover_svg(title, background, ink):
    words = title.split()
    lines, line = [], ""
    for word in words:
        if len(line) + len(word) > 12 and line:
            lines.append(line)
            line = word
        else:
            line = (line + " " + word).strip()
    lines.append(line)
    text = "".join(
        f'<text x="100" y="{120 + 28 * i}" font-family="serif" font-size="22" '
        f'text-anchor="middle" fill="{ink}">{html.escape(l)}</text>'
        for i, l in enumerate(lines))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="200" height="280" viewBox="0 0 200 280">'
            f'<rect width="200" height="280" fill="{background}"/>'
            f'<rect x="10" y="10" width="180" height="260" fill="none" stroke="{ink}" stroke-width="3"/>'
            f'{text}</svg>\n')


def record(number, title, media, duration):
    cast = ""
    if number % 4 == 0:
        # Some records hold a nested dictionary, as the catalogue application writes them.
        cast = ("\t\t<key>Distribution</key>\n\t\t<dict>\n\t\t\t<key>Role</key>\n"
                "\t\t\t<string>Premier rôle</string>\n\t\t</dict>\n")
    return (f"\t<dict>\n\t\t<key>Numero</key>\n\t\t<integer>{number}</integer>\n"
            f"\t\t<key>Titre</key>\n\t\t<string>{html.escape(title, quote=False)}</string>\n"
            f"{cast}"
            f"\t\t<key>Jaquette</key>\n\t\t<string>A{number:04d}.svg</string>\n"
            f"\t\t<key>Media</key>\n\t\t<string>{media}</string>\n"
            f"\t\t<key>Duree</key>\n\t\t<integer>{duration}</integer>\n\t</dict>\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Filmstash.fsdb")
    shutil.rmtree(root, ignore_errors=True)
    os.makedirs(os.path.join(root, "Jaquettes"))
    records = []
    for number, (title, media, duration, (background, ink)) in enumerate(FILMS, start=1):
        records.append(record(number, title, media, duration))
        with open(os.path.join(root, "Jaquettes", f"{number:04d}.svg"), "w", encoding="utf-8") as svg:
            svg.write(cover_svg(" ".join(title.split()), background, ink))
    with open(os.path.join(root, "DVD.plist"), "w", encoding="utf-8", newline="\n") as plist:
        plist.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                    '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
                    '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">\n'
                    '<plist version="1.0">\n<array>\n' + "".join(records) + "</array>\n</plist>\n")


if __name__ == "__main__":
    main()
