#include "Themes.h"

#include <array>

namespace qm::tools {
namespace {

// General MIDI programs (0-based) and drum-kit keys used here.
enum Program {
    kCelesta = 8,
    kCello = 42,
    kStrings = 48,
    kSlowStrings = 49,
    kChoir = 52,
    kHarp = 46,
    kTimpani = 47,
    kTrumpet = 56,
    kHorn = 60,
    kBrass = 61,
    kOboe = 68,
    kFlute = 73,
    kFingerBass = 33,
};
enum Drum {
    kKick = 36,
    kSnare = 38,
    kFloorTom = 41,
    kClosedHat = 42,
    kLowTom = 45,
    kMidTom = 47,
    kCrash = 49,
    kHighTom = 50,
    kRide = 51,
    kMaracas = 70,
};

// Harp arpeggio over five chord notes, low to high: up and back in eighths.
constexpr std::array<int, 8> kArpeggio = {0, 1, 2, 3, 4, 3, 2, 1};

std::string Repeat(std::string_view text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out.append(text);
    return out;
}

// ---- the menu: "Over the Marsh" ----

struct MenuBar {
    std::array<const char*, 5> harp;  // chord notes, low to high
    const char* pad;                  // the strings' chord
    const char* root;                 // the cello
};

constexpr MenuBar kDm{{"D3", "A3", "D4", "F4", "A4"}, "[D4 F4 A4]", "D3"};
constexpr MenuBar kBb{{"Bb2", "F3", "Bb3", "D4", "F4"}, "[D4 F4 Bb4]", "Bb2"};
constexpr MenuBar kF{{"F3", "C4", "F4", "A4", "C5"}, "[C4 F4 A4]", "F2"};
constexpr MenuBar kC{{"C3", "G3", "C4", "E4", "G4"}, "[C4 E4 G4]", "C3"};
constexpr MenuBar kGm{{"G2", "D3", "G3", "Bb3", "D4"}, "[D4 G4 Bb4]", "G2"};
constexpr MenuBar kA{{"A2", "E3", "A3", "C#4", "E4"}, "[C#4 E4 A4]", "A2"};

// Two eight-bar halves; the last bar's A major leads back to the first bar's D minor.
constexpr std::array<MenuBar, 16> kMenuBars = {kDm, kBb, kF, kC,  kDm, kBb, kGm, kA,
                                               kBb, kF,  kC, kDm, kBb, kF,  kGm, kA};

constexpr const char* kMenuTune =
    "D5:1.5 E5:0.5 F5:1 A5:1 | G5:1.5 F5:0.5 D5:2 | C5:1.5 D5:0.5 F5:1 A5:1 | G5:3 r:1 | "
    "A5:1.5 G5:0.5 F5:1 E5:1 | D5:1.5 F5:0.5 Bb5:2 | A5:1 G5:1 F5:1 D5:1 | E5:3 C#5:1 |";
constexpr const char* kMenuAnswer =
    "F5:2 D5:1 F5:1 | A5:2 C6:1 A5:1 | G5:1.5 A5:0.5 G5:1 E5:1 | F5:2 D5:2 | "
    "D6:1.5 C6:0.5 Bb5:1 A5:1 | C6:1.5 A5:0.5 F5:2 | G5:1 A5:1 Bb5:1 G5:1 | A5:2 E5:1 C#5:1 |";
// A celesta's bell on the answer's long notes.
constexpr const char* kMenuBells = "F6:2 r:2 | A6:2 r:2 | r:4 | D6:2 r:2 | r:4 | C7:2 r:2 | r:4 | A6:2 r:2 |";

}  // namespace

Score MenuTheme() {
    Score s(84.0, 4, 16);
    s.Part(0, "Flute", kFlute, 100, 70, 70);
    s.Part(1, "Oboe", kOboe, 96, 58, 70);
    s.Part(2, "Harp", kHarp, 92, 40, 80, 20);
    s.Part(3, "Strings", kSlowStrings, 78, 88, 90, 40);
    s.Part(4, "Cello", kCello, 84, 64, 60);
    s.Part(5, "Celesta", kCelesta, 60, 96, 100);
    s.Part(9, "Drums", 0, 70, 64, 50);

    for (int bar = 0; bar < 16; ++bar) {
        const MenuBar& b = kMenuBars[static_cast<std::size_t>(bar)];
        const double at = 4.0 * bar;
        std::string harp;
        for (int step : kArpeggio) harp += std::string(b.harp[static_cast<std::size_t>(step)]) + ":0.5 ";
        s.Phrase(2, at, harp, bar % 2 == 0 ? 72 : 64, 1.0);
        // Softer strings under the first half, fuller under the answer.
        s.Phrase(3, at, std::string(b.pad) + ":4", bar < 8 ? 48 : 64, 1.0);
        s.Phrase(4, at, std::string(b.root) + ":2 " + b.root + ":2", 70, 0.98);
    }
    s.Phrase(0, 0.0, kMenuTune, 88, 0.95);
    s.Phrase(1, 32.0, kMenuAnswer, 84, 0.95);
    s.Phrase(5, 32.0, kMenuBells, 70, 1.0);
    // A heartbeat of drums under the answer: a floor tom and soft maracas.
    s.Drums(32.0, kFloorTom, Repeat("x.....o.x.......", 8), 52);
    s.Drums(32.0, kMaracas, Repeat("..o...o...o...o.", 8), 60);
    return s;
}

namespace {

// ---- the battle: "Reed Arena" ----

struct BattleBar {
    const char* root;  // the strings' ostinato and the bass start here
    const char* stab;  // the brass chord
    const char* timpani;
};

constexpr BattleBar kEm{"E3", "[E4 G4 B4]", "E2"};
constexpr BattleBar kC2{"C3", "[E4 G4 C5]", "C2"};
constexpr BattleBar kD2{"D3", "[D4 F#4 A4]", "D2"};
constexpr BattleBar kB2{"B2", "[D#4 F#4 B4]", "B1"};
constexpr BattleBar kAm{"A2", "[E4 A4 C5]", "A1"};
constexpr BattleBar kF2{"F3", "[F4 A4 C5]", "F2"};

// The second half turns to A minor, then to F (the Phrygian step) before the B major that leads home.
constexpr std::array<BattleBar, 16> kBattleBars = {kEm, kEm, kC2, kD2, kEm, kEm, kC2, kB2,
                                                   kAm, kEm, kC2, kD2, kAm, kEm, kF2, kB2};

constexpr const char* kBattleHorn =
    "E4:1.5 B4:0.5 B4:1 A4:0.5 B4:0.5 | G4:1.5 F#4:0.5 E4:2 | E4:1 G4:1 C5:1.5 B4:0.5 | A4:1.5 F#4:0.5 D4:2 "
    "| "
    "E4:1.5 B4:0.5 B4:1 C5:0.5 D5:0.5 | E5:1.5 D5:0.5 B4:2 | C5:1 B4:1 A4:1 G4:1 | F#4:2 D#4:1 B3:1 |";
constexpr const char* kBattleTrumpet =
    "A4:1 C5:1 E5:1.5 D5:0.5 | B4:2 G4:1 B4:1 | C5:1 E5:1 G5:1.5 F#5:0.5 | F#5:2 D5:1 A4:1 | "
    "A5:1.5 G5:0.5 E5:1 C5:1 | B4:1.5 E5:0.5 G5:2 | F5:1 E5:1 F5:1 A5:1 | F#5:2 D#5:1 B4:1 |";

// Root, root, octave, root, fifth, root, octave, fifth: eighths that never stop.
std::string Ostinato(const char* root) {
    const int key = ParseKey(root).value_or(52);
    const int steps[] = {0, 0, 12, 0, 7, 0, 12, 7};
    static constexpr const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    std::string out;
    for (int step : steps) {
        const int k = key + step;
        out += std::string(kNames[k % 12]) + std::to_string(k / 12 - 1) + ":0.5 ";
    }
    return out;
}

void BattleDrums(Score& s) {
    // Bars 1-7 and 9-15: the groove; bars 8 and 16 end with a tom run into the next bar.
    const std::string groove = "X...x.x.X...x...";
    const std::string fillKick = "X...x.x.X.......";
    for (int half = 0; half < 2; ++half) {
        const double at = 32.0 * half;
        s.Drums(at, kKick, Repeat(groove, 7) + fillKick, 96);
        s.Drums(at, kSnare, Repeat("....X.......X...", 7) + "....X...........", 90);
        s.Drums(at, half == 0 ? kClosedHat : kRide, Repeat("x.o.x.o.x.o.x.o.", 7) + "x.o.x.o.........", 70);
        s.Drums(at, kCrash, "X" + std::string(127, '.'), 90);
        // The run down the toms over the last two beats.
        s.Drums(at + 30.0, kHighTom, "xx......", 96);
        s.Drums(at + 30.0, kMidTom, "..xx....", 96);
        s.Drums(at + 30.0, kLowTom, "....xx..", 100);
        s.Drums(at + 30.0, kFloorTom, "......xX", 100);
    }
    // Under the second half, a war drum on the off-beats.
    s.Drums(32.0, kFloorTom, Repeat("..x...x...x..x..", 7), 70);
}

}  // namespace

Score BattleTheme() {
    Score s(144.0, 4, 16);
    s.Part(0, "Horn", kHorn, 110, 56, 60);
    s.Part(1, "Trumpet", kTrumpet, 100, 70, 60);
    s.Part(2, "Strings", kStrings, 92, 40, 50);
    s.Part(3, "Bass", kFingerBass, 100, 64, 20);
    s.Part(4, "Brass", kBrass, 90, 84, 60);
    s.Part(5, "Choir", kChoir, 76, 64, 90, 30);
    s.Part(6, "Timpani", kTimpani, 100, 64, 60);
    s.Part(9, "Drums", 0, 100, 64, 40);

    for (int bar = 0; bar < 16; ++bar) {
        const BattleBar& b = kBattleBars[static_cast<std::size_t>(bar)];
        const double at = 4.0 * bar;
        const std::string root = b.root;
        s.Phrase(2, at, Ostinato(b.root), bar % 4 == 0 ? 86 : 78, 0.45);
        const std::string low = root.substr(0, root.size() - 1) + std::to_string(root.back() - '0' - 1);
        s.Phrase(3, at, Repeat(low + ":0.5 ", 8), 92, 0.7);
        s.Phrase(6, at, std::string(b.timpani) + ":1 r:3", 100, 1.0);
        const std::string stab = b.stab;
        // Stabs on one and the "and" of two; the second half adds beat four.
        s.Phrase(4, at, stab + ":1.5 " + stab + ":2.5", 96, 0.3);
        if (bar >= 8) {
            s.Phrase(4, at + 3.0, stab + ":1", 84, 0.3);
            s.Phrase(5, at, stab + ":4", 70, 1.0);
        }
    }
    s.Phrase(0, 0.0, kBattleHorn, 100, 0.9);
    s.Phrase(1, 32.0, kBattleTrumpet, 96, 0.9);
    // The horn holds chord notes under the trumpet.
    s.Phrase(0, 32.0, "C4:4 | B3:4 | E4:4 | D4:4 | C4:4 | B3:4 | C4:4 | D#4:4 |", 80, 0.98);
    BattleDrums(s);
    return s;
}

std::vector<Theme> Themes() { return {{"menu", MenuTheme()}, {"battle", BattleTheme()}}; }

}  // namespace qm::tools
