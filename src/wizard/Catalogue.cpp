/*
 * Holds the window's layout as constant data: a table of control rows and a list of page names,
 * each handed out as a view of static storage that stays valid for the whole run. A control names
 * its page in the parent field, and each page's row stands before the rows of its controls. The
 * order of the rows is the order of creation, so moving a row can change both the tab order and
 * which control lies over another. How the pages themselves are stacked is set apart from that, by
 * the layering list.
 */
#include "wizard/Catalogue.h"

#include <array>

namespace korvel {

namespace {

using K = ControlKind;
// Keeps the rows short. Boxes for typed figures such as Text1 and Text4 leave it out and so are
// bold, and it combines with the other look flags by a bitwise or.
constexpr unsigned R = Regular;

// The right area, shared by Frame7, Frame9, Frame10 and Frame12.
constexpr int RightX = 3600, RightY = 240, RightW = 4215, RightH = 3375;

// Fields follow the order of ControlRow: name, parent, kind, caption, x, y, width, height, flags,
// tooltip, picture. Fields left out at the end take their defaults, so a row that gives a tooltip
// must write its flags first. Places count from the parent's corner: Command8 at x 3240 on Frame12
// stands at 3600 + 3240 = 6840 in the client area, and its right edge, 3240 + 735 = 3975, stays
// inside the page's width of 4215. Names are how other code finds a control, so renaming one here
// means changing its users as well.
constexpr ControlRow Rows[] = {
    {"Line1", "", K::Line, "", 0, 0, 7920, 15, WhiteFill},

    {"Frame1", "", K::Frame, "Source of data", 360, 240, 2535, 1455},
    {"Command3_0", "Frame1", K::Button, " >", 240, 480, 375, 255},
    {"Label4_0", "Frame1", K::Label, "Load data from disk", 720, 480, 1695, 255, R},
    {"Command3_1", "Frame1", K::Button, " >", 240, 960, 375, 255},
    {"Label4_1", "Frame1", K::Label, "Enter data manually", 720, 960, 1695, 255, R},

    {"Frame2", "", K::Frame, "Structure of data", 120, 240, 2895, 1455},
    {"Command3_3", "Frame2", K::Button, " >", 120, 480, 375, 255},
    {"Label4_3", "Frame2", K::Label, "File contains data only", 600, 480, 2175, 255, R},
    {"Command3_2", "Frame2", K::Button, " >", 120, 960, 375, 255},
    {"Label4_2", "Frame2", K::Label, "File contains times and data", 600, 960, 2175, 255, R},

    {"Frame3", "", K::Frame, "Period of cycle", 600, 240, 1695, 855},
    {"Text1", "Frame3", K::MultiLineBox, "", 240, 360, 615, 285},
    {"Label1", "Frame3", K::Label, "hours", 960, 360, 495, 255, R},

    {"Frame4", "", K::Frame, "Number of cycles", 600, 1200, 2295, 1455},
    {"Command3_5", "Frame4", K::Button, " >", 120, 480, 375, 255},
    {"Label4_5", "Frame4", K::Label, "One cycle", 600, 480, 1455, 255, R},
    {"Command3_4", "Frame4", K::Button, " >", 120, 960, 375, 255},
    {"Label4_4", "Frame4", K::Label, "More than one cycle", 600, 960, 1575, 255, R},

    {"Frame5", "", K::Frame, "Confirm parameters", 120, 240, 2655, 2415},
    {"Label2_0", "Frame5", K::Label, "Mean level", 240, 360, 975, 255, R},
    {"Text2_0", "Frame5", K::TextBox, "", 1200, 360, 1095, 285},
    {"Label2_1", "Frame5", K::Label, "Amplitude", 240, 720, 975, 255, R},
    {"Text2_1", "Frame5", K::TextBox, "", 1200, 720, 1095, 285},
    {"Check1", "Frame5", K::CheckBox, " Compute also threshold", 240, 1320, 2175, 375, R},
    {"Label15", "Frame5", K::Label, "Criterion:", 120, 1920, 735, 255, R | Hidden},
    {"Text10", "Frame5", K::TextBox, "20", 840, 1920, 375, 285, R | Centred | Hidden},
    {"Label16", "Frame5", K::Label, "%", 1320, 1920, 255, 255, R | Hidden},
    {"Command1", "Frame5", K::Button, "OK", 1680, 1800, 855, 375, R},
    // Created last so that it lies over the page's other controls.
    {"Text5", "Frame5", K::MultiLineBox, "", 120, 360, 2415, 1935,
     R | Centred | NoBorder | ButtonFace | Hidden},

    {"Frame6", "", K::Frame, "Results", 120, 240, 3375, 3375},
    {"Label3", "Frame6", K::Label, "", 120, 360, 3255, 2415, R},
    {"Command4", "Frame6", K::PictureButton, "", 1320, 2760, 735, 375, R, "Send results to printer",
     ":/korvel/printer.xpm"},

    // The file chooser. Its rows stand in the order of the keyboard's way through it.
    {"Frame7", "", K::Frame, "", RightX, RightY, RightW, RightH},
    {"Drive1", "Frame7", K::DriveList, "", 120, 2880, 1695, 315, R},
    {"Dir1", "Frame7", K::FolderList, "", 120, 360, 1695, 2340, R},
    {"File1", "Frame7", K::FileList, "", 2040, 1080, 1935, 2040, R},
    {"Text3", "Frame7", K::MultiLineBox, "", 2040, 720, 1935, 285, R | Disabled | GreyText | ButtonFace},
    {"Command5", "Frame7", K::Button, "OK", 2520, 240, 975, 375, R},

    {"Frame8", "", K::Frame, "", 120, 240, 3375, 2775},
    {"Label5", "Frame8", K::Label,
     "Equal spacing of data values is assumed.  Enter the spacing in minutes (e.g., 1 h = 60 min):", 240, 360,
     2175, 735, R},
    {"Text4", "Frame8", K::TextBox, "6", 2520, 720, 735, 285},
    {"Label14", "Frame8", K::Label,
     "Enter the clock time of the first data point (in decimal format -- e.g., 19.5 for 7:30 pm):", 240, 1200,
     2175, 615, R},
    {"Text11", "Frame8", K::TextBox, "0", 2520, 1560, 735, 285},
    {"Command6", "Frame8", K::Button, "OK", 1200, 2160, 975, 375, R},

    {"Frame9", "", K::Frame, "", RightX, RightY, RightW, RightH},

    {"Frame10", "", K::Frame, "", RightX, RightY, RightW, RightH},
    {"Label17", "Frame10", K::Label, "Label17", 480, 240, 3255, 255, R | Centred | GreyText},
    {"Picture1", "Frame10", K::Picture, "", 480, 480, 3255, 1815, WhiteFill},
    {"Command2_0", "Frame10", K::Button, ">", 480, 2640, 375, 255},
    {"Label6_0", "Frame10", K::Label, "Start a whole new analysis", 960, 2640, 2055, 255, R},
    {"Command2_1", "Frame10", K::Button, ">", 480, 3000, 375, 255},
    {"Label6_1", "Frame10", K::Label, "Same parameters, new file", 960, 3000, 2175, 255, R},
    {"Command3_6", "Frame10", K::PictureButton, "", 3480, 2760, 495, 375, R, "Copy graph to Clipboard",
     ":/korvel/clipboard.xpm"},

    {"Frame11", "", K::Frame, "", 360, 240, 2895, 2295},
    {"Label7", "Frame11", K::Label, "Number of cycles to be averaged:", 360, 360, 1335, 495, R},
    {"Text6", "Frame11", K::TextBox, "1", 1800, 480, 615, 285},
    {"Label8", "Frame11", K::Label, "Number of cycles to be skipped:", 360, 960, 1335, 495, R},
    {"Text7", "Frame11", K::TextBox, "0", 1800, 1080, 615, 285},
    {"Command7", "Frame11", K::Button, "OK", 1080, 1680, 735, 375, R},

    // The manual entry page; the keyboard goes Text8, Text9, List1, List2, OK, Cancel.
    {"Frame12", "", K::Frame, "", RightX, RightY, RightW, RightH},
    {"Label9", "Frame12", K::Label, "Time units (h)", 360, 240, 1215, 255, R},
    {"Label10", "Frame12", K::Label, "Data values", 1680, 240, 1215, 255, R},
    {"Label11", "Frame12", K::Label, "Sample size", 3240, 240, 855, 255, R},
    {"Text8", "Frame12", K::MultiLineBox, "", 360, 480, 1095, 285},
    {"Text9", "Frame12", K::MultiLineBox, "", 1680, 480, 1095, 285},
    {"List1", "Frame12", K::ListBox, "", 360, 840, 1095, 2400},
    {"List2", "Frame12", K::ListBox, "", 1680, 840, 1095, 2400},
    {"Label12", "Frame12", K::Label, "", 3240, 480, 855, 255, R},
    {"Label13", "Frame12", K::Label, "", 3240, 720, 855, 255, R},
    {"Command8", "Frame12", K::Button, "OK", 3240, 1920, 735, 495, R},
    {"Command9", "Frame12", K::Button, "Cancel", 3240, 2640, 735, 375, R},
};

// Each Frame row of the table is named here once. Frame7, Frame9, Frame10 and Frame12 fill the
// same rectangle, so if several of them are shown, only the last in this list is seen. The other
// pages end at x 3495 or before (Frame6: 120 + 3375), left of the right area at 3600, so they
// overlap only one another. The array's size is written out: a new page needs a larger number, and
// a number larger than the list would leave null names at its end.
constexpr std::array<const char*, 12> Layering
    = {"Frame1", "Frame2", "Frame4", "Frame3",  "Frame5",  "Frame6",
       "Frame7", "Frame8", "Frame9", "Frame10", "Frame11", "Frame12"};

} // namespace

std::span<const ControlRow> Catalogue()
{
    // A view of the table, not a copy. Its length comes from the array, so an added row needs no
    // change here.
    return Rows;
}

std::span<const char* const> PageLayering()
{
    // The order of this view carries its meaning, so a caller must keep it when stacking the
    // pages.
    return Layering;
}

} // namespace korvel
