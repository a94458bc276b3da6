// Keyboard, text and mouse events into the window messages of the original platform: key
// messages with Win32 virtual-key codes and key data, characters as single bytes of the program's
// code page (Windows-1252), button, move and wheel messages. Also keeps the held state of keys
// and buttons that the game reads as the system's key state.
#include "Plataforma/Entrada.h"
#include "Plataforma/Mensajes.h"
#include "Plataforma/Video.h"

#include <SDL.h>
#include <iconv.h>

#include <array>
#include <cstdint>

namespace {

// The one table from SDL scancodes to virtual-key codes. Keys are taken by position; the
// punctuation keys carry the codes the Spanish layout gives them, which the key names of the
// game's mapping (EGNE right of L, SUPER_O left of 1) rely on.
struct ParTecla {
    SDL_Scancode scancode;
    uint8_t vk;
};

constexpr ParTecla kTeclas[] = {
    {SDL_SCANCODE_BACKSPACE, 0x08},      {SDL_SCANCODE_TAB, 0x09},          {SDL_SCANCODE_RETURN, 0x0D},
    {SDL_SCANCODE_KP_ENTER, 0x0D},       {SDL_SCANCODE_LSHIFT, 0x10},       {SDL_SCANCODE_RSHIFT, 0x10},
    {SDL_SCANCODE_LCTRL, 0x11},          {SDL_SCANCODE_RCTRL, 0x11},        {SDL_SCANCODE_LALT, 0x12},
    {SDL_SCANCODE_RALT, 0x12},           {SDL_SCANCODE_PAUSE, 0x13},        {SDL_SCANCODE_CAPSLOCK, 0x14},
    {SDL_SCANCODE_ESCAPE, 0x1B},         {SDL_SCANCODE_SPACE, 0x20},        {SDL_SCANCODE_PAGEUP, 0x21},
    {SDL_SCANCODE_PAGEDOWN, 0x22},       {SDL_SCANCODE_END, 0x23},          {SDL_SCANCODE_HOME, 0x24},
    {SDL_SCANCODE_LEFT, 0x25},           {SDL_SCANCODE_UP, 0x26},           {SDL_SCANCODE_RIGHT, 0x27},
    {SDL_SCANCODE_DOWN, 0x28},           {SDL_SCANCODE_PRINTSCREEN, 0x2C},  {SDL_SCANCODE_INSERT, 0x2D},
    {SDL_SCANCODE_DELETE, 0x2E},         {SDL_SCANCODE_LGUI, 0x5B},         {SDL_SCANCODE_RGUI, 0x5C},
    {SDL_SCANCODE_APPLICATION, 0x5D},    {SDL_SCANCODE_KP_0, 0x60},         {SDL_SCANCODE_KP_1, 0x61},
    {SDL_SCANCODE_KP_2, 0x62},           {SDL_SCANCODE_KP_3, 0x63},         {SDL_SCANCODE_KP_4, 0x64},
    {SDL_SCANCODE_KP_5, 0x65},           {SDL_SCANCODE_KP_6, 0x66},         {SDL_SCANCODE_KP_7, 0x67},
    {SDL_SCANCODE_KP_8, 0x68},           {SDL_SCANCODE_KP_9, 0x69},         {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
    {SDL_SCANCODE_KP_PLUS, 0x6B},        {SDL_SCANCODE_KP_MINUS, 0x6D},     {SDL_SCANCODE_KP_PERIOD, 0x6E},
    {SDL_SCANCODE_KP_DIVIDE, 0x6F},      {SDL_SCANCODE_NUMLOCKCLEAR, 0x90}, {SDL_SCANCODE_SCROLLLOCK, 0x91},
    {SDL_SCANCODE_LEFTBRACKET, 0xBA},    {SDL_SCANCODE_RIGHTBRACKET, 0xBB}, {SDL_SCANCODE_COMMA, 0xBC},
    {SDL_SCANCODE_SLASH, 0xBD},          {SDL_SCANCODE_PERIOD, 0xBE},       {SDL_SCANCODE_BACKSLASH, 0xBF},
    {SDL_SCANCODE_NONUSHASH, 0xBF},      {SDL_SCANCODE_SEMICOLON, 0xC0},    {SDL_SCANCODE_MINUS, 0xDB},
    {SDL_SCANCODE_GRAVE, 0xDC},          {SDL_SCANCODE_EQUALS, 0xDD},       {SDL_SCANCODE_APOSTROPHE, 0xDE},
    {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
};

// Keys whose key data carry the extended bit.
constexpr SDL_Scancode kExtendidas[] = {
    SDL_SCANCODE_RCTRL, SDL_SCANCODE_RALT,   SDL_SCANCODE_INSERT,   SDL_SCANCODE_DELETE,    SDL_SCANCODE_HOME,
    SDL_SCANCODE_END,   SDL_SCANCODE_PAGEUP, SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_LEFT,      SDL_SCANCODE_RIGHT,
    SDL_SCANCODE_UP,    SDL_SCANCODE_DOWN,   SDL_SCANCODE_KP_ENTER, SDL_SCANCODE_KP_DIVIDE, SDL_SCANCODE_NUMLOCKCLEAR,
};

struct TablaTeclas {
    std::array<uint8_t, SDL_NUM_SCANCODES> vk{};
    std::array<bool, SDL_NUM_SCANCODES> extendida{};
    constexpr TablaTeclas() {
        for (int i = 0; i < 26; ++i) vk[SDL_SCANCODE_A + i] = uint8_t('A' + i);
        vk[SDL_SCANCODE_0] = '0';
        for (int i = 0; i < 9; ++i) vk[SDL_SCANCODE_1 + i] = uint8_t('1' + i);
        for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F1 + i] = uint8_t(0x70 + i);
        for (int i = 0; i < 12; ++i) vk[SDL_SCANCODE_F13 + i] = uint8_t(0x7C + i);
        for (const ParTecla& p : kTeclas) vk[p.scancode] = p.vk;
        for (SDL_Scancode s : kExtendidas) extendida[s] = true;
    }
};

constexpr TablaTeclas kTabla;

// Held keys by virtual-key code; Shift, Control and Alt by side, so that releasing one of two
// held keys keeps the key down.
std::array<bool, 256> g_teclas{};
bool g_lados[3][2] = {};
bool g_ultimaRepeticion = false;
int32_t g_ratonX = 0;
int32_t g_ratonY = 0;

int IndiceModificador(uint32_t vk) { return vk >= VK_SHIFT && vk <= VK_MENU ? int(vk - VK_SHIFT) : -1; }

void FijaLado(SDL_Scancode s, bool pulsada) {
    switch (s) {
        case SDL_SCANCODE_LSHIFT: g_lados[0][0] = pulsada; break;
        case SDL_SCANCODE_RSHIFT: g_lados[0][1] = pulsada; break;
        case SDL_SCANCODE_LCTRL: g_lados[1][0] = pulsada; break;
        case SDL_SCANCODE_RCTRL: g_lados[1][1] = pulsada; break;
        case SDL_SCANCODE_LALT: g_lados[2][0] = pulsada; break;
        case SDL_SCANCODE_RALT: g_lados[2][1] = pulsada; break;
        default: return;
    }
    for (int i = 0; i < 3; ++i) g_teclas[VK_SHIFT + i] = g_lados[i][0] || g_lados[i][1];
}

// Positions travel as two signed 16-bit words, x low, as the original messages carry them.
int64_t EmpaquetaPosicion(int32_t x, int32_t y) {
    return int64_t(uint32_t(uint16_t(int16_t(x))) | (uint32_t(uint16_t(int16_t(y))) << 16));
}

uint64_t FlagsRaton() {
    uint64_t f = 0;
    if (g_teclas[VK_LBUTTON]) f |= MK_LBUTTON;
    if (g_teclas[VK_RBUTTON]) f |= MK_RBUTTON;
    if (g_teclas[VK_MBUTTON]) f |= MK_MBUTTON;
    if (g_teclas[VK_SHIFT]) f |= MK_SHIFT;
    if (g_teclas[VK_CONTROL]) f |= MK_CONTROL;
    return f;
}

// One Unicode character in Windows-1252; 0 when the code page has none.
uint8_t ACp1252(uint32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return uint8_t(c);
    static constexpr uint16_t kAltos[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
    };
    for (int i = 0; i < 32; ++i)
        if (kAltos[i] != 0 && kAltos[i] == c) return uint8_t(0x80 + i);
    return 0;
}

// Decodes UTF-8 text; malformed bytes are skipped.
template <class F> void RecorreUtf8(const char* texto, F&& f) {
    const auto* p = reinterpret_cast<const unsigned char*>(texto);
    while (*p) {
        unsigned char b = *p;
        int n = b < 0x80 ? 0 : (b & 0xE0) == 0xC0 ? 1 : (b & 0xF0) == 0xE0 ? 2 : (b & 0xF8) == 0xF0 ? 3 : -1;
        if (n < 0) {
            ++p;
            continue;
        }
        uint32_t c = n == 0 ? b : n == 1 ? (b & 0x1Fu) : n == 2 ? (b & 0x0Fu) : (b & 0x07u);
        int i = 1;
        for (; i <= n; ++i) {
            if ((p[i] & 0xC0) != 0x80) break;
            c = (c << 6) | (p[i] & 0x3Fu);
        }
        if (i <= n) {
            p += i;
            continue;
        }
        p += n + 1;
        f(c);
    }
}

// Key data: repeat count 1, extended bit, context bit (Alt), previous state, transition.
int64_t DatosTecla(SDL_Scancode s, bool previa, bool soltada) {
    uint32_t d = 1;
    if (kTabla.extendida[s]) d |= 1u << 24;
    if (g_teclas[VK_MENU]) d |= 1u << 29;
    if (previa) d |= 1u << 30;
    if (soltada) d |= 1u << 31;
    return int64_t(d);
}

// Characters the keyboard gives without text input: Backspace, Tab, Enter, Escape, Control+letter.
uint8_t CaracterDeTecla(uint32_t vk) {
    switch (vk) {
        case VK_BACK:
        case VK_TAB:
        case VK_RETURN:
        case VK_ESCAPE: return uint8_t(vk);
        default: break;
    }
    if (vk >= 'A' && vk <= 'Z' && g_teclas[VK_CONTROL] && !g_teclas[VK_MENU]) return uint8_t(vk - 'A' + 1);
    return 0;
}

void Posta(HVentana ventana, uint32_t mensaje, uint64_t wParam, int64_t lParam) {
    if (ventana) PlataformaPostMensaje(ventana, mensaje, wParam, lParam);
}

void TraduceTecla(const SDL_KeyboardEvent& k, HVentana ventana) {
    SDL_Scancode s = k.keysym.scancode;
    uint32_t vk = (s >= 0 && s < SDL_NUM_SCANCODES) ? kTabla.vk[s] : 0;
    if (vk == 0) return;
    bool abajo = k.type == SDL_KEYDOWN;
    bool previa = g_teclas[vk] || (abajo && k.repeat != 0);
    if (abajo) {
        if (IndiceModificador(vk) >= 0)
            FijaLado(s, true);
        else
            g_teclas[vk] = true;
        bool sistema = g_teclas[VK_MENU];
        Posta(ventana, sistema ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, DatosTecla(s, previa, false));
        g_ultimaRepeticion = previa;
        uint8_t c = sistema ? 0 : CaracterDeTecla(vk);
        if (c) Posta(ventana, WM_CHAR, c, DatosTecla(s, previa, false));
    } else {
        bool sistema = g_teclas[VK_MENU];
        if (IndiceModificador(vk) >= 0)
            FijaLado(s, false);
        else
            g_teclas[vk] = false;
        Posta(ventana, sistema ? WM_SYSKEYUP : WM_KEYUP, vk, DatosTecla(s, true, true));
    }
}

bool g_ime = false;
// Where the input method was last told the focused field lies, in window coordinates.
bool g_imeColocado = false;
SDL_Rect g_rectIme = {};

int32_t SumaAcotada(int32_t a, int32_t b) {
    const int64_t s = int64_t(a) + b;
    return int32_t(s > INT32_MAX ? INT32_MAX : s < INT32_MIN ? INT32_MIN : s);
}

// One Unicode character as a double-byte Shift-JIS code; 0 when it has none.
uint32_t ADobleByte(uint32_t c) {
    static iconv_t conversor = iconv_open("CP932", "UTF-32LE");
    if (conversor == iconv_t(-1)) return 0;
    char entrada[4] = {char(c & 0xFF), char((c >> 8) & 0xFF), char((c >> 16) & 0xFF), char((c >> 24) & 0xFF)};
    char salida[4] = {};
    char* pe = entrada;
    char* ps = salida;
    size_t quedanEntrada = sizeof entrada, quedanSalida = sizeof salida;
    iconv(conversor, nullptr, nullptr, nullptr, nullptr);
    if (iconv(conversor, &pe, &quedanEntrada, &ps, &quedanSalida) == size_t(-1)) return 0;
    if (sizeof salida - quedanSalida != 2) return 0;
    return (uint32_t(uint8_t(salida[0])) << 8) | uint8_t(salida[1]);
}

void TraduceTexto(const SDL_TextInputEvent& t, HVentana ventana) {
    int64_t datos = g_ultimaRepeticion ? int64_t(1) | (int64_t(1) << 30) : 1;
    RecorreUtf8(t.text, [&](uint32_t c) {
        uint8_t b = ACp1252(c);
        if (b) {
            Posta(ventana, WM_CHAR, b, datos);
            return;
        }
        const uint32_t doble = g_ime ? ADobleByte(c) : 0;
        if (doble) Posta(ventana, WM_IME_CHAR, doble, datos);
    });
}

// Window positions become back-buffer positions: the picture is scaled to the window.
void ALogico(int32_t& x, int32_t& y) { PlataformaVentanaALogico(x, y); }

bool TraduceBoton(const SDL_MouseButtonEvent& b, HVentana ventana) {
    static constexpr uint32_t kMensajes[3][3] = {
        {WM_LBUTTONDOWN, WM_LBUTTONUP, VK_LBUTTON},
        {WM_MBUTTONDOWN, WM_MBUTTONUP, VK_MBUTTON},
        {WM_RBUTTONDOWN, WM_RBUTTONUP, VK_RBUTTON},
    };
    int i = b.button == SDL_BUTTON_LEFT ? 0 : b.button == SDL_BUTTON_MIDDLE ? 1 : b.button == SDL_BUTTON_RIGHT ? 2 : -1;
    if (i < 0) return true;
    bool abajo = b.type == SDL_MOUSEBUTTONDOWN;
    g_ratonX = b.x;
    g_ratonY = b.y;
    ALogico(g_ratonX, g_ratonY);
    g_teclas[kMensajes[i][2]] = abajo;
    Posta(ventana, kMensajes[i][abajo ? 0 : 1], FlagsRaton(), EmpaquetaPosicion(g_ratonX, g_ratonY));
    return true;
}

} // namespace

bool PlataformaTeclaPulsada(uint32_t teclaVirtual) { return teclaVirtual < 256 && g_teclas[teclaVirtual]; }

void PlataformaFijaTecla(uint32_t teclaVirtual, bool pulsada) {
    if (teclaVirtual >= 256) return;
    int m = IndiceModificador(teclaVirtual);
    if (m >= 0) {
        g_lados[m][0] = pulsada;
        g_lados[m][1] = false;
    }
    g_teclas[teclaVirtual] = pulsada;
}

void PlataformaLimpiaTeclas() {
    g_teclas.fill(false);
    for (auto& l : g_lados) l[0] = l[1] = false;
    g_ultimaRepeticion = false;
}

uint32_t PlataformaTiempoDobleClick() { return 500; }

void PlataformaActivaIme(bool activa) {
    g_ime = activa;
    // Each opening places the candidates anew, at the field that opened it.
    if (!activa) g_imeColocado = false;
    // Plain typing needs the text input too: it is never switched off here.
    if (activa && SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

bool PlataformaIsImeActivo() { return g_ime; }

void PlataformaColocaIme(int32_t x, int32_t y, int32_t ancho, int32_t alto) {
    if (!g_ime) return;
    int32_t x1 = SumaAcotada(x, ancho), y1 = SumaAcotada(y, alto);
    PlataformaLogicoAVentana(x, y);
    PlataformaLogicoAVentana(x1, y1);
    const SDL_Rect r = {x, y, x1 > x ? x1 - x : 0, y1 > y ? y1 - y : 0};
    if (g_imeColocado && SDL_RectEquals(&r, &g_rectIme)) return;
    g_rectIme = r;
    g_imeColocado = true;
    if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_SetTextInputRect(&g_rectIme);
}

bool PlataformaRectanguloIme(int32_t& x, int32_t& y, int32_t& ancho, int32_t& alto) {
    if (!g_ime || !g_imeColocado) return false;
    x = g_rectIme.x;
    y = g_rectIme.y;
    ancho = g_rectIme.w;
    alto = g_rectIme.h;
    return true;
}

bool PlataformaTraduceEntrada(const void* eventoSdl, HVentana ventana) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(eventoSdl);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: TraduceTecla(e.key, ventana); return true;
        case SDL_TEXTINPUT: TraduceTexto(e.text, ventana); return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: PlataformaRatonConocido(true); return TraduceBoton(e.button, ventana);
        case SDL_MOUSEMOTION:
            PlataformaRatonConocido(true);
            // While a button is held SDL keeps reporting the mouse outside the window (the drag
            // keeps the capture); such positions go out as negative or beyond the client size.
            g_ratonX = e.motion.x;
            g_ratonY = e.motion.y;
            ALogico(g_ratonX, g_ratonY);
            PlataformaRatonAcumula(e.motion.xrel, e.motion.yrel, 0);
            Posta(ventana, WM_MOUSEMOVE, FlagsRaton(), EmpaquetaPosicion(g_ratonX, g_ratonY));
            return true;
        case SDL_MOUSEWHEEL: {
            int32_t notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
            if (notches > 273) notches = 273; // keeps the amount within a signed 16-bit word
            if (notches < -273) notches = -273;
            int32_t cantidad = notches * 120;
            PlataformaRatonAcumula(0, 0, cantidad);
            if (cantidad == 0) return true;
            int32_t x = g_ratonX, y = g_ratonY;
            uint64_t w = FlagsRaton() | (uint64_t(uint16_t(int16_t(cantidad))) << 16);
            Posta(ventana, WM_MOUSEWHEEL, w, EmpaquetaPosicion(x, y));
            return true;
        }
        default: return false;
    }
}
