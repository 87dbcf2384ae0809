// The joke list of hardware requirements. Each group of lines is printed in its own colour
// index while that DAC entry is still black, so it appears only as its entry fades up.

#include <array>
#include <string_view>

#include "scenes/Scenes.h"
#include "video/Display.h"
#include "video/Palette.h"
#include "video/Text.h"

namespace zavro {
namespace {

// One line of a group: the text row it is centred on, and its text.
struct Line {
    int row;
    std::string_view text;
};

// A DAC colour, with each component on the 0 to 63 scale the fades use.
struct Colour {
    int red, green, blue;
};

// Every line of a group is printed in the group's own palette entry. The text stays invisible
// while that entry is black and shows only as FadeInEntry lifts it. wait is handed to WaitRetraces
// after the fade.
struct Group {
    int entry;
    std::array<Line, 2> lines;  // a second line with row 0 is absent
    Colour colour;
    int wait;
};

constexpr Colour kRed{63, 0, 0};
constexpr Colour kGreen{0, 63, 0};
constexpr Colour kBlue{0, 0, 63};
constexpr Colour kViolet{48, 0, 63};

// Each group on either page has an entry of its own, numbered 1 to 19. Lighting one group
// therefore never shows the text of another.
constexpr std::array<Group, 11> kFirstPage = {{
    {1, {{{1, "WARNING!"}, {}}}, kRed, 60},
    {2, {{{3, "To run this demo, you will require:"}, {}}}, kGreen, 120},
    {3, {{{5, "a genuine Intel 801286"}, {}}}, kBlue, 120},
    {4, {{{7, "a genuine Microsoft Windows 95 keyboard"}, {}}}, kBlue, 120},
    {5, {{{9, "a genuine MACH 512 super-ultra-"}, {10, "accelerator video card"}}}, kBlue, 120},
    {6, {{{12, "a genuine Sony Trinitron 48\""}, {13, " Z-VGA monitor"}}}, kBlue, 120},
    {7, {{{15, "a genuine 1024-bit Gravis"}, {16, "Super-Deluxe-UltraSound Pro"}}}, kBlue, 60},
    {8, {{{17, "(with 500 megs of on-board memory)"}, {}}}, kBlue, 120},
    {9, {{{19, "a genuine Microsoft InPort"}, {20, "PCI Bus Mouse Pro"}}}, kBlue, 60},
    {10, {{{21, "(the one with many colorful buttons"}, {22, "and glows in the dark)"}}}, kBlue, 120},
    {11, {{{24, "a genuine 4-gigabyte (2 ns) SIMM"}, {}}}, kBlue, 180},
}};

// Entry 11 is lit already when the second page begins, so its line shows at once.
constexpr Line kSecondPageOpening = {1, "a genuine..."};
constexpr int kSecondPageOpeningEntry = 11;

constexpr std::array<Group, 8> kSecondPage = {{
    {12, {{{2, "Enhanced PCMCIA (type II)"}, {3, "5-terrabyte hard drive"}}}, kBlue, 60},
    {13, {{{4, "(for the swapfile(s) used later on)"}, {}}}, kBlue, 120},
    {14, {{{6, "20 ms, Ultra-Density (16 gigs) CD-ROM"}, {7, "(I don't know why, yet...)"}}}, kBlue, 120},
    {15, {{{9, "345 600 bps parallel-port MODEM"}, {10, "(for using data files on MY hard drive)"}}}, kBlue, 120},
    {16, {{{12, "70-base T, 25 gigabit Ethernet card"}, {13, "(Duh... Why do I need this, again?)"}}}, kBlue, 120},
    {17, {{{15, "Colorado 20-gigabyte tape backup"}, {16, "(you never know what might happen...)"}}}, kBlue, 120},
    {18, {{{18, "MaxyScan 48-bit-funky-color scanner"}, {19, "(isn't a scanner just fun to have?)"}}}, kBlue, 200},
    {19, {{{21, "(If you spent more than 200$"}, {22, "for all this junk, you got robbed!)"}}}, kViolet, 500},
}};

// Both lines are printed before the fade, so the whole group appears in a single fade rather than
// line by line.
void ShowGroup(const Group& group) {
    for (const Line& line : group.lines) {
        if (line.row != 0) PrintCentered(line.text, line.row, group.entry);
    }
    FadeInEntry(group.entry, group.colour.red, group.colour.green, group.colour.blue);
    WaitRetraces(group.wait);
}

}  // namespace

void WarningScreen() {
    ClearScreen();
    SelectGraphicsScreen();
    // Blacking the DAC first gives every group entry a black start, so no text shows before its
    // own fade.
    BlackOutDac();
    ClearShadowPalette();

    for (const Group& group : kFirstPage) ShowGroup(group);

    // This clears the first page's text but leaves the DAC as it is, so entries 1 to 11 stay lit
    // with nothing drawn in them.
    ClearScreen();
    PrintCentered(kSecondPageOpening.text, kSecondPageOpening.row, kSecondPageOpeningEntry);
    for (const Group& group : kSecondPage) ShowGroup(group);
}

}  // namespace zavro
