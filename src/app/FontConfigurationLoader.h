// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the system's font configuration on a helper thread while the application object
// connects to the window system. The toolkit reads the same configuration (fontconfig's files,
// mostly XML, and its font caches) when the first text of the main window is laid out; done
// beforehand, that reading overlaps the display connection's waits instead of following them.
// The configuration read is the one the toolkit would read, so every font stays the same.
#pragma once

#include <thread>

class FontConfigurationLoader {
public:
    /// Starts reading the configuration.
    FontConfigurationLoader();
    /// Waits for the reading to end.
    ~FontConfigurationLoader();
    FontConfigurationLoader(const FontConfigurationLoader&) = delete;
    FontConfigurationLoader& operator=(const FontConfigurationLoader&) = delete;

    /// Waits until the configuration has been read. Called before the first window is made:
    /// a toolkit that asked for the configuration while it is still being read would read it
    /// a second time.
    void wait();

private:
    std::thread reader;
};
