// Mapping between Qt's keys and the framework's virtual-key codes.
#include "platform/ui/Keys.h"

#include <QKeyEvent>
#include <utility>

namespace {

// Keys whose code differs from Qt's; letters and digits share their codes.
const std::pair<int, Word> kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Clear, VK_CLEAR},
    {Qt::Key_Return, VK_RETURN},
    {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL},
    {Qt::Key_Alt, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},
    {Qt::Key_CapsLock, VK_CAPITAL},
    {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_PageUp, VK_PRIOR},
    {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Select, VK_SELECT},
    {Qt::Key_Printer, VK_PRINT},
    {Qt::Key_Execute, VK_EXECUTE},
    {Qt::Key_Print, VK_SNAPSHOT},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Help, VK_HELP},
    {Qt::Key_Meta, VK_LWIN},
    {Qt::Key_Menu, VK_APPS},
    {Qt::Key_NumLock, VK_NUMLOCK},
    {Qt::Key_ScrollLock, VK_SCROLL},
    {Qt::Key_Semicolon, VK_OEM_1},
    {Qt::Key_Colon, VK_OEM_1},
    {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},
    {Qt::Key_Comma, VK_OEM_COMMA},
    {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},
    {Qt::Key_Underscore, VK_OEM_MINUS},
    {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD},
    {Qt::Key_Slash, VK_OEM_2},
    {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},
    {Qt::Key_AsciiTilde, VK_OEM_3},
    {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},
    {Qt::Key_Backslash, VK_OEM_5},
    {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6},
    {Qt::Key_BraceRight, VK_OEM_6},
    {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits on the common layout are still the digit keys.
    {Qt::Key_ParenRight, '0'},
    {Qt::Key_Exclam, '1'},
    {Qt::Key_At, '2'},
    {Qt::Key_NumberSign, '3'},
    {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'},
    {Qt::Key_AsciiCircum, '6'},
    {Qt::Key_Ampersand, '7'},
    {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'},
};

// Consulted only for keys carrying Qt's keypad modifier, and by QtKeyOf before kKeys. The reverse
// mapping takes the first match, so VK_DECIMAL becomes Key_Period, never Key_Comma.
const std::pair<int, Word> kKeypadKeys[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},      {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
};

}  // namespace

TShortCut ShortCut(Word key, TShiftState shift) {
    // Keys using any of the top four bits would collide with the modifier flags scShift, scCtrl
    // and scAlt, so they give scNone. Example: ShortCut('N', {ssCtrl}) is 0x4E | 0x4000 = 0x404E.
    if (key & 0xF000) return scNone;
    TShortCut result = key;
    if (shift.Contains(ssShift)) result |= scShift;
    if (shift.Contains(ssCtrl)) result |= scCtrl;
    if (shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

void ShortCutToKey(TShortCut shortCut, Word& key, TShiftState& shift) {
    // The low twelve bits are the key, so 0x404E gives back 'N' with ssCtrl.
    key = shortCut & 0x0FFF;
    shift = {};
    if (shortCut & scShift) shift.Include(ssShift);
    if (shortCut & scCtrl) shift.Include(ssCtrl);
    if (shortCut & scAlt) shift.Include(ssAlt);
}

QString ShortCutToText(TShortCut shortCut) { return ui::KeySequenceOf(shortCut).toString(QKeySequence::NativeText); }

namespace ui {

Word VirtualKeyOf(const QKeyEvent& event) {
    const int key = event.key();
    // Keypad digits and operators get codes of their own: Key_5 with the keypad modifier is
    // VK_NUMPAD0 + 5 = 0x65. Other keypad keys, such as Enter, fall through to the common mapping.
    if (event.modifiers() & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return static_cast<Word>(VK_NUMPAD0 + (key - Qt::Key_0));
        for (const auto& [qt, vk] : kKeypadKeys)
            if (qt == key) return vk;
    }
    // Qt numbers digits and capital letters by their ASCII codes, as the virtual keys do, so they
    // pass unchanged.
    if ((key >= Qt::Key_0 && key <= Qt::Key_9) || (key >= Qt::Key_A && key <= Qt::Key_Z)) return static_cast<Word>(key);
    // Example: Key_F4 is three past Key_F1, giving VK_F1 + 3 = VK_F4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    for (const auto& [qt, vk] : kKeys)
        if (qt == key) return vk;
    // A zero makes RouteKeyPress and RouteKeyRelease skip every key stage for this event.
    return 0;
}

// Meta has no shift-state item and is dropped, and ssDouble is never set here.
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons) {
    TShiftState shift;
    if (modifiers & Qt::ShiftModifier) shift.Include(ssShift);
    if (modifiers & Qt::ControlModifier) shift.Include(ssCtrl);
    if (modifiers & Qt::AltModifier) shift.Include(ssAlt);
    if (buttons & Qt::LeftButton) shift.Include(ssLeft);
    if (buttons & Qt::RightButton) shift.Include(ssRight);
    if (buttons & Qt::MiddleButton) shift.Include(ssMiddle);
    return shift;
}

Qt::KeyboardModifiers ModifiersOf(TShiftState shift) {
    Qt::KeyboardModifiers modifiers;
    if (shift.Contains(ssShift)) modifiers |= Qt::ShiftModifier;
    if (shift.Contains(ssCtrl)) modifiers |= Qt::ControlModifier;
    if (shift.Contains(ssAlt)) modifiers |= Qt::AltModifier;
    return modifiers;
}

int QtKeyOf(Word key) {
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) return key;
    // Numpad digits come back as plain digit keys without the keypad modifier, so VirtualKeyOf on
    // the result gives '5', not VK_NUMPAD5.
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return Qt::Key_0 + (key - VK_NUMPAD0);
    if (key >= VK_F1 && key <= VK_F24) return Qt::Key_F1 + (key - VK_F1);
    for (const auto& [qt, vk] : kKeypadKeys)
        if (vk == key) return qt;
    // The first match wins: VK_TAB gives Key_Tab and VK_OEM_1 gives Key_Semicolon. The
    // shifted-digit rows are never reached, as digits return above.
    for (const auto& [qt, vk] : kKeys)
        if (vk == key) return qt;
    return Qt::Key_unknown;
}

QKeySequence KeySequenceOf(TShortCut shortCut) {
    if (shortCut == scNone) return {};
    Word key;
    TShiftState shift;
    ShortCutToKey(shortCut, key, shift);
    return QKeySequence(QKeyCombination(ModifiersOf(shift), static_cast<Qt::Key>(QtKeyOf(key))));
}

QChar CharacterOf(const QKeyEvent& event) {
    const Qt::KeyboardModifiers mods = event.modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    // Ctrl held together with Alt still types, so only Alt or Meta without Ctrl suppresses the
    // character.
    if ((mods & (Qt::AltModifier | Qt::MetaModifier)) && !ctrl) return {};
    switch (event.key()) {
        case Qt::Key_Return:
        // Ctrl+Enter types a line feed, which CharacterEvent in the key routing turns back into
        // Ctrl+Return.
        case Qt::Key_Enter: return ctrl ? QChar(u'\n') : QChar(u'\r');
        case Qt::Key_Escape: return QChar(0x1B);
        case Qt::Key_Backspace: return QChar(u'\b');
        case Qt::Key_Tab:
        // Ctrl+Tab types nothing, so it stays a key for the stages; Shift+Tab (Backtab) still
        // types a tab.
        case Qt::Key_Backtab: return ctrl ? QChar() : QChar(u'\t');
        default: break;
    }
    if (ctrl) {
        // Control characters count from 1: Ctrl+C gives 'C' - 'A' + 1 = 3. Any other Ctrl key
        // types nothing.
        if (event.key() >= Qt::Key_A && event.key() <= Qt::Key_Z) return QChar(event.key() - Qt::Key_A + 1);
        return {};
    }
    const QString text = event.text();
    // Only the first character of the text counts, and only when it is printable, so keys whose
    // text is a control code type nothing here.
    if (text.isEmpty() || !text.at(0).isPrint()) return {};
    return text.at(0);
}

}  // namespace ui
