// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/FontConfigurationLoader.h"

#include <fontconfig/fontconfig.h>

FontConfigurationLoader::FontConfigurationLoader()
    : reader([] {
          // Loads the configuration and the font list into fontconfig's current
          // configuration, which every later FcInit() and font lookup of the process uses.
          FcInit();
      }) { }

FontConfigurationLoader::~FontConfigurationLoader() {
    wait();
}

void FontConfigurationLoader::wait() {
    if (reader.joinable())
        reader.join();
}
