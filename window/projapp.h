// SPDX-FileCopyrightText: 2026 The Tavrenel developers
//
// SPDX-License-Identifier: MIT

#ifndef PROJAPP_H
#define PROJAPP_H

#include <QColor>
#include <QList>
#include <QObject>

#include <optional>
#include <utility>

class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QWidget;

// Builds the calculator's form on the top-level window and runs its calculations.
class Projapp : public QObject
{
    Q_OBJECT

public:
    explicit Projapp(QWidget *master);

    // The Calculate handler. Throws CalculationFailure, with the reason, when the entry is not a number or the
    // curve is undefined at the resulting level; the results shown before stay as they were.
    void cal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void calculateReportingFailure();

private:
    QLabel *addLabel(const QString &text, int row, const char *colour = nullptr);
    void placeLabel(QLabel *label, int row, const char *colour);
    QLabel *addValue(const QString &caption, int captionRow);
    void showResults();
    void applyColour(QLabel *label, const QColor &described);
    void fitWindowToForm();
    void announce(const QString &message);

    QWidget *master;
    QScrollArea *scroller;
    QFrame *frame4;
    QGridLayout *grid;
    QLineEdit *x1; // the entry; its text is the percentage change
    QPushButton *b1;
    std::optional<double> x2;
    std::optional<double> new_P;
    std::optional<double> c_P;
    QLabel *blank8 = nullptr;
    QLabel *c_PValue = nullptr;
    QLabel *new_PValue = nullptr;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    QWidget *announcer = nullptr; // the notification that announces each outcome to assistive technology
#endif
    // Each coloured label with the colour the form describes for it, from which the colour drawn on the
    // window's current background follows.
    QList<std::pair<QLabel *, QColor>> colouredLabels;
};

#endif
