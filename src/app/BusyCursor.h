// SPDX-License-Identifier: GPL-3.0-or-later
// The busy cursor over the whole application while a long step runs (a fetch, a map picture
// being drawn), restored on every way out of it.
#pragma once

#include <QApplication>

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};
