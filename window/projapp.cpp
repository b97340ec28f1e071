// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "projapp.h"

#include "accessiblecontainer.h"
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
#include "accessibleentry.h"
#endif
#include "calculation.h"
#include "decimaltext.h"
#include "textcolour.h"
#include "valuelabel.h"

#include <QAccessible>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTimer>

#include <cstdio>
#include <exception>

using namespace Qt::StringLiterals;

namespace {

const QString blank = QStringLiteral("  ");
const QString changeCaption = QStringLiteral("Productivity Changes Compared to 2017 ($ per Hour): ");
const QString predictionCaption = QStringLiteral("Labor Productivity, Prediction($ per Hour): ");

// Wide enough for 20 digits of the entry's font, with the frame and margins its style draws around them.
int entryWidth(const QLineEdit *entry)
{
    entry->ensurePolished();
    QStyleOptionFrame option;
    option.initFrom(entry);
    option.lineWidth = entry->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry);
    const int textMargin = 2; // QLineEdit's own margin on each side of the text
    const int textWidth = entry->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('0'))) + 2 * textMargin;
    return entry->style()->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(textWidth, 0), entry).width();
}

} // namespace

Projapp::Projapp(QWidget *master)
    : master(master)
{
    master->setWindowTitle(QStringLiteral("Tavrenel"));
    // A screen reader meets a window named by its title, holding the form named by its heading, with no blank
    // lines and no scroll area in between (accessiblecontainer.h).
    QAccessible::installFactory(AccessibleContainer::create);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QAccessible::installFactory(AccessibleEntry::create); // the entry read whole by Orca 43 (accessibleentry.h)
#endif
    AccessibleContainer::setRole(master, QAccessible::Window);
    frame4 = new QFrame(master);
    frame4->setObjectName(QStringLiteral("frame4"));
    AccessibleContainer::setRole(frame4, QAccessible::Grouping);
    grid = new QGridLayout(frame4);
    grid->setContentsMargins(0, 0, 0, 0);
    // The form keeps its natural size and shape: a larger window leaves the space beside and below it.
    grid->setSizeConstraint(QLayout::SetFixedSize);

    addLabel(blank, 0);
    QLabel *heading = addLabel(QStringLiteral("   Tavrenel "), 1, "red");
    heading->setFont(QFont(QStringLiteral("Helvetica"), 16));
    AccessibleContainer::setRole(heading, QAccessible::Heading);
    heading->setAccessibleName(heading->text().trimmed());
    frame4->setAccessibleName(heading->accessibleName());
    addLabel(QStringLiteral("  Version " TAVRENEL_VERSION ", by the Tavrenel developers"), 2, "red");
    addLabel(blank, 5);
    addLabel(blank, 6);
    QLabel *prompt = addLabel(QStringLiteral("Enter Changes to Opioid Use in %, for example, +2 or -1: "), 7, "red");
    x1 = new QLineEdit(frame4);
    prompt->setBuddy(x1); // a screen reader announces the entry with its prompt
    x1->setFixedWidth(entryWidth(x1));
    grid->addWidget(x1, 7, 1, Qt::AlignCenter);
    b1 = new QPushButton(QStringLiteral("Calculate"), frame4);
    grid->addWidget(b1, 7, 2, Qt::AlignCenter);

    // Where the form is larger than the screen, as with a large desktop font, it scrolls inside the window.
    scroller = new QScrollArea(master);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setFocusPolicy(Qt::NoFocus); // Tab goes from control to control, scrolling each into view
    scroller->setWidgetResizable(true);
    scroller->setWidget(frame4);
    auto *masterGrid = new QGridLayout(master);
    masterGrid->addWidget(scroller, 0, 0);
    x1->setText(QStringLiteral("0.0"));
    x1->selectAll(); // the entry has the focus at start, and what the user types replaces the start value
    connect(b1, &QPushButton::clicked, this, &Projapp::calculateReportingFailure);

    // The standard keys that close a window do what the window manager's close does.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)})
        connect(new QShortcut(keys, master), &QShortcut::activated, master, &QWidget::close);
    // A desktop switched between light and dark changes the window's palette; the colours follow.
    master->installEventFilter(this);
    frame4->installEventFilter(this);
    fitWindowToForm();
}

void Projapp::cal()
{
    const Calculation calculation = calculate(x1->text().toStdString());
    if (!calculation.x2)
        throw CalculationFailure(calculation.reason);
    x2 = calculation.x2;
    if (!blank8)
        blank8 = addLabel(blank, 8);
    if (!calculation.prediction)
        throw CalculationFailure(calculation.reason);
    new_P = calculation.prediction->new_P;
    c_P = calculation.prediction->c_P;
    showResults();
}

// Qt must never see an exception leave a slot, so a failed calculation ends here, as one line on
// standard error; the window keeps what it showed, and assistive technology is told why, as it is told the
// results, so that a listener can tell a failure from a key that did nothing.
void Projapp::calculateReportingFailure()
{
    try {
        cal();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s\n", failureDiagnostic(failure.what()).c_str());
        announce(QString::fromStdString(failureMessage(failure.what())));
    }
}

QLabel *Projapp::addLabel(const QString &text, int row, const char *colour)
{
    auto *label = new QLabel(text, frame4);
    label->setTextFormat(Qt::PlainText);
    if (text.trimmed().isEmpty())
        AccessibleContainer::leaveOut(label); // the blank lines say nothing
    placeLabel(label, row, colour);
    return label;
}

void Projapp::placeLabel(QLabel *label, int row, const char *colour)
{
    if (colour) {
        const QColor described(QString::fromLatin1(colour));
        colouredLabels.append({label, described});
        applyColour(label, described);
    }
    grid->addWidget(label, row, 0, Qt::AlignCenter);
}

void Projapp::applyColour(QLabel *label, const QColor &described)
{
    // Only the text colour is the label's own; every other role follows the window.
    QPalette palette;
    palette.setColor(QPalette::WindowText, readableColour(described, master->palette()));
    label->setPalette(palette);
}

bool Projapp::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == master && event->type() == QEvent::PaletteChange) {
        for (const auto &[label, described] : std::as_const(colouredLabels))
            applyColour(label, described);
    }
    // The form grows with its results. The frame around the window, which the screen must hold too, is known
    // once the window shows: at once, where the program draws it (Wayland), or when the window manager has
    // placed the window (X11).
    if ((watched == frame4 && event->type() == QEvent::Resize) || (watched == master && event->type() == QEvent::Move))
        fitWindowToForm();
    if (watched == master && event->type() == QEvent::Show)
        QTimer::singleShot(0, this, &Projapp::fitWindowToForm);
    return QObject::eventFilter(watched, event);
}

// The window's smallest size is the whole form's, within the screen's available area, which the window
// never exceeds: where the form is larger, it scrolls, with room for a scroll bar across the other way too.
void Projapp::fitWindowToForm()
{
    QSize wanted = frame4->sizeHint().grownBy(master->layout()->contentsMargins());
    const QScreen *screen = master->screen();
    if (!screen) {
        master->setMinimumSize(wanted);
        return;
    }
    const QSize frame = master->frameGeometry().size() - master->size();
    const QSize available = screen->availableGeometry().size() - frame;
    const int scrollBar = scroller->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scroller);
    if (wanted.width() > available.width())
        wanted.rheight() += scrollBar;
    if (wanted.height() > available.height())
        wanted.rwidth() += scrollBar;
    if (master->minimumSize() != wanted.boundedTo(available))
        master->setMinimumSize(wanted.boundedTo(available));
    const QSize within = master->size().boundedTo(available);
    if (within != master->size())
        master->resize(within);
}

// A caption and, in the row below it, a value the user can select and copy. The caption is the value's
// buddy, so a screen reader reads the number itself, labelled by the caption.
QLabel *Projapp::addValue(const QString &caption, int captionRow)
{
    QLabel *captionLabel = addLabel(caption, captionRow);
    auto *value = new ValueLabel(frame4);
    placeLabel(value, captionRow + 1, "blue");
    captionLabel->setBuddy(value);
    return value;
}

void Projapp::showResults()
{
    if (!c_PValue) {
        c_PValue = addValue(changeCaption, 11);
        new_PValue = addValue(predictionCaption, 13);
    }
    c_PValue->setText(QString::fromStdString(valueText(*c_P)));
    new_PValue->setText(QString::fromStdString(valueText(*new_P)));
    announce(changeCaption.trimmed() + u' ' + c_PValue->text() + u", "_s + predictionCaption.trimmed() + u' '
             + new_PValue->text());
}

// Assistive technology tells the user each outcome where the focus is: the new values, each with its caption,
// or why the calculation failed. As an announcement where Qt has them (6.8), and before that as a notification
// that shows, which screen readers speak too.
void Projapp::announce(const QString &message)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent announcement(master, message);
    QAccessible::updateAccessibility(&announcement);
#else
    if (!announcer) {
        announcer = new QWidget(master);
        AccessibleContainer::setRole(announcer, QAccessible::Notification);
        announcer->setFixedSize(0, 0);
    }
    announcer->setAccessibleName(message);
    if (announcer->isHidden()) {
        announcer->show();
    } else {
        QAccessibleEvent shown(announcer, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
#endif
}

#include "moc_projapp.cpp"
