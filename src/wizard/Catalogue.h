#pragma once
// The catalogue of the window: every page and control as one row of data (name, kind,
// caption, place and size in twips, look). PageBuilder turns the rows into widgets;
// the actions find the widgets by name. Group members carry their index in the name:
// Command3(5) is "Command3_5".

#include <span>

namespace korvel {

enum class ControlKind
{
    Frame, // a page (PageFrame); its parent is the client area
    Line, // a one-pixel line
    Button, // push button with a caption
    PictureButton, // push button with a picture and a tooltip, no caption
    Label, // word-wrapped label
    TextBox, // single-line text box (QLineEdit)
    MultiLineBox, // multi-line text box that reads with CR LF breaks
    CheckBox,
    ListBox, // single-selection list
    DriveList, // drop-down list of drives (file system roots)
    FolderList, // folder tree of the current path
    FileList, // files of one folder
    Picture // retained drawing surface with a thin border
};

// Look flags; a control without Regular is bold.
enum ControlFlag : unsigned
{
    Regular = 1u << 0,
    Hidden = 1u << 1, // a control hidden at start (pages always start hidden)
    Centred = 1u << 2, // text centred
    GreyText = 1u << 3, // text in the button-shadow colour
    Disabled = 1u << 4, // takes neither focus nor typing
    NoBorder = 1u << 5,
    ButtonFace = 1u << 6, // background in the button-face colour
    WhiteFill = 1u << 7 // white background
};

struct ControlRow
{
    const char* name; // object name
    const char* parent; // the page it stands on; "" for the client area
    ControlKind kind;
    const char* caption; // caption or initial text
    int x, y, width, height; // twips, from the top left of the parent
    unsigned flags = 0;
    const char* tooltip = "";
    const char* picture = ""; // resource path of a button picture
};

// The whole catalogue, in creation order (which is also the tab order within a page).
std::span<const ControlRow> Catalogue();

// The pages from bottom to top: where shown pages overlap, a later one covers an
// earlier one.
std::span<const char* const> PageLayering();

// The client area below the menu bar, in twips. An outer size of 7950 x 3735 twips
// (caption, menu bar and borders included) leaves too little room under this
// platform's taller title and menu bars, so the client area itself gets that size:
// every page ends inside it (the right area ends at 7815 x 3615).
inline constexpr int ClientWidthTwips = 7950;
inline constexpr int ClientHeightTwips = 3735;

} // namespace korvel
