#include "wizard/Form1.h"

#include "wizard/Catalogue.h"
#include "wizard/FileChooser.h"
#include "wizard/GraphView.h"
#include "wizard/MultiLineBox.h"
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
    m_controls = BuildControls(clientArea, Catalogue(), PageLayering());
    m_chooser = new FileChooser(m_controls, m_services.messages, this);
    m_manualEntry = new ManualEntryPage(m_controls, this);
    m_graph = new GraphView(m_controls, this);
    buildMenus();
    wireControls();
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
    for (int i = 0; i <= 6; ++i) {
        const QByteArray name = "Command3_" + QByteArray::number(i);
        connect(control<QPushButton>(name.constData()), &QPushButton::clicked, this,
                [this, i] { Command3_Click(i); });
    }
    for (int i = 0; i <= 1; ++i) {
        const QByteArray name = "Command2_" + QByteArray::number(i);
        connect(control<QPushButton>(name.constData()), &QPushButton::clicked, this,
                [this, i] { Command2_Click(i); });
    }
    connect(control<QPushButton>("Command6"), &QPushButton::clicked, this, &Form1::Command6_Click);
    connect(control<QPushButton>("Command7"), &QPushButton::clicked, this, &Form1::Command7_Click);
    connect(control<QPushButton>("Command1"), &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(control<QPushButton>("Command4"), &QPushButton::clicked, this, &Form1::PrintResults);
    // clicked, not toggled: only the user's changes count.
    connect(control<QCheckBox>("Check1"), &QCheckBox::clicked, this, &Form1::Check1_Click);
    connect(m_chooser, &FileChooser::accepted, this, &Form1::Command5_Click);
    connect(m_manualEntry, &ManualEntryPage::commitRequested, this, &Form1::CommitEntry);
    connect(m_manualEntry, &ManualEntryPage::deleteRequested, this, &Form1::DeleteEntry);
    connect(m_manualEntry, &ManualEntryPage::loadRequested, this, &Form1::LoadEntry);
    connect(m_manualEntry, &ManualEntryPage::acceptRequested, this, &Form1::AcceptManualData);
    connect(m_manualEntry, &ManualEntryPage::cancelRequested, this, &Form1::CancelManualEntry);
    control("Text1")->installEventFilter(this);
    control("Text4")->installEventFilter(this);
}

void Form1::centreOnScreen()
{
    if (const QScreen* s = screen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(s->availableGeometry().center());
        move(frame.topLeft());
    }
}

void Form1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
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
            if (watched == control("Text1"))
                Text1_LostFocus();
            else if (watched == control("Text4"))
                Text4_LostFocus();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QWidget* Form1::control(const char* name) const
{
    QWidget* w = m_controls.widget(QString::fromUtf8(name));
    Q_ASSERT_X(w, "Form1::control", name);
    return w;
}

void Form1::showControl(const char* name)
{
    control(name)->show();
}

void Form1::hideControl(const char* name)
{
    control(name)->hide();
}

void Form1::showControls(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        showControl(name);
}

void Form1::hideControls(std::initializer_list<const char*> names)
{
    for (const char* name : names)
        hideControl(name);
}

void Form1::showAndRepaint(const char* name)
{
    QWidget* w = control(name);
    w->show();
    w->repaint();
    // A text box whose text was set while it was hidden lays its lines out during that
    // first paint and asks for another one, posted for when the event loop next runs.
    // The loop does not run before the computation ends: the second paint is made now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    w->repaint();
}

void Form1::focus(const char* name)
{
    control(name)->setFocus(Qt::OtherFocusReason);
}

QString Form1::boxText(const char* name) const
{
    QWidget* w = control(name);
    if (auto* box = qobject_cast<MultiLineBox*>(w))
        return box->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    return {};
}

void Form1::setBoxText(const char* name, const QString& text)
{
    QWidget* w = control(name);
    if (auto* box = qobject_cast<MultiLineBox*>(w))
        box->setText(text);
    else if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setText(text);
}

} // namespace korvel
