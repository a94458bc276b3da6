// The menu lines of "-Entrada F".
#include "Desarrollo/EntradaMenus.h"

#include "Pantalla/Interfaz/ElementosItems.h"
#include "Plataforma/Entrada.h"
#include "Plataforma/Joystick.h"
#include "Plataforma/Mensajes.h"
#include "Sonido/GestorDirectInput.h"
#include "Sonido/MapeadorInput.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// Plays a script of menu lines as if a user were at the keyboard, mouse or pad. Valida checks a
// line's words beforehand, and Frame, called once per frame, plays the lines in order. Most input
// becomes steps in cola_, each with key states, window messages and text, and a call hands out at
// most one. Lines that wait compare the observed state and hold back everything after them.
// Playing indexes the words without counting them again, so lines must have passed Valida. The
// first failure fills error_ and lineaError_ and stops the run until Reinicia.
constexpr uint32_t kModCtrl = 1, kModShift = 2, kModAlt = 4;

// LeeTecla searches these names first. The "-" has to be here because the one-character rule below
// it takes only letters and digits.
const struct {
    const char* nombre;
    uint32_t vk;
} kTeclasMenus[] = {
    {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE}, {"TAB", VK_TAB},           {"SPACE", VK_SPACE}, {"BACK", VK_BACK},
    {"UP", VK_UP},        {"DOWN", VK_DOWN},     {"LEFT", VK_LEFT},         {"RIGHT", VK_RIGHT}, {"HOME", VK_HOME},
    {"END", VK_END},      {"PRIOR", VK_PRIOR},   {"NEXT", VK_NEXT},         {"DELETE", 0x2E},    {"INSERT", 0x2D},
    {"-", 0xBD},          {"PAUSE", VK_PAUSE},   {"SUBTRACT", VK_SUBTRACT},
};

// The point's key on the main block.
constexpr uint32_t kTeclaPunto = 0xBE;

// Refuses negative numbers. n may already have been written when it returns false, so callers must
// go by the result.
bool LeeEnteroMenus(const std::string& w, int32_t& n) { return LeeNumeroLinea(w, n) && n >= 0; }

// A pixel of the back buffer, as a mouse message carries it.
bool LeePixelMenus(const std::string& x, const std::string& y, int32_t& px, int32_t& py) {
    // Mouse messages carry signed 16-bit coordinates, so 32767 is the largest that does not read
    // back as negative.
    return LeeEnteroMenus(x, px) && LeeEnteroMenus(y, py) && px <= 0x7FFF && py <= 0x7FFF;
}

// x goes in the low 16 bits and y above it: (3, 2) gives 0x20003. A negative or larger x would
// spill into y.
int64_t PuntoMensajeMenus(int32_t x, int32_t y) { return int64_t(x) | int64_t(y) << 16; }

} // namespace

// A word added here also needs its own branches in Valida and in Frame or JuegaLinea: the last
// case of Valida takes whatever is left as TECLA, and that of JuegaLinea as ACCION.
const std::vector<std::string>& EntradaMenus::GetPalabras() {
    static const std::vector<std::string> palabras = {
        "FRAMES", "ESPERA", "TEXTO", "TECLA",    "CLIC",          "FIN",    "TICK",  "RATON",   "PIXEL", "IZQ",
        "IZQ2",   "DCHA",   "BANDA", "ELEMENTO", "ELEMENTO_DCHA", "ACCION", "BOTON", "RETRATO", "CELDA", "MANDO"};
    return palabras;
}

namespace {

struct BotonMandoMenus {
    const char* nombre;
    uint32_t bit;
};
constexpr BotonMandoMenus kBotonesMando[] = {{"A", MANDO_A},
                                             {"B", MANDO_B},
                                             {"X", MANDO_X},
                                             {"Y", MANDO_Y},
                                             {"START", MANDO_START},
                                             {"LB", MANDO_LB},
                                             {"RB", MANDO_RB},
                                             {"ARRIBA", MANDO_ARRIBA},
                                             {"ABAJO", MANDO_ABAJO},
                                             {"IZQUIERDA", MANDO_IZQUIERDA},
                                             {"DERECHA", MANDO_DERECHA}};

// The bit of a pad button's name; 0 for none.
uint32_t BitBotonMando(const std::string& w) {
    // Valida reads 0 as an unknown name, so no button in the table may have 0 as its bit.
    for (const BotonMandoMenus& b : kBotonesMando)
        if (w == b.nombre) return b.bit;
    return 0;
}

} // namespace

// The names BOTON accepts. Where each button is comes from the pixelInventario callback when the
// line is played.
const std::vector<std::string>& EntradaMenus::GetBotonesInventario() {
    static const std::vector<std::string> botones = {"INTERCAMBIAR", "EXAMINAR", "SALIR", "USAR"};
    return botones;
}

bool EntradaMenus::IsPalabraMenu(const std::string& w) {
    const std::vector<std::string>& p = GetPalabras();
    return std::find(p.begin(), p.end(), w) != p.end();
}

// Tries the table, then a single letter or digit, then F1 to F12, then a number; 0 means no such
// key. The order matters: "5" is the digit's key, not virtual key 5, which is written "0x5".
uint32_t EntradaMenus::LeeTecla(const std::string& w) {
    for (const auto& t : kTeclasMenus)
        if (w == t.nombre) return t.vk;
    // Virtual-key codes of letters and digits equal their upper-case ASCII codes, so "a" gives
    // 0x41. The cast to uint8_t is needed because isalnum is undefined for negative values.
    if (w.size() == 1 && std::isalnum(uint8_t(w[0]))) return uint32_t(std::toupper(uint8_t(w[0])));
    if (w.size() >= 2 && w[0] == 'F' &&
        std::all_of(w.begin() + 1, w.end(), [](char c) { return std::isdigit(uint8_t(c)); })) {
        int32_t n = 0;
        // F5 gives VK_F1 + 4. F0 and F13 fail here and are not tried as numbers.
        if (LeeNumeroLinea(w.substr(1), n) && n >= 1 && n <= 12) return VK_F1 + uint32_t(n - 1);
        return 0;
    }
    // A virtual-key number, decimal or 0x hexadecimal.
    uint32_t vk = 0;
    if (w.size() > 2 && w[0] == '0' && (w[1] == 'x' || w[1] == 'X')) {
        // from_chars does not accept the 0x prefix, so reading starts after it. The whole word
        // must be used up: "0x1G" is refused.
        const auto [fin, ec] = std::from_chars(w.data() + 2, w.data() + w.size(), vk, 16);
        if (ec != std::errc() || fin != w.data() + w.size()) return 0;
    } else if (w.size() > 1 && !LeeNumeroLinea(w, vk)) {
        return 0;
    }
    // A single character that no rule above took arrives with vk still 0 and is refused here.
    return vk >= 1 && vk <= 0xFE ? vk : 0;
}

// On failure mods may hold the modifiers read before the bad one.
bool EntradaMenus::LeeModificadores(const std::string& w, uint32_t& mods) {
    mods = 0;
    if (w == "-") return true;
    size_t i = 0;
    // The bound includes the word's end so that an empty last piece is looked at too: "CTRL+" is
    // refused for its second piece. "CTRL+ALT" reads CTRL at 0 and ALT at 5, then i is 9 and the
    // loop ends with mods 5.
    while (i <= w.size()) {
        // find returns npos when no plus sign is left; min turns that into the end of the word.
        const size_t fin = std::min(w.find('+', i), w.size());
        const std::string m = w.substr(i, fin - i);
        if (m == "CTRL")
            mods |= kModCtrl;
        else if (m == "SHIFT")
            mods |= kModShift;
        else if (m == "ALT")
            mods |= kModAlt;
        else
            return false;
        i = fin + 1;
    }
    return true;
}

// Checks the number of words, their ranges and the known names, not whether a thing is on screen,
// which is only known when the line is played. motivo is written only on failure.
bool EntradaMenus::Valida(const std::vector<std::string>& p, const ClaseValida& valida, std::string& motivo) {
    // Returns false each time, so "condition || falla(...)" gives the verdict and records the
    // reason in one expression.
    auto falla = [&](const std::string& m) {
        motivo = m;
        return false;
    };
    if (p.empty() || !IsPalabraMenu(p[0])) return falla("not a menu line");
    const std::string& w = p[0];
    int32_t n = 0;
    if (w == "FIN") return p.size() == 1 || falla("FIN takes no words");
    if (w == "FRAMES")
        return (p.size() == 2 && LeeEnteroMenus(p[1], n)) || falla("FRAMES wants a number of frames from 0 up");
    if (w == "ESPERA") {
        // Only the three-word form is a count. With two words, JUGADORES, SESIONES or CHAT goes on
        // to the check for a state's name.
        if (p.size() == 3 && (p[1] == "JUGADORES" || p[1] == "SESIONES" || p[1] == "CHAT"))
            return LeeEnteroMenus(p[2], n) || falla("ESPERA " + p[1] + " wants a number from 0 up");
        if (p.size() != 2)
            return falla(
                "expected ESPERA CLASS, ESPERA JUGADORES n, ESPERA SESIONES n, ESPERA CHAT n or ESPERA ESCOGIDOS");
        if (p[1] == "ESCOGIDOS") return true;
        // Without a valida callback, whatever name is given is accepted.
        if (valida && !valida(p[1])) return falla(p[1] + " is no screen or application state");
        return true;
    }
    if (w == "CLIC") {
        int32_t x = 0, y = 0;
        // Each coordinate must fit the 16 bits EncolaClic packs it into.
        return (p.size() == 3 && LeeEnteroMenus(p[1], x) && LeeEnteroMenus(p[2], y) && x <= 0xFFFF && y <= 0xFFFF) ||
               falla("CLIC wants a point x y from 0 up");
    }
    if (w == "TICK") return (p.size() == 2 && LeeEnteroMenus(p[1], n)) || falla("TICK wants a tick from 0 up");
    if (w == "RATON") {
        // Only whether the three words are numbers matters here, so one variable serves for all;
        // JuegaLinea reads them again.
        float v = 0.0f;
        return (p.size() == 4 && LeeNumeroLinea(p[1], v) && LeeNumeroLinea(p[2], v) && LeeNumeroLinea(p[3], v)) ||
               falla("RATON wants a world point x y z");
    }
    if (w == "PIXEL" || w == "BANDA") {
        int32_t x = 0, y = 0;
        return (p.size() == 3 && LeePixelMenus(p[1], p[2], x, y)) || falla(w + " wants a pixel x y from 0 up");
    }
    if (w == "IZQ" || w == "IZQ2" || w == "DCHA") return p.size() == 1 || falla(w + " takes no words");
    if (w == "ELEMENTO" || w == "ELEMENTO_DCHA") {
        if (p.size() != 2) return falla(w + " wants an element name");
        return GetIdElemento(p[1].c_str()) != 0 || falla("unknown element \"" + p[1] + "\"");
    }
    if (w == "ACCION") {
        if (p.size() != 3 || (p[2] != "0" && p[2] != "1")) return falla("expected ACCION NAME 1 or ACCION NAME 0");
        return FindAccionInput(p[1].c_str()) != kAccionInputNinguna || falla("unknown action \"" + p[1] + "\"");
    }
    if (w == "BOTON") {
        const std::vector<std::string>& b = GetBotonesInventario();
        if (p.size() != 2) return falla("BOTON wants a button name");
        return std::find(b.begin(), b.end(), p[1]) != b.end() || falla("unknown button \"" + p[1] + "\"");
    }
    if (w == "RETRATO") return p.size() == 2 || falla("RETRATO wants a character's token");
    if (w == "MANDO") {
        int32_t x = 0, y = 0;
        // The buttons start at the fourth word and may be missing: "MANDO 0 0" is a complete line.
        if (p.size() < 3 || !LeeNumeroLinea(p[1], x) || !LeeNumeroLinea(p[2], y) || x < -32768 || x > 32767 ||
            y < -32768 || y > 32767)
            return falla("MANDO wants the stick's x and y, -32768 to 32767, then the buttons held");
        for (size_t i = 3; i < p.size(); ++i)
            if (!BitBotonMando(p[i])) return falla("unknown pad button \"" + p[i] + "\"");
        return true;
    }
    if (w == "CELDA") {
        int32_t c = 0, f = 0;
        // The token in the second word is not checked here; the inventory callback gets it with
        // the rest of the line.
        return (p.size() == 4 && LeeEnteroMenus(p[2], c) && LeeEnteroMenus(p[3], f)) ||
               falla("CELDA wants a character's token and a column and row from 0 up");
    }
    if (w == "TEXTO") {
        if (p.size() != 2) return falla("TEXTO wants one word");
        // Each character is typed as one key without modifiers, which limits the text to those
        // EncolaTecla can send that way.
        for (const char c : p[1])
            if (!std::isalnum(uint8_t(c)) && c != '.')
                return falla("TEXTO types letters, digits and points only, not \"" + p[1] + "\"");
        return true;
    }
    // TECLA
    uint32_t mods = 0;
    if (p.size() < 2 || p.size() > 3) return falla("expected TECLA KEY [MODIFIERS]");
    if (LeeTecla(p[1]) == 0) return falla("unknown key \"" + p[1] + "\"");
    if (p.size() == 3 && !LeeModificadores(p[2], mods))
        return falla("modifiers are - or CTRL, SHIFT, ALT joined by +, not \"" + p[2] + "\"");
    return true;
}

// mandoConectado_ is left alone: a virtual pad attached in an earlier run stays attached and must
// not be connected again.
void EntradaMenus::Reinicia() {
    cola_.clear();
    framesEspera_ = 0;
    fin_ = false;
    punteroX_ = punteroY_ = 0;
    error_.clear();
    lineaError_ = 0;
}

// Queues a press and a release as two steps, so they reach the game on different frames. The
// modifiers go down before the key and come up after it, so the key is seen with them held.
void EntradaMenus::EncolaTecla(uint32_t vk, uint32_t mods, char caracter) {
    const struct { uint32_t bit, vk; } kMods[] = {{kModCtrl, VK_CONTROL}, {kModShift, VK_SHIFT}, {kModAlt, VK_MENU}};
    // With Alt held the keys come as system keys, as the keyboard brings them.
    const bool alt = (mods & kModAlt) != 0;
    const uint32_t abajo = alt ? WM_SYSKEYDOWN : WM_KEYDOWN, arriba = alt ? WM_SYSKEYUP : WM_KEYUP;
    // Bit 29 of a key message's lParam is the context code, set while Alt is down.
    const int64_t contexto = alt ? int64_t(1) << 29 : 0;
    PulsacionMenus baja, sube;
    for (const auto& m : kMods)
        if (mods & m.bit) {
            baja.fija.emplace_back(m.vk, true);
            baja.mensajes.push_back({abajo, m.vk, 1 | contexto});
        }
    baja.fija.emplace_back(vk, true);
    baja.mensajes.push_back({abajo, vk, 1 | contexto});
    // Only TEXTO passes a character. TECLA passes 0, so its keys send messages but add no text.
    if (caracter) baja.texto.push_back(caracter);
    sube.fija.emplace_back(vk, false);
    // Bits 31 and 30 mark a key going up that was down before; the low 1 is the repeat count.
    sube.mensajes.push_back({arriba, vk, int64_t(0xC0000001) | contexto});
    for (const auto& m : kMods)
        if (mods & m.bit) {
            sube.fija.emplace_back(m.vk, false);
            sube.mensajes.push_back({WM_KEYUP, m.vk, int64_t(0xC0000001)});
        }
    cola_.push_back(std::move(baja));
    cola_.push_back(std::move(sube));
}

// Move, press and release take three frames. punteroX_ and punteroY_ are not changed, so a later
// IZQ still presses where EncolaMovimiento last went.
void EntradaMenus::EncolaClic(int32_t x, int32_t y) {
    const int64_t punto = int64_t(x) | int64_t(y) << 16;
    PulsacionMenus mueve, baja, sube;
    mueve.mensajes.push_back({WM_MOUSEMOVE, 0, punto});
    baja.fija.emplace_back(VK_LBUTTON, true);
    baja.mensajes.push_back({WM_LBUTTONDOWN, MK_LBUTTON, punto});
    sube.fija.emplace_back(VK_LBUTTON, false);
    sube.mensajes.push_back({WM_LBUTTONUP, 0, punto});
    cola_.push_back(std::move(mueve));
    cola_.push_back(std::move(baja));
    cola_.push_back(std::move(sube));
}

// The pointer's place is remembered when the move is queued, not when it is played, so that an
// EncolaBoton called right after it uses the new point.
void EntradaMenus::EncolaMovimiento(int32_t x, int32_t y, uint64_t botones) {
    punteroX_ = x;
    punteroY_ = y;
    PulsacionMenus mueve;
    mueve.punteroX = x;
    mueve.punteroY = y;
    mueve.mensajes.push_back({WM_MOUSEMOVE, botones, PuntoMensajeMenus(x, y)});
    cola_.push_back(std::move(mueve));
}

// Presses and releases at the remembered point. A double click adds a second pair whose press is
// the double-click message, giving down, up, double click, up, the order Windows sends.
void EntradaMenus::EncolaBoton(bool derecho, bool doble) {
    const int64_t punto = PuntoMensajeMenus(punteroX_, punteroY_);
    const uint32_t vk = derecho ? VK_RBUTTON : VK_LBUTTON;
    const uint64_t mk = derecho ? MK_RBUTTON : MK_LBUTTON;
    const uint32_t abajo = derecho ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, arriba = derecho ? WM_RBUTTONUP : WM_LBUTTONUP;
    PulsacionMenus baja, sube;
    baja.fija.emplace_back(vk, true);
    baja.mensajes.push_back({abajo, mk, punto});
    sube.fija.emplace_back(vk, false);
    sube.mensajes.push_back({arriba, 0, punto});
    // Copied, not moved, because a double click uses both steps again below.
    cola_.push_back(baja);
    cola_.push_back(sube);
    if (!doble) return;
    baja.mensajes.front().mensaje = derecho ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
    cola_.push_back(std::move(baja));
    cola_.push_back(std::move(sube));
}

// True promises at least one step in cola_, which Frame takes at once. False means error_ is set
// and nothing was queued.
bool EntradaMenus::JuegaLinea(const std::vector<std::string>& p, const JuegoMenus& o) {
    const std::string& w = p[0];
    int32_t x = 0, y = 0;
    if (w == "RATON") {
        float punto[3] = {};
        for (int i = 0; i < 3; ++i) LeeNumeroLinea(p[size_t(i) + 1], punto[i]);
        // The point is turned into a pixel only now, so it follows the camera as it stands when
        // the line is played. Without a callback it counts as not visible.
        if (!o.pixelMundo || !o.pixelMundo(punto, x, y)) {
            error_ = "the point " + p[1] + " " + p[2] + " " + p[3] + " is not on the main viewer";
            return false;
        }
        EncolaMovimiento(x, y, 0);
    } else if (w == "PIXEL") {
        LeePixelMenus(p[1], p[2], x, y);
        EncolaMovimiento(x, y, 0);
    } else if (w == "IZQ" || w == "IZQ2" || w == "DCHA") {
        EncolaBoton(w == "DCHA", w == "IZQ2");
    } else if (w == "BANDA") {
        LeePixelMenus(p[1], p[2], x, y);
        // The starting corner has to be saved first, because each EncolaMovimiento below
        // overwrites the pointer. From (100,100) to (300,200) the drag passes through (200,150).
        const int32_t x0 = punteroX_, y0 = punteroY_;
        PulsacionMenus baja, sube;
        baja.fija.emplace_back(VK_RBUTTON, true);
        baja.mensajes.push_back({WM_RBUTTONDOWN, MK_RBUTTON, PuntoMensajeMenus(x0, y0)});
        cola_.push_back(std::move(baja));
        // Through the middle to the corner, the button held, then let go there.
        EncolaMovimiento(x0 + (x - x0) / 2, y0 + (y - y0) / 2, MK_RBUTTON);
        EncolaMovimiento(x, y, MK_RBUTTON);
        sube.fija.emplace_back(VK_RBUTTON, false);
        sube.mensajes.push_back({WM_RBUTTONUP, 0, PuntoMensajeMenus(x, y)});
        cola_.push_back(std::move(sube));
    } else if (w == "ELEMENTO" || w == "ELEMENTO_DCHA") {
        // A hidden element stops the run instead of being waited for, so a script should first
        // wait for its screen with ESPERA.
        if (!o.pixelElemento || !o.pixelElemento(p[1], x, y)) {
            error_ = "the element " + p[1] + " is not shown";
            return false;
        }
        EncolaMovimiento(x, y, 0);
        EncolaBoton(w == "ELEMENTO_DCHA", false);
    } else if (w == "BOTON" || w == "RETRATO" || w == "CELDA") {
        if (!o.pixelInventario || !o.pixelInventario(p, x, y)) {
            std::string que = w == "BOTON" ? "button" : w == "RETRATO" ? "portrait of" : "cell of";
            for (size_t i = 1; i < p.size(); ++i) que += " " + p[i];
            error_ = "the inventory window shows no " + que;
            return false;
        }
        EncolaMovimiento(x, y, 0);
        EncolaBoton(false, false);
    } else { // ACCION
        const std::vector<uint32_t> teclas = o.teclasAccion ? o.teclasAccion(p[1]) : std::vector<uint32_t>();
        if (teclas.empty()) {
            error_ = "the action " + p[1] + " has no key";
            return false;
        }
        const bool pulsa = p[2] == "1";
        // All the action's keys go in one step and so change on the same frame. After "ACCION NAME
        // 1" they stay held until a line with 0 lets them go.
        PulsacionMenus t;
        for (size_t i = 0; i < teclas.size(); ++i) {
            // Let go in the reverse order: the key that triggers goes first.
            const uint32_t vk = pulsa ? teclas[i] : teclas[teclas.size() - 1 - i];
            t.fija.emplace_back(vk, pulsa);
            t.mensajes.push_back({pulsa ? WM_KEYDOWN : WM_KEYUP, vk, pulsa ? 1 : int64_t(0xC0000001)});
        }
        cola_.push_back(std::move(t));
    }
    return true;
}

// Returns true only once FIN has been reached. False covers waiting, a step handed out, an error
// and a script that has run out, so the caller has to look at the error separately. pulsacion is
// replaced on each call and is often empty.
bool EntradaMenus::Frame(LineasTemporizadas& lineas, const ObservacionMenus& o, PulsacionMenus& pulsacion,
                         const JuegoMenus& juego) {
    pulsacion = PulsacionMenus();
    if (fin_) return true;
    if (!error_.empty()) return false;
    if (!cola_.empty()) {
        // One step per call. While more remain, no line is read, so a line's steps are all handed
        // out before the next line starts.
        pulsacion = std::move(cola_.front());
        cola_.pop_front();
        if (!cola_.empty()) return false;
    }
    // FRAMES 3 sets the count to 3: the next two calls leave 2 and 1 and return, and the third
    // reaches 0 and reads on.
    if (framesEspera_ > 0 && --framesEspera_ > 0) return false;
    // Keys posted this frame reach the game in the next: the lines after them wait for that.
    if (!pulsacion.mensajes.empty()) return false;
    // Lines that need no frame of their own, such as an ESPERA already met or FRAMES 0, are passed
    // within the same call. The words and number of l are read after Avanza, so the lines must
    // stay in memory when it moves on.
    while (const LineaTemporizada* l = lineas.GetSiguiente()) {
        // A line tied to a tick is not played here, and it holds back the menu lines after it
        // until something else consumes it.
        if (!l->IsSinTick()) return false;
        const std::vector<std::string>& p = l->palabras;
        const std::string& w = p[0];
        int32_t n = 0;
        if (w == "FIN") {
            lineas.Avanza();
            fin_ = true;
            return true;
        }
        if (w == "ESPERA") {
            bool hecha = false;
            if (p[1] == "JUGADORES" && p.size() == 3)
                hecha = LeeNumeroLinea(p[2], n) && o.jugadores >= n;
            else if (p[1] == "SESIONES" && p.size() == 3)
                hecha = LeeNumeroLinea(p[2], n) && o.sesiones >= n;
            else if (p[1] == "CHAT" && p.size() == 3)
                hecha = LeeNumeroLinea(p[2], n) && o.chat >= n;
            else if (p[1] == "ESCOGIDOS")
                hecha = o.jugadores > 0 && o.escogidos >= o.jugadores;
            else
                hecha = o.estado == p[1] || o.pantalla == p[1];
            // Without Avanza the same line is tested again on the next call. There is no time
            // limit here.
            if (!hecha) return false;
            lineas.Avanza();
            continue;
        }
        if (w == "TICK") {
            LeeNumeroLinea(p[1], n);
            // A tick that has already gone by passes at once.
            if (juego.tickMundo < n) return false;
            lineas.Avanza();
            continue;
        }
        // From here on the line counts as consumed, even if playing it then fails.
        lineas.Avanza();
        if (w == "FRAMES") {
            LeeNumeroLinea(p[1], n);
            if (n > 0) {
                framesEspera_ = n;
                return false;
            }
            continue;
        }
        if (w == "MANDO") {
            // The pad is set directly, with no step in cola_, and reading goes on in the same
            // frame. Two MANDO lines in a row need a FRAMES between them for the first to last.
            if (!PonMando(p)) {
                lineaError_ = l->numero;
                return false;
            }
            continue;
        }
        if (w == "CLIC") {
            int32_t x = 0, y = 0;
            LeeNumeroLinea(p[1], x);
            LeeNumeroLinea(p[2], y);
            EncolaClic(x, y);
        } else if (w == "TEXTO") {
            // The key code uses the upper-case letter while the text keeps the character as
            // written. Each character takes two steps, so "ab" takes four calls.
            for (const char c : p[1]) EncolaTecla(c == '.' ? kTeclaPunto : uint32_t(std::toupper(uint8_t(c))), 0, c);
        } else if (w == "TECLA") {
            uint32_t mods = 0;
            if (p.size() == 3) LeeModificadores(p[2], mods);
            EncolaTecla(LeeTecla(p[1]), mods, 0);
        } else if (!JuegaLinea(p, juego)) {
            // The run stops here: nothing after the line is played.
            lineaError_ = l->numero;
            return false;
        }
        // The line's first step goes out in this same call. front() needs a non-empty queue, so a
        // new kind of line that reaches this point must have queued a step.
        pulsacion = std::move(cola_.front());
        cola_.pop_front();
        return false;
    }
    // The lines ran out without a FIN, so the run never reports its end.
    return false;
}

bool EntradaMenus::PonMando(const std::vector<std::string>& p) {
    if (!mandoConectado_) {
        // The pad is plugged in at its first line: the input devices open it as they would a real one.
        if (PlataformaMandoVirtualConecta() != 0) {
            error_ = "no virtual pad could be attached";
            return false;
        }
        // The input devices are set up again so that they find the new pad. Without an input
        // manager this is skipped and the pad's state is still set.
        if (g_GestorDirectInput) g_GestorDirectInput->Init();
        mandoConectado_ = true;
    }
    int32_t x = 0, y = 0;
    LeeNumeroLinea(p[1], x);
    LeeNumeroLinea(p[2], y);
    // Starts from 0, so each line gives the pad's whole state: a button the line does not name is
    // let go, and "MANDO 0 0" centres the stick and frees them all.
    uint32_t botones = 0;
    for (size_t i = 3; i < p.size(); ++i) botones |= BitBotonMando(p[i]);
    PlataformaMandoVirtualPon(x, y, botones);
    return true;
}
