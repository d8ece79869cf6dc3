// Helpers shared by the window's Qt tests.
#pragma once

#include <QColor>
#include <QImage>

#include "runner/qt/CloseQuestion.h"

class QWidget;

// Answers the close question without a box, and counts how often it was asked.
class FakeCloseQuestion : public CCloseQuestion {
public:
    explicit FakeCloseQuestion(bool answer, int* asked) : m_answer(answer), m_asked(asked) {}
    bool ConfirmClose(QWidget*) override {
        ++*m_asked;
        return m_answer;
    }

private:
    bool m_answer;
    int* m_asked;
};

// What the widget shows, painted offscreen, at one pixel per unit.
QImage GrabWidget(QWidget& widget);

// True when the two colours differ by at most `tolerance` in every channel.
bool Near(QColor a, QColor b, int tolerance = 8);
