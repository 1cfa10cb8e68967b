/*
 * Walks a list in index order and builds one JSON object per entry, names converted to UTF-8. Keys
 * appear in the order written here, because ordered_json keeps insertion order.
 */
#include "lists/list_json.h"

#include "lists/midi_list.h"
#include "lists/sha256.h"
#include "lists/text_list.h"
#include "platform/core/strings.h"

namespace tarvel {

nlohmann::ordered_json TextListToJson(const TTextCollection& texts) {
  // Made an array explicitly: a default-constructed value is null, so an empty list would
  // otherwise print as null instead of [].
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (int i = 0; i < texts.Count(); ++i) {
    const TTextCollectionItem* item = texts.Items(i);
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    const TStringList& source = item->Text()->Lines();
    for (int j = 0; j < source.Count(); ++j) lines.push_back(Win1250ToUtf8(source.Strings(j)));
    entries.push_back({{"name", Win1250ToUtf8(item->Name())}, {"lines", std::move(lines)}});
  }
  return {{"kind", "texts"}, {"entries", std::move(entries)}};
}

nlohmann::ordered_json MIDIListToJson(const TMIDCollection& songs) {
  nlohmann::ordered_json entries = nlohmann::ordered_json::array();
  for (int i = 0; i < songs.Count(); ++i) {
    const TMIDCollectionItem* item = songs.Items(i);
    const TMID& mid = *item->MID();
    // An entry without bytes reaches Sha256Hex with size 0 and a pointer that may be null, so that
    // function must not read through it then.
    entries.push_back({{"name", Win1250ToUtf8(item->Name())},
                       {"size", mid.Size()},
                       {"sha256", Sha256Hex(mid.Memory(), static_cast<size_t>(mid.Size()))}});
  }
  return {{"kind", "midi"}, {"entries", std::move(entries)}};
}

}  // namespace tarvel
