// The question the window asks before closing ends the program.
//
// It is an interface so that tests can answer it without a modal box; the window owns whichever it is given.
#pragma once

class QWidget;

class CCloseQuestion {
public:
    static constexpr const char* kText = "The action will terminate the program, continue ?";
    static constexpr const char* kCaption = "Warning";

    virtual ~CCloseQuestion() = default;
    // True when the user agrees to end the program.
    virtual bool ConfirmClose(QWidget* parent) = 0;
};

// Asks with a modal Yes/No message box.
class CMessageBoxCloseQuestion : public CCloseQuestion {
public:
    bool ConfirmClose(QWidget* parent) override;
};
