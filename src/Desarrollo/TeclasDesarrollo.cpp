// The developer switches and the access code.
#include "Desarrollo/TeclasDesarrollo.h"

#include "Juego/Sentidos/CadenaTeclas.h"
#include "Main/GestorAplicacion.h"
#include "Red/ModoJuegoRed.h"
#include "Sonido/EventoInput.h"

#include <cstring>

namespace {

constexpr const char* kCodigoDesarrollo = "QUILVERTO";
constexpr int32_t kTeclaImprimePantalla = 44;

CadenaTeclas g_codigoDesarrollo;
bool g_codigoIniciado = false;

} // namespace

// The handlers come with the viewers' scenario steps, the invisibility toggle, the developer panel,
// the teleport and the mission's end; a switch without one does not fire.
TeclaDesarrollo TablaTeclasDesarrollo[kNumTeclasDesarrollo] = {
    {1, 88, "Teletransportacion", nullptr, -1, -1, true, false},
    {0, 35, "Escenario Next", nullptr, -1, -1, false, false},
    {0, 36, "Escenario Prev", nullptr, -1, -1, false, false},
    {2, 86, "Invisible Por Alemanes", nullptr, -1, -1, false, false},
    {2, 189, "Traza Fps", nullptr, 0, -1, false, false},
    {3, 78, "Mision Completa", nullptr, -1, -1, false, false},
};

void FormateaNombreTecla(const TeclaDesarrollo& t, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    buffer[0] = '\0';
    size_t largo = 0;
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
    static constexpr Nombre kNombres[] = {
        {12, "CLEAR"},  {13, "ENTER"},      {19, "PAUSE"},  {27, "ESC"},  {32, "SPACE"}, {33, "PGUP"},
        {34, "PGDOWN"}, {35, "END"},        {36, "HOME"},   {37, "LEFT"}, {38, "UP"},    {39, "RIGHT"},
        {40, "DOWN"},   {44, "SNAPSHOT"},   {45, "INSERT"}, {46, "DEL"},  {121, "F10"},  {122, "F11"},
        {123, "F12"},   {145, "SCROLLLOC"}, {189, "-"},     {220, "\\"},
    };
    const int32_t k = t.tecla;
    char una[2] = {0, 0};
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
    if (e.tipo == EVT_TECLA_ARRIBA && !juegoRed && g_codigoDesarrollo.Avanza(char(e.a & 0xFF))) modoDesarrollo = true;
    if (e.tipo != EVT_TECLA_ABAJO && !(e.tipo == EVT_TECLA_ARRIBA && e.a == kTeclaImprimePantalla)) return false;
    const bool repeticion = (e.b & 0xFF) != 0;
    bool alguna = false;
    for (const TeclaDesarrollo& t : TablaTeclasDesarrollo) {
        if (!modoDesarrollo && !t.sinModoDesarrollo) continue;
        if (t.tecla != e.a || !t.manejador || uint32_t(t.modificador) != e.modificadores) continue;
        if (e.a != kTeclaImprimePantalla && !t.repite && repeticion) continue;
        t.manejador(pantalla, t.p1, t.p2);
        alguna = true;
    }
    return alguna;
}

bool TeclasDesarrollo::Update(const EventoInput& e, SupraInterfaz* pantalla) {
    if (!g_GestorAplicacion) return false;
    const bool red = g_ModoJuegoRed && g_ModoJuegoRed->RedActiva;
    return Update(e, pantalla, red, g_GestorAplicacion->modoDesarrollo);
}

int32_t TeclasDesarrollo::GetPosicionCodigo() { return g_codigoDesarrollo.GetPosicion(); }

void TeclasDesarrollo::Reinicia() {
    g_codigoDesarrollo.Init(kCodigoDesarrollo);
    g_codigoIniciado = true;
}
