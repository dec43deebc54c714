#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QFontMetrics>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

// The drawing objects of the face: ten brushes, two text colours and six fonts. They are made
// at the first paint that needs them and given back when the calculator loses the activation.
struct FacePalette {
  QColor fColour{255, 255, 0};
  QColor gColour{30, 0, 255};
  QBrush faceBrush, displayBrush, displayLightBrush, displayDarkBrush;
  QBrush fKeyBrush, fKeyLightBrush, fKeyDarkBrush;
  QBrush gKeyBrush, gKeyLightBrush, gKeyDarkBrush;
};

// The colours for a display of that many colours and that width in pixels.
FacePalette makePalette(int screenColours, int screenWidth);

// What the font fitting measures: the AMORT caption label and the texts AMORT, PREFIX and PRICE,
// the n key and the key texts (sigma plus, PMT and SST), and every caption the key font draws
// (for the narrowed key font).
struct FontInputs {
  QSize captionLabel;
  QStringList captionTexts;
  QSize key;
  QStringList keyTexts;
  QStringList drawnKeyCaptions;

  bool operator==(const FontInputs&) const = default;
};

struct FaceFonts {
  QFont caption, small, key, large, symbol, symbolCaption;
  // The key font narrowed until every caption it draws lies between its key's bevels; only a
  // caption that the key font would run over the bevels is drawn with it.
  QFont keyNarrow;
  // Whether the two symbol fonts were accepted as symbol faces.
  bool symbolIsSymbol = false;
  bool symbolCaptionIsSymbol = false;
  bool symbolFontOk = false;
  // An accepted face that is a Unicode face draws the symbols by their Unicode characters; a
  // face with the symbol character set draws the symbol set's own codes.
  bool symbolUnicode = false;
  bool symbolCaptionUnicode = false;

  // The seven fonts, in the order the settings keep them.
  std::array<const QFont*, 7> all() const {
    return {&caption, &small, &key, &keyNarrow, &large, &symbol, &symbolCaption};
  }
  std::array<QFont*, 7> all() { return {&caption, &small, &key, &keyNarrow, &large, &symbol, &symbolCaption}; }

  // What to draw for a text in symbol-set codes with either symbol font.
  QString symbolKeyText(const QString& codes) const;
  QString symbolCaptionText(const QString& codes) const;
};

// One fitting of the fonts, remembered: a start whose face, captions and key sizes are those of
// the last fitting takes its fonts instead of measuring texts at a dozen sizes again.
struct FittedFonts {
  // What the fitting measured (fittingDigest).
  QString madeFrom;
  FaceFonts fonts;
  // The faces realised for the text and symbol fonts; a start that gets other faces fits anew.
  QString faceInUse, symbolFace;
};

// A digest of everything a fitting depends on: what it measures, the faces asked for, the
// program's and Qt's versions.
QString fittingDigest(const FontInputs& in, const QString& faceRequested, const QString& symbolFace);

// Captions that the font set-up switches (empty when unchanged).
struct FontOutcome {
  QString sigmaPlusKey;
  QString clearStatCaption, sigmaMinusCaption, sqrtCaption;
};

class FaceResources {
 public:
  class Client {
   public:
    virtual ~Client() = default;
    virtual FontInputs fontInputs() const = 0;
    virtual void applyFontOutcome(const FontOutcome& outcome) = 0;
  };

  explicit FaceResources(Client& client) : client_(&client) {}

  // Creates the brushes and fonts when they are missing, and makes fonts that are due; every
  // paint calls it first.
  void ensure() {
    if (!gdiReady_)
      create();
    else
      makeDueFonts();
  }
  // Makes the brushes, and the fonts unless the last layout made them for what the face is now.
  void create();
  // Gives the brushes and fonts back; the next paint makes them again.
  void free();
  // Makes the six fonts again (after every layout): the remembered fitting's when it was made
  // from what the face is now, else a new fitting, which is then the one remembered.
  void makeFonts();
  // Has the font system load every font now, not at the paint that first draws with it.
  void loadFonts() const;
  void rememberFitting(std::optional<FittedFonts> fitting) { fitting_ = std::move(fitting); }
  const std::optional<FittedFonts>& fitting() const { return fitting_; }
  // The fonts of a layout made later: at makeDueFonts() or at the next paint, whichever is first.
  void makeFontsLater() { fontsDue_ = true; }
  void makeDueFonts() {
    if (fontsDue_ && !fontsCurrent()) makeFonts();
    fontsDue_ = false;
  }
  bool ready() const { return gdiReady_; }

  const FacePalette& palette() const { return palette_; }
  const FaceFonts& fonts() const { return fonts_; }
  bool twoColour() const { return screenColours_ <= 2; }

  void setScreen(int colours, int width) {
    screenColours_ = colours;
    screenWidth_ = width;
  }
  int screenColours() const { return screenColours_; }

  // Face names as the settings keep them.
  QString faceRequested = QStringLiteral("Arial");
  QString faceInUse;
  QString symbolFace = QStringLiteral("Symbol");

 private:
  Client* client_;
  FacePalette palette_;
  // Whether fonts_ are what makeFonts would make now.
  bool fontsCurrent() const;
  // The fonts measured for in (faceInUse and symbolFace become the faces realised).
  FaceFonts fit(const FontInputs& in);
  // Whether the faces of a remembered fitting are still the ones realised.
  bool stillRealised(const FittedFonts& fitting) const;

  FaceFonts fonts_;
  // What fonts_ were made from (nothing since free()).
  struct FontsMadeFrom {
    FontInputs inputs;
    QString faceRequested, symbolFaceAsked, symbolFaceRealised;
  };
  std::optional<FontsMadeFrom> fontsMadeFrom_;
  std::optional<FittedFonts> fitting_;
  bool gdiReady_ = false;
  bool fontsDue_ = false;
  int screenColours_ = 32767;
  int screenWidth_ = 1920;
};

// The largest character height from start down to 4 at which needed(height) is at most
// available, else 3 (start itself when it is 3 or less): the result of shrinking a font one unit
// at a time until it fits. Widths grow with the height, so it measures only a few heights.
int fitCharacterHeight(int start, int available, const std::function<int(int)>& needed);

// A font of that face whose cell (ascent + descent) is cellHeight pixels.
QFont fontWithCellHeight(const QString& family, int cellHeight, int weight = QFont::Normal,
                         QFont::StyleStrategy strategy = QFont::PreferQuality);
// Pixel size of a font: its character height.
int characterHeight(const QFont& font);
// A key caption as a font draws it: without "&", and in capitals below a character height of 8.
QString drawnKeyCaption(const QString& caption, const QFont& font);
// The width of the ink of a text.
int inkWidth(const QFontMetrics& m, const QString& text);
int cellHeight(const QFont& font);
// Whether every character of chars can be drawn with font (by its face or by the fallback).
bool canDraw(const QFont& font, const QString& chars);
// How a realised face can show the symbols: not at all, by the symbol set's codes, or by Unicode.
enum class SymbolSupport { None, SymbolCodes, Unicode };
SymbolSupport symbolSupport(const QFont& font, const QString& requestedFace, const QString& codes);
// The Unicode text a symbol-face text stands for (S is sigma, D delta, 0xAF the down arrow,
// 0xD6 the radical, - the minus sign).
QString symbolText(const QString& text);
