// The developer switches and the access code.
#include "Desarrollo/TeclasDesarrollo.h"

#include "Desarrollo/DialogoDesarrollo.h"
#include "Desarrollo/TeclasTrazas.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Sentidos/CadenaTeclas.h"
#include "Main/GestorAplicacion.h"
#include "Pantalla/AtajoEscenarios/VentanaAtajoEscenarios.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/SupraInterfaz/GestorVisores.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Red/ModoJuegoRed.h"
#include "Sonido/EventoInput.h"

#include "LibreriaGrafica/GEAreaDibujo.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

// Turns key events into developer actions and builds the scrollable page that lists them. An event
// enters through Update, which first feeds key-ups to the access code matcher; completing the code
// sets the developer mode flag that the caller passed by reference. A key-down then goes through
// the switch table, the F8 and Ctrl+Space cases, and last to the overlay keys if nothing has taken
// it. The page reads the same table through two sorted index views and starts at the shared scroll
// position, which its setters keep between 0 and 5.
constexpr const char* kCodigoDesarrollo = "QUILVERTO";
constexpr int32_t kTeclaImprimePantalla = 44;
constexpr int32_t kTeclaF8 = 119;
constexpr int32_t kTeclaEspacio = 32;

CadenaTeclas g_codigoDesarrollo;
int32_t g_posicionPagina = 0;
bool g_codigoIniciado = false;

bool IsRed() { return g_ModoJuegoRed && g_ModoJuegoRed->RedActiva; }

// The selected character to the floor point under the pointer.
void Teletransporta(SupraInterfaz* pantalla, int32_t, int32_t) {
    if (!pantalla || !pantalla->gestorInterfaz || !pantalla->GetGestorVisores()) return;
    Bicho* b = pantalla->gestorInterfaz->GetBichoActivo();
    const PickVisor& pick = pantalla->GetGestorVisores()->GetPickRaton();
    // Without a selected character or a picked polygon no order is given, since the order needs
    // both.
    if (!b || !pick.poligono) return;
    Orden o;
    o.tipo = 26;
    // The order's data hold the destination as three floats at byte offsets 0, 4 and 8, followed
    // by the polygon reference at 12.
    for (int i = 0; i < 3; i++) o.SetFloat(4 * i, pick.mundo[i]);
    o.SetRef(12, pick.poligono);
    pantalla->DaOrden(b, o);
}

void EscenarioSiguiente(SupraInterfaz* pantalla, int32_t, int32_t) {
    if (pantalla && pantalla->GetGestorVisores()) pantalla->GetGestorVisores()->EscenarioSiguiente();
}

void EscenarioAnterior(SupraInterfaz* pantalla, int32_t, int32_t) {
    if (pantalla && pantalla->GetGestorVisores()) pantalla->GetGestorVisores()->EscenarioAnterior();
}

void CambiaInvisible(SupraInterfaz*, int32_t, int32_t) {
    if (g_GestorAplicacion) g_GestorAplicacion->CambiaInvisible();
}

void MisionCompleta(SupraInterfaz*, int32_t, int32_t) {
    // Refused in a network game, whether or not developer mode is on.
    if (!IsRed() && g_Mundo && g_Mundo->mision) g_Mundo->mision->MisionCompleta();
}

} // namespace

// A row left out would be filled with defaults: Update skips its null handler, but the page would
// still list it. No row sets the last flag, so none of these fires before developer mode.
TeclaDesarrollo TablaTeclasDesarrollo[kNumTeclasDesarrollo] = {
    {1, 88, "Teletransportacion", Teletransporta, -1, -1, true, false},
    {0, 35, "Escenario Next", EscenarioSiguiente, -1, -1, false, false},
    {0, 36, "Escenario Prev", EscenarioAnterior, -1, -1, false, false},
    {2, 86, "Invisible Por Alemanes", CambiaInvisible, -1, -1, false, false},
    {2, 189, "Traza Fps", AbreDialogoDesarrollo, 0, -1, false, false},
    {3, 78, "Mision Completa", MisionCompleta, -1, -1, false, false},
};

void FormateaNombreTecla(const TeclaDesarrollo& t, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    size_t largo = 0;
    // Copies while room remains for the closing zero and closes the string after each piece, so a
    // short buffer yields a cut but valid text.
    auto anade = [&](const char* s) {
        while (*s && largo + 1 < size) buffer[largo++] = *s++;
        buffer[largo] = '\0';
    };
    if (t.modificador & 4) anade("ALT+");
    if (t.modificador & 2) anade("CTRL+");
    if (t.modificador & 1) anade("SHIFT+");
    struct Nombre {
        int32_t tecla;
        const char* texto;
    };
    // Searched before the plain character range, because the listed codes from 33 to 46 would
    // otherwise print as punctuation: 35 gives END, not #.
    static constexpr Nombre kNombres[] = {
        {12, "CLEAR"},  {13, "ENTER"},      {19, "PAUSE"},  {27, "ESC"},  {32, "SPACE"}, {33, "PGUP"},
        {34, "PGDOWN"}, {35, "END"},        {36, "HOME"},   {37, "LEFT"}, {38, "UP"},    {39, "RIGHT"},
        {40, "DOWN"},   {44, "SNAPSHOT"},   {45, "INSERT"}, {46, "DEL"},  {121, "F10"},  {122, "F11"},
        {123, "F12"},   {145, "SCROLLLOC"}, {189, "-"},     {220, "\\"},
    };
    const int32_t k = t.tecla;
    char una[2] = {0, 0};
    // F1 to F9 need one digit: 119 gives '1' + 7, hence F8. F10 to F12 need two and come from the
    // name table.
    if (k >= 112 && k <= 120) {
        una[0] = char('1' + (k - 112));
        anade("F");
        anade(una);
        return;
    }
    if (k >= 96 && k <= 105) {
        una[0] = char('0' + (k - 96));
        anade("NUMPAD");
        anade(una);
        return;
    }
    for (const Nombre& n : kNombres)
        if (n.tecla == k) {
            anade(n.texto);
            return;
        }
    if (k >= 33 && k <= 95) {
        una[0] = char(k);
        anade(una);
        return;
    }
    anade("<DESCONOCIDA>");
}

bool TeclasDesarrollo::Update(const EventoInput& e, SupraInterfaz* pantalla, bool juegoRed, bool& modoDesarrollo) {
    if (!g_codigoIniciado) {
        g_codigoDesarrollo.Init(kCodigoDesarrollo);
        g_codigoIniciado = true;
    }
    // The short-circuit keeps the matcher from advancing on other events or in a network game. The
    // flag is set here and not cleared, so developer mode stays on until its owner resets it.
    if (e.tipo == EVT_TECLA_ARRIBA && !juegoRed && g_codigoDesarrollo.Avanza(char(e.a & 0xFF))) modoDesarrollo = true;
    // Done before the early return, so the viewers' modifier state also follows events that fire
    // nothing.
    if (pantalla && pantalla->GetGestorVisores()) pantalla->GetGestorVisores()->OnModificadores(e.modificadores);
    // Key 44 passes on its key-up as well, because Windows normally delivers no key-down for Print
    // Screen.
    if (e.tipo != EVT_TECLA_ABAJO && !(e.tipo == EVT_TECLA_ARRIBA && e.a == kTeclaImprimePantalla)) return false;
    const bool repeticion = (e.b & 0xFF) != 0;
    bool alguna = false;
    for (const TeclaDesarrollo& t : TablaTeclasDesarrollo) {
        if (!modoDesarrollo && !t.sinModoDesarrollo) continue;
        // The modifiers must be equal, so Ctrl+Shift+V does not fire the Ctrl+V switch. The loop
        // goes on after a match: two rows with the same keys would both fire.
        if (t.tecla != e.a || !t.manejador || uint32_t(t.modificador) != e.modificadores) continue;
        if (e.a != kTeclaImprimePantalla && !t.repite && repeticion) continue;
        t.manejador(pantalla, t.p1, t.p2);
        alguna = true;
    }
    // F8 opens the scenario shortcut window, Shift+F8 builds its file anew.
    if (modoDesarrollo && pantalla && e.tipo == EVT_TECLA_ABAJO && e.a == kTeclaF8 && (e.b & 0xFF) == 0) {
        if (e.modificadores == 0) VentanaAtajoEscenarios::Abre(*pantalla);
        if (e.modificadores == MOD_SHIFT) VentanaAtajoEscenarios::GeneraAte(*pantalla);
        // F8 with other modifiers stays untaken and can reach the overlay keys, where Shift+Alt+F8
        // has an entry.
        alguna = alguna || e.modificadores == 0 || e.modificadores == MOD_SHIFT;
    }
    // Ctrl+Space asks for one world tick while the world is stepped (held, one per repeat).
    if (modoDesarrollo && e.tipo == EVT_TECLA_ABAJO && e.a == kTeclaEspacio && e.modificadores == MOD_CONTROL &&
        g_GestorAplicacion && g_GestorAplicacion->pasoAPaso) {
        g_GestorAplicacion->PidePaso();
        alguna = true;
    }
    // Asked last, so a combination that a switch has used does not toggle an overlay too.
    if (modoDesarrollo && !alguna) alguna = OnTeclaTrazas(e, pantalla);
    return alguna;
}

bool TeclasDesarrollo::Update(const EventoInput& e, SupraInterfaz* pantalla) {
    // The application holds the mode flag handed on by reference, so without it there is nothing
    // to update.
    if (!g_GestorAplicacion) return false;
    return Update(e, pantalla, IsRed(), g_GestorAplicacion->modoDesarrollo);
}

int32_t TeclasDesarrollo::GetPosicionCodigo() { return g_codigoDesarrollo.GetPosicion(); }

void TeclasDesarrollo::Reinicia() {
    g_codigoDesarrollo.Init(kCodigoDesarrollo);
    g_codigoIniciado = true;
}

namespace {

// Neighbours exchanged only when strictly out of order: equal ones keep the table's order.
template <class Menor> std::vector<int> Ordena(Menor menor) {
    // Sorts indices and leaves the table as it is. Six passes are enough for six rows, since each
    // pass carries the largest remaining one to the end.
    std::vector<int> v(kNumTeclasDesarrollo);
    for (int i = 0; i < kNumTeclasDesarrollo; i++) v[size_t(i)] = i;
    for (int pasada = 0; pasada < kNumTeclasDesarrollo; pasada++)
        for (size_t i = 0; i + 1 < v.size(); i++)
            if (menor(TablaTeclasDesarrollo[v[i + 1]], TablaTeclasDesarrollo[v[i]])) std::swap(v[i], v[i + 1]);
    return v;
}

int CompararSinCaso(const char* a, const char* b) {
    for (;; a++, b++) {
        // The cast matters: tolower is undefined for a negative char, which an accented letter can
        // be.
        const int x = std::tolower(static_cast<unsigned char>(*a)), y = std::tolower(static_cast<unsigned char>(*b));
        if (x != y || !x) return x - y;
    }
}

} // namespace

std::vector<LineaPaginaTeclas> GetLineasPaginaTeclas(int32_t altoPantalla, bool porTecla) {
    // Both views are sorted once, at the first call, so a later change to the table's keys or
    // texts would not reorder the page.
    static const std::vector<int> kPorTecla = Ordena([](const TeclaDesarrollo& a, const TeclaDesarrollo& b) {
        return a.modificador != b.modificador ? a.modificador < b.modificador : a.tecla < b.tecla;
    });
    static const std::vector<int> kPorTexto = Ordena(
        [](const TeclaDesarrollo& a, const TeclaDesarrollo& b) { return CompararSinCaso(a.texto, b.texto) < 0; });
    const std::vector<int>& vista = porTecla ? kPorTecla : kPorTexto;
    std::vector<LineaPaginaTeclas> r;
    // A 600-pixel screen gives 29 rows of 20 pixels; below 40 pixels there are none and the result
    // is empty.
    const int32_t n = altoPantalla / 20 - 1;
    for (int32_t i = 0; i < n; i++) {
        // Rows are counted over the whole page: 0 is the heading, 1 to 6 the switches, 7 the
        // closing line. Row p therefore shows vista[p - 1], as two entries with the same y.
        const int32_t p = g_posicionPagina + i;
        if (p >= kNumTeclasDesarrollo + 2) break;
        if (p == 0) {
            r.push_back({210, 20 * i, 0xF800, "-----------principio---------"});
        } else if (p == kNumTeclasDesarrollo + 1) {
            r.push_back({210, 20 * i, 0xF800, "-------------final-----------"});
        } else {
            const TeclaDesarrollo& t = TablaTeclasDesarrollo[vista[size_t(p - 1)]];
            char nombre[256];
            FormateaNombreTecla(t, nombre, sizeof nombre);
            r.push_back({10, 20 * i, 0xFFFF, nombre});
            r.push_back({210, 20 * i, 0x07FF, t.texto});
        }
    }
    return r;
}

void PaginaTeclasDesarrollo(int32_t valor, GEAreaDibujo& area, int32_t /*id*/) {
    for (const LineaPaginaTeclas& l : GetLineasPaginaTeclas(area.alto, (valor & 1) != 0))
        area.DrawTextoSistema(l.x, l.y, l.color, 0, l.texto.c_str());
}

void DesplazaPaginaTeclas(int32_t pasos, int32_t altoPantalla) {
    // At 600 pixels a step moves 28 rows, one less than the 29 shown, so one row stays in view.
    // The product is taken in 64 bits so that a large step count cannot overflow before the clamp.
    const int64_t p = int64_t(g_posicionPagina) - int64_t(pasos) * (altoPantalla / 20 - 2);
    g_posicionPagina = int32_t(std::clamp<int64_t>(p, 0, kNumTeclasDesarrollo - 1));
}

int32_t GetPosicionPaginaTeclas() { return g_posicionPagina; }

// At the upper bound, 5, the last two switches and the closing line still show.
void SetPosicionPaginaTeclas(int32_t p) { g_posicionPagina = std::clamp(p, 0, kNumTeclasDesarrollo - 1); }
