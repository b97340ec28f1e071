// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#include "projapp.h"

#include "calculation.h"
#include "doubletext.h"
#include "textcolour.h"

#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QShortcut>
#include <QStyle>
#include <QStyleOptionFrame>

#include <cstdio>
#include <exception>

namespace {

const QString blank = QStringLiteral("  ");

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
    frame4 = new QFrame(master);
    grid = new QGridLayout(frame4);
    grid->setContentsMargins(0, 0, 0, 0);

    addLabel(blank, 0);
    QLabel *heading = addLabel(QStringLiteral("   Tavrenel "), 1, "red");
    heading->setFont(QFont(QStringLiteral("Helvetica"), 16));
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

    auto *masterGrid = new QGridLayout(master);
    masterGrid->addWidget(frame4, 0, 0);
    x1->setText(QStringLiteral("0.0"));
    x1->selectAll(); // the entry has the focus at start, and what the user types replaces the start value
    connect(b1, &QPushButton::clicked, this, &Projapp::calculateReportingFailure);

    // The standard keys that close a window do what the window manager's close does.
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_W), QKeySequence(Qt::CTRL | Qt::Key_Q)})
        connect(new QShortcut(keys, master), &QShortcut::activated, master, &QWidget::close);
    // A desktop switched between light and dark changes the window's palette; the colours follow.
    master->installEventFilter(this);
}

void Projapp::cal()
{
    x2 = useLevel(readEntry(x1->text().toStdString()));
    if (!blank8)
        blank8 = addLabel(blank, 8);
    const Prediction prediction = predict(*x2);
    new_P = prediction.new_P;
    c_P = prediction.c_P;
    showResults();
}

// Qt must never see an exception leave a slot, so a failed calculation ends here, as one line on
// standard error; the window keeps what it showed.
void Projapp::calculateReportingFailure()
{
    try {
        cal();
    } catch (const std::exception &failure) {
        std::fprintf(stderr, "%s\n", failureDiagnostic(failure).c_str());
    }
}

QLabel *Projapp::addLabel(const QString &text, int row, const char *colour)
{
    auto *label = new QLabel(text, frame4);
    label->setTextFormat(Qt::PlainText);
    if (colour) {
        const QColor described(QString::fromLatin1(colour));
        colouredLabels.append({label, described});
        applyColour(label, described);
    }
    grid->addWidget(label, row, 0, Qt::AlignCenter);
    return label;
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
    return QObject::eventFilter(watched, event);
}

// A caption and, in the row below it, a value the user can select and copy. The caption is the value's
// buddy, so a screen reader reads the number itself, labelled by the caption.
QLabel *Projapp::addValue(const QString &caption, int captionRow)
{
    QLabel *captionLabel = addLabel(caption, captionRow);
    QLabel *value = addLabel(QString(), captionRow + 1, "blue");
    value->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    value->setFocusPolicy(Qt::StrongFocus); // Tab reaches it, so the keyboard alone can copy the number
    captionLabel->setBuddy(value);
    return value;
}

void Projapp::showResults()
{
    if (!c_PValue) {
        c_PValue = addValue(QStringLiteral("Productivity Changes Compared to 2017 ($ per Hour): "), 11);
        new_PValue = addValue(QStringLiteral("Labor Productivity, Prediction($ per Hour): "), 13);
    }
    c_PValue->setText(QString::fromStdString(valueText(*c_P)));
    new_PValue->setText(QString::fromStdString(valueText(*new_P)));
}

#include "moc_projapp.cpp"
