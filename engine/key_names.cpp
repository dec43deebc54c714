#include "engine/key_names.h"

#include <array>

#include "engine/key_table.h"
#include "resources/strings.h"

namespace {

// Captions that the face draws otherwise than their text reads, and the text that reads as drawn.
struct DrawnCaption {
  int caption, text;
};
constexpr DrawnCaption drawnCaptions[] = {
    {key::multiply, textId(32100)},       {key::deltaPercent, textId(32101)},  {key::rollDown, textId(32102)},
    {key::point, textId(32103)},          {key::sigmaPlus, textId(32104)},     {caption::clearStat, textId(32105)},
    {caption::sqrtX, textId(32106)},      {caption::deltaDays, textId(32107)}, {caption::weightedMean, textId(32108)},
    {caption::xEstimate, textId(32109)},  {caption::yEstimate, textId(32110)}, {caption::mean, textId(32111)},
    {caption::sigmaMinus, textId(32112)},
};

// The f and g layers of these keys drop the prefix and do what the key does alone.
bool actsUnshifted(KeyCode code, int layer) {
  switch (code) {
    case key::divide:
    case key::multiply:
    case key::subtract:
    case key::add:
    case key::off:
    case key::sto:
    case key::rcl: return true;
    case key::chs:
    case key::eex: return layer == key::f;
    default: return false;
  }
}

std::string captionText(int caption) {
  for (const DrawnCaption& d : drawnCaptions)
    if (d.caption == caption) return loadText(d.text);
  std::string text = loadText(caption);
  std::erase(text, '&');  // the mnemonic marks
  return text;
}

int layerIndex(int layer) { return layer == key::f ? 1 : layer == key::g ? 2 : 0; }

using Names = std::array<std::string, 3 * 50>;

Names makeNames() {
  Names names;
  for (const KeyInfo& k : keyTable) {
    const KeyCode code = k.code;
    names[code] = captionText(k.caption);
    for (int layer : {int(key::f), int(key::g)}) {
      std::string& name = names[layerIndex(layer) * 50 + code];
      const int caption = layer == key::f ? k.fCaption : k.gCaption;
      if (caption != 0) {
        name = captionText(caption);
        // The captions under the CLEAR title are its functions.
        if (layer == key::f && code >= key::sst && code <= key::enter) name = loadText(caption::clear) + ' ' + name;
      } else if (actsUnshifted(code, layer)) {
        name = names[code];
      } else {
        name = captionText(layer) + ' ' + names[code];
      }
    }
  }
  return names;
}

}  // namespace

const std::string& tapeName(KeyCode code, int layer) {
  static const Names names = makeNames();
  static const std::string none;
  if (!isKeyCode(code)) return none;
  return names[static_cast<std::size_t>(layerIndex(layer) * 50 + code)];
}
