/*
 * Describes picture and wave libraries as JSON objects with a kind and a list holding one object
 * per item, in library order. Names are converted from Windows-1250 because the JSON library needs
 * UTF-8 strings. Pixels and samples are left out; only their measurements appear. The ordered type
 * keeps the keys in the order written here.
 */
#include "library_json.h"

#include "platform/core/strings.h"
#include "platform/media/imagelist.h"
#include "platform/media/wavelist.h"

namespace tarvel {

nlohmann::ordered_json PicturesToJson(const TPictureCollection& pictures) {
  // Made an array explicitly, so that an empty library gives [] and not null.
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (int i = 0; i < pictures.Count(); ++i) {
    const TPictureCollectionItem& item = *pictures.Items(i);
    // A braced list of pairs that each begin with a string becomes an object. The colour is cast
    // to a signed 32-bit number, so one with its top bit set prints as negative.
    list.push_back({{"name", Win1250ToUtf8(item.Name())},
                    {"width", item.Width()},
                    {"height", item.Height()},
                    {"patternWidth", item.PatternWidth()},
                    {"patternHeight", item.PatternHeight()},
                    {"patternCount", item.PatternCount()},
                    {"transparent", item.Transparent()},
                    {"transparentColor", static_cast<int32_t>(item.TransparentColor())},
                    {"skipWidth", item.SkipWidth()},
                    {"skipHeight", item.SkipHeight()}});
  }
  return {{"kind", "images"}, {"pictures", std::move(list)}};
}

nlohmann::ordered_json WavesToJson(const TWaveCollection& waves) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (int i = 0; i < waves.Count(); ++i) {
    const TWaveCollectionItem& item = *waves.Items(i);
    // The size is the length of the sample data alone, without the name or format.
    list.push_back({{"name", Win1250ToUtf8(item.Name())},
                    {"size", item.Data().size()},
                    {"channels", item.Format().Channels},
                    {"samplesPerSec", item.Format().SamplesPerSec},
                    {"bitsPerSample", item.Format().BitsPerSample},
                    {"durationMs", item.Duration()}});
  }
  return {{"kind", "sounds"}, {"waves", std::move(list)}};
}

}  // namespace tarvel
