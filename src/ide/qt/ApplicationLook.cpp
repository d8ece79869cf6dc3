/*
 * Turns a look's command number into three things: a Qt style, a palette and a style sheet for the
 * bars. Apply checks the number once and then asks StyleOf, PaletteOf and BarStyleOf for the
 * parts. DockModeOf stands apart: it only answers which docking mode suits a look, and its caller
 * has to act on it. A new look needs a case in these functions and a place in the range that
 * IsLook tests.
 */
#include "ide/qt/ApplicationLook.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace ApplicationLook {

namespace {

// The looks below fill this by position, so changing the order of the fields would recolour them
// all without a compiler error.
struct Colours {
    QColor window, base, alternate, text, button, highlight, highlightedText, mid;
};

// Spreads eight colours over the palette's roles. `mid` serves for placeholder and disabled text
// too, so it has to be readable on both `window` and `base`.
QPalette MakePalette(const Colours& c) {
    QPalette p;
    p.setColor(QPalette::Window, c.window);
    p.setColor(QPalette::WindowText, c.text);
    p.setColor(QPalette::Base, c.base);
    p.setColor(QPalette::AlternateBase, c.alternate);
    p.setColor(QPalette::Text, c.text);
    p.setColor(QPalette::Button, c.button);
    p.setColor(QPalette::ButtonText, c.text);
    p.setColor(QPalette::ToolTipBase, c.base);
    p.setColor(QPalette::ToolTipText, c.text);
    p.setColor(QPalette::PlaceholderText, c.mid);
    p.setColor(QPalette::Highlight, c.highlight);
    p.setColor(QPalette::HighlightedText, c.highlightedText);
    p.setColor(QPalette::Mid, c.mid);
    p.setColor(QPalette::Midlight, c.alternate);
    // setColor without a group sets a role for all groups, so the disabled colours must come after
    // the general ones or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, c.mid);
    p.setColor(QPalette::Disabled, QPalette::WindowText, c.mid);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, c.mid);
    return p;
}

// Grey, square and plain: the classic desktop.
QPalette Office2000() {
    return MakePalette({"#d4d0c8", "#ffffff", "#e8e6e1", "#000000", "#d4d0c8", "#0a246a", "#ffffff", "#808080"});
}
// Light, with a soft blue selection.
QPalette OfficeXp() {
    return MakePalette({"#f3f2ef", "#ffffff", "#eeedea", "#1b1b1b", "#f8f7f5", "#b6bdd2", "#000000", "#8c8a84"});
}
// Pale blue bars.
QPalette Office2003() {
    return MakePalette({"#dbe7f7", "#ffffff", "#e9f0fa", "#0b1f3a", "#c4daf5", "#fbd78c", "#000000", "#6f8fb8"});
}
// Warm beige with the deep blue selection.
QPalette WindowsXp() {
    return MakePalette({"#ece9d8", "#ffffff", "#f4f2e8", "#000000", "#f5f4ea", "#316ac5", "#ffffff", "#aca899"});
}
// Dark, for long evenings.
QPalette Vs2005Dark() {
    return MakePalette({"#2d2d30", "#1e1e1e", "#252526", "#dcdcdc", "#3e3e42", "#264f78", "#ffffff", "#7a7a7a"});
}

// The default case is how LookOfficeXp itself gets its palette, not only a fallback; BarStyleOf
// works the same way.
QPalette PaletteOf(int look) {
    switch (look) {
    case IdeCommand::LookOffice2000: return Office2000();
    case IdeCommand::LookOffice2003: return Office2003();
    case IdeCommand::LookWindowsXp: return WindowsXp();
    case IdeCommand::LookVs2005: return Vs2005Dark();
    default: return OfficeXp();
    }
}

// The classic look keeps Qt's Windows style, the others the flatter Fusion.
QString StyleOf(int look) {
    return look == IdeCommand::LookOffice2000 ? QStringLiteral("Windows") : QStringLiteral("Fusion");
}

// The bars carry most of a look's character: flat, gradient or dark.
QString BarStyleOf(int look) {
    switch (look) {
    // An empty sheet is a real choice: once Apply installs it, the bar rules of the look before
    // are gone.
    case IdeCommand::LookOffice2000: return QString();
    case IdeCommand::LookOffice2003:
        return QStringLiteral(
            "QMenuBar, QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #e3efff, stop:1 #b4d2f7); }"
            "QToolBar { border-bottom: 1px solid #6f8fb8; } QStatusBar { background: #c4daf5; }");
    case IdeCommand::LookWindowsXp:
        return QStringLiteral(
            "QToolBar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fcfcf9, stop:1 #e0dcc8);"
            " border-bottom: 1px solid #aca899; } QStatusBar { background: #ece9d8; border-top: 1px solid #aca899; }");
    case IdeCommand::LookVs2005:
        // The status bar is bright blue here, so its labels get their own colours; for them the
        // sheet outranks the palette's text colours.
        return QStringLiteral("QToolBar { border-bottom: 1px solid #3f3f46; } QStatusBar { background: #007acc; }"
                              "QStatusBar QLabel { color: white; } QStatusBar QLabel:disabled { color: #7fbde6; }");
    default:
        return QStringLiteral("QToolBar { background: #f7f6f3; border-bottom: 1px solid #c9c7ba; }");
    }
}

} // namespace

// Office 2003 and VS 2005 give 128; every other number, known or not, gives 2.
int DockModeOf(int look) {
    return look == IdeCommand::LookOffice2003 || look == IdeCommand::LookVs2005 ? kDockSmart : kDockPlain;
}

void Apply(int look) {
    // Replaced before any use, so that style, palette and bars all come from the same look.
    if (!IsLook(look)) look = kDefault;
    // The factory returns null for a style it does not have; the current style then stays while
    // the colours still change. setStyle takes ownership of the new style. It also sets the
    // palette back, so the look's palette has to be installed after it.
    if (QStyle* style = QStyleFactory::create(StyleOf(look))) QApplication::setStyle(style);
    QApplication::setPalette(PaletteOf(look));
    qApp->setStyleSheet(BarStyleOf(look));
}

} // namespace ApplicationLook
