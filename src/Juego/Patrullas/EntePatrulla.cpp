// The patrol: its description, its soldiers, the start, the tick and the per-state table.
#include "Juego/Patrullas/EntePatrulla.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/ListaCarceles.h"
#include "Juego/Criaturas/ListaLineasVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Geometria/Transfer.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Mundo/ListaZonasMapa.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Patrullas/ComporPatrullero.h"
#include "Juego/Patrullas/UtilesPatrulla.h"
#include "Juego/Rutas/PasoRuta.h"
#include "Juego/Rutas/Ruta.h"
#include "Juego/Sentidos/Vista.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/ParserMsb.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

// The running mission's map zones, where a patrol that arrests answers for its call zone.
ListaZonasMapa* ZonasMision() { return g_Mundo && g_Mundo->mision ? g_Mundo->mision->GetZonas() : nullptr; }

// One row of the per-state table, for the states desde..hasta.
struct FilaEstados {
    // Both ends are included: the row {4, 7, ...} fills states 4, 5, 6 and 7.
    int32_t desde, hasta;
    int32_t postura;
    // Watch modes handed to ComporPatrullero::Vigila, one for index 0 and one for the other
    // soldiers. A 0 is no mode there, so states 4 to 7, 18, 22, 30 and 31 leave each watcher doing
    // what it did before.
    int32_t vigilanciaSargento, vigilanciaSoldado;
    // Becomes the motor flag of every member through AplicaPosturaAlerta. It does not raise the
    // alarm: that follows EnAlerta, which has its own list of states.
    bool alerta;
};

// The rows run from state 0 to 87 without gap or overlap. Keep it so when adding a state: a
// skipped one would silently get EntradaEstado's zeros, and an overlapped one would take the
// values of the later row.
constexpr FilaEstados kFilas[] = {
    {0, 0, 0, 8, 8, true},     {1, 1, 0, 1, 1, true},       {2, 3, 0, 8, 8, true},    {4, 7, 6, 0, 0, true},
    {8, 9, 6, 5, 5, false},    {10, 10, 14, 11, 11, false}, {11, 11, 6, 4, 4, true},  {12, 13, 6, 5, 5, false},
    {14, 14, 6, 5, 1, true},   {15, 15, 6, 10, 1, true},    {16, 16, 6, 3, 3, false}, {17, 17, 6, 5, 5, false},
    {18, 18, 6, 0, 0, true},   {19, 19, 6, 10, 3, true},    {20, 20, 6, 3, 3, false}, {21, 21, 6, 5, 5, false},
    {22, 22, 6, 0, 0, true},   {23, 23, 6, 10, 3, true},    {24, 24, 6, 5, 5, true},  {25, 25, 6, 10, 3, true},
    {26, 26, 6, 3, 3, true},   {27, 27, 6, 5, 5, false},    {28, 28, 6, 5, 5, true},  {29, 29, 6, 5, 5, false},
    {30, 30, 6, 0, 0, true},   {31, 31, 6, 0, 0, false},    {32, 32, 6, 2, 5, true},  {33, 33, 6, 2, 5, false},
    {34, 34, 6, 5, 1, true},   {35, 35, 6, 5, 1, false},    {36, 36, 6, 5, 5, true},  {37, 38, 6, 5, 5, false},
    {39, 39, 6, 5, 5, true},   {40, 41, 6, 5, 5, false},    {42, 42, 14, 1, 1, true}, {43, 44, 14, 1, 1, false},
    {45, 47, 14, 5, 5, false}, {48, 51, 14, 1, 1, true},    {52, 52, 6, 1, 1, true},  {53, 53, 6, 5, 5, false},
    {54, 54, 0, 7, 7, true},   {55, 57, 6, 1, 1, true},     {58, 58, 14, 6, 6, true}, {59, 60, 14, 6, 6, false},
    {61, 61, 14, 3, 3, true},  {62, 62, 14, 6, 6, true},    {63, 63, 8, 8, 8, true},  {64, 64, 8, 7, 7, true},
    {65, 67, 14, 6, 6, true},  {68, 72, 14, 6, 6, false},   {73, 76, 14, 6, 6, true}, {77, 77, 14, 5, 5, false},
    {78, 78, 14, 1, 1, true},  {79, 80, 14, 1, 1, false},   {81, 81, 6, 5, 1, true},  {82, 82, 6, 5, 1, false},
    {83, 83, 6, 5, 1, true},   {84, 84, 6, 10, 1, true},    {85, 85, 6, 5, 1, true},  {86, 86, 6, 10, 1, true},
    {87, 87, 6, 5, 1, true},
};

struct EntradaEstado {
    int32_t postura = 0;
    int32_t vigilanciaSargento = 0, vigilanciaSoldado = 0;
    bool alerta = false;
};

// Spreads the ranges into one entry per state, so that a lookup is a plain index. It is evaluated
// as a constant, so a row that reaches past kNumEstadosPatrulla stops the build instead of writing
// outside the array.
constexpr std::array<EntradaEstado, kNumEstadosPatrulla> TablaEstados() {
    std::array<EntradaEstado, kNumEstadosPatrulla> t{};
    for (const FilaEstados& f : kFilas)
        for (int32_t e = f.desde; e <= f.hasta; e++)
            t[size_t(e)] = {f.postura, f.vigilanciaSargento, f.vigilanciaSoldado, f.alerta};
    return t;
}

constexpr std::array<EntradaEstado, kNumEstadosPatrulla> kEstados = TablaEstados();

// Every state sets no state flag and clears 0x10.
constexpr uint32_t kFlagsPonEstado = 0;
constexpr uint32_t kFlagsQuitaEstado = 0x10;

// A state out of range reads as state 0, so the getters below can be called with whatever estado
// holds: the caller then gets posture 0, watch 8 for both and alert true.
const EntradaEstado& Entrada(int32_t estado) {
    return kEstados[size_t(estado >= 0 && estado < kNumEstadosPatrulla ? estado : 0)];
}

// A token or animation name that can stand in the macro text as one word.
bool NombreSeguro(const char* s) {
    // The 31 character limit applies to the finished name, suffix included. A token of 28
    // characters passes for the sergeant ("_S" makes 30) but fails for the soldier "_0_0" (32),
    // and then the whole patrol does not load.
    if (!s || !*s || std::strlen(s) > 31) return false;
    for (const char* p = s; *p; p++) {
        const unsigned char c = static_cast<unsigned char>(*p);
        // Blanks, control characters and anything from 0x7f up are refused, as are the signs that
        // have a meaning in the macro text. One of them inside a name would split the word or open
        // a block in the text that CreaSoldado builds.
        if (c <= ' ' || c >= 0x7f || std::strchr("[](){}\"#$;", c)) return false;
    }
    return true;
}

// GetPosCabezaONula returns a reference, so the position given when there is no leader has to
// outlive the call.
const PosMundo kPosNula{};

} // namespace

EntePatrulla::EntePatrulla() { Limpia(); }

// The random generator is freed even for a patrol that is not loaded, because Release frees it
// only when cargado is set.
EntePatrulla::~EntePatrulla() {
    if (cargado) Libera();
    aleatorio.Free();
    cargado = 0;
}

void EntePatrulla::Limpia() {
    // Has to come before the fields are cleared: it takes the patrol out of the zone at
    // indiceZona, which is set to -1 further down.
    SalDeZonaDeLlamada();
    // Only the arrays of pointers go. The soldiers themselves were given to the world by
    // CreaSoldado and are not deleted here.
    miembros.reset();
    ausentes.reset();
    eventosRuta.reset();
    posReserva = posCarcel = posFinRuta = posReaccion = PosMundo{};
    valorCarcel = 0;
    cursorRuta = EstadoRuta{};
    pasoRuta = nullptr;
    vigilante = vigilado = nullptr;
    escenarioInicial = -1;
    estado = 0, modo = 0, modoInicial = 0, indiceZona = -1, contador = 0;
    std::memset(nodoInvasion, 0, sizeof nodoInvasion);
    std::memset(animSargento, 0, sizeof animSargento);
    std::memset(animSoldado, 0, sizeof animSoldado);
    detiene = scriptSuspendido = alarma = 0;
    // Starts at 1 and is cleared by MiembroListo when a soldier reports a failed order.
    // UpdateCarcel reads it to decide whether the hand-over can go ahead.
    sinFallos = 1;
    numEventosRuta = 0, reservado = 0, anguloFinRuta = 0;
    numColumnas = numMiembros = capacidadMiembros = 0;
    contadorReacciones = ticksEsperaVista = 0;
    contadorEspera = 0;
    std::memset(flagsVista, 0, sizeof flagsVista);
    reservadoVista = 0;
    tiempoCalma = contadorCalma = 0;
    std::memset(zonaDeLlamada, 0, sizeof zonaDeLlamada);
    numAusentes = filaSiguiente = 0;
    carcel = -1;
}

void EntePatrulla::Libera() {
    SalDeZonaDeLlamada();
    miembros.reset();
    ausentes.reset();
    eventosRuta.reset();
    seguidorInvasion.reset();
    pasoInvasion = PasoMapa{};
    if (script) {
        // A running program is stopped while its instance still exists; Destroy and the release of
        // the pointer come after.
        if (script->programa) script->Stop(nullptr);
        script->Destroy();
        script.reset();
    }
    datosScript.reset();
    hayPeticionScript = 0;
    peticionScript = PeticionScript{};
    // The counts go to zero together with the arrays, so the loops over members find nothing to
    // visit. GetMiembro also checks the array itself.
    numMiembros = numAusentes = capacidadMiembros = numEventosRuta = 0;
    percepcion.Libera();
}

uint8_t EntePatrulla::Release() {
    if (cargado) {
        aleatorio.Free();
        rutas.Libera();
        Libera();
    }
    return Ente::Release();
}

// A failure is noted in r and most of the remaining steps still run, so that the script, the route
// cursor and the prison index end up set in either case. Only the creation of soldiers is skipped
// once r is set. Any failure makes the start mode INICIO_FALLIDA at the end.
int EntePatrulla::Load(const NodoMsb* cuerpo) {
    Limpia();
    Release();
    int r = Ente::Load(cuerpo);
    // The seed is taken from GetNombre(), so it waits until Ente::Load has succeeded.
    if (r == 0) aleatorio.SetSemillaNombre(GetNombre());
    percepcion.Init();
    percepcion.SetPatrulla(this);
    estimulo.Init();
    RefSegura::Reset(&objetivoAviso);
    if (!cuerpo) r = 1;

    const int32_t dificultad = GetEstadoPartida().dificultad;
    const int32_t espera =
        g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TICKS_ESPERA_VISTA_MODO_FACIL", 0) : 0;
    // The wait shrinks with the difficulty: a parameter of 200 gives 200 ticks at 0, 100 at 1 and
    // 50 at 2.
    ticksEsperaVista = uint32_t(dificultad == 1 ? espera >> 1 : dificultad == 2 ? espera >> 2 : espera);
    const int32_t calma = g_ParametrosGlobales ? g_ParametrosGlobales->GetParametroInt("TIEMPO_PARA_LA_CALMA", 0) : 0;
    // The calm time goes the other way: a parameter of 1000 gives 1000 at difficulty 0 and 2000 at
    // 1. At 2 it is -1, which ActualizaEstado does not count down, so the alarm is not ended by
    // the passing of time. A value of 0 is not counted down either.
    tiempoCalma = dificultad == 1 ? calma * 2 : dificultad == 2 ? -1 : calma;

    char texto[64] = {};
    if (cuerpo) cuerpo->GetCadenaTag("EMPIEZA", texto, sizeof texto, "PATRULLANDO");
    // Without the tag the text is PATRULLANDO, from the default given above. A text that is
    // neither of the two known ones means a standing patrol.
    modoInicial = !std::strcmp(texto, "PATRULLANDO") ? INICIO_PATRULLANDO
                  : !std::strcmp(texto, "EN_CASA")   ? INICIO_EN_CASA
                                                     : INICIO_PARADA;

    if (const NodoMsb* lista = cuerpo ? cuerpo->FindTag("EVENTOSRUTA") : nullptr) {
        const int32_t n = lista->GetNumElementos();
        if (n > 0) {
            eventosRuta.reset(new (std::nothrow) int32_t[size_t(n)]());
            if (!eventosRuta) {
                if (!r) r = 1;
            } else {
                // Set only once the array exists, because Arranca runs up to this count when it
                // registers the events.
                numEventosRuta = uint32_t(n);
                for (int32_t i = 0; i < n; i++) {
                    char e[32] = {};
                    if (const NodoMsb* el = lista->GetElemento(i)) el->CopyCadena(e, sizeof e);
                    // A null element leaves the text empty and its code is stored all the same, so
                    // the array keeps one entry per element of the list.
                    eventosRuta[size_t(i)] = CodigoTextoRuta(e);
                }
            }
        }
    }

    const int32_t filas = cuerpo ? cuerpo->GetIntTag("NSOLDADOSCOLUMNA", 1) : 1;
    const int32_t columnas = cuerpo ? cuerpo->GetIntTag("NCOLUMNAS", 1) : 1;
    // The product is taken in 64 bits, since two large values from the mission text could overflow
    // 32 bits and slip under the limit. Zero rows are allowed and mean a sergeant alone. Zero
    // columns are not, because the formation arithmetic divides by the number of columns.
    if (columnas < 1 || filas < 0 || int64_t(filas) * columnas > int64_t(kMaxSoldados)) {
        std::fprintf(stderr, "kstv2: patrol %s: %d rows of %d columns (columns from 1, at most %u soldiers)\n",
                     GetNombre(), filas, columnas, kMaxSoldados);
        if (!r) r = 1;
    } else if (ReservaMiembros(uint32_t(filas), uint32_t(columnas)) && !r) {
        r = 1;
    }

    float pos[3] = {};
    float angulo = 0;
    char esc[32] = {};
    if (cuerpo) {
        cuerpo->GetVector3Tag("XYZ", pos[0], pos[1], pos[2], 0, 0, 0);
        angulo = cuerpo->GetFloatTag("ANGULO", 0);
        cuerpo->GetCadenaTag("ESC", esc, sizeof esc, "EXTERIOR");
    }
    // Without a world there is no scenario to look up, and -1 stands for none.
    escenarioInicial = g_Mundo ? g_Mundo->FindIndiceEscenario(esc) : -1;

    char token[32] = {};
    if (cuerpo) {
        cuerpo->GetCadenaTag("TOKEN", token, sizeof token, "");
        cuerpo->GetCadenaTag("ANIMSARGENTO", animSargento, sizeof animSargento, "ALECABO.ANI");
        cuerpo->GetCadenaTag("ANIMSOLDADO", animSoldado, sizeof animSoldado, "ALEMET.ANI");
    }
    // The sergeant is created first because he must be member 0: GetLider takes him from there and
    // CreaSoldados places the others from his position and heading. If he fails, no soldier is
    // tried.
    if (!r) {
        char nombre[40];
        std::snprintf(nombre, sizeof nombre, "%s_S", token);
        if (!CreaSoldado(nombre, escenarioInicial, pos, angulo, animSargento)) r = 1;
    }
    if (!r) r = CreaSoldados(uint32_t(filas), uint32_t(columnas), token, escenarioInicial, angulo, animSoldado);

    if (cuerpo) cuerpo->GetCadenaTag("NODOINVASION", nodoInvasion, sizeof nodoInvasion, "NO_ESPECIFICADO");
    seguidorInvasion.reset(new (std::nothrow) SeguidorRuta);
    detiene = cuerpo && cuerpo->GetIntTag("DETIENE", 0) != 0;
    if (detiene) {
        char nombreCarcel[32] = {};
        cuerpo->GetCadenaTag("CARCEL", nombreCarcel, sizeof nombreCarcel, "");
        const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
        // Stays -1 without a world or a list of prisons. TrasLaRuta then never starts a delivery,
        // and the prisoners stay with the column.
        carcel = g && g->carceles ? g->carceles->FindIndice(nombreCarcel) : -1;
    }
    script.reset(new (std::nothrow) InstanciaScript);
    datosScript.reset(new (std::nothrow) ResultadoScript);
    if (!script || !datosScript) {
        r = 1;
    } else {
        script->Recrea();
        // The script keeps this patrol as its group, so Libera has to destroy the script while the
        // patrol still exists.
        script->SetGrupo(this);
    }
    scriptSuspendido = 0;
    // Assigned directly instead of through SetEstado, so no watch mode or posture is applied yet.
    // The first tick finds this state and calls Arranca, which chooses the real one.
    estado = EPAT_INICIO;

    const NodoMsb* patrullaje = cuerpo ? cuerpo->FindTag("PATRULLAJE") : nullptr;
    if (!patrullaje) {
        rutas.Load(nullptr, cursorRuta);
        // Without a PATRULLAJE block there is no route to walk, so this overrides whatever EMPIEZA
        // asked for.
        modoInicial = INICIO_PARADA;
    } else {
        rutas.Load(patrullaje->FindTag("RECPATRULLA"), cursorRuta);
    }

    char zona[32] = {};
    if (cuerpo) cuerpo->GetCadenaTag("ZONADELLAMADA", zona, sizeof zona, "");
    // Only a patrol that arrests answers for a call zone; for the others the name stays empty and
    // Arranca registers nothing.
    if (zona[0] && detiene) std::memcpy(zonaDeLlamada, zona, sizeof zonaDeLlamada);

    if (r) {
        // Update lets this mode through even when cargado is not set, so that Arranca can put the
        // patrol in the disbanded state.
        modoInicial = INICIO_FALLIDA;
        std::fprintf(stderr, "kstv2: patrol %s did not load; it stays disbanded\n", GetNombre());
    }
    return r;
}

int EntePatrulla::ReservaMiembros(uint32_t filas, uint32_t columnas) {
    numColumnas = columnas;
    numMiembros = numAusentes = 0;
    // Room for the sergeant and twice the soldiers, the rest being for prisoners. Three rows of
    // two columns give 13 places: 7 for the patrol as created and 6 to spare. The arrays get one
    // more slot, which InsertaMiembro never fills.
    capacidadMiembros = 2 * filas * columnas + 1;
    miembros.reset(new (std::nothrow) Bicho*[capacidadMiembros + 1]());
    ausentes.reset(new (std::nothrow) Bicho*[capacidadMiembros + 1]());
    return miembros && ausentes ? 0 : 1;
}

// Writes a PATRULLE macro as text, parses it and loads a new entity from the result, so a soldier
// is made from the same macros as the mission's own entities. Until AddBicho accepts the entity it
// belongs to this method, which deletes it on failure. After that the world holds it and miembros
// only points at it. Null means that nothing was added.
Bicho* EntePatrulla::CreaSoldado(const char* nombre, int32_t escenario, const float pos[3], float angulo,
                                 const char* anim) {
    if (!miembros || numMiembros >= capacidadMiembros || !g_Mundo || !g_ParserMsb) return nullptr;
    if (!anim || !*anim) anim = "MORADO.ANI";
    const char* nombreEsc = g_Mundo->GetNombreEscenario(escenario);
    // A scenario name that cannot stand in the text is replaced by a pair of quotes, which keeps a
    // word after .ESC. A bad token or animation name refuses the soldier instead.
    std::string esc = nombreEsc && NombreSeguro(nombreEsc) ? nombreEsc : "\"\"";
    if (!NombreSeguro(nombre) || !NombreSeguro(anim)) {
        std::fprintf(stderr, "kstv2: patrol %s: soldier name or animation cannot be used\n", GetNombre());
        return nullptr;
    }
    char texto[768];
    const int n = std::snprintf(texto, sizeof texto,
                                " MACRO PATRULLE Token %s PosMundo [ .XYZ ( %f %f %f ) .ESC %s ] Angulo %f Anima %s "
                                "Vigilador [ .LONG_CORTA %f .LONG_NORMAL %f .LONG_LARGA %f .AMPL_CORTA %f "
                                ".AMPL_NORMAL %f .AMPL_LARGA %f] ENDMACRO",
                                nombre, double(pos[0]), double(pos[1]), double(pos[2]), esc.c_str(), double(angulo),
                                anim, 350.0, 500.0, 750.0, 80.0, 40.0, 40.0);
    // A text that did not fit is refused, since a cut macro would lose its ENDMACRO.
    if (n <= 0 || size_t(n) >= sizeof texto) return nullptr;
    DocumentoMsb* doc = g_ParserMsb->ParseTexto(texto, g_Mundo->mision ? g_Mundo->mision->macros : nullptr);
    if (!doc) {
        std::fprintf(stderr, "kstv2: patrol %s: the PATRULLE macro yields no soldier\n", GetNombre());
        return nullptr;
    }
    Bicho* b = new (std::nothrow) Bicho;
    // A soldier that does not load is not kept.
    if (!b || !doc->GetRaiz() || b->Load(doc->GetRaiz()) != 0) {
        std::fprintf(stderr, "kstv2: patrol %s: soldier %s did not load\n", GetNombre(), nombre);
        // b may be null here, which delete accepts. The document has to be freed on this path as
        // well as on the good one.
        delete b;
        g_ParserMsb->FreeDocumento(doc);
        return nullptr;
    }
    g_ParserMsb->FreeDocumento(doc);
    if (g_Mundo->AddBicho(b) != 0) {
        delete b;
        return nullptr;
    }
    g_Mundo->AddBichoAListas(b, 0x14D);
    // The entity has to be in the list with its type set before Equipa runs. Equipa asks the
    // patrol for the animation name of his slot, and GetAnimMiembro gives the sergeant's to anyone
    // it does not find in the list. GetComporMiembro recognises a soldier by the type.
    miembros[numMiembros++] = b;
    b->tipo = TPB_PATRULLERO;
    if (auto* c = dynamic_cast<ComporPatrullero*>(b->GetComportamiento())) c->Equipa(this);
    return b;
}

// Fills the column row by row, so that a soldier's index follows from his row and column. A
// soldier who cannot be made does not stop the rest, but the result is 1 and Load then disbands
// the patrol. Zero rows is a success with nobody to create.
int EntePatrulla::CreaSoldados(uint32_t filas, uint32_t columnas, const char* token, int32_t escenario, float angulo,
                               const char* anim) {
    int r = 0;
    const Bicho* lider = GetLider();
    if (filas == 0 || !lider) return filas == 0 ? 0 : 1;
    for (uint32_t f = 0; f < filas; f++)
        for (uint32_t c = 0; c < columnas; c++) {
            char nombre[48];
            std::snprintf(nombre, sizeof nombre, "%s_%u_%u", token, f, c);
            const float atras = GetSeparacionFilas() * float(f + 1);
            // Sideways offset from the leader's line, the same as in AvisaColumna. With two
            // columns, column 0 stands at 16 and column 1 at 16 less GetRadioColumna(). Change
            // both places together, or the soldiers will shuffle sideways at the first order to
            // form up.
            const float lateral = 16.0f * float(columnas - 1) - GetRadioColumna() * float(c);
            PosMundo p;
            float xyz[3];
            GetPosDetras(xyz, lider->pos, lider->angulo, lateral, atras);
            p.x = xyz[0], p.y = xyz[1], p.z = xyz[2];
            PosMundo desde{lider->pos[0], lider->pos[1], lider->pos[2], lider->poligono};
            // Traces from the sergeant to the wanted place, so a soldier whose spot lies behind a
            // wall is created on the near side of it, or on the sergeant's own position when no
            // usable floor is found.
            AjustaPosSuelo(p, desde);
            const float en[3] = {p.x, p.y, p.z};
            if (!CreaSoldado(nombre, escenario, en, angulo, anim)) r = 1;
        }
    return r;
}

// Goes back along the heading and sideways across it. With sine 0 and cosine 1, from (100, 100),
// 50 back and 16 sideways give (50, 116). Both coordinates are worked out before either is
// written, so out and origen may be the same array. The height is copied, and AjustaPosSuelo has
// to deal with the floor.
void EntePatrulla::GetPosDetras(float out[3], const float origen[3], uint32_t rumbo, float lateral, float atras) {
    float s = 0, c = 0;
    Angulo::GetSinCos(rumbo, s, c);
    const float x = origen[0] - atras * c - lateral * s;
    const float y = origen[1] - atras * s + lateral * c;
    out[0] = x, out[1] = y, out[2] = origen[2];
}

// With a null entity out is left as it was, so the caller must have set it.
void EntePatrulla::GetPosDetrasBicho(const Bicho* b, float out[3], float lateral, float atras) {
    if (b) GetPosDetras(out, b->pos, b->angulo, lateral, atras);
}

// ---- states ----

int32_t EntePatrulla::GetPosturaEstado() const { return Entrada(estado).postura; }
uint32_t EntePatrulla::GetFlagsPonEstado() const { return kFlagsPonEstado; }
uint32_t EntePatrulla::GetFlagsQuitaEstado() const { return kFlagsQuitaEstado; }
int32_t EntePatrulla::GetVigilanciaSargento() const { return Entrada(estado).vigilanciaSargento; }
int32_t EntePatrulla::GetVigilanciaSoldado() const { return Entrada(estado).vigilanciaSoldado; }
bool EntePatrulla::GetAlertaEstado() const { return Entrada(estado).alerta; }

// estado changes first because the watch and the posture are looked up from it. A number out of
// range is ignored and the old state stays. It does not leave the old state: callers run SalEstado
// before it wherever a watcher and a watched entity may be held.
void EntePatrulla::SetEstado(int32_t n) {
    if (n < 0 || n >= kNumEstadosPatrulla) return;
    estado = n;
    if (s_EstadoPuesto) s_EstadoPuesto(*this, n);
    AplicaVigilancia();
    AplicaPosturaAlerta();
}

// The loop counts down on an unsigned index: the test compares i before lowering it, so the body
// sees numMiembros - 1 down to 0 and an empty patrol is skipped. Prisoners have no soldier
// behaviour and are passed over.
void EntePatrulla::AplicaVigilancia() {
    for (uint32_t i = numMiembros; i-- > 0;)
        if (ComporPatrullero* c = GetComporMiembro(i))
            c->Vigila(i == 0 ? GetVigilanciaSargento() : GetVigilanciaSoldado());
}

void EntePatrulla::AplicaPosturaAlerta() {
    const bool alerta = GetAlertaEstado();
    // Unlike the watch mode, this reaches prisoners too, since they move in the same column.
    for (uint32_t i = numMiembros; i-- > 0;)
        if (Bicho* b = GetMiembro(i)) b->SetMotorFlag(alerta ? 1 : 0);
}

// The states that raise the alarm and keep it up. This is not the table's alert column: state 1,
// for example, has that column true and is not listed here.
bool EntePatrulla::EnAlerta() const {
    switch (estado) {
        case 5:
        case 11:
        case 12:
        case 13:
        case 26:
        case 34:
        case 35:
        case 54:
        case 55:
        case 56:
        case 57: return true;
        default: return estado >= 81 && estado <= 87;
    }
}

// Must be called before SetEstado, because it decides by the state being left. In the states
// listed it forgets the watcher and the watched; in the others it returns without touching them.
void EntePatrulla::SalEstado() {
    const bool conLinea = (estado >= 11 && estado <= 13) || (estado >= 28 && estado <= 31) ||
                          (estado >= 34 && estado <= 37) || estado == 39 || estado == 40 || estado == 81 ||
                          estado == 82;
    if (!conLinea) return;
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    if (vigilante && vigilado && g && g->lineasVision) g->lineasVision->Has(vigilante, vigilado);
    vigilante = vigilado = nullptr;
}

// Only the low four bits choose the mode: 1 is the route, 2 the invasion and 3 the script, as
// TrasLaRuta reads them. The whole word is replaced, so the 0x80000000 mark of a finished route is
// lost here.
void EntePatrulla::SetModo(uint32_t m) {
    modo = m;
    static constexpr int32_t kModoSoldado[4] = {4, 2, 3, 1};
    const uint32_t bajo = m & 0xF;
    // Mode 1 gives the soldiers 2 and mode 3 gives them 1. A mode past the table gives 0.
    const int32_t ms = bajo < 4 ? kModoSoldado[bajo] : 0;
    for (uint32_t i = numMiembros; i-- > 0;)
        if (ComporPatrullero* c = GetComporMiembro(i)) c->SetModoSoldado(ms);
    // A script that does not attend to bodies keeps the patrol from them.
    const uint8_t sinCadaveres = bajo == 3 && !(script && (script->flags & 8)) ? 1 : 0;
    // Written on every change of mode, with 0 as well as 1, so the four kinds are heard again once
    // a script that ignored them gives way to another mode.
    for (const int32_t k : {37, 38, 21, 22}) percepcion.SetIgnorado(k, sinCadaveres);
}

void EntePatrulla::SetAlarma(bool on) {
    const uint8_t antes = alarma;
    alarma = on ? 1 : 0;
    // Refilled on each call, before the test for a change. While the patrol is on alert every tick
    // starts the calm count again, and the count only runs from the last alert tick: with 100, the
    // alarm goes on the hundredth quiet tick.
    contadorCalma = on ? tiempoCalma : 0;
    // The soldiers are told only when the alarm really changes.
    if (antes == alarma) return;
    for (uint32_t i = numMiembros; i-- > 0;)
        if (ComporPatrullero* c = GetComporMiembro(i)) c->SetAlarmaPatrulla(on);
}

// Runs on the first tick, not in Load, because it needs the world and the mission in place: it
// registers the patrol with the zones and the route events, reads the prison's position and then
// enters the state that the start mode asks for.
void EntePatrulla::Arranca() {
    if (Bicho* lider = GetLider())
        if (Vista* v = lider->GetVistaActiva()) v->GetFlags(flagsVista);
    if (MapaInvasion* red = g_Mundo ? g_Mundo->GetMapaInvasion() : nullptr)
        if (seguidorInvasion) seguidorInvasion->Init(red, nodoInvasion);
    if (zonaDeLlamada[0])
        if (ListaZonasMapa* z = ZonasMision()) {
            indiceZona = z->FindZona(zonaDeLlamada);
            // FindZona gives -1 for an unknown name. The index is kept afterwards, since leaving
            // the zone and joining it again both go by it.
            if (indiceZona != -1) z->AddBichoZona(uint32_t(indiceZona), this);
        }
    // The mission tells the patrol of its route events; they come back as stimuli.
    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr)
        for (uint32_t i = 0; i < numEventosRuta && eventosRuta; i++) m->AddReceptorEvento(eventosRuta[i], this);
    // Where the prisoners are handed over: the prison's patrol position and its heading; none, zeroed.
    posCarcel = PosMundo{};
    valorCarcel = 0;
    if (carcel != -1) {
        const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
        // Every name of the world's list is a position of its bank.
        if (const EntradaNombre* e = g && g->carceles ? g->carceles->GetPosicionPatrulla(carcel) : nullptr) {
            const Transfer* t = static_cast<const Transfer*>(e);
            posCarcel = t->GetPosicion();
            valorCarcel = int32_t(t->GetAngulo());
        }
    }
    // Route mode is the base for all starts; the failed start below replaces it with 0.
    SetModo(1);
    switch (modoInicial) {
        case INICIO_EN_CASA:
            SalEstado();
            SetEstado(EPAT_EN_CASA);
            break;
        case INICIO_PARADA: {
            SalEstado();
            Aviso a(17);
            // Prisoners get order 17 as well, which AvisaNoSoldado turns into event 55 for them.
            AvisaTodos(a);
            SetEstado(EPAT_PARADA);
            break;
        }
        case INICIO_FALLIDA:
            SetModo(0);
            // Written directly, so a disbanded patrol gets no watch mode, no posture and no call
            // to the state hook.
            estado = EPAT_DISUELTA;
            break;
        case INICIO_PATRULLANDO: {
            SalEstado();
            sinFallos = 1;
            // With more than one soldier the column forms up at the sergeant's place first, and
            // ActualizaEstado waits for all of them before the route begins. A lone sergeant has
            // nobody to line up.
            if (NumSoldados() > 1) {
                Aviso a;
                AvisoIrYGirar(a, GetPosCabezaONula(), GetAnguloCabeza());
                AvisaColumna(a);
            }
            SetEstado(EPAT_PATRULLANDO);
            break;
        }
        default: break;
    }
    const Bicho* lider = GetLider();
    // Whichever start was chosen above, a sergeant standing on floor that does not admit him
    // cannot lead, so the patrol is halted. This has to come last, because it overrides the state
    // just set.
    if (lider && lider->poligono && !PoligonoSuelo::AdmiteBicho(lider->poligono, lider, 0, 0)) {
        SalEstado();
        Aviso a(17);
        for (uint32_t i = numMiembros; i-- > 0;)
            if (!AvisaSoldado(i, a)) AvisaNoSoldado(i, a);
        SetEstado(EPAT_PARADA);
    }
}

void EntePatrulla::Update() {
    if (!cargado && modoInicial != INICIO_FALLIDA) return;
    // Done on the first tick after a load, when the mission's zones can be looked up again.
    if (zonaTrasCarga) RegistraZonaTrasCarga();
    percepcion.PreTick();
    ActualizaEstado();
    // What was perceived in a state that takes no stimulus is lost unless it comes again.
    percepcion.Vacia();
    // A script launch the group was told started comes again until a state takes it.
    if (hayPeticionScript) percepcion.RecibeMensaje(5, peticionScript.valor);
}

void EntePatrulla::ActualizaEstado() {
    // The alarm goes up at once and comes down only by the count. The counter is tested against 0
    // and -1 before it is lowered, so neither value ever moves.
    if (EnAlerta()) {
        SetAlarma(true);
    } else if (contadorCalma != 0 && contadorCalma != -1 && --contadorCalma == 0) {
        SetAlarma(false);
    }
    // The order gives the priorities: an alert that handled the tick ends it, then a stimulus that
    // the state takes and that was processed, and only then the normal work of the state.
    if (UpdateAlerta()) return;
    if (TomaEstimulos(estado) && ProcesaEstimulos()) return;
    switch (estado) {
        case EPAT_INICIO: Arranca(); break;
        case EPAT_PATRULLANDO:
            if (TodosListos()) ContinuaRuta();
            break;
        default:
            if (!UpdateReaccion()) UpdatePaso();
            break;
    }
}

// Polls the members for the end of the step under way. The cases that break go on to the next
// route step at the bottom; those that return have chosen their own continuation or are still
// waiting. The states without a case do nothing here.
void EntePatrulla::UpdatePaso() {
    // The route-event states wait as the route states of the same step kind do.
    static constexpr int32_t kEstadoRutaDeEvento[9] = {42, 43, 44, 45, 47, 46, 48, 49, 50};
    const bool evento = estado >= 67 && estado <= 75;
    // States 67 to 75 are looked up as their route counterparts: 67 waits like 42, for the
    // sergeant while the column follows, and 69 waits like 44, for everyone.
    switch (evento ? kEstadoRutaDeEvento[estado - 67] : estado) {
        case 55:
        case 57:
            SigueColumna();
            if (LiderListo()) PasoInvasion();
            return;
        case 56: {
            SigueColumna();
            if (!LiderListo()) return;
            // The passage is followed through its entity, then the leader walks on to the node.
            Aviso a;
            // AvisaSoldados reaches the sergeant too, since he is member 0. The walk to the node
            // has to be sent after it, so that it is the last order he receives.
            AvisaSoldados(AvisoSeguirRuta(a, pasoInvasion.bicho));
            AvisaLider(AvisoCorrerAPos(a, pasoInvasion.posicion));
            SetEstado(57);
            return;
        }
        case 42:
            SigueColumna();
            if (!LiderListo()) return;
            break;
        case 76:
            // RepartePuestos needs a soldier at the head who has arrived; until then the column
            // just keeps up.
            if (!EsSoldado(0) || !LiderListo()) return SigueColumna();
            return RepartePuestos();
        case 58:
            SigueColumna();
            if (LiderListo()) PasoScript();
            return;
        case 59:
        case 61:
            if (LiderListo()) PasoScript();
            return;
        case 62: PasoScript(); return;
        case 63:
        case 64:
        case 66:
            if (TodosListos()) PasoScript();
            return;
        case 65: PasoInvasion(); return;
        case 43:
        case 48:
        case 49:
        case 50:
        case 51:
            // Only the sergeant is asked in these states, so the route can go on while others are
            // still busy.
            if (!LiderListo()) return;
            break;
        case 44:
        case 45:
        case 46:
        case 47:
            if (!TodosListos()) return;
            break;
        case 52: UpdateCarcel(); return;
        case 53: UpdateEntrega(); return;
        case 78:
            SigueColumna();
            if (!LiderListo()) return;
            SalEstado();
            if (NumSoldados() >= 2) {
                Aviso a;
                AvisaColumna(AvisoIrYGirar(a, GetPosCabezaONula(), GetAnguloCabeza()));
            }
            SetEstado(79);
            return;
        case 79: {
            if (!TodosListos()) return;
            SalEstado();
            Aviso a;
            AvisaSoldados(AvisoTipo(a, 16));
            AvisaSoldados(AvisoTipo(a, 34));
            // State 80 has no case here, so UpdatePaso leaves the patrol lined up at the end of
            // its route.
            SetEstado(80);
            return;
        }
        default: return;
    }
    if (evento) return AvanzaRutaEvento();
    AvanzaRutaPaso();
}

// ---- route steps ----

bool EntePatrulla::SiguientePasoRuta() {
    // Empty steps are skipped, at most once round the route.
    const int32_t vueltas = cursorRuta.ruta ? std::max(cursorRuta.ruta->numPasos, 0) + 1 : 1;
    // The limit is one more than the number of steps: a route of 4 is advanced at most 5 times. A
    // route made only of empty steps would otherwise never leave the loop; here it ends with no
    // step and false.
    for (int32_t n = 0; n < vueltas; n++) {
        switch (rutas.AvanzaCursor(cursorRuta)) {
            case 0:
                pasoRuta = cursorRuta.ruta ? cursorRuta.ruta->GetPaso(cursorRuta) : nullptr;
                if (pasoRuta && pasoRuta->GetTipo() != PR_NINGUNO) return true;
                continue;
            case 2: rutas.GetCursorDefecto(cursorRuta); return false;
            case 3:
                // The route is over. The mark in the high bit makes TrasLaRuta and UpdateEntrega
                // send the patrol back to the place and heading noted here, for instance after it
                // has delivered prisoners.
                modo |= 0x80000000u;
                posFinRuta = GetPosCabezaONula();
                anguloFinRuta = GetAnguloCabeza();
                return false;
            case 4: {
                SalEstado();
                // Clears pasoRuta when the link succeeds, so the next IniciaPasoRuta fetches a
                // step from the new route. The order of a zero wait gives state 51 something to
                // see finished.
                EnlazaRutaFinal();
                Aviso a;
                a.AvisoDato(24, 0);
                AvisaLider(a);
                SetEstado(51);
                return false;
            }
            default: return false;
        }
    }
    pasoRuta = nullptr;
    return false;
}

void EntePatrulla::IniciaPasoRuta() {
    // A step already fetched is started as it is. AvanzaRutaPaso relies on this: it has just
    // advanced the cursor, and a second advance would skip a step.
    if (!pasoRuta && !SiguientePasoRuta()) return;
    IniciaPaso(false);
}

// Gives the orders for the current step and enters the state that waits for them. With evento the
// state is 25 higher: a walk is 42 or 67, a timed wait 43 or 68, a link 50 or 75. Only the
// everyday pose uses 76 in both cases.
void EntePatrulla::IniciaPaso(bool evento) {
    if (!pasoRuta || !pasoRuta->paso) return;
    PasoRuta* paso = pasoRuta->paso;
    const int32_t clase = paso->tipo;
    // Kinds 4, 9, 10 and 14 ask nothing of the patrol.
    if (clase == PR_ENCORVARSE || clase == PR_BUCEAR || clase == PR_EMERGER || clase == PR_POSE_REPETIDA ||
        clase <= PR_NINGUNO || clase >= PR_NUM_TIPOS)
        return;
    // Reached only for kinds that do give orders; the refused ones above leave the state and the
    // running orders alone.
    SalEstado();
    Aviso a;
    switch (clase) {
        case PR_IR_A_PUNTO: {
            auto* p = static_cast<PasoIrAPunto*>(paso);
            // A point without floor becomes the place where the sergeant stands now. It is written
            // into the route's own step, so the following rounds use the same place.
            if (!p->pos.poligono) p->pos = GetPosCabezaONula();
            AvisoPosFormacion(a, p->pos, 0, p->modo == MODO_CORRIENDO, p->modo == MODO_AGACHADO ? 5 : 0);
            SetVelocidadAviso(a, p->velocidad);
            AvisaLider(a);
            SetEstado(evento ? 67 : 42);
            break;
        }
        case PR_AGACHARSE:
        case PR_LEVANTARSE:
        case PR_ARRODILLARSE: {
            // Crouching is posture 5 with state 45, kneeling 1 with 46 and standing up 0 with 47.
            // These states wait for all members, so nobody walks on before the change of posture
            // is over.
            const int32_t codigo = clase == PR_AGACHARSE ? 5 : clase == PR_ARRODILLARSE ? 1 : 0;
            AvisaTodos(AvisoPostura(a, codigo));
            const int32_t e = clase == PR_AGACHARSE ? 45 : clase == PR_ARRODILLARSE ? 46 : 47;
            SetEstado(evento ? e + 25 : e);
            break;
        }
        case PR_ESPERAR: {
            AvisoTipo(a, 16);
            if (evento) {
                AvisaTodos(a);
            } else {
                // The loop stops at member 1, so on the plain route the sergeant receives just the
                // timed order below. States 43 and 68 ask only him, which makes his timer the
                // length of the stop.
                for (uint32_t i = numMiembros; i-- > 1;) AvisaMiembro(i, a);
            }
            Aviso espera;
            espera.AvisoDato(24, static_cast<PasoEsperar*>(paso)->tiempo);
            AvisaLider(espera);
            SetEstado(evento ? 68 : 43);
            break;
        }
        case PR_ENCARARSE:
            AvisaTodos(AvisoGirar(a, static_cast<PasoEncararse*>(paso)->angulo));
            SetEstado(evento ? 69 : 44);
            break;
        case PR_IR_A_TRANSFER: {
            auto* p = static_cast<PasoIrATransfer*>(paso);
            uint32_t vel = 0;
            // The speed travels bit for bit in an integer word of the notice; a plain conversion
            // would round it.
            std::memcpy(&vel, &p->velocidad, sizeof vel);
            a.AvisoBichoDatos(6, p->actual, vel, p->modo == MODO_CORRIENDO, p->modo == MODO_AGACHADO ? 5 : 0);
            AvisaTodos(a);
            SetEstado(evento ? 73 : 48);
            break;
        }
        case PR_LANZAR_TRIGGER:
            // Launching takes no time, so a zero wait for the sergeant follows, and state 49 or 74
            // then ends through the usual poll of his flags.
            LanzaEventoPaso();
            a.AvisoDato(24, 0);
            AvisaLider(a);
            SetEstado(evento ? 74 : 49);
            break;
        case PR_ENLAZAR_CON_RUTA:
            EnlazaRutaPaso();
            a.AvisoDato(24, 0);
            AvisaLider(a);
            SetEstado(evento ? 75 : 50);
            break;
        case PR_POSE_COSTUMBRISTA:
            AvisoPosFormacion(a, static_cast<PasoPoseCostumbrista*>(paso)->pos, 0, 0, 0);
            SetVelocidadAviso(a, 2.5f);
            AvisaLider(a);
            SetEstado(76);
            break;
        default: break;
    }
}

// The sergeant is on his way to the prison with the column behind him. On arrival, a failed order
// or the lack of a prisoner with a position ends the task through TerminaReaccion. Otherwise the
// soldiers are ordered to wait, the sergeant faces the nearest prisoner, and each prisoner is told
// the prison's number.
void EntePatrulla::UpdateCarcel() {
    SigueColumna();
    if (!LiderListo()) return;
    const Objetivo cercano = PrisioneroMasCercano();
    if (!sinFallos || cercano.IsVacio()) {
        TerminaReaccion();
        return;
    }
    SalEstado();
    Aviso a;
    AvisaSoldados(AvisoTipo(a, 16));
    AvisaLider(AvisoMirarPos(a, cercano.GetPosicion()));
    // Each prisoner is handed to the prison, with no entity behind the order.
    a.AvisoEntero(36, carcel);
    AvisaNoSoldados(a);
    SetEstado(53);
}

void EntePatrulla::UpdateEntrega() {
    // The prisoners leave the member list one by one, and the patrol stays until the last has
    // gone. The continuation is then the same as in TrasLaRuta.
    if (NumPrisioneros() > 0) return;
    SalEstado();
    if (modo & 0x80000000u) {
        Aviso a;
        AvisaLider(AvisoIrYGirar(a, posFinRuta, anguloFinRuta));
        SetEstado(78);
        return;
    }
    switch (modo & 0xF) {
        case 1: IniciaPasoRuta(); break;
        case 2: PasoInvasion(); break;
        case 3: PasoScript(); break;
        default: break;
    }
}

// Decides what follows a step, in this order: prisoners are taken to a known prison first, then a
// finished route returns to its end point, then the mode picks the next step. The high bit has to
// be tested before the low four, which still hold the old mode.
void EntePatrulla::TrasLaRuta() {
    if (NumPrisioneros() > 0 && carcel != -1) {
        SalEstado();
        Aviso a;
        AvisaLider(AvisoIrYGirar(a, posCarcel, uint32_t(valorCarcel)));
        SetEstado(52);
        return;
    }
    if (modo & 0x80000000u) {
        SalEstado();
        Aviso a;
        AvisaLider(AvisoIrYGirar(a, posFinRuta, anguloFinRuta));
        SetEstado(78);
        return;
    }
    switch (modo & 0xF) {
        case 1: IniciaPasoRuta(); break;
        case 2: PasoInvasion(); break;
        case 3: PasoScript(); break;
        default: break;
    }
}

void EntePatrulla::PasoInvasion() {
    // Marks the script data as not valid while the invasion leads; AvanzaRutaPaso sets it back to
    // 1.
    if (datosScript) datosScript->valido = 0;
    if (!seguidorInvasion || !seguidorInvasion->red) return;
    pasoInvasion = PasoMapa{};
    seguidorInvasion->GetPasoYAvanza(pasoInvasion);
    Aviso a;
    switch (pasoInvasion.tipo) {
        case PASO_MAPA_NODO:
            SalEstado();
            AvisaLider(AvisoCorrerAPos(a, pasoInvasion.posicion));
            SetEstado(55);
            break;
        case PASO_MAPA_TRANSFER:
            SalEstado();
            // No order goes out here. State 56 finds the sergeant done with his last one and then
            // sends everybody through the passage.
            SetEstado(56);
            break;
        default: break;
    }
}

void EntePatrulla::AvanzaRutaPaso() {
    if (datosScript) datosScript->valido = 1;
    if (SiguientePasoRuta()) {
        IniciaPasoRuta();
    } else {
        TrasLaRuta();
    }
}

void EntePatrulla::ContinuaRuta() { TrasLaRuta(); }

// The same as AvanzaRutaPaso, except that IniciaPaso gets true, which keeps a route started by an
// event in states 67 to 75.
void EntePatrulla::AvanzaRutaEvento() {
    if (SiguientePasoRuta()) {
        IniciaPaso(true);
    } else {
        TrasLaRuta();
    }
}

void EntePatrulla::LanzaEventoPaso() {
    if (!pasoRuta || pasoRuta->GetTipo() != PR_LANZAR_TRIGGER) return;
    if (g_Mundo && g_Mundo->mision)
        g_Mundo->mision->LanzaEvento(static_cast<PasoLanzarTrigger*>(pasoRuta->paso)->codigo);
}

void EntePatrulla::EnlazaRutaPaso() {
    if (!pasoRuta || pasoRuta->GetTipo() != PR_ENLAZAR_CON_RUTA) return;
    // The name in the step fills up to 32 bytes and may have no end mark; the zeroed 33rd byte
    // supplies it.
    char nombre[33] = {};
    std::memcpy(nombre, static_cast<PasoEnlazarRuta*>(pasoRuta->paso)->ruta, 32);
    // Zero means found. The step of the old route is dropped so that the next one is read through
    // the moved cursor.
    if (rutas.FindRuta(nombre, cursorRuta) == 0) pasoRuta = nullptr;
}

void EntePatrulla::EnlazaRutaFinal() {
    if (rutas.SigueRutaAlFinal(cursorRuta) == 0) pasoRuta = nullptr;
}

// ---- members ----

Bicho* EntePatrulla::GetMiembro(uint32_t i) const { return miembros && i < numMiembros ? miembros[i] : nullptr; }

// Null for a prisoner, an empty slot or an index past the end. Other methods lean on this as their
// test for a soldier, so they need no check of their own.
ComporPatrullero* EntePatrulla::GetComporMiembro(uint32_t i) const {
    const Bicho* b = GetMiembro(i);
    return b && b->tipo == TPB_PATRULLERO ? dynamic_cast<ComporPatrullero*>(b->GetComportamiento()) : nullptr;
}

ComporPatrullero* EntePatrulla::GetComporDe(const Bicho* b) const {
    const int32_t i = IndiceMiembro(b);
    return i >= 0 ? GetComporMiembro(uint32_t(i)) : nullptr;
}

Bicho* EntePatrulla::GetPrisionero(uint32_t i) const { return EsSoldado(i) ? nullptr : GetMiembro(i); }

int32_t EntePatrulla::IndiceMiembro(const Bicho* b) const {
    if (!b) return -1;
    for (uint32_t i = numMiembros; i-- > 0;)
        if (miembros[i] == b) return int32_t(i);
    return -1;
}

// Returns numAusentes when he is not there, not -1 as IndiceMiembro does, so callers compare with
// the count.
uint32_t EntePatrulla::IndiceAusente(const Bicho* b) const {
    for (uint32_t i = 0; i < numAusentes; i++)
        if (ausentes[i] == b) return i;
    return numAusentes;
}

bool EntePatrulla::EsSoldadoMiembro(const Bicho* b) const { return b && b->tipo == TPB_PATRULLERO && EsMiembro(b); }

uint32_t EntePatrulla::GetNumFilas() const {
    // Rounds up the members without the sergeant. With 3 columns, 7 members give (7 + 3 - 2) / 3 =
    // 2 rows and 8 members give 3. The sergeant alone gives 0.
    return numColumnas && numMiembros ? (numMiembros + numColumnas - 2) / numColumnas : 0;
}

uint32_t EntePatrulla::GetNumEnColumna(uint32_t c) const {
    if (!numColumnas || !numMiembros) return 0;
    // The first columns take the remainder. With 8 members in 3 columns, 7 stand behind the
    // sergeant: column 0 has 3 and the other two have 2 each.
    return (numMiembros - 1) / numColumnas + (c < (numMiembros - 1) % numColumnas ? 1 : 0);
}

uint32_t EntePatrulla::NumPrisioneros() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < numMiembros; i++)
        if (miembros[i] && !EsSoldado(i)) n++;
    return n;
}

uint32_t EntePatrulla::NumSoldadosHechos() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < numMiembros; i++)
        if (const ComporPatrullero* c = GetComporMiembro(i))
            if (c->flags & (ComporPatrullero::kHecho | ComporPatrullero::kFallido)) n++;
    return n;
}

float EntePatrulla::GetSeparacion(float d) const {
    // One part more than the rows, so the division cannot be by zero. A distance of 350 with 2
    // rows gives 300 / 3 = 100; distances under 52 count as 2 units.
    const float divisor = float(GetNumFilas()) + 1.0f;
    return divisor > 0 ? std::max(d - 50.0f, 2.0f) / divisor : 0.0f;
}

bool EntePatrulla::MiembroListo(uint32_t i) {
    const ComporPatrullero* c = GetComporMiembro(i);
    if (!c) return false;
    // A failed order counts as ready, otherwise the patrol would wait for it forever. The failure
    // is remembered in sinFallos for whoever has to treat it differently.
    if (c->flags & ComporPatrullero::kFallido) {
        sinFallos = 0;
        return true;
    }
    return (c->flags & ComporPatrullero::kHecho) != 0;
}

bool EntePatrulla::PrisioneroListo(uint32_t i) const {
    Bicho* b = GetPrisionero(i);
    if (!b) return false;
    uint8_t listo = 0;
    // The prisoner answers during the call by writing into listo. If nothing writes to it, it
    // stays 0 and he counts as not ready.
    b->NotifyEvento(kEventoPrisioneroListo, reinterpret_cast<intptr_t>(&listo));
    return listo != 0;
}

bool EntePatrulla::MiembroOPrisioneroListo(uint32_t i) { return MiembroListo(i) || PrisioneroListo(i); }

bool EntePatrulla::TodosListos() {
    // Stops at the first member who is not ready, starting from the tail. A failure nearer the
    // head therefore reaches sinFallos only once everyone behind has finished.
    for (uint32_t i = numMiembros; i-- > 0;)
        if (!MiembroOPrisioneroListo(i)) return false;
    return true;
}

uint32_t EntePatrulla::NumSoldadosLibres() const {
    uint32_t n = 0;
    for (uint32_t i = 0; i < numMiembros; i++)
        if (const ComporPatrullero* c = GetComporMiembro(i))
            if (!(c->flags & ComporPatrullero::kObjetivo)) n++;
    return n;
}

// Half of 32 units per column plus a margin of 1: two columns give 33.
float EntePatrulla::GetMedioAnchoColumna() const { return float(numColumnas) * 32.0f * 0.5f + 1.0f; }

bool EntePatrulla::EsPrimeroDeUltimaFila(const Bicho* b) const {
    // He must be the last member and stand alone in his row. With 3 columns, 8 members leave 7
    // behind the sergeant and 7 % 3 is 1, so he qualifies; with 9 members he does not. Reducing
    // the 1 as well makes it work for a single column, where both sides are 0.
    return b && numMiembros > 0 && numColumnas > 0 && GetMiembro(numMiembros - 1) == b &&
           (numMiembros - 1) % numColumnas == 1 % numColumnas;
}

const char* EntePatrulla::GetAnimMiembro(const Bicho* b) const {
    return IndiceMiembro(b) > 0 ? animSoldado : animSargento;
}

bool EntePatrulla::LiderPuedeCoger(Bicho* item) const {
    const ComporPatrullero* c = GetComporLider();
    return c && c->PuedeCogerObjeto(item);
}

Objetivo EntePatrulla::PrisioneroMasCercano() const {
    Objetivo o;
    const Bicho* lider = GetLider();
    Bicho* mejor = nullptr;
    float d = 0;
    for (uint32_t i = numMiembros; lider && i-- > 0;)
        if (Bicho* b = GetPrisionero(i)) {
            const float di = Distancia2Bichos(lider, b);
            // The comparison is strict and the loop starts at the tail, so of two prisoners at the
            // same distance the one further back is chosen.
            if (!mejor || di < d) mejor = b, d = di;
        }
    if (mejor) o.SetBicho(mejor);
    return o;
}

const PosMundo* EntePatrulla::GetPosCabeza() const {
    // The result points at storage shared by all patrols on the thread, and the next call
    // overwrites it. Copy the position if it is needed after another call.
    static thread_local PosMundo pos;
    const Bicho* b = GetLider();
    if (!b) return nullptr;
    // A leader inside something is placed where that thing is. GetAnguloCabeza does the same with
    // the heading, so the two agree.
    if (b->dentroDe) b = b->dentroDe;
    pos = PosMundo{b->pos[0], b->pos[1], b->pos[2], b->poligono};
    return &pos;
}

const PosMundo& EntePatrulla::GetPosCabezaONula() const {
    const PosMundo* p = GetPosCabeza();
    return p ? *p : kPosNula;
}

void EntePatrulla::GetPosCabezaONula(float p[3]) const {
    const PosMundo& m = GetPosCabezaONula();
    p[0] = m.x, p[1] = m.y, p[2] = m.z;
}

uint32_t EntePatrulla::GetAnguloCabeza() const {
    const Bicho* b = GetLider();
    if (!b) return 0;
    return b->dentroDe ? b->dentroDe->angulo : b->angulo;
}

int32_t EntePatrulla::GetEscenarioCabeza() const {
    const Bicho* b = GetLider();
    return b ? b->escenario : -1;
}

// Opens a gap by moving the later members one place back, which changes their rows and columns. An
// index past the end means the tail. It does not look for duplicates, so the callers test
// EsMiembro first.
bool EntePatrulla::InsertaMiembro(Bicho* b, uint32_t i) {
    if (!b || !miembros || numMiembros >= capacidadMiembros) return false;
    if (i > numMiembros) i = numMiembros;
    SacaDeAusentes(b);
    for (uint32_t j = numMiembros; j > i; j--) miembros[j] = miembros[j - 1];
    miembros[i] = b;
    numMiembros++;
    return true;
}

bool EntePatrulla::AnadeMiembro(Bicho* b) { return InsertaMiembro(b, numMiembros); }

bool EntePatrulla::AnadePrisionero(Bicho* b) {
    if (!b || EsMiembro(b) || numMiembros >= capacidadMiembros) return false;
    // The pointer is made an Ente* before it turns into a number, because the receiver only gets
    // the number and a base class can lie at another address. The prisoner is then put right
    // behind the sergeant.
    b->NotifyEvento(kEventoPrisionero, reinterpret_cast<intptr_t>(static_cast<Ente*>(this)));
    return InsertaSegundo(b);
}

bool EntePatrulla::InsertaSegundo(Bicho* b) { return InsertaMiembro(b, 1); }

void EntePatrulla::SacaDeAusentes(Bicho* b) {
    if (!b || b->tipo != TPB_PATRULLERO) return;
    const uint32_t i = IndiceAusente(b);
    if (i >= numAusentes) return;
    for (uint32_t j = i; j + 1 < numAusentes; j++) ausentes[j] = ausentes[j + 1];
    ausentes[--numAusentes] = nullptr;
}

// i must be a valid index: the count is lowered without a check. The order of the others is kept,
// and the freed slot becomes null.
void EntePatrulla::QuitaHueco(uint32_t i) {
    for (uint32_t j = i; j + 1 < numMiembros; j++) miembros[j] = miembros[j + 1];
    miembros[--numMiembros] = nullptr;
}

void EntePatrulla::QuitaMiembro(Bicho* b) {
    const int32_t i = IndiceMiembro(b);
    if (i < 0) return;
    // A soldier is noted among the absent so that he can come back; InsertaMiembro takes him off
    // that list. Prisoners are simply dropped, and so is a soldier when the list is full.
    if (b->tipo == TPB_PATRULLERO && numAusentes < capacidadMiembros) ausentes[numAusentes++] = b;
    QuitaHueco(uint32_t(i));
}

void EntePatrulla::QuitaMiembro2(Bicho* b) {
    const int32_t i = IndiceMiembro(b);
    if (i >= 0) QuitaHueco(uint32_t(i));
}

void EntePatrulla::SacaMiembro(Bicho* b) {
    if (IndiceMiembro(b) < 0) return;
    QuitaMiembro(b);
    // When the last soldier goes, the prisoners are told through AvisaNoSoldado, the call zone is
    // left and the patrol is disbanded. While a soldier remains, the state does not change.
    if (NumSoldados() == 0) {
        SalEstado();
        Aviso a(37);
        for (uint32_t i = numMiembros; i-- > 0;) AvisaNoSoldado(i, a);
        SalDeZonaDeLlamada();
        SetEstado(EPAT_DISUELTA);
    }
}

void EntePatrulla::SacaMiembroSinAlarma(Bicho* b) {
    // Looked up before the removal, because GetComporDe finds him only while he is a member.
    ComporPatrullero* c = GetComporDe(b);
    if (!EsMiembro(b)) return;
    if (c) c->SetAlarmaPatrulla(false);
    SacaMiembro(b);
}

bool EntePatrulla::ReincorporaMiembroSinEstado(Bicho* b) {
    // The sergeant leads again; a soldier goes to the tail.
    constexpr uint32_t kSargento = uint32_t('J') << 24 | uint32_t('E') << 16 | uint32_t('P') << 8 | uint32_t('A');
    // The sergeant is known by the word in codigoAyuda, and whoever led meanwhile moves to index
    // 1. The state is left to the callers, and they must set it after this call: the test below
    // needs to see that the patrol was disbanded.
    if (!(b->codigoAyuda == kSargento ? InsertaMiembro(b, 0) : AnadeMiembro(b))) return false;
    // A disbanded patrol answers for its call zone again.
    if (estado == EPAT_DISUELTA && indiceZona != -1)
        if (ListaZonasMapa* z = ZonasMision()) z->AddBichoZona(uint32_t(indiceZona), this);
    return true;
}

void EntePatrulla::RegistraZonaTrasCarga() {
    // Cleared before anything else, so it is tried once and not on every tick.
    zonaTrasCarga = 0;
    if (indiceZona == -1 || !zonaDeLlamada[0]) return;
    ListaZonasMapa* z = ZonasMision();
    if (!z) return;
    // Found again by name: the saved index is not trusted.
    indiceZona = z->FindZona(zonaDeLlamada);
    if (indiceZona != -1 && estado != EPAT_DISUELTA) z->AddBichoZona(uint32_t(indiceZona), this);
}

void EntePatrulla::SalDeZonaDeLlamada() {
    // indiceZona keeps its value after leaving, which is how a returning soldier can register the
    // patrol again.
    if (indiceZona == -1) return;
    if (ListaZonasMapa* z = ZonasMision()) z->QuitaBichoZona(uint32_t(indiceZona), this);
}

void EntePatrulla::ReincorporaMiembro(Bicho* b) {
    if (!b || EsMiembro(b) || !ReincorporaMiembroSinEstado(b)) return;
    SalEstado();
    // Runs after the insertion, so a returned sergeant is already the leader when the route is
    // taken up again.
    VuelveARuta();
    SetEstado(EPAT_PATRULLANDO);
}

void EntePatrulla::ReincorporaMiembroAlerta(Bicho* b) {
    if (!b || EsMiembro(b)) return;
    if (!ReincorporaMiembroSinEstado(b)) return;
    SalEstado();
    EntraEnAlerta();
}

// ---- notices ----

bool EntePatrulla::AvisaSoldado(uint32_t i, const Aviso& a) {
    // False means that the member is not a soldier, and AvisaMiembro then tries AvisaNoSoldado.
    // True says that he was told, not that he accepted: RecibeAviso may turn the notice down.
    ComporPatrullero* c = GetComporMiembro(i);
    if (!c) return false;
    c->RecibeAviso(a);
    return true;
}

// Translates a soldier's notice into an event that a prisoner understands. Moves carry a position,
// order 8 adds a heading, 36 carries the prison's number, and all others become event 55 without
// data.
bool EntePatrulla::AvisaNoSoldado(uint32_t i, const Aviso& a) {
    Bicho* b = GetMiembro(i);
    if (!b || EsSoldado(i)) return false;
    switch (a.tipo) {
        case 4:
        case 7: {
            // The event gets the address of a local copy, which is gone after the call, so a
            // receiver has to take the values during the event.
            PosMundo p = a.posicion;
            b->NotifyEvento(57, reinterpret_cast<intptr_t>(&p));
            break;
        }
        case 8: {
            PosYRumbo d{a.posicion, a.valor};
            b->NotifyEvento(kEventoIrYGirar, reinterpret_cast<intptr_t>(&d));
            break;
        }
        // The prison's number, as UpdateCarcel gives it.
        case 36: b->NotifyEvento(kEventoCarcel, intptr_t(a.parametro)); break;
        default: b->NotifyEvento(55, 0); break;
    }
    return true;
}

void EntePatrulla::AvisaMiembro(uint32_t i, const Aviso& a) {
    if (!AvisaSoldado(i, a)) AvisaNoSoldado(i, a);
}

void EntePatrulla::AvisaTodos(const Aviso& a) {
    for (uint32_t i = numMiembros; i-- > 0;) AvisaMiembro(i, a);
}

void EntePatrulla::AvisaSoldados(const Aviso& a) {
    for (uint32_t i = numMiembros; i-- > 0;) AvisaSoldado(i, a);
}

void EntePatrulla::AvisaNoSoldados(const Aviso& a) {
    for (uint32_t i = numMiembros; i-- > 0;) AvisaNoSoldado(i, a);
}

void EntePatrulla::AvisaMiembroFila(uint32_t fila, uint32_t columna, const Aviso& a) {
    const uint32_t i = GetIndiceFila(fila, columna);
    if (i < numMiembros) AvisaMiembro(i, a);
}

void EntePatrulla::AvisaMiembroFilaLibre(uint32_t fila, uint32_t columna, const Aviso& a) {
    const ComporPatrullero* c = GetComporMiembroFila(fila, columna);
    // A soldier still following a route object is left alone, since a new order would break off
    // his passage. A prisoner gives a null c and gets the notice.
    if (c && c->GetRutaSeguida()) return;
    AvisaMiembroFila(fila, columna, a);
}

void EntePatrulla::AvisaLider(const Aviso& a) { AvisaSoldado(0, a); }

// The sergeant gets the notice as it is. Each of the others gets a copy with his own place in the
// formation, measured from where the sergeant stands and faces now, not from the position in the
// notice.
void EntePatrulla::AvisaColumna(const Aviso& a) {
    AvisaLider(a);
    const Bicho* lider = GetLider();
    if (!lider || !numColumnas) return;
    float s = 0, co = 0;
    Angulo::GetSinCos(lider->angulo, s, co);
    for (uint32_t c = numColumnas; c-- > 0;)
        for (uint32_t f = GetNumEnColumna(c); f-- > 0;) {
            const uint32_t i = GetIndiceFila(f, c);
            Bicho* m = GetMiembro(i);
            if (!m) continue;
            const float hueco[3] = {-GetSeparacionFilas() * float(f + 1),
                                    16.0f * float(numColumnas - 1) - GetRadioColumna() * float(c), 0};
            float giro[3], punto[3];
            Vector3::Rota(giro, hueco, co, s);
            Vector3::Suma(punto, lider->pos, giro);
            Aviso copia(a);
            copia.posicion = PosMundo{punto[0], punto[1], punto[2], nullptr};
            // Traced from the member himself, not from the sergeant, so he is given a point that
            // he can reach in a straight line, or his own position when there is none.
            AjustaPosSuelo(copia.posicion, PosMundo{m->pos[0], m->pos[1], m->pos[2], m->poligono});
            AvisaMiembro(i, copia);
        }
}

// Spreads the members over a half circle about the point, on the leader's side with haciaLider and
// on the far side without it. The line between the two is scaled to the distance and turned in the
// plane by an angle that depends on i.
void EntePatrulla::GetPosAlrededor(float out[3], const float punto[3], uint32_t i, uint32_t n, bool haciaLider) {
    float cabeza[3];
    GetPosCabezaONula(cabeza);
    float d[3];
    for (int k = 0; k < 3; k++) d[k] = haciaLider ? cabeza[k] - punto[k] : punto[k] - cabeza[k];
    const float largo = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    // Dividing by the length would fail with a zero length, which is why the case of equal points
    // is apart.
    if (largo > 0.0f) {
        for (float& v : d) v /= largo;
    } else {
        // The point on the leader: no line to follow, so his heading gives it.
        float s = 0, c = 0;
        Angulo::GetSinCos(GetAnguloCabeza(), s, c);
        d[0] = c, d[1] = s, d[2] = 0;
    }
    // A non-negative draw gives from 60 to 72 units, so the members do not stand on an exact arc.
    const float distancia = 60.0f + float(aleatorio.Next() % 13);
    for (float& v : d) v *= distancia;
    const double pi = 3.14159265358979323846;
    // With n = 4 the members 1, 2 and 3 get 45, 0 and -45 degrees. An n of 0 is read as 1 to keep
    // the division valid.
    const double giro = pi / 2 - double(i) * pi / double(n ? n : 1);
    const float c = float(std::cos(giro)), s = float(std::sin(giro));
    out[0] = punto[0] + d[0] * c - d[1] * s;
    out[1] = punto[1] + d[0] * s + d[1] * c;
    out[2] = punto[2] + d[2];
}

void EntePatrulla::AvisaAlrededor(const Aviso& a) {
    const uint32_t n = numMiembros;
    // The loop starts at n - 1 on an unsigned index, so an empty patrol would wrap round without
    // this. The loop ends at 1, which leaves the sergeant out.
    if (n < 2) return;
    const float punto[3] = {a.posicion.x, a.posicion.y, a.posicion.z};
    for (uint32_t i = n - 1; i >= 1; i--) {
        float p[3];
        GetPosAlrededor(p, punto, i, n, true);
        Aviso copia(a);
        copia.posicion = PosMundo{p[0], p[1], p[2], nullptr};
        AjustaPosSuelo(copia.posicion, a.posicion);
        AvisaMiembro(i, copia);
    }
}

void EntePatrulla::AvisaLiderYAlrededor(const Aviso& a) {
    AvisaLider(a);
    AvisaAlrededor(a);
}

// Renews the orders of one row per call to spread the work. With 3 rows, k runs 0, 1, 2, 3 and
// round again, so each row is served once every 4 calls and the call with 0 does nothing.
void EntePatrulla::SigueColumna() {
    const uint32_t filas = GetNumFilas();
    const uint32_t k = filaSiguiente % (filas + 1);
    filaSiguiente++;
    if (k == 0 || !numColumnas) return;
    const ComporPatrullero* cl = GetComporLider();
    // The followers copy the run mark and the posture from the sergeant's current order, so the
    // column runs or crouches when he does.
    const uint8_t corriendo = cl ? cl->aviso.marca : 0;
    const int32_t postura = cl ? cl->aviso.parametro : -1;
    const PosMundo& cabeza = GetPosCabezaONula();
    const Bicho* lider = GetLider();
    for (uint32_t c = numColumnas; c-- > 0;) {
        const uint32_t i = GetIndiceFila(k - 1, c);
        if (i >= numMiembros) continue;
        PosMundo destino;
        if (k == 1) {
            float origen[3] = {cabeza.x, cabeza.y, cabeza.z}, p[3];
            // The first row aims at the leader's own position, spread evenly across his heading:
            // with two columns the offsets are minus and plus half of GetRadioColumna(). Later
            // rows aim at the place of the member in front.
            GetPosDetras(p, origen, GetAnguloCabeza(), (float(c) - float(numColumnas - 1) * 0.5f) * GetRadioColumna(),
                         0);
            destino = PosMundo{p[0], p[1], p[2], nullptr};
            if (lider) AjustaPosSuelo(destino, PosMundo{lider->pos[0], lider->pos[1], lider->pos[2], lider->poligono});
        } else {
            const Bicho* delante = GetMiembro(GetIndiceFila(k - 2, c));
            if (!delante) continue;
            destino = PosMundo{delante->pos[0], delante->pos[1], delante->pos[2], delante->poligono};
        }
        Aviso a;
        AvisoPosFormacion(a, destino, 0, corriendo, postura);
        if (ComporPatrullero* cm = GetComporMiembro(i)) {
            // As in AvisaMiembroFilaLibre, a soldier on a route object is not called away from it.
            if (!cm->GetRutaSeguida()) cm->RecibeAviso(a);
        } else {
            AvisaNoSoldado(i, a);
        }
    }
}

// Walks the floor in a straight line from desde to deseada and leaves in deseada a place that can
// be stood on. If something blocks the way, the place is just short of it; if no fitting floor is
// found, it is desde. Without a floor polygon in desde, deseada is not touched.
void EntePatrulla::AjustaPosSuelo(PosMundo& deseada, const PosMundo& desde) const {
    const Sector* sector = desde.poligono ? desde.poligono->GetSector() : nullptr;
    // Without a floor to trace on there is nothing to correct.
    if (!sector) return;
    const float a[3] = {desde.x, desde.y, desde.z};
    const float b[3] = {deseada.x, deseada.y, deseada.z};
    ResultadoSegmento r;
    if (sector->TestSegmentoMovimiento(a, b, desde.poligono, 7, nullptr, nullptr, &r)) {
        deseada.poligono = r.poligono;
    } else {
        const float dx = r.punto[0] - a[0], dy = r.punto[1] - a[1], dz = r.punto[2] - a[2];
        const float d2 = dx * dx + dy * dy + dz * dz;
        // The stopping point is drawn back one unit toward the start: a block at 10 units gives a
        // place at 9. With one unit or less to go, that would pass behind the start, so desde is
        // taken.
        if (d2 > 1.0f) {
            const float d = std::sqrt(d2);
            const float p[3] = {r.punto[0] - dx / d, r.punto[1] - dy / d, r.punto[2] - dz / d};
            deseada = PosMundo{p[0], p[1], p[2], sector->FindPoligonoDesde(a, p, desde.poligono)};
        } else {
            deseada = desde;
        }
    }
    const Bicho* lider = GetLider();
    // The sergeant serves as the measure for the floor, whoever the place is for. The last check
    // covers both branches above, including a search that found no polygon.
    if (!deseada.poligono || (lider && !PoligonoSuelo::AdmiteBicho(deseada.poligono, lider, 0, 0))) deseada = desde;
}
