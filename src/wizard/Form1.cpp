#include "wizard/Form1.h"

#include "state/TypedNumber.h"
#include "wizard/Catalogue.h"
#include "wizard/FileChooser.h"
#include "wizard/GraphView.h"
#include "wizard/MultiLineBox.h"
#include "wizard/PageBuilder.h"
#include "wizard/TextConversion.h"
#include "wizard/Twips.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <utility>

namespace korvel {

Form1::Form1(const PlatformServices& services, AnalysisComputation computation, QWidget* parent)
    : QMainWindow(parent)
    , m_services(services)
    , m_computation(std::move(computation))
{
    setWindowTitle(QStringLiteral("Acrophase"));
    // Fixed size, no maximise button.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    auto* clientArea = new QWidget(this);
    clientArea->setObjectName(QStringLiteral("ClientArea"));
    clientArea->setFixedSize(Pixels(ClientWidthTwips), Pixels(ClientHeightTwips));
    setCentralWidget(clientArea);
    // The page objects and the connections below take their widgets from m_pages, so it has to be
    // filled first.
    m_pages = FindPages(BuildControls(clientArea, Catalogue(), PageLayering()));
    // The chooser, the manual entry page and the graph view have the form as their parent, which
    // deletes them with itself.
    m_chooser = new FileChooser(m_pages.chooser, m_services.messages, this);
    m_manualEntry = new ManualEntryPage(m_pages.manualEntry, this);
    m_graph = new GraphView(m_pages.graph.Picture1, this);
    buildMenus();
    wireControls();
    // The menu bar takes its height from the menus in it, so buildMenus must have run by now.
    setFixedSize(clientArea->width(), clientArea->height() + menuBar()->sizeHint().height());
    centreOnScreen();
}

Form1::~Form1() = default;

const QImage& Form1::graphImage() const
{
    return m_graph->image();
}

void Form1::wireControls()
{
    // A button's place in this array is the index its handler receives, so the array's order must
    // match the numbers Command3_Click expects. The lambda copies i, since the loop goes on
    // changing it.
    const auto command3 = m_pages.command3();
    for (int i = 0; i < static_cast<int>(command3.size()); ++i)
        connect(command3[static_cast<std::size_t>(i)], &QPushButton::clicked, this,
                [this, i] { Command3_Click(i); });
    connect(m_pages.graph.Command2_0, &QPushButton::clicked, this, [this] { Command2_Click(0); });
    connect(m_pages.graph.Command2_1, &QPushButton::clicked, this, [this] { Command2_Click(1); });
    connect(m_pages.spacing.Command6, &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(m_pages.averaging.Command7, &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(m_pages.confirm.Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(m_pages.results.Command4, &QPushButton::clicked, this, &Form1::PrintResults);
    // clicked, not toggled: only the user's changes count.
    connect(m_pages.confirm.Check1, &QCheckBox::clicked, this, &Form1::Check1_Click);
    connect(m_chooser, &FileChooser::accepted, this, &Form1::Command5_Click);
    connect(m_manualEntry, &ManualEntryPage::commitRequested, this, &Form1::CommitEntry);
    connect(m_manualEntry, &ManualEntryPage::deleteRequested, this, &Form1::DeleteEntry);
    connect(m_manualEntry, &ManualEntryPage::loadRequested, this, &Form1::LoadEntry);
    connect(m_manualEntry, &ManualEntryPage::acceptRequested, this, &Form1::AcceptManualData);
    connect(m_manualEntry, &ManualEntryPage::cancelRequested, this, &Form1::CancelManualEntry);
    // A further box that needs a lost-focus handler needs two changes: a filter installed here and
    // a branch in eventFilter.
    m_pages.period.Text1->installEventFilter(this);
    m_pages.spacing.Text4->installEventFilter(this);
}

// move() places a window's frame; frameGeometry() is its size with the title bar and
// borders, or the bare size while the window has no frame yet.
void Form1::centreOnScreen()
{
    if (const QScreen* s = screen()) {
        QRect frame(QPoint(), frameGeometry().size());
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

// The frame is known once the shown window has been framed, on some desktops only after
// it was placed (the window manager moves it then): the first time it is, the window is
// centred again with it. Later moves are the user's.
void Form1::centreWithFrameOnce()
{
    if (!m_centredWithFrame && frameGeometry().size() != size()) {
        m_centredWithFrame = true;
        centreOnScreen();
    }
}

void Form1::moveEvent(QMoveEvent* event)
{
    QMainWindow::moveEvent(event);
    centreWithFrameOnce();
}

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    centreWithFrameOnce();
    // Once per run of the program; coming back from a message box or another
    // program does not repeat it.
    if (!m_activated) {
        m_activated = true;
        Form_Activate();
    }
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // A focus that leaves with the window (a message box, another program) is
        // not lost by the box.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            if (watched == m_pages.period.Text1)
                Text1_LostFocus();
            else if (watched == m_pages.spacing.Text4)
                Text4_LostFocus();
        }
    }
    // The event is passed on and not swallowed, so the box still handles its own loss of focus.
    return QMainWindow::eventFilter(watched, event);
}

void Form1::showPage(PageId page)
{
    // Pages already shown stay shown; where they overlap, the layering decides which is seen.
    m_pages.frame(page)->show();
}

void Form1::showPages(std::initializer_list<PageId> pages)
{
    for (const PageId page : pages)
        showPage(page);
}

void Form1::hidePage(PageId page)
{
    m_pages.frame(page)->hide();
}

void Form1::hidePages(const std::vector<PageId>& pages)
{
    for (const PageId page : pages)
        hidePage(page);
}

void Form1::showAndRepaint(QWidget* control)
{
    control->show();
    control->repaint();
    // A text box whose text was set while it was hidden lays its lines out during that
    // first paint and asks for another one, posted for when the event loop next runs.
    // The loop does not run before the computation ends: the second paint is made now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    control->repaint();
}

void Form1::focus(QWidget* control)
{
    // This reason passes the test in eventFilter, so moving the focus out of Text1 or Text4 from
    // code runs their lost-focus handlers, just as a Tab or a click does.
    control->setFocus(Qt::OtherFocusReason);
}

void Form1::showMessage(const Message& message)
{
    m_services.messages.showMessage(fromStd(message.text), fromStd(message.title));
}

std::string Form1::textOf(const QLineEdit* box)
{
    return box->text().toStdString();
}

std::string Form1::textOf(const MultiLineBox* box)
{
    return box->text().toStdString();
}

double Form1::figureOf(const QLineEdit* box)
{
    // Nothing is refused here: an empty box gives 0 and a figure too large for a double gives an
    // infinity, so the caller has to judge the result.
    return ParseTypedNumber(textOf(box));
}

double Form1::figureOf(const MultiLineBox* box)
{
    // The box's lines are parted by CR LF and the parser stops at a CR, so only the first line
    // counts: 24 with 5 below it gives 24, not 245.
    return ParseTypedNumber(textOf(box));
}

} // namespace korvel
