#pragma once

#include <QString>
#include <optional>

#include "window/face_resources.h"

// A fitting as the settings keep it between starts (FittedFonts).

// A digest of everything a fitting depends on: what it measures, the faces asked for, the
// program's and Qt's versions.
QString fittingDigest(const FontInputs& in, const QString& faceRequested, const QString& symbolFace);

// The settings' text of a fitting, and the fitting again from it (nothing from a text that is
// damaged, of another form, or holds a size no fitting makes).
QString fittedFontsText(const FittedFonts& fitted);
std::optional<FittedFonts> parseFittedFonts(const QString& text);
