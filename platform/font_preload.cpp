#include "platform/font_config_preload.h"

#include <fontconfig/fontconfig.h>

// fontconfig keeps one configuration per process and makes it safely from any thread: a load
// that meets one made meanwhile drops its own.
FontConfigPreload::FontConfigPreload() : loader_([] { FcInit(); }) {}

FontConfigPreload::~FontConfigPreload() { loader_.join(); }
