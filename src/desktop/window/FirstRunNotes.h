// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Dialogs;

// The notes shown once, on the first start of the program: what it does and where its questions
// are answered. Their second button opens the FAQ page in the browser.
void showFirstRunNotes(const Dialogs& dialogs);
