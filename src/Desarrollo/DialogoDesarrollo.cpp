// The developers' control panel.
#include "Desarrollo/DialogoDesarrollo.h"

#include "Desarrollo/DialogosListas.h"
#include "Desarrollo/ListaDialogos.h"
#include "Main/GestorAplicacion.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Pantalla/SupraInterfaz/Visor.h"

#include <cstdio>
#include <vector>

namespace {

// Builds and runs a control panel whose boxes mirror debug switches held elsewhere. The tables
// below give each control its id and caption, and RegistraPlantillaDesarrollo lays them out once
// as a dialog template, which Open then creates. OnCommand carries a click to the main viewer, the
// screen, the interface or the application, while OnMessage handles the frame-rate bar. Sincroniza
// goes the other way, setting the boxes from the current state, so switches changed outside the
// panel show up too. The ids tie all of this together and must agree across tables, enum and
// handlers.
constexpr CasillaOverlay kOverlaysVisor[] = {
    {1023, "Sectores (Shift F7)", 0, true},
    {1094, "Sectores Id (Shift + Ctrl F7)", 1, true},
    {1079, "Sectores 3D Solidos (Ctrl F7)", 2, true},
    {1082, "Sectores 3D Alias (Alt F7)", 3, true},
    {1095, "Sect. Oclusores (Ctrl + Alt  F7)", 4, true},
    {1062, "Zonas de Sectores (Alt Z)", 6, true},
    {1083, "Zonas de Sectores 3D (Ctrl Z)", 7, true},
    {1024, "Zonas Seleccion (Shift F9)", 8, true},
    {1029, "Bichos General (Shift F8)", 10, true},
    {1031, "      Chocables", 11, true},
    {1033, "      Seleccionables", 12, true},
    {1032, "      Visibles", 13, true},
    {1034, "      Sentenciados", 14, true},
    {1054, "      Oclusores", 15, true},
    {1104, "      Ejecutables", 16, true},
    {1106, "      Esquivables", 17, true},
    {1028, "Vista Bichos (Shift V)", 18, true},
    {1030, "Volumenes Escenario (Shift F5)", 19, true},
    {1036, "Volumenes Dinamicos (Shift F6)", 20, true},
    {1035, "Mascaras (Shift M)", 21, true},
    {1051, "Token bichos (Shift 0)", 22, true},
    {1059, "Sonidos Logicos (Shift F10)", 23, true},
    {1103, "Sonidos Fisicos Buclados", 24, true},
    {1063, "Buscador Caminos (Ctrl G)", 25, true},
    {1480, "Hash Bichos", 26, true},
    {1086, "Fisica (Alt F)", 28, true},
    {1067, "Rejilla Hash (Shift H)", 31, true},
    {1068, "Explosiones Logicas (Shift E)", 32, true},
    {1073, "Quesitos Vista (Ctrl Q)", 33, true},
    {1080, "Railes (Ctrl R)", 34, true},
    {1253, "Mapa Invasiones (Alt M)", 35, true},
    {1090, "Tramos Paredes", 36, true},
    {1085, "Coordenadas (Alt C)", 37, true},
    {1246, "Informacion del visor (Shitf I)", 38, true},
    {1249, "Dummys (Shitf D)", 39, true},
    {1252, "Cables, Barras y Canalones (Alt C) ", 40, true},
    {1254, "Posiciones (Shitf P)", 41, true},
    {1255, "Sonidos Tardones (Ctrl X)", 42, true},
    {1248, "Zonas de Aviso de Atropello", 43, false},
    {1256, "Zonas de Choque de Peatones", 44, false},
    {1258, "Fachadas interesantes", 48, false},
    {1257, "Vallas interesantes", 49, false},
    {1580, "Lineas de Colision", 52, true},
    {1581, "Lineas de Roce Vehiculos", 53, true},
    {1108, "Cache PathFinder", 55, true},
    {1582, "Detectores Explosion", 56, true},
};

// These overlay numbers belong to the screen and are separate from the viewer's: 0 occurs in both
// tables, and the table an id is found in decides who receives it.
constexpr CasillaOverlay kOverlaysPantalla[] = {
    {1022, "Fps (Ctrl - )", 0, true},
    {1025, "Info Cursor Mundo (F9)", 1, true},
    {1056, "Memoria Pedida", 2, true},
    {1026, "Estadistica Tiempos (Shift - )", 3, true},
    {1065, "Sonidos Fisicos (Ctrl J)", 4, true},
};

// Each row holds the swatch's own id, the id of the box it sits beside, and its red, green and
// blue: 1044 is a red swatch next to box 1023. A row whose second id matches no box would never
// get a control.
constexpr MuestraColor kMuestras[] = {
    {1044, 1023, 255, 0, 0},     {1038, 1031, 0, 0, 255},   {1039, 1032, 255, 0, 255},   {1040, 1033, 255, 255, 0},
    {1041, 1034, 0, 128, 0},     {1055, 1054, 255, 0, 64},  {1105, 1104, 0, 175, 175},   {1107, 1106, 255, 128, 0},
    {1043, 1024, 0, 255, 255},   {1045, 1028, 0, 128, 255}, {1046, 1030, 255, 128, 255}, {1047, 1036, 255, 255, 255},
    {1048, 1035, 128, 128, 128}, {1050, 1051, 255, 0, 128}, {1057, 1059, 255, 192, 192}, {1064, 1063, 255, 255, 255},
    {1066, 1067, 0, 0, 255},     {1069, 1068, 255, 192, 0}, {1074, 1073, 192, 32, 192},  {1081, 1080, 210, 210, 210},
    {1091, 1090, 255, 255, 255}, {1101, 1248, 92, 192, 78}, {1102, 1256, 224, 192, 92},  {1109, 1582, 255, 0, 0},
};

// The boxes that copy their state into a flag, the toggles, and the rest.
enum : int32_t {
    ID_LOCK_MARGENES = 1027,
    ID_VISUALIZAR_VISOR = 1049,
    ID_VISOR_LIBRE = 1053,
    ID_DINAMICOS = 1098,
    ID_FONDO = 1099,
    ID_INFO_VISUALS = 1250,
    ID_INFO_ESCENARIO = 1251,
    ID_PASO_A_PASO = 1052,
    ID_LIMITED_FPS = 1060,
    ID_INVULNERABLE = 1087,
    ID_INVULNERABLE_PROTAS = 1096,
    ID_INVISIBLE = 1088,
    ID_CONTROLABLES = 1097,
    ID_A_CUBIERTO = 1100,
    ID_CONTORNOS = 1089,
    ID_TERMINAL = 1247,
    ID_FORCE_DRAW = 1239,
    ID_SCROLL_ENTEROS = 1245,
    // The scenery radios must keep consecutive ids, 1235 to 1238, because OnCommand tests them as
    // a range and computes the level from the distance to the last one.
    ID_ESCENARIO_HIGH = 1235,
    ID_ESCENARIO_VERY_LOW = 1238,
    // The same holds here for 1241 to 1244.
    ID_VISUAL_HIGH = 1241,
    ID_VISUAL_VERY_LOW = 1244,
    ID_LISTA_BICHOS = 1071,
    ID_LISTA_ENTES = 1072,
    ID_LISTA_VARIABLES = 1077,
    ID_LISTA_MISIONES = 1084,
    ID_PLAY_ROLL = 1092,
    ID_MEM_DAT = 1058,
    ID_RASTREADOR = 1070,
    ID_REC_ROLL = 1093,
};
// OnCommand has no case for these ids, and Sincroniza unticks them on each call. They must match
// the ids in kTextosInertes, which creates the boxes.
constexpr int32_t kInertes[] = {1042, 1037, 1061, 1075, 1076, 1078};

struct OtraCasilla {
    int32_t id;
    const char* texto;
};
// Row order is the order on screen. The 18 boxes follow the five screen overlays in the third
// column, from y = 130 to 470; the inert boxes start at 510, so there is room for just one more.
constexpr OtraCasilla kOtras[] = {
    {ID_LOCK_MARGENES, "Lock Margenes Visor (Shift L)"},
    {ID_VISUALIZAR_VISOR, "Visualizar Visor (F11)"},
    {ID_VISOR_LIBRE, "Visor Libre (Alt L)"},
    {ID_DINAMICOS, "Dinamicos(Shift F11)"},
    {ID_FONDO, "Fondo(Alt F11)"},
    {ID_INFO_VISUALS, "Info Render Visuals (Shitf R)"},
    {ID_INFO_ESCENARIO, "Info Render Scenary (Shitf Y)"},
    {ID_PASO_A_PASO, "Paso a Paso (Ctrl 0, Ctrl Space)"},
    {ID_LIMITED_FPS, "Limited Fps (Ctrl F )"},
    {ID_INVULNERABLE, "Invulnerable (Ctrl I)"},
    {ID_INVULNERABLE_PROTAS, "Invulnerable Protas (Ctrl K)"},
    {ID_INVISIBLE, "Invisible (Ctrl V)"},
    {ID_CONTROLABLES, "Ctrl. Sin Chequeo Dist.  (Ctrl C)"},
    {ID_A_CUBIERTO, "A Cubierto (Ctrl A)"},
    {ID_CONTORNOS, "Contornos Poly Item (Ctrl P)"},
    {ID_TERMINAL, "Draw Terminal (Shift T)"},
    {ID_FORCE_DRAW, "Force Draw Always (Ctrl F5)"},
    {ID_SCROLL_ENTEROS, "Scroll Enteros (Shift S)"},
};
constexpr OtraCasilla kTextosInertes[] = {
    {1042, "Run General"},   {1037, "Run Bichos"},         {1061, "Draw"},
    {1075, "Reparte Input"}, {1076, "Mensajes Diferidos"}, {1078, "Frames"},
};
constexpr OtraCasilla kRadiosEscenario[] = {
    {1235, "HIGH (Ctlr F1)"}, {1236, "MED (Ctlr F2)"}, {1237, "LOW (Ctlr F3)"}, {1238, "VERY LOW (Ctlr F4)"}};
constexpr OtraCasilla kRadiosVisual[] = {
    {1241, "HIGH (Ctlr F9)"}, {1242, "MED (Ctlr F10)"}, {1243, "LOW (Ctlr F11)"}, {1244, "VERY LOW (Ctlr F12)"}};
// Laid out four to a row in this order.
constexpr OtraCasilla kBotones[] = {
    {ID_LISTA_BICHOS, "Ventana Lista Bichos (Ctrl B)"},
    {ID_LISTA_ENTES, "Ventana Lista Entes (Ctrl N)"},
    {ID_LISTA_VARIABLES, "Ventana Lista Variables (Alt V)"},
    {ID_LISTA_MISIONES, "Ventana Lista Misiones (Ctrl M)"},
    {ID_PLAY_ROLL, "Play Roll (Alt P)"},
    {ID_MEM_DAT, "Mem.dat"},
    {ID_RASTREADOR, "Rastreador de mensajes"},
    {ID_REC_ROLL, "Rec Roll (Alt R)"},
};

// Runs its body once per process, so opening the panel again doesn't register the template twice.
void RegistraPlantillaDesarrollo() {
    static bool hecho = false;
    if (hecho) return;
    hecho = true;
    using T = TipoControl;
    PlantillaDialogo p{"D_DEVELOPER", "Developer", 830, 740, {}};
    auto& c = p.controles;
    // Adds a box and, if a colour row names it, a 14 x 8 swatch 18 to its left and 5 lower. The
    // swatch is an empty text control that OnPaint fills later.
    auto casilla = [&](int32_t id, const char* texto, int x, int y) {
        c.push_back({id, T::Casilla, texto, int16_t(x), int16_t(y), 240, 18});
        for (const MuestraColor& m : kMuestras)
            if (m.junto == id) c.push_back({m.id, T::Texto, "", int16_t(x - 18), int16_t(y + 5), 14, 8});
    };
    // The viewer's overlays in two columns, the screen's and the other boxes in a third.
    const int mitad = int(std::size(kOverlaysVisor) + 1) / 2;
    // The 46 rows split at 23: row 22 ends the first column at y = 30 + 20 * 22 = 470, and row 23
    // opens the second at x = 300, y = 30.
    for (int i = 0; i < int(std::size(kOverlaysVisor)); i++)
        casilla(kOverlaysVisor[i].id, kOverlaysVisor[i].texto, i < mitad ? 30 : 300, 30 + 20 * (i % mitad));
    int y = 30;
    // y moves on inside the loop body and is carried into the next loop, which stacks both tables
    // in a single column.
    for (const CasillaOverlay& o : kOverlaysPantalla) casilla(o.id, o.texto, 570, y), y += 20;
    for (const OtraCasilla& o : kOtras) casilla(o.id, o.texto, 570, y), y += 20;
    y = 510;
    c.push_back({IDC_STATIC, T::Grupo, "Scenery Draw", 30, int16_t(y), 240, 100});
    c.push_back({IDC_STATIC, T::Grupo, "Visual Draw", 300, int16_t(y), 240, 100});
    for (int i = 0; i < 4; i++) {
        // One pass places a scenery radio and the visual radio of the same level side by side, at
        // y = 530, 550, 570 and 590.
        c.push_back(
            {kRadiosEscenario[i].id, T::Radio, kRadiosEscenario[i].texto, 40, int16_t(y + 20 + 20 * i), 220, 18});
        c.push_back({kRadiosVisual[i].id, T::Radio, kRadiosVisual[i].texto, 310, int16_t(y + 20 + 20 * i), 220, 18});
    }
    for (int i = 0; i < int(std::size(kTextosInertes)); i++)
        c.push_back({kTextosInertes[i].id, T::Casilla, kTextosInertes[i].texto, 570, int16_t(y + 20 * i), 240, 18});
    y = 640;
    // Button 5 lands in column 1 of row 1: x = 230, y = 668. The second row ends at 692, just
    // above the frame-rate bar at 700.
    for (int i = 0; i < int(std::size(kBotones)); i++)
        c.push_back({kBotones[i].id, T::Boton, kBotones[i].texto, int16_t(30 + 200 * (i % 4)),
                     int16_t(y + 28 * (i / 4)), 190, 24});
    c.push_back({IDC_STATIC, T::Texto, "Max Fps", 30, 702, 60, 18});
    c.push_back({IDC_BARRA_FPS, T::Barra, "", 100, 700, 300, 20});
    c.push_back({IDC_TEXTO_FPS, T::Texto, "0", 410, 702, 60, 18});
    RegistraPlantillaDialogo(p);
}

// Gives null when the screen or its viewer manager doesn't exist yet, so callers test one pointer
// instead of three.
Visor* VisorPrincipal() {
    GestorVisores* g = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVisores() : nullptr;
    return g ? g->GetVisorPrincipal() : nullptr;
}

// Null means the id isn't in this table, which lets OnCommand try the next one.
const CasillaOverlay* BuscaCasilla(const CasillaOverlay* t, size_t n, int32_t id) {
    for (size_t i = 0; i < n; i++)
        if (t[i].id == id) return &t[i];
    return nullptr;
}

} // namespace

// The pointer refers to a constant table that lasts as long as the program; n receives its length.
const CasillaOverlay* GetCasillasOverlayVisor(int& n) {
    n = int(std::size(kOverlaysVisor));
    return kOverlaysVisor;
}

const CasillaOverlay* GetCasillasOverlayPantalla(int& n) {
    n = int(std::size(kOverlaysPantalla));
    return kOverlaysPantalla;
}

const MuestraColor* GetMuestrasColor(int& n) {
    n = int(std::size(kMuestras));
    return kMuestras;
}

D_DEVELOPER::~D_DEVELOPER() { DestroyWindow(); }

// Returns 0 on success and 1 if the window can't be created; the caller then disposes of the
// object. The template has to be registered before Create asks for it by name.
int D_DEVELOPER::Open() {
    RegistraPlantillaDesarrollo();
    if (Create("D_DEVELOPER", 0, 1) != 0) return 1;
    SetNombre("DEVELOPER");
    // The trackbar takes its range as one value with the minimum in the low word and the maximum
    // in the high word, here 1 to 50 frames per second.
    SendItem(IDC_BARRA_FPS, TBM_SETRANGE, 1, int64_t(HazWParam(1, 50)));
    if (g_SupraInterfaz) {
        const int32_t fps = g_SupraInterfaz->GetFrameRate();
        SendItem(IDC_BARRA_FPS, TBM_SETPOS, 1, fps);
        // Sixteen characters hold any int32_t, whose longest form is 11 characters plus the
        // terminator.
        char texto[16];
        std::snprintf(texto, sizeof texto, "%d", fps);
        SetItemText(IDC_TEXTO_FPS, texto);
    }
    return 0;
}

// Tries the two overlay tables first, then the radio ranges, then the single ids. Each target is
// checked for null just before use, so a click made while the viewer or application is absent
// changes nothing.
int64_t D_DEVELOPER::OnCommand(int32_t /*codigo*/, uint64_t wParam, int64_t /*lParam*/) {
    const int32_t id = PalabraBaja(wParam);
    SupraInterfaz* pantalla = g_SupraInterfaz;
    GestorVisores* gestor = pantalla ? pantalla->GetGestorVisores() : nullptr;
    Visor* visor = VisorPrincipal();
    GestorAplicacion* app = g_GestorAplicacion;
    GestorInterfaz* interfaz = pantalla ? pantalla->gestorInterfaz.get() : nullptr;
    // Read once for whichever control sent the command. Some cases below copy it into a flag;
    // others ignore it and flip the flag's current value.
    const bool marcada = IsChecked(id);
    if (const CasillaOverlay* o = BuscaCasilla(kOverlaysVisor, std::size(kOverlaysVisor), id)) {
        if (visor) marcada ? visor->AddOverlay(o->overlay, 0) : visor->RemoveOverlay(o->overlay);
        return 1;
    }
    if (const CasillaOverlay* o = BuscaCasilla(kOverlaysPantalla, std::size(kOverlaysPantalla), id)) {
        if (pantalla) marcada ? pantalla->AddOverlay(o->overlay, 0) : pantalla->RemoveOverlay(o->overlay);
        return 1;
    }
    if (id >= ID_ESCENARIO_HIGH && id <= ID_ESCENARIO_VERY_LOW) {
        // Turns the id into a level that grows with quality: HIGH is 1238 - 1235 = 3 and VERY LOW
        // is 0. Sincroniza applies the inverse.
        if (gestor) gestor->detalle[0] = ID_ESCENARIO_VERY_LOW - id;
        return 0;
    }
    if (id >= ID_VISUAL_HIGH && id <= ID_VISUAL_VERY_LOW) {
        if (gestor) gestor->detalle[1] = ID_VISUAL_VERY_LOW - id;
        return 0;
    }
    switch (id) {
        case ID_LOCK_MARGENES:
            if (visor) visor->limites = marcada;
            return 1;
        case ID_VISUALIZAR_VISOR:
            if (visor) visor->dibujaMundo = marcada;
            return 1;
        case ID_VISOR_LIBRE:
            if (visor) visor->camaraLibre = marcada;
            return 1;
        case ID_DINAMICOS:
        case ID_FONDO:
            if (visor) {
                // Both boxes share one flag word, so only the box's own bit is set or cleared and
                // the others survive.
                const uint32_t bit = id == ID_DINAMICOS ? 4u : 2u;
                visor->flagsDibujo = marcada ? visor->flagsDibujo | bit : visor->flagsDibujo & ~bit;
            }
            return 1;
        case ID_INFO_VISUALS:
            if (visor) visor->SetInfoRenderVisuals(marcada);
            return 1;
        case ID_INFO_ESCENARIO:
            if (visor) visor->SetInfoRenderEscenario(marcada);
            return 1;
        case ID_PASO_A_PASO:
            if (app) {
                app->pasoAPaso = marcada;
                // Switching the mode on starts the step count afresh; switching it off leaves the
                // count alone.
                if (marcada) app->contadorPasos = 0;
            }
            return 1;
        case ID_LIMITED_FPS:
            if (app && pantalla) app->limitarFps = marcada;
            return 1;
        case ID_INVULNERABLE:
        case ID_INVULNERABLE_PROTAS: return 1;
        case ID_INVISIBLE:
            if (app) app->CambiaInvisible();
            return 1;
        case ID_CONTROLABLES:
            if (app) app->CambiaControlables();
            return 1;
        case ID_A_CUBIERTO:
            // Flips the stored flag whatever the box shows; if the two had drifted apart, the next
            // Sincroniza brings the box back into line.
            if (app) app->aCubierto = !app->aCubierto;
            return 0;
        case ID_CONTORNOS:
            if (interfaz) interfaz->SetContornosItem(!interfaz->IsContornosItem());
            return 0;
        case ID_TERMINAL:
            if (interfaz) interfaz->SetTerminalVisible(!interfaz->IsTerminalVisible());
            return 0;
        case ID_FORCE_DRAW:
            if (gestor) gestor->fuerzaRedibujo = !gestor->fuerzaRedibujo;
            return 0;
        case ID_SCROLL_ENTEROS:
            if (gestor) gestor->ajustePixel = !gestor->ajustePixel;
            return 0;
        case ID_LISTA_BICHOS: AbreDialogoBichos(); return 1;
        case ID_LISTA_ENTES: AbreDialogoEntes(); return 1;
        case ID_LISTA_VARIABLES: AbreDialogoVariables(true); return 1;
        case ID_LISTA_MISIONES: AbreDialogoMisiones(); return 1;
        case ID_PLAY_ROLL: AbreDialogoRolling(); return 1;
        case ID_MEM_DAT:
        case ID_RASTREADOR:
        case ID_REC_ROLL: return 1;
        default: return 0;
    }
}

int64_t D_DEVELOPER::OnMessage(uint32_t mensaje, uint64_t wParam, int64_t /*lParam*/) {
    // Line, page and thumb-position notifications; dragging the thumb changes nothing yet.
    const int32_t codigo = PalabraBaja(wParam);
    if (mensaje != WM_HSCROLL || codigo < 0 || codigo > 4 || !g_SupraInterfaz) return 0;
    // Asked from the bar itself, because line and page notifications don't carry the new position
    // in wParam.
    const int32_t fps = int32_t(SendItem(IDC_BARRA_FPS, TBM_GETPOS, 0, 0));
    g_SupraInterfaz->frameRate = fps;
    char texto[16];
    std::snprintf(texto, sizeof texto, "%d", fps);
    SetItemText(IDC_TEXTO_FPS, texto);
    return 0;
}

void D_DEVELOPER::OnPaint(int64_t /*hdc*/) {
    for (const MuestraColor& m : kMuestras) PintaControl(m.id, m.r, m.g, m.b);
}

// Sets boxes only and changes no program state, so it can be repeated freely. Without a window it
// does nothing.
void D_DEVELOPER::Sincroniza() {
    if (!creado || !hwnd) return;
    SupraInterfaz* pantalla = g_SupraInterfaz;
    GestorVisores* gestor = pantalla ? pantalla->GetGestorVisores() : nullptr;
    const Visor* visor = VisorPrincipal();
    const GestorAplicacion* app = g_GestorAplicacion;
    const GestorInterfaz* interfaz = pantalla ? pantalla->gestorInterfaz.get() : nullptr;
    // Rows whose last field is false are left as the user set them. With no main viewer the others
    // are unticked.
    for (const CasillaOverlay& o : kOverlaysVisor)
        if (o.sincroniza) CheckItem(o.id, visor && visor->HasOverlay(o.overlay));
    // Without a screen these boxes keep their last state instead of being cleared.
    if (pantalla)
        for (const CasillaOverlay& o : kOverlaysPantalla) CheckItem(o.id, pantalla->HasOverlay(o.overlay));
    CheckItem(ID_LOCK_MARGENES, visor && visor->limites);
    CheckItem(ID_PASO_A_PASO, app && app->pasoAPaso);
    CheckItem(ID_VISUALIZAR_VISOR, visor && visor->dibujaMundo);
    CheckItem(ID_FONDO, visor && (visor->flagsDibujo & 2));
    CheckItem(ID_DINAMICOS, visor && (visor->flagsDibujo & 4));
    CheckItem(ID_INFO_ESCENARIO, visor && visor->infoRenderEscenario);
    CheckItem(ID_INFO_VISUALS, visor && visor->infoRenderVisuals);
    if (pantalla) CheckItem(ID_LIMITED_FPS, app && app->limitarFps);
    CheckItem(ID_VISOR_LIBRE, visor && visor->camaraLibre);
    for (int32_t id : kInertes) CheckItem(id, BST_UNCHECKED);
    if (gestor) {
        // Level 3 gives 1238 - 3 = 1235, the HIGH radio. The two ends tell CheckRadio which group
        // to clear, so a level must stay within 0 to 3 to select a button of its own group.
        CheckRadio(ID_ESCENARIO_VERY_LOW - gestor->detalle[0], ID_ESCENARIO_HIGH, ID_ESCENARIO_VERY_LOW);
        CheckRadio(ID_VISUAL_VERY_LOW - gestor->detalle[1], ID_VISUAL_HIGH, ID_VISUAL_VERY_LOW);
        CheckItem(ID_FORCE_DRAW, gestor->fuerzaRedibujo != 0);
        CheckItem(ID_SCROLL_ENTEROS, gestor->ajustePixel != 0);
    }
    if (pantalla && app) {
        CheckItem(ID_CONTROLABLES, app->IsControlables());
        CheckItem(ID_INVULNERABLE, GestorAplicacion::IsInvulnerable());
        CheckItem(ID_INVULNERABLE_PROTAS, GestorAplicacion::IsInvulnerableProtas());
        CheckItem(ID_INVISIBLE, app->invisible);
        CheckItem(ID_A_CUBIERTO, app->IsACubierto());
    }
    if (interfaz) {
        CheckItem(ID_CONTORNOS, interfaz->IsContornosItem());
        CheckItem(ID_TERMINAL, interfaz->IsTerminalVisible());
    }
}

// Opens nothing in full-screen mode or before the screen, its viewers and the dialog list exist.
void AbreDialogoDesarrollo(SupraInterfaz* pantalla, int32_t /*p1*/, int32_t /*p2*/) {
    if (!pantalla || !pantalla->GetGestorVisores() || IsPantallaCompleta() || !g_ListaDialogos) return;
    // At most one panel is wanted: an existing one is found by the name that Open sets and is
    // shown again.
    if (g_ListaDialogos->FindPorNombre("DEVELOPER")) {
        g_ListaDialogos->MuestraDialogo("DEVELOPER");
        return;
    }
    auto* d = new D_DEVELOPER();
    // After a failed Open the object is handed to the list for disposal instead of being deleted
    // here. On success the local pointer is dropped, and later calls find the panel by name.
    if (d->Open() != 0) g_ListaDialogos->PorBorrar(d);
}
