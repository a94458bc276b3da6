// Window messages: the program's message queue, with SDL's events turned into the Win32 message
// numbers the game code handles.
#pragma once

#include <string>

#include <cstdint>

using HVentana = uint32_t; // 0: no window

// Message numbers kept from the original platform, as the game code and its data use them.
enum : uint32_t {
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_WININICHANGE = 0x001A,
    WM_SETCURSOR = 0x0020,
    WM_WINDOWPOSCHANGING = 0x0046,
    WM_DISPLAYCHANGE = 0x007E,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_IME_CHAR = 0x0286,
    WM_SYSCOMMAND = 0x0112,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_CAPTURECHANGED = 0x0215,
};

// WM_SIZE kinds and WM_ACTIVATE states, as the window procedure reads them.
enum : uint32_t {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
    WA_INACTIVE = 0,
    WA_ACTIVE = 1,
    WA_CLICKACTIVE = 2,
};

struct MensajeVentana {
    HVentana ventana = 0;
    uint32_t mensaje = 0;
    uint64_t wParam = 0;
    int64_t lParam = 0;
};

using ProcVentana = int64_t (*)(HVentana, uint32_t, uint64_t, int64_t);

// Starts and stops the layer (SDL events; SIGINT and SIGTERM arrive as a close request).
int PlataformaInicia();
void PlataformaTermina();

// The main window's handle and procedure: a close request from the system goes to it as WM_CLOSE;
// with no window registered it becomes WM_QUIT.
void PlataformaRegistraVentana(HVentana ventana, ProcVentana proc);
void PlataformaOlvidaVentana(HVentana ventana);

// Removes the next message, if any: posted messages first, then the system's events.
bool PlataformaSacaMensaje(MensajeVentana& m);
// Takes the system's pending events into the message queue without handing any out, so that a
// long load keeps the window alive and its input and quit requests wait until it ends.
void PlataformaBombeaEventos();
// Calls the window procedure of the message's window; WM_QUIT goes nowhere.
int64_t PlataformaDespachaMensaje(const MensajeVentana& m);
void PlataformaPostMensaje(HVentana ventana, uint32_t mensaje, uint64_t wParam, int64_t lParam);
void PlataformaPostQuit(int codigo);
// Characters typed as the system's text input brings them: they come through its event queue
// (and its translation) with the next messages taken; posted straight as characters while the
// layer is not started.
void PlataformaTecleaTexto(HVentana ventana, const std::string& texto);

// Turn SDL events into messages for the main window (posted with PlataformaPostMensaje).
// Keyboard, text and mouse events: TraduccionEntrada.cpp. Window events (size, focus, minimise,
// display): TraduccionVentana.cpp. Each returns true when it took the event.
bool PlataformaTraduceEntrada(const void* eventoSdl, HVentana ventana);
bool PlataformaTraduceVentana(const void* eventoSdl, HVentana ventana);
