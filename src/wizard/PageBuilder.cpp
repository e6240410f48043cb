/*
 * Turns a table of control rows into a tree of Qt widgets. Each row is made by the factory for its
 * kind, then given its name, geometry, font and first visibility in one shared loop, and recorded
 * by name so that later rows can use it as their parent. Once the rows are built, the pages are
 * raised in the given order, which settles which one lies on top.
 */
#include "wizard/PageBuilder.h"

#include "wizard/ChoiceButton.h"
#include "wizard/FolderTree.h"
#include "wizard/MultiLineBox.h"
#include "wizard/PageFrame.h"
#include "wizard/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace korvel {

namespace {

bool has(const ControlRow& row, ControlFlag flag)
{
    return (row.flags & flag) != 0;
}

// Sets the role for the active, inactive and disabled groups alike. The palette read is a copy, so
// it has to be set back to take effect.
void setColour(QWidget* w, QPalette::ColorRole role, const QColor& colour)
{
    QPalette palette = w->palette();
    palette.setColor(role, colour);
    w->setPalette(palette);
}

QWidget* makeButton(const ControlRow& row, QWidget* parent)
{
    auto* button = new ChoiceButton(QString::fromUtf8(row.caption), parent);
    // A click must move the focus first, so that a text box's lost-focus action runs
    // before the button's own.
    button->setFocusPolicy(Qt::StrongFocus);
    // Push buttons in a dialog are auto-default unless told otherwise, which would let Enter press
    // one.
    button->setAutoDefault(false);
    if (row.kind == ControlKind::PictureButton) {
        const QPixmap picture(QString::fromUtf8(row.picture));
        button->setIcon(picture);
        // Without this the icon would be limited to the style's icon size; the picture keeps its
        // own.
        button->setIconSize(picture.size());
        button->setToolTip(QString::fromUtf8(row.tooltip));
    }
    return button;
}

QWidget* makeLabel(const ControlRow& row, QWidget* parent)
{
    auto* label = new QLabel(QString::fromUtf8(row.caption), parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment((has(row, Centred) ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop);
    if (has(row, GreyText))
        setColour(label, QPalette::WindowText, label->palette().color(QPalette::Dark));
    return label;
}

QWidget* makeMultiLineBox(const ControlRow& row, QWidget* parent)
{
    auto* box = new MultiLineBox(parent);
    box->setText(QString::fromUtf8(row.caption));
    box->setCentred(has(row, Centred));
    if (has(row, NoBorder))
        box->setFrameShape(QFrame::NoFrame);
    QPalette palette = box->palette();
    if (has(row, ButtonFace)) {
        // Copied group by group, so a disabled box takes the disabled button colour and not the
        // active one.
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Base, palette.color(QPalette::Button));
    }
    if (has(row, GreyText)) {
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            palette.setColor(group, QPalette::Text, palette.color(QPalette::Dark));
    }
    box->setPalette(palette);
    if (has(row, Disabled)) {
        box->setEnabled(false);
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

QWidget* makePicture(QWidget* parent)
{
    auto* picture = new QLabel(parent);
    picture->setFrameStyle(QFrame::Box | QFrame::Plain);
    picture->setLineWidth(1);
    picture->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return picture;
}

QWidget* makeLine(QWidget* parent)
{
    // A bare widget draws nothing by itself; a fill such as WhiteFill over the row's geometry
    // makes the line visible.
    return new QWidget(parent);
}

QWidget* makeWidget(const ControlRow& row, QWidget* parent)
{
    switch (row.kind) {
    case ControlKind::Frame:
        return new PageFrame(QString::fromUtf8(row.caption), parent);
    case ControlKind::Line:
        return makeLine(parent);
    case ControlKind::Button:
    case ControlKind::PictureButton:
        return makeButton(row, parent);
    case ControlKind::Label:
        return makeLabel(row, parent);
    case ControlKind::TextBox: {
        auto* edit = new QLineEdit(QString::fromUtf8(row.caption), parent);
        if (has(row, Centred))
            edit->setAlignment(Qt::AlignCenter);
        edit->setTextMargins(0, 0, 0, 0);
        return edit;
    }
    case ControlKind::MultiLineBox:
        return makeMultiLineBox(row, parent);
    case ControlKind::CheckBox:
        return new QCheckBox(QString::fromUtf8(row.caption), parent);
    case ControlKind::ListBox:
    case ControlKind::FileList: {
        auto* list = new QListWidget(parent);
        list->setSelectionMode(QAbstractItemView::SingleSelection);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        return list;
    }
    case ControlKind::DriveList:
        return new QComboBox(parent);
    case ControlKind::FolderList:
        return new FolderTree(parent);
    case ControlKind::Picture:
        return makePicture(parent);
    }
    // Reached only by a kind without a case above. The switch has no default, so compilers that
    // check enum switches can report a kind left out.
    return new QWidget(parent);
}

} // namespace

QFont CatalogueFont(bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    // Unlike a point size, a pixel size does not follow the screen's logical DPI, in keeping with
    // controls placed by pixel rectangles.
    font.setPixelSize(10);
    font.setBold(bold);
    return font;
}

BuiltControls BuildControls(QWidget* clientArea, std::span<const ControlRow> rows,
                            std::span<const char* const> layering)
{
    BuiltControls built;
    for (const ControlRow& row : rows) {
        const QString parentName = QString::fromUtf8(row.parent);
        // An empty parent name means the client area. A named parent must come in an earlier row,
        // as the lookup sees only what is already built.
        QWidget* parent = parentName.isEmpty() ? clientArea : built.widget(parentName);
        Q_ASSERT(parent);
        QWidget* w = makeWidget(row, parent);
        w->setObjectName(QString::fromUtf8(row.name));
        w->setGeometry(PixelRect(row.x, row.y, row.width, row.height));
        // Bold is the rule and Regular marks the exceptions.
        w->setFont(CatalogueFont(!has(row, Regular)));
        if (has(row, WhiteFill)) {
            // A plain widget does not paint its Window colour unless auto-fill is on.
            w->setAutoFillBackground(true);
            setColour(w, QPalette::Window, Qt::white);
        }
        // Children of a hidden frame appear together with it, except those with the Hidden flag,
        // which stay hidden until shown themselves.
        if (row.kind == ControlKind::Frame || has(row, Hidden))
            w->hide();
        // Names must be unique: a repeated one would replace the earlier widget in the map.
        built.add(w->objectName(), w);
    }
    // Each raise() goes above the one before, so the last name ends on top; names that were not
    // built are skipped.
    for (const char* name : layering) {
        if (QWidget* page = built.widget(QString::fromUtf8(name)))
            page->raise();
    }
    return built;
}

} // namespace korvel
