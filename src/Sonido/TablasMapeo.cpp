// The static tables of the key mapping: the action names and the key table.
#include "Sonido/MapeadorInput.h"

#include "Sonido/DispositivosJoystick.h"
#include "utils/TextoSinCaso.h"

namespace {

// Action names by number.
constexpr const char* kNombresAcciones[kNumAccionesInput] = {
    "SCROLLYZOOM_RAPIDO",
    "SCROLLYZOOM_LENTO",
    "ZOOM_IN",
    "ZOOM_OUT",
    "ZOOM_NORMAL",
    "SCROLL_UP",
    "SCROLL_DOWN",
    "SCROLL_LEFT",
    "SCROLL_RIGHT",
    "CAMARA_LEFT",
    "CAMARA_RIGHT",
    "CAMARA_UP",
    "CAMARA_DOWN",
    "TOGGLE_INTERFAZ",
    "CURSOR_SENSIBLE",
    "CURSOR_ARMAS",
    "CURSOR_VISTA_A",
    "CURSOR_VISTA_B",
    "CURSOR_CAMARA",
    "CURSOR_GIRA_INTERIOR",
    "CURSOR_CAMARA_LEFT",
    "CURSOR_CAMARA_RIGHT",
    "DESACTIVAR_CHIVATO",
    "ACTIVAR_CHIVATO",
    "QUITAPONUNO_MULTISELECCION",
    "DESACTIVAR_CURSOR_ACTIVO",
    "SELECCIONAR_BICHO",
    "USAR_CURSOR_ACTIVO",
    "OJO",
    "BRUJULA",
    "CAMARA",
    "MAPA",
    "INTERROGACION",
    "FLASHEAR_OBJETOS",
    "FLASHEAR_ENEMIGOS",
    "BOTON_SALIR",
    "BOTON_SENUELO",
    "BOTON_SENUELOON",
    "BOTON_SENUELOOFF",
    "BOTON_TECLADOON",
    "BOTON_TECLADOOFF",
    "BOTON_ZODIAK",
    "BOTON_MANO",
    "BOTON_INSIGNIA",
    "BOTON_ESPIAMIRAR",
    "BOTON_ESPIAIRA",
    "BOTON_SUMERGIR",
    "BOTON_EMERGER",
    "BOTON_EXAMINAR",
    "BOTON_REPARAR",
    "BOTON_GRANADA",
    "BOTON_MINA",
    "BOTON_MINACONTRACARRO",
    "BOTON_SILBATO",
    "BOTON_BOTIQUIN",
    "BOTON_PONER_TRAJENIEVE",
    "BOTON_QUITAR_TRAJENIEVE",
    "BOTON_ASOMAR",
    "BOTON_APUNTARVENTANA",
    "BOTON_INT_EXT_VEHICULO",
    "BOTON_ACTIVADOR",
    "BOTON_TENAZAS",
    "BOTON_SOPLETE",
    "BOTON_DETECTOR",
    "BOTON_PRISMATICOS",
    "BOTON_BOMBA_ACT",
    "BOTON_BOMBA",
    "BOTON_CABLETRAMPA",
    "BOTON_CEPO",
    "BOTON_PALA",
    "BOTON_PISTOLA",
    "BOTON_LANZALLAMAS",
    "BOTON_BAZOOKA",
    "BOTON_RIFLE",
    "BOTON_METRALLETA",
    "BOTON_RIFLECORTO",
    "BOTON_ROMPER_CUELLO",
    "BOTON_CUCHILLO",
    "BOTON_ARPON",
    "BOTON_PINTALABIOS",
    "BOTON_LADRARDISTRAER",
    "BOTON_BOTELLA",
    "BOTON_INTERROGAR",
    "BOTON_DISFRAZSOLDADO",
    "BOTON_DISFRAZPATRULLERO",
    "BOTON_DISFRAZCABO",
    "BOTON_DISFRAZOFICIAL",
    "BOTON_ATONTAR",
    "BOTON_GOLPEAR_PARED",
    "BOTON_AMORDAZAR",
    "BOTON_PONER_TRAJE_BUZO",
    "BOTON_QUITAR_TRAJE_BUZO",
    "BOTON_PONER_VESTIDORAVEVUR",
    "BOTON_QUITAR_VESTIDORAVEVUR",
    "BOTON_SALTAR_ZODIAK",
    "BOTON_GANZUA",
    "BOTON_JERINGUILLA",
    "BOTON_ENTERRARSE",
    "BOTON_EMPUJAR",
    "BOTON_NOATACAR",
    "BOTON_ATACAR",
    "BOTON_AP_DEPIE",
    "BOTON_AP_TUMBADO",
    "BOTON_AP_ARRODILLADO",
    "BOTON_AP_ALIADO",
    "BOTON_APVEN",
    "BOTON_SIGUEME",
    "BOTON_QUEDATE",
    "BOTON_LLAVE",
    "BOTON_TIRACHINAS",
    "BOTON_PONER_TRAJEPRESO",
    "BOTON_QUITAR_TRAJEPRESO",
    "BOTON_MUNECO",
    "BOTON_TABACO",
    "BOTON_PEGARSE_BICHO",
    "BOTON_ESCALA",
    "BOTON_ESCALA_SABANAS",
    "BOTON_LATA_COMIDA",
    "BOTON_BOMBA_GAS",
    "BOTON_AGACHARSE",
    "BOTON_LEVANTARSE_NORMAL",
    "BOTON_BOMBAHUMO",
    "BOTON_GOLPEAR_CON_BOTELLA",
    "BOTON_NARCOTICOS",
    "BOTON_GARFIO",
    "BOTON_COGER_ZODIAK",
    "BOTON_COMIDAPERRO",
    "BOTON_BOTELLA_NARCOTIZADA",
    "BOTON_DESPEGAR",
    "BOTON_ATERRIZAR",
    "BOTON_SOLTAR_A_TARVOK",
    "BOTON_ASOMAR_BUCEANDO",
    "BOTON_DESASOMAR_BUCEANDO",
    "BOTON_COMIDAPECES",
    "BOTON_COMIDAPERRO_NARCOTIZADA",
    "BOTON_DISFRAZCIVIL",
    "BOTON_MOLOTOV",
    "BOTON_LEVANTARSEM",
    "BOTON_AGACHARSEM",
    "BOTON_ATACAR_MULTI",
    "BOTON_NOATACAR_MULTI",
    "VEHICULO_LEFT",
    "VEHICULO_RIGHT",
    "VEHICULO_UP",
    "VEHICULO_DOWN",
    "VEHICULO_TURBO",
    "VEHICULO_SUPERTURBO",
    "EMERGER",
    "SUMERGIR",
    "AGACHARSE_LEVANTARSE",
    "BOTON_FLAUTA",
    "DESELECCIONAR_INTERFACES",
    "SELECCIONAR_ALIADO_1",
    "SELECCIONAR_ALIADO_2",
    "SELECCIONAR_ALIADO_3",
    "SELECCIONAR_ALIADO_4",
    "SELECCIONAR_ALIADO_5",
    "SELECCIONAR_ALIADO_6",
    "SELECCIONAR_ALIADO_7",
    "SELECCIONAR_ALIADO_8",
    "SELECCIONAR_ALIADO_9",
    "SELECCIONAR_ALIADO_MULTIPLE_1",
    "SELECCIONAR_ALIADO_MULTIPLE_2",
    "SELECCIONAR_ALIADO_MULTIPLE_3",
    "SELECCIONAR_ALIADO_MULTIPLE_4",
    "SELECCIONAR_ALIADO_MULTIPLE_5",
    "SELECCIONAR_ALIADO_MULTIPLE_6",
    "SELECCIONAR_ALIADO_MULTIPLE_7",
    "SELECCIONAR_ALIADO_MULTIPLE_8",
    "SELECCIONAR_ALIADO_MULTIPLE_9",
    "SELECCIONAR_SIGUIENTE_CHUSMA",
    "SELECCIONAR_ANTERIOR_CHUSMA",
    "CREAR_GRUPO_1",
    "CREAR_GRUPO_2",
    "CREAR_GRUPO_3",
    "CREAR_GRUPO_4",
    "CREAR_GRUPO_5",
    "CREAR_GRUPO_6",
    "CREAR_GRUPO_7",
    "CREAR_GRUPO_8",
    "CREAR_GRUPO_9",
    "SELECCIONAR_GRUPO_1",
    "SELECCIONAR_GRUPO_2",
    "SELECCIONAR_GRUPO_3",
    "SELECCIONAR_GRUPO_4",
    "SELECCIONAR_GRUPO_5",
    "SELECCIONAR_GRUPO_6",
    "SELECCIONAR_GRUPO_7",
    "SELECCIONAR_GRUPO_8",
    "SELECCIONAR_GRUPO_9",
    "QUICK_SAVE",
    "QUICK_LOAD",
    "IR_A_MENU",
    "PAUSA",
    "FULL_SCREEN",
    "PINTAR_SONIDOS",
    "VIDEO_640X480",
    "VIDEO_800X600",
    "VIDEO_1024X768",
    "FORMATO_ESCRITORIO_1",
    "FORMATO_ESCRITORIO_2",
    "FORMATO_ESCRITORIO_3",
    "FORMATO_ESCRITORIO_4",
    "FORMATO_ESCRITORIO_5",
    "FORMATO_ESCRITORIO_6",
    "AYUDA",
    "TECLEAR_CHAT",
};

} // namespace

// Searches the name table from the start and returns the position of the first match, so a name's
// place in the list is its action number: "ZOOM_IN" is the third entry and gives 2. Moving or
// inserting a name renumbers those after it. The list must stay as long as kNumAccionesInput: one
// name too many does not compile, one too few leaves a null pointer at the end that this loop
// would hand to the comparison.
int FindAccionInput(const char* nombre) {
    // Answers a null name here, before it can reach the text comparison.
    if (!nombre) return kAccionInputNinguna;
    for (int i = 0; i < kNumAccionesInput; ++i)
        if (IgualTextoSinCaso(kNombresAcciones[i], nombre)) return i;
    // An unknown name ends like a null one, so the caller cannot tell the two apart.
    return kAccionInputNinguna;
}

// Same search with a wider signature. The second argument is ignored and error becomes 0 whatever
// the outcome, so an unknown name shows only as kAccionInputNinguna in the return value.
int FindAccionInputEx(const char* nombre, const char*, int& error) {
    error = 0;
    return FindAccionInput(nombre);
}

// The reverse of FindAccionInput. A number outside 0 to kNumAccionesInput - 1, negative ones
// included, gives a fallback literal instead of null, so the result can be used as text without a
// check. The pointer refers to static storage and must not be freed.
const char* GetNombreAccionInput(int accion) {
    return accion >= 0 && accion < kNumAccionesInput ? kNombresAcciones[accion] : "";
}

namespace {

// Joins prefix, decimal number and suffix, with no padding: ("F", 1) gives "F1" and ("EJE_", 2,
// "_UP") gives "EJE_2_UP".
std::string Nombre(const char* prefijo, int n, const char* sufijo = "") {
    std::string s(prefijo);
    s.append(std::to_string(n)).append(sufijo);
    return s;
}

} // namespace

// Builds a fresh copy of the key table on each call and returns it by value. Rows are numbered in
// the order they are added, so a row inserted in the middle shifts the indice of all the later
// ones.
std::vector<MapeadorInput::Tecla> TablaTeclasMapeo() {
    std::vector<MapeadorInput::Tecla> t;
    // Only sets memory aside to avoid regrowth; the row count comes from the calls below, not from
    // kNumTeclas.
    t.reserve(MapeadorInput::kNumTeclas);
    // Appends one row. The two flags are positional and easy to swap: sinDisparo comes first,
    // sinEstado second. No row below sets both.
    auto fila = [&](const std::string& nombre, uint32_t codigo, bool sinDisparo, bool sinEstado, int dispositivo) {
        MapeadorInput::Tecla k;
        k.codigo = codigo;
        k.nombre = nombre;
        k.sinDisparo = sinDisparo;
        k.sinEstado = sinEstado;
        k.dispositivo = dispositivo;
        // Taken before the push, so the size is the position this row is about to get: 0 for TAB,
        // 1 for ESC.
        k.indice = int32_t(t.size());
        t.push_back(k);
    };
    constexpr int K = MapeadorInput::TECLADO, M = MapeadorInput::MOUSE, J = MapeadorInput::JOY;
    // The keyboard rows use Windows virtual-key codes, here 9 for Tab.
    fila("TAB", 9, true, false, K);
    fila("ESC", 27, false, false, K);
    fila("SUPER_O", 220, false, true, K);
    fila("SPACE", 32, false, false, K);
    fila("PAUSE", 19, false, true, K);
    fila("EGNE", 192, false, true, K);
    // F1 to F9 have consecutive codes: 111 + 1 = 112 up to 111 + 9 = 120.
    for (int i = 1; i <= 9; ++i) fila(Nombre("F", i), 111u + uint32_t(i), false, true, K);
    // F10 and F11 carry on the code sequence but stay out of the loop because their sinEstado is
    // false; F12 goes back to true.
    fila("F10", 121, false, false, K);
    fila("F11", 122, false, false, K);
    fila("F12", 123, false, true, K);
    // The three modifiers, like TAB, ADD, SUB, HOME and END, are the rows with sinDisparo set.
    fila("SHIFT", 16, true, false, K);
    fila("CONTROL", 17, true, false, K);
    fila("ALT", 18, true, false, K);
    fila("ADD", 107, true, false, K);
    fila("SUB", 109, true, false, K);
    fila("MULTIPLY", 106, false, false, K);
    fila("DIVIDE", 111, false, false, K);
    fila("UP", 38, false, false, K);
    fila("DOWN", 40, false, false, K);
    fila("LEFT", 37, false, false, K);
    fila("RIGHT", 39, false, false, K);
    fila("HOME", 36, true, false, K);
    fila("END", 35, true, false, K);
    fila("ENTER", 13, false, false, K);
    fila("PAGEUP", 33, false, true, K);
    fila("PAGEDOWN", 34, false, true, K);
    // For letters the key code equals the uppercase ASCII character, 65 for A to 90 for Z, so one
    // loop variable supplies both name and code.
    for (char c = 'A'; c <= 'Z'; ++c) fila(std::string(1, c), uint32_t(c), false, true, K);
    // Digits work the same way, from 48 for 0 to 57 for 9. These are the codes of the main digit
    // row, not of the numeric keypad.
    for (char c = '0'; c <= '9'; ++c) fila(std::string(1, c), uint32_t(c), false, true, K);
    // From here the codes are mouse numbers, not virtual keys. They overlap the keyboard's (9 and
    // below), so a code means something only together with its dispositivo.
    fila("BMIDDLE", 1, false, false, M);
    fila("BLEFT", 0, false, false, M);
    fila("DOBLE_BLEFT", 3, false, true, M);
    fila("BRIGHT", 2, false, false, M);
    fila("DOBLE_BRIGHT", 4, false, true, M);
    // These four rows share code 0 with BLEFT. Device and code do not tell them apart; only the
    // name or the indice does, and a search by code from the start meets BLEFT first.
    fila("RUP", 0, false, true, M);
    fila("RDOWN", 0, false, true, M);
    fila("UBRIGHT", 0, false, true, M);
    fila("UBLEFT", 0, false, true, M);
    // Button i has code JOY_BOTON_0 + i, so BOTON_31 is JOY_BOTON_0 + 31.
    for (int i = 0; i < 32; ++i) fila(Nombre("BOTON_", i), JOY_BOTON_0 + uint32_t(i), false, false, J);
    // The order here fixes the codes inside each hat: up 0, down 1, right 2, left 3. Swapping
    // entries would rebind directions without any compile error.
    static constexpr const char* kDirs[4] = {"UP", "DOWN", "RIGHT", "LEFT"};
    // Each hat takes four consecutive codes: POV_2_LEFT is JOY_HAT_0 + 4 * 2 + 3, that is
    // JOY_HAT_0 + 11. The temporary suffix string lives until the whole call ends, and Nombre
    // copies it before that.
    for (int n = 0; n < 4; ++n)
        for (int d = 0; d < 4; ++d)
            fila(Nombre("POV_", n, (std::string("_") + kDirs[d]).c_str()), JOY_HAT_0 + uint32_t(4 * n + d), false,
                 false, J);
    // Each axis counts as two keys, the even offset for up and the odd one for down: EJE_3_DOWN is
    // JOY_EJE_0 + 7.
    for (int n = 0; n < 4; ++n) {
        fila(Nombre("EJE_", n, "_UP"), JOY_EJE_0 + uint32_t(2 * n), false, false, J);
        fila(Nombre("EJE_", n, "_DOWN"), JOY_EJE_0 + uint32_t(2 * n + 1), false, false, J);
    }
    // Sliders follow the same pairing as the axes, for two of them: SLIDER_1_UP is JOY_SLIDER_0 +
    // 2.
    for (int n = 0; n < 2; ++n) {
        fila(Nombre("SLIDER_", n, "_UP"), JOY_SLIDER_0 + uint32_t(2 * n), false, false, J);
        fila(Nombre("SLIDER_", n, "_DOWN"), JOY_SLIDER_0 + uint32_t(2 * n + 1), false, false, J);
    }
    // The table now holds 139 rows, indices 0 to 138: 70 for the keyboard, 9 for the mouse and 60
    // for the joystick (32 buttons, 16 hat directions, 8 axis and 4 slider halves).
    return t;
}
