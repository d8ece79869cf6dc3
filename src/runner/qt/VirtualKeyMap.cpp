/*
 * Translates a Qt key in stages, and the first stage that knows the key decides. Number pad codes
 * come first, then letters and digits, then function keys by arithmetic, and last a search of the
 * table for named keys and symbols. Zero means "no code" throughout, both between the stages and
 * for the caller.
 */
#include "runner/qt/VirtualKeyMap.h"

namespace {

// Windows virtual-key codes of the keys that are not letters or digits.
enum : uint8_t {
    // kNumpad0 and kF1 are the starts of consecutive runs: the pad digits take 0x60 to 0x69 and F1
    // to F24 take 0x70 to 0x87, so neither run reaches the next named code.
    kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
    kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23,
    kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kSelect = 0x29, kPrint = 0x2A,
    kExecute = 0x2B, kSnapshot = 0x2C, kInsert = 0x2D, kDelete = 0x2E, kHelp = 0x2F, kLeftWin = 0x5B,
    kRightWin = 0x5C, kApps = 0x5D, kSleep = 0x5F, kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B,
    kSeparator = 0x6C, kSubtract = 0x6D, kDecimal = 0x6E, kDivide = 0x6F, kF1 = 0x70, kNumLock = 0x90,
    kScroll = 0x91, kOemSemicolon = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE,
    kOemSlash = 0xBF, kOemTilde = 0xC0, kOemOpenBracket = 0xDB, kOemBackslash = 0xDC, kOemCloseBracket = 0xDD,
    kOemQuote = 0xDE,
};

struct KeyCode {
    int qtKey;
    uint8_t virtualKey;
};

// Keys named one to one. Shifted symbols of a US keyboard map to the key they are typed on.
constexpr KeyCode kKeys[] = {
    {Qt::Key_Backspace, kBack}, {Qt::Key_Tab, kTab}, {Qt::Key_Backtab, kTab}, {Qt::Key_Clear, kClear},
    {Qt::Key_Return, kReturn}, {Qt::Key_Enter, kReturn}, {Qt::Key_Shift, kShift}, {Qt::Key_Control, kControl},
    {Qt::Key_Alt, kMenu}, {Qt::Key_AltGr, kMenu}, {Qt::Key_Pause, kPause}, {Qt::Key_CapsLock, kCapital},
    {Qt::Key_Escape, kEscape}, {Qt::Key_Space, kSpace}, {Qt::Key_PageUp, kPrior}, {Qt::Key_PageDown, kNext},
    {Qt::Key_End, kEnd}, {Qt::Key_Home, kHome}, {Qt::Key_Left, kLeft}, {Qt::Key_Up, kUp}, {Qt::Key_Right, kRight},
    {Qt::Key_Down, kDown}, {Qt::Key_Select, kSelect}, {Qt::Key_Printer, kPrint}, {Qt::Key_Execute, kExecute},
    {Qt::Key_Print, kSnapshot}, {Qt::Key_SysReq, kSnapshot}, {Qt::Key_Insert, kInsert}, {Qt::Key_Delete, kDelete},
    {Qt::Key_Help, kHelp}, {Qt::Key_Meta, kLeftWin}, {Qt::Key_Super_L, kLeftWin}, {Qt::Key_Super_R, kRightWin},
    {Qt::Key_Menu, kApps}, {Qt::Key_Sleep, kSleep}, {Qt::Key_NumLock, kNumLock}, {Qt::Key_ScrollLock, kScroll},
    {Qt::Key_Exclam, '1'}, {Qt::Key_At, '2'}, {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
    {Qt::Key_Semicolon, kOemSemicolon}, {Qt::Key_Colon, kOemSemicolon}, {Qt::Key_Equal, kOemPlus},
    {Qt::Key_Plus, kOemPlus}, {Qt::Key_Comma, kOemComma}, {Qt::Key_Less, kOemComma}, {Qt::Key_Minus, kOemMinus},
    {Qt::Key_Underscore, kOemMinus}, {Qt::Key_Period, kOemPeriod}, {Qt::Key_Greater, kOemPeriod},
    {Qt::Key_Slash, kOemSlash}, {Qt::Key_Question, kOemSlash}, {Qt::Key_QuoteLeft, kOemTilde},
    {Qt::Key_AsciiTilde, kOemTilde}, {Qt::Key_BracketLeft, kOemOpenBracket}, {Qt::Key_BraceLeft, kOemOpenBracket},
    {Qt::Key_Backslash, kOemBackslash}, {Qt::Key_Bar, kOemBackslash}, {Qt::Key_BracketRight, kOemCloseBracket},
    {Qt::Key_BraceRight, kOemCloseBracket}, {Qt::Key_Apostrophe, kOemQuote}, {Qt::Key_QuoteDbl, kOemQuote},
};

// On the number pad, digits and operators have codes of their own.
uint8_t KeypadCode(int qtKey) {
    // Key_7 on the pad gives 0x60 + 7 = 0x67, while the 7 of the main row stays 0x37.
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        return static_cast<uint8_t>(kNumpad0 + (qtKey - Qt::Key_0));
    // Pad keys not listed here, such as Enter or the arrows, return 0 and are looked up like their
    // main keyboard twins.
    switch (qtKey) {
    case Qt::Key_Asterisk: return kMultiply;
    case Qt::Key_Plus: return kAdd;
    case Qt::Key_Minus: return kSubtract;
    case Qt::Key_Period: return kDecimal;
    case Qt::Key_Comma: return kSeparator;
    case Qt::Key_Slash: return kDivide;
    default: return 0;
    }
}

}  // namespace

uint8_t VirtualKeyFromQt(int qtKey, Qt::KeyboardModifiers modifiers) {
    // This must come before the other stages: they would take a pad 5 for the main row's 5, and a
    // pad asterisk for the 8 key, where Shift types that symbol.
    if (modifiers.testFlag(Qt::KeypadModifier)) {
        if (uint8_t code = KeypadCode(qtKey))
            return code;
    }
    // Letters and digits carry their own ASCII code, in both systems.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<uint8_t>(qtKey);
    // F5 is 4 past F1, so it gives 0x70 + 4 = 0x74. Qt's own function key values do not fit in a
    // byte; only the offset is narrowed.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<uint8_t>(kF1 + (qtKey - Qt::Key_F1));
    // The first match wins, so a second entry for the same Qt key would have no effect. Several Qt
    // keys may share one code, as Equal and Plus do.
    for (const KeyCode& k : kKeys) {
        if (k.qtKey == qtKey)
            return k.virtualKey;
    }
    // The window skips the key-state table for such a key, but its press can still type
    // characters.
    return 0;
}
