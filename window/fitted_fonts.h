#pragma once

#include <QString>
#include <optional>

#include "window/face_resources.h"

// The settings' text of a fitting, and the fitting again from it (nothing from a text that is
// damaged, of another form, or holds a size no fitting makes).
QString fittedFontsText(const FittedFonts& fitted);
std::optional<FittedFonts> parseFittedFonts(const QString& text);
