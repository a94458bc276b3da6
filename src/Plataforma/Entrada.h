// The keyboard and mouse as the game code sees them: Win32 virtual-key codes, the held state of
// keys and buttons (as the system's key state), the double-click time and the relative mouse.
#pragma once

#include <cstdint>

// Virtual-key codes kept from the original platform.
enum : uint32_t {
    VK_LBUTTON = 0x01,
    VK_RBUTTON = 0x02,
    VK_MBUTTON = 0x04,
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_PAUSE = 0x13,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_MULTIPLY = 0x6A,
    VK_ADD = 0x6B,
    VK_SUBTRACT = 0x6D,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_F10 = 0x79,
    VK_F11 = 0x7A,
    VK_F12 = 0x7B,
    VK_OEM_3 = 0xC0, // the key right of L on the Spanish layout
    VK_OEM_5 = 0xDC, // the key left of 1 on the Spanish layout
};

// Mouse-key flags of the mouse messages' wParam.
enum : uint32_t {
    MK_LBUTTON = 0x01,
    MK_RBUTTON = 0x02,
    MK_SHIFT = 0x04,
    MK_CONTROL = 0x08,
    MK_MBUTTON = 0x10,
};

// True while the key (or VK_LBUTTON, VK_RBUTTON, VK_MBUTTON) is down, as of the input events
// translated so far.
bool PlataformaTeclaPulsada(uint32_t teclaVirtual);
// Sets the held state directly (the translation does it for every event; tests and playback too).
void PlataformaFijaTecla(uint32_t teclaVirtual, bool pulsada);
// Forgets every held key and button.
void PlataformaLimpiaTeclas();

// The longest time between two presses of a double click, in milliseconds.
uint32_t PlataformaTiempoDobleClick();

// The input method for double-byte text: while it is on, the system's text input is kept on and
// typed characters outside the single-byte code page reach the window as WM_IME_CHAR with their
// double-byte (Shift-JIS) code; while off they are dropped.
void PlataformaActivaIme(bool activa);
bool PlataformaIsImeActivo();
// While the input method is on: the focused field's rectangle in back-buffer coordinates, where
// the system shows the candidates of what is being composed (scaled with the picture). Off, it
// is ignored; switching it off forgets the rectangle.
void PlataformaColocaIme(int32_t x, int32_t y, int32_t ancho, int32_t alto);
// The rectangle the system was last given, in window coordinates; false while the input method
// is off or has not been placed since it came on.
bool PlataformaRectanguloIme(int32_t& x, int32_t& y, int32_t& ancho, int32_t& alto);

// The relative mouse: while acquired, the movement and wheel of the mouse (wheel in units of 120
// a notch, positive away from the user) add up until read.
void PlataformaRatonAdquiere();
void PlataformaRatonSuelta();
bool PlataformaRatonAdquirido();
// The movement since the last read; false (and zeros) when not acquired.
bool PlataformaRatonLee(int32_t& dx, int32_t& dy, int32_t& rueda);
// Adds movement (called by the event translation).
void PlataformaRatonAcumula(int32_t dx, int32_t dy, int32_t rueda);
// Hides the system cursor and keeps it in the window while relative (no effect without a window).
void PlataformaRatonRelativo(bool activo);
// Puts the system cursor at a client position of the main window.
void PlataformaRatonColoca(int32_t x, int32_t y);
// The system cursor in desktop coordinates: false (nothing written) without a display.
bool PlataformaCursorEscritorio(int32_t& x, int32_t& y);
// Moves the system cursor to a desktop position: false without a display or where the display
// does not let programs move it.
bool PlataformaCursorColocaEscritorio(int32_t x, int32_t y);
