// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Scaling a cover down to its thumbnail with a Lanczos-3 filter: sharp where the toolkit's own
// smooth scaling (a box and bilinear mix) blurs small text, with little ringing.

#include <QImage>
#include <QSize>

// The picture scaled to size (which must not be empty) with a separable Lanczos-3 filter: one
// pass along the rows, then one along the columns, with weights computed once per pass in fixed
// point. Transparency is not kept: the picture comes back opaque (Format_RGB32), its
// transparent parts white, as a page shows them.
QImage LanczosScaled(const QImage& picture, const QSize& size);
