// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The gallery page's own words in the two languages it speaks. Everything else on the page
// comes from the catalogue and the settings.

#include <QString>

struct GalleryWords {
    const char* lang;        // the page's lang attribute
    const char* filmOne;     // after a count of 0 or 1
    const char* filmMany;    // after a larger count
    const char* searchLabel; // the search field's label
    const char* sortLabel;   // the sort choice's label
    const char* sortTitle;
    const char* sortDuration;
    const char* sortMedia;
    const char* noScript;      // shown when scripts are off
    const char* noScriptFirst; // after it, when the page holds only the first {n} films
    const char* noScriptList;  // after it, when a list page lies beside: {link} is the link
    const char* listLink;      // the text of that link
    const char* minutes;       // after a duration
    const char* shownNone;     // status: no film matches; {total} is the film count
    const char* shownOne;      // status: one film matches
    const char* shownMany;     // status: {n} films match
    const char* searchHint;    // read after a title that is a search link, not shown
    const char* partial;       // status, while the films arrive: {arrived} of {total} are in
    const char* loadFailed;    // status: a part of the films could not be loaded
    const char* mediaLabel;    // the detail view's facts
    const char* durationLabel;
    const char* searchWeb; // the detail view's search link
    const char* close;     // the detail view's close button
    const char* newTab;    // read after a link that opens in a new tab, not shown
    // The filters' choices: every film, and the three ranges of duration.
    const char* allMedia;
    const char* allDurations;
    const char* durationShort;  // under 90 minutes
    const char* durationMedium; // from 90 to 120 minutes
    const char* durationLong;   // over 120 minutes
    // The order's direction and the index of first letters, both made by the page's script.
    const char* reverse;      // the check box that turns the chosen order round
    const char* lettersLabel; // the name of the row of letters
    const char* otherLetters; // read after "#", the button for titles that start with no letter
};

// The words for "fr" or "en"; anything else gets the French ones.
const GalleryWords& GalleryWordsFor(const QString& language);

// A count as the page writes it: groups of three digits, separated by a narrow no-break space
// in French and a comma in English, as the visitor's browser writes numbers in that language.
QString GalleryCount(qint64 count, const GalleryWords& words);
