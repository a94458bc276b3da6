// The key mapping writer and the demo's default bindings.
#include "ConstructorDatos/EscritorMapeado.h"

#include "ConstructorDatos/Ordenes.h"

#include <cstdio>
#include <string>

// Turns key bindings into the text of a mapping file and supplies the demo's default set.
// EscribeMapeadoDemo passes the list from MapeadoDemo through TextoMapeado and writes the result
// below a folder, called by the "mapeado" order or the registered demo step. Names are copied
// without quoting or checks, so they must be single words free of blanks and parentheses. Lines
// end in CR LF, and entries keep the order of the list.
std::string TextoMapeado(const std::vector<EntradaMapeo>& entradas, int32_t minimo, int32_t centro, int32_t maximo) {
    std::string t = "[\r\n  .RANGOS_JOYSTICK ( " + std::to_string(minimo) + " " + std::to_string(centro) + " " +
                    std::to_string(maximo) + " )\r\n  .MAPEADO_JVKEYS\r\n  (\r\n";
    for (const EntradaMapeo& e : entradas) {
        // The entry ZOOM_NORMAL with KEY_HOME and KEY_Z becomes "( ZOOM_NORMAL ( KEY_HOME KEY_Z )
        // )". An entry without keys still gets its line, with an empty inner list.
        t += "    ( " + e.accion + " ( ";
        for (const std::string& k : e.teclas) t += k + " ";
        t += ") )\r\n";
    }
    t += "  )\r\n]\r\n";
    return t;
}

// The list is built once, on the first call, and the reference stays valid until the program ends.
// An action may have several entries, as SCROLL_UP has for the keyboard and the joystick, so this
// cannot become a map keyed by action without losing bindings. Several names inside one entry are
// a different case and stay together on one line.
const std::vector<EntradaMapeo>& MapeadoDemo() {
    static const std::vector<EntradaMapeo> m = [] {
        std::vector<EntradaMapeo> v = {
            {"SCROLL_UP", {"KEY_UP"}},
            {"SCROLL_DOWN", {"KEY_DOWN"}},
            {"SCROLL_LEFT", {"KEY_LEFT"}},
            {"SCROLL_RIGHT", {"KEY_RIGHT"}},
            {"SCROLL_UP", {"JOY_EJE_1_UP"}},
            {"SCROLL_DOWN", {"JOY_EJE_1_DOWN"}},
            {"SCROLL_LEFT", {"JOY_EJE_0_UP"}},
            {"SCROLL_RIGHT", {"JOY_EJE_0_DOWN"}},
            {"SCROLLYZOOM_RAPIDO", {"KEY_SHIFT"}},
            {"ZOOM_IN", {"KEY_PAGEUP"}},
            {"ZOOM_OUT", {"KEY_PAGEDOWN"}},
            {"ZOOM_IN", {"MOU_RUP"}},
            {"ZOOM_OUT", {"MOU_RDOWN"}},
            {"ZOOM_NORMAL", {"KEY_HOME", "KEY_Z"}},
            {"USAR_CURSOR_ACTIVO", {"MOU_BLEFT"}},
            {"DESACTIVAR_CURSOR_ACTIVO", {"MOU_BRIGHT"}},
            {"SELECCIONAR_BICHO", {"JOY_BOTON_0"}},
            {"OJO", {"KEY_O"}},
            {"MAPA", {"KEY_M"}},
            {"BOTON_CUCHILLO", {"KEY_K"}},
            {"BOTON_PISTOLA", {"KEY_G"}},
            {"CURSOR_SENSIBLE", {"KEY_SPACE"}},
            // Held while clicking a character adds him to the selection, or takes him out of it.
            {"CURSOR_ARMAS", {"KEY_SHIFT"}},
            {"BOTON_PONER_TRAJE_BUZO", {"KEY_B"}},
            {"BOTON_QUITAR_TRAJE_BUZO", {"KEY_SHIFT", "KEY_B"}},
            {"AGACHARSE_LEVANTARSE", {"KEY_C"}},
            {"QUICK_SAVE", {"KEY_F5"}},
            {"QUICK_LOAD", {"KEY_F9"}},
            {"IR_A_MENU", {"KEY_ESC"}},
            {"PAUSA", {"KEY_PAUSE"}},
            {"PAUSA", {"KEY_P"}},
            {"FULL_SCREEN", {"KEY_ALT", "KEY_ENTER"}},
            {"TECLEAR_CHAT", {"KEY_ENTER"}},
            {"AYUDA", {"KEY_F1"}},
            {"PINTAR_SONIDOS", {"KEY_CONTROL", "KEY_F12"}},
            {"CAMARA_RIGHT", {"KEY_MULTIPLY"}},
            {"CAMARA_LEFT", {"KEY_DIVIDE"}},
            {"VIDEO_640X480", {"KEY_ALT", "KEY_F10"}},
            {"VIDEO_800X600", {"KEY_ALT", "KEY_F11"}},
            {"VIDEO_1024X768", {"KEY_ALT", "KEY_F12"}},
        };
        // Adds six entries, from FORMATO_ESCRITORIO_1 with KEY_ALT and KEY_F1 up to number 6 with
        // KEY_F6. The VIDEO entries above pair KEY_ALT with F10 to F12, so a longer loop would
        // collide with them from 10 on.
        for (int i = 1; i <= 6; ++i)
            v.push_back({"FORMATO_ESCRITORIO_" + std::to_string(i), {"KEY_ALT", "KEY_F" + std::to_string(i)}});
        const char* digitos = "123456789";
        for (int i = 0; i < 9; ++i) {
            // Builds a one-character string from the digit. Digit 4 yields SELECCIONAR_ALIADO_4 on
            // KEY_4, CREAR_GRUPO_4 with KEY_CONTROL and SELECCIONAR_GRUPO_4 with KEY_SHIFT, so the
            // loop adds 27 entries in all.
            std::string n(1, digitos[i]);
            v.push_back({"SELECCIONAR_ALIADO_" + n, {"KEY_" + n}});
            v.push_back({"CREAR_GRUPO_" + n, {"KEY_CONTROL", "KEY_" + n}});
            v.push_back({"SELECCIONAR_GRUPO_" + n, {"KEY_SHIFT", "KEY_" + n}});
        }
        return v;
    }();
    return m;
}

// The joystick range is the full unsigned 16-bit span with its centre at 65535 / 2, rounded down
// to 32767. Returns 0 on success and 1 on a failed write, which also serves as the order's exit
// code.
int EscribeMapeadoDemo(const std::string& dir) {
    return EscribeFicheroDatos(dir + "/DATA/INTERFAZ/MAPEADOINPUT.MSB", TextoMapeado(MapeadoDemo(), 0, 32767, 65535))
               ? 0
               : 1;
}

namespace {
// Takes exactly one argument, the folder. Wrong usage returns 2, which keeps it apart from the 1
// of a failed write.
int OrdenMapeado(int argc, char** argv) {
    if (argc != 1) {
        std::fprintf(stderr, "usage: kstv2datos mapeado DIR\n");
        return 2;
    }
    return EscribeMapeadoDemo(argv[0]);
}
// Initialising these constants is what registers the order and the demo step; nothing else in the
// file refers to them.
const bool g_orden =
    RegistraOrdenDatos({"mapeado", "DIR: writes the demo's DATA/INTERFAZ/MAPEADOINPUT.MSB below DIR", OrdenMapeado});
const bool g_paso = RegistraPasoDemo({"key mapping", 14, EscribeMapeadoDemo});
} // namespace
