/*
 * Reads song notation in two stages. The text is first cut into lines of words that remember their
 * line numbers; one pass over those lines then fills in the song, stores patterns and plays each
 * track as it is met. A track's patterns are expanded into one flat run of tokens before notes and
 * times are worked out, so a pattern has to stand above the track that uses it. The same goes for
 * the metre, which the track's bar lines are measured against. Checks on the song as a whole come
 * last, and any mistake ends the parse with an ESongError.
 */
#include "song_parser.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>
#include <vector>

namespace tarvel {

namespace {

// Split stores no empty words, which is why later code may look at the first character of a token
// without a check.
struct Token {
  std::string Text;
  int Line = 0;
};

struct Pattern {
  std::vector<Token> Body;
};

// Where a token came from once patterns are expanded, and how far it is transposed.
struct PlacedToken {
  Token Tok;
  int Transpose = 0;
};

// Serves one text: Parse adds to the song and pattern table kept here, so it is meant to run once
// per object.
class Parser {
 public:
  // The name is set before Split runs, because Split can already fail and the message needs it.
  Parser(const std::string& text, std::string name) : name_(std::move(name)) { Split(text); }

  // Every branch must move i forward or throw. The single-line directives step by one, while Block
  // leaves i after the "end" of its block.
  TSong Parse() {
    size_t i = 0;
    while (i < lines_.size()) {
      const std::vector<Token>& words = lines_[i];
      const std::string& head = words[0].Text;
      if (head == "song") {
        song_.Title = Quoted(words, 1);
        ++i;
      } else if (head == "tempo") {
        song_.Tempo = Number(words, 1, 20, 300);
        ++i;
      } else if (head == "meter") {
        ParseMeter(words);
        ++i;
      } else if (head == "pattern") {
        if (words.size() != 2) Fail(words[0].Line, "pattern wants one name");
        const std::string patternName = words[1].Text;
        if (patterns_.count(patternName)) Fail(words[0].Line, "pattern " + patternName + " is defined twice");
        // The body is kept as plain tokens. Its notes and its references to other patterns are
        // looked at only when a track plays it, so a pattern may name one defined further down,
        // provided both stand above the track.
        patterns_[patternName].Body = Block(i);
      } else if (head == "track") {
        TSongTrack track = TrackHeader(words);
        const int line = words[0].Line;
        const std::vector<Token> body = Block(i);
        Play(track, body, line);
        song_.Tracks.push_back(std::move(track));
      } else {
        Fail(words[0].Line, "unknown directive '" + head + "'");
      }
    }
    if (song_.Tracks.empty()) Fail(0, "the song has no tracks");
    const int64_t length = song_.LengthTicks();
    if (length <= 0) Fail(0, "the song is empty");
    // The divisor cannot be zero: the smallest metre that ParseMeter accepts, 1/16, still gives a
    // bar of 480 * 4 / 16 = 120 ticks.
    if (length % song_.BarTicks() != 0) Fail(0, "the song does not end on a bar line");
    for (const TSongTrack& t : song_.Tracks) {
      if (t.Length != length) {
        Fail(0, "track \"" + t.Name + "\" lasts " + std::to_string(t.Length) + " ticks but the song lasts " +
                    std::to_string(length) + "; every track must end together so the song loops cleanly");
      }
    }
    return song_;
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw ESongError(name_ + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " + message);
  }

  // Goes over each line twice, first to drop the comment and then to cut words at white space. A
  // carriage return counts as white space, so files with Windows line ends read the same.
  void Split(const std::string& text) {
    std::istringstream in(text);
    std::string raw;
    int line = 0;
    while (std::getline(in, raw)) {
      ++line;
      std::string clean;
      bool quoted = false;
      for (char c : raw) {
        if (c == '"') quoted = !quoted;
        // "#" opens a comment only at the start of a word, since it also marks sharps (F#4).
        const bool wordStart = clean.empty() || std::isspace(static_cast<unsigned char>(clean.back()));
        if (c == '#' && !quoted && wordStart) break;
        clean += c;
      }
      std::vector<Token> words;
      std::string word;
      quoted = false;
      for (char c : clean) {
        if (c == '"') quoted = !quoted;
        // Spaces inside quotes do not end a word, so a name of several words stays one token. The
        // quote marks stay in it for Quoted to check and remove.
        if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
          if (!word.empty()) words.push_back({word, line});
          word.clear();
        } else {
          word += c;
        }
      }
      if (quoted) Fail(line, "unterminated string");
      if (!word.empty()) words.push_back({word, line});
      // Lines left with no words are dropped, so every stored line has a words[0].
      if (!words.empty()) lines_.push_back(std::move(words));
    }
  }

  std::string Quoted(const std::vector<Token>& words, size_t at) const {
    if (at >= words.size()) Fail(words[0].Line, "a quoted name is missing");
    const std::string& w = words[at].Text;
    if (w.size() < 2 || w.front() != '"' || w.back() != '"') Fail(words[at].Line, "expected a quoted name");
    return w.substr(1, w.size() - 2);
  }

  // Accepts a token only if all of it is a number in range. std::stoi throws when there are no
  // digits or the value does not fit an int, but it stops quietly at the 'x' of "12x", which the
  // count of used characters catches. A leading plus is allowed, so a shift may be written ^+7.
  int ToInt(const Token& tok, int lo, int hi) const {
    size_t used = 0;
    int value = 0;
    try {
      value = std::stoi(tok.Text, &used);
    } catch (const std::exception&) {
      Fail(tok.Line, "'" + tok.Text + "' is not a number");
    }
    if (used != tok.Text.size()) Fail(tok.Line, "'" + tok.Text + "' is not a number");
    if (value < lo || value > hi) {
      Fail(tok.Line, tok.Text + " lies outside " + std::to_string(lo) + " to " + std::to_string(hi));
    }
    return value;
  }

  int Number(const std::vector<Token>& words, size_t at, int lo, int hi) const {
    if (at >= words.size()) Fail(words[0].Line, words[0].Text + " wants a number");
    return ToInt(words[at], lo, hi);
  }

  // For 6/8 the bar becomes 480 * 4 * 6 / 8 = 1440 ticks. The bottom is held to powers of two
  // because the MIDI writer can store nothing else.
  void ParseMeter(const std::vector<Token>& words) {
    if (words.size() != 2) Fail(words[0].Line, "meter wants TOP/BOTTOM");
    const std::string& m = words[1].Text;
    const size_t slash = m.find('/');
    if (slash == std::string::npos) Fail(words[1].Line, "meter wants TOP/BOTTOM");
    song_.MeterTop = ToInt({m.substr(0, slash), words[1].Line}, 1, 32);
    song_.MeterBottom = ToInt({m.substr(slash + 1), words[1].Line}, 1, 32);
    const int b = song_.MeterBottom;
    if (b != 1 && b != 2 && b != 4 && b != 8 && b != 16) Fail(words[1].Line, "the meter's bottom must be 1, 2, 4, 8 or 16");
  }

  // The lines after a block's head up to its "end", joined; i moves past the "end".
  std::vector<Token> Block(size_t& i) {
    // Noted before i moves, so that a missing "end" is reported at the head of the block and not
    // at the end of the text.
    const int startLine = lines_[i][0].Line;
    std::vector<Token> body;
    for (++i; i < lines_.size(); ++i) {
      if (lines_[i][0].Text == "end") {
        if (lines_[i].size() != 1) Fail(lines_[i][0].Line, "nothing may follow 'end'");
        ++i;
        return body;
      }
      // Line breaks inside a block carry no meaning and are lost here; each token still knows its
      // own line for error messages.
      body.insert(body.end(), lines_[i].begin(), lines_[i].end());
    }
    Fail(startLine, "block without 'end'");
  }

  // After the name come pairs of a setting and its value, in any order. A setting left out keeps
  // the default from TSongTrack, and one given twice takes the last value.
  TSongTrack TrackHeader(const std::vector<Token>& words) const {
    TSongTrack t;
    t.Name = Quoted(words, 1);
    for (size_t k = 2; k < words.size(); k += 2) {
      const std::string& key = words[k].Text;
      if (k + 1 >= words.size()) Fail(words[k].Line, key + " wants a value");
      const Token& v = words[k + 1];
      if (key == "channel") {
        t.Channel = ToInt(v, 0, 15);
      } else if (key == "program") {
        t.Program = ToInt(v, 0, 127);
      } else if (key == "volume") {
        t.Volume = ToInt(v, 0, 127);
      } else if (key == "pan") {
        t.Pan = ToInt(v, 0, 127);
      } else if (key == "reverb") {
        t.Reverb = ToInt(v, 0, 127);
      } else if (key == "chorus") {
        t.Chorus = ToInt(v, 0, 127);
      } else {
        Fail(words[k].Line, "unknown track setting '" + key + "'");
      }
    }
    return t;
  }

  // Copies plain tokens to out and replaces each @ reference by the named pattern's tokens,
  // calling itself for references inside that pattern. Shifts add up on the way down: a pattern
  // called with ^12 that calls another with ^-5 plays the inner one 7 semitones up.
  void Expand(const std::vector<Token>& body, int transpose, int depth, std::vector<PlacedToken>& out) const {
    for (const Token& tok : body) {
      if (tok.Text[0] != '@') {
        out.push_back({tok, transpose});
        continue;
      }
      // A pattern that refers to itself would otherwise recurse without end.
      if (depth > 16) Fail(tok.Line, "patterns nest too deeply (a pattern that uses itself?)");
      std::string spec = tok.Text.substr(1);
      int repeat = 1;
      int shift = 0;
      // The repeat count is cut off before the shift, so the order in the notation is fixed:
      // @riff^12*2 gives 2 repeats, then a shift of 12, then the name riff. Written as @riff*2^12
      // it fails, because "2^12" is not a number.
      const size_t star = spec.find('*');
      if (star != std::string::npos) {
        repeat = ToInt({spec.substr(star + 1), tok.Line}, 1, 256);
        spec = spec.substr(0, star);
      }
      const size_t caret = spec.find('^');
      if (caret != std::string::npos) {
        shift = ToInt({spec.substr(caret + 1), tok.Line}, -48, 48);
        spec = spec.substr(0, caret);
      }
      auto it = patterns_.find(spec);
      if (it == patterns_.end()) Fail(tok.Line, "no pattern named " + spec + " (patterns must be defined before use)");
      for (int r = 0; r < repeat; ++r) Expand(it->second.Body, transpose + shift, depth + 1, out);
    }
  }

  // One duration word: w h q e s, each optionally dotted (.) or a triplet (t).
  int64_t DurationPart(const std::string& d, int line) const {
    if (d.empty()) Fail(line, "empty duration");
    int64_t ticks = 0;
    switch (d[0]) {
      case 'w': ticks = kTicksPerQuarter * 4; break;
      case 'h': ticks = kTicksPerQuarter * 2; break;
      case 'q': ticks = kTicksPerQuarter; break;
      case 'e': ticks = kTicksPerQuarter / 2; break;
      case 's': ticks = kTicksPerQuarter / 4; break;
      default: Fail(line, "unknown duration '" + d + "' (w h q e s, with . or t)");
    }
    // A dot adds half and a triplet takes two thirds: q. is 720 ticks and qt is 320. Even the
    // shortest value divides evenly, s. being 180 and st 80, so no ticks are lost to rounding.
    const std::string mods = d.substr(1);
    if (mods == ".") {
      ticks += ticks / 2;
    } else if (mods == "t") {
      ticks = ticks * 2 / 3;
    } else if (!mods.empty()) {
      Fail(line, "unknown duration '" + d + "' (w h q e s, with . or t)");
    }
    return ticks;
  }

  // Adds up parts joined by underscores: h_e is 960 + 240 = 1200 ticks. An underscore at either
  // end leaves an empty part, which DurationPart rejects.
  int64_t Duration(const std::string& spec, int line) const {
    int64_t total = 0;
    size_t from = 0;
    while (true) {
      const size_t tie = spec.find('_', from);
      total += DurationPart(spec.substr(from, tie == std::string::npos ? std::string::npos : tie - from), line);
      if (tie == std::string::npos) break;
      from = tie + 1;
    }
    return total;
  }

  // C4, F#3, Bb2 (C4 is key 60) or n36 (a key number, for percussion).
  int Key(const std::string& name, int transpose, int line) const {
    int key = 0;
    // The name is never empty here, as Play turns away empty chord notes first.
    if (name[0] == 'n') {
      key = ToInt({name.substr(1), line}, 0, 127);
    } else {
      static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
      auto step = steps.find(name[0]);
      if (step == steps.end()) Fail(line, "'" + name + "' is not a note");
      size_t at = 1;
      int alter = 0;
      // Only a small b is a flat, since the note B is a capital. Signs add up, so ## raises by
      // two.
      while (at < name.size() && (name[at] == '#' || name[at] == 'b')) {
        alter += name[at] == '#' ? 1 : -1;
        ++at;
      }
      if (at >= name.size()) Fail(line, "'" + name + "' has no octave");
      const int octave = ToInt({name.substr(at), line}, -1, 9);
      // Octave -1 starts at key 0, hence the + 1: F#3 is 4 * 12 + 5 + 1 = 54.
      key = (octave + 1) * 12 + step->second + alter;
    }
    key += transpose;
    // The range is checked after sharps, flats and the shift, because an octave within its limits
    // can still lead too far: G9 is key 127, but A9 would be 129.
    if (key < 0 || key > 127) {
      const std::string moved = transpose != 0 ? " moved by " + std::to_string(transpose) : std::string();
      Fail(line, "'" + name + "'" + moved + " lies outside the MIDI keys 0 to 127");
    }
    return key;
  }

  // Walks the expanded tokens with a running position in ticks. Duration, velocity and legato hold
  // until changed, also across the borders of patterns, so a pattern can alter how the notes after
  // it sound. Each track starts again from the defaults.
  void Play(TSongTrack& track, const std::vector<Token>& body, int headLine) const {
    std::vector<PlacedToken> tokens;
    Expand(body, 0, 0, tokens);
    int64_t pos = 0;
    int64_t duration = kTicksPerQuarter;
    int velocity = 80;
    // The percentage of its duration for which a key is held; the rest of the time is silence
    // before the next note.
    int legato = track.Channel == 9 ? 50 : 92;
    const int64_t bar = song_.BarTicks();
    for (const PlacedToken& p : tokens) {
      const std::string& t = p.Tok.Text;
      const int line = p.Tok.Line;
      if (t == "|") {
        // Bar lines take no time and may be left out. They only check that the position is a whole
        // number of bars.
        if (pos % bar != 0) {
          Fail(line, "bar line in track \"" + track.Name + "\" falls " + std::to_string(pos % bar) +
                         " ticks into bar " + std::to_string(pos / bar + 1));
        }
        continue;
      }
      // The digit test leaves other words that begin with v to be read as notes, where they are
      // reported.
      if (t[0] == 'v' && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1]))) {
        velocity = ToInt({t.substr(1), line}, 1, 127);
        continue;
      }
      if (t[0] == 'l' && t.size() > 1 && std::isdigit(static_cast<unsigned char>(t[1]))) {
        legato = ToInt({t.substr(1), line}, 1, 100);
        continue;
      }
      const size_t colon = t.find(':');
      const std::string notes = t.substr(0, colon);
      // Without a colon the token is all notes and the last duration stays in force.
      if (colon != std::string::npos) duration = Duration(t.substr(colon + 1), line);
      if (notes != "r") {
        // A quarter at 92 percent is held for 480 * 92 / 100 = 441 ticks. The lower limit of 1
        // matters for short notes at low legato, where the division gives 0.
        const int64_t held = std::max<int64_t>(1, duration * legato / 100);
        size_t from = 0;
        while (true) {
          const size_t plus = notes.find('+', from);
          const std::string one = notes.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
          if (one.empty()) Fail(line, "empty note in chord '" + t + "'");
          // The notes of a chord share one start; the position moves on only after the last of
          // them.
          track.Notes.push_back({pos, held, Key(one, p.Transpose, line), velocity});
          if (plus == std::string::npos) break;
          from = plus + 1;
        }
      }
      pos += duration;
    }
    if (tokens.empty()) Fail(headLine, "track \"" + track.Name + "\" is empty");
    // This is the time written, rests and the gaps between notes included, so tracks can be
    // compared whatever their legato.
    track.Length = pos;
  }

  std::string name_;
  std::vector<std::vector<Token>> lines_;
  std::map<std::string, Pattern> patterns_;
  TSong song_;
};

}  // namespace

// The longest track sets the length; a song without tracks gives 0.
int64_t TSong::LengthTicks() const {
  int64_t length = 0;
  for (const TSongTrack& t : Tracks) length = std::max(length, t.Length);
  return length;
}

TSong ParseSong(const std::string& text, const std::string& name) { return Parser(text, name).Parse(); }

}  // namespace tarvel
