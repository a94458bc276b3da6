// The player unit's lifecycle (reading its description, attaching to and leaving its character,
// activation, restoration, teleport, weight and release), its order cycle (the action code of each
// order type, messages, special orders, the dispatch with its pending order, the placing order) and
// its per-tick schedule (states, first placement, death rule, action step, idle animations).
#include "Juego/Comando/ComporUsuario.h"

#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Animacion/TablasAnimacion.h"
#include "Juego/Armas/ArmaEnMano.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContadoresBicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/Habitaculo.h"
#include "Juego/Bichos/InteraccionBicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasPersonajes.h"
#include "Juego/Comportamientos/ComporTraje.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Mision/Mision.h"
#include "Juego/Motores/Motor.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Partida/ServiciosPartida.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Scripts/EjecutorScript.h"
#include "Juego/Sonidos/GestorRespuestasESA.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/UtilesCompor/GestorMovimiento.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/ReproductorAnim.h"
#include "Juego/Volumenes/VolColision.h"
#include "utils/NodoMsb.h"

#include <array>
#include <cstdio>
#include <cstring>

namespace {

// The local player's inventory window hears that its order was carried out.
void TerminaOrdenInventario(const Orden& o) {
    // An order from another player leaves the local player's window alone.
    if (o.jugador != GetEstadoPartida().jugadorLocal) return;
    if (ServiciosPartida* s = GetServiciosPartida()) s->TerminaOrdenInventario();
}

// Packed with the first letter in the top byte, the same layout CodigoEvento gives a four-letter
// text.
constexpr uint32_t kSonidoCaida = ('C' << 24) | ('C' << 16) | ('A' << 8) | 'E';

// Clearing the pointer makes a second release harmless, which matters because the destructor
// releases the components again after Libera may have done so.
template <class T> void Borra(T*& p) {
    delete p;
    p = nullptr;
}

// The weapon the unit holds first: the first kind of this list the character carries.
struct ArmaInicial {
    uint32_t tipoBicho;
    int32_t tipoArma;
};
// The order is the priority: a character carrying kinds 56 and 12 starts with weapon 4, since
// SetBicho stops at the first match.
constexpr ArmaInicial kArmasIniciales[] = {{11, 1}, {56, 4}, {12, 3}, {36, 7}};

} // namespace

// Packs up to four characters from the top byte down, with zeros for the missing ones: "AB" gives
// 0x41420000. Null or empty text gives 0, which the rest of the unit takes as no event. The cast
// to uint8_t keeps characters above 127 from spreading their sign over the other bytes.
uint32_t CodigoEvento(const char* texto) {
    uint32_t c = 0;
    for (int i = 0; i < 4 && texto && texto[i]; i++) c |= uint32_t(uint8_t(texto[i])) << (24 - 8 * i);
    return c;
}

ComporUsuario::~ComporUsuario() {
    // The character may outlive its unit: it must not keep pointing at the record.
    if (bicho && bicho->interfaz == &estadoInterfaz) bicho->interfaz = nullptr;
    // Components a test installed on a unit never initialised go too.
    LiberaComponentes();
    Compor::Libera();
    acciones.Vacia();
    objetosTrampa.Vacia();
    aleatorio.Free();
    DestroyBase();
}

// Does nothing on a unit that is not active. Init calls it before ClearCampos, so that a second
// Init frees the components of the first while their pointers are still known.
void ComporUsuario::Libera() {
    if (!activo) return;
    LiberaComponentes();
    Compor::Libera();
}

// Overwrites the pointers without deleting what they point to, so the components must have been
// released beforehand. Not everything starts at zero: armaPreparada is 1, and zonaTraje and
// dramaEvento are -1.
void ComporUsuario::ClearCampos() {
    flagsUnidad = 0;
    estadoImpacto = 0;
    datosInicio = nullptr;
    accionActual = accionApostarse = nullptr;
    gestorMovimiento = nullptr;
    muerte = nullptr;
    reproductorAnim = nullptr;
    armaEnMano = nullptr;
    aleatorio.Clear();
    ordenPendiente = Orden{};
    alturaOjos = 0;
    estadoInterfaz.Reset();
    objetoUnico = trajeActual = nullptr;
    intervaloInquieto = contadorInquieto = 0;
    animInquieta = 0;
    eventoAlInteractuar = eventoManejable = eventoActivaRata = 0;
    parpadeoTicks = parpadeoPasos = 0;
    parpadeoActivo = 0;
    parpadeoAnim = 0;
    saltaVallas = saltaAcantilados = esperaMotor = opcionModelo = 0;
    empiezaTorturado = empiezaAtado = empiezaNoSeleccionado = empiezaInteractuable = 0;
    rataActiva = 0;
    armaPreparada = 1;
    aire = agarre = agarreMax = frio = frioMax = 0;
    soldadoDistraido = interrogado = nullptr;
    estado = 0;
    ejecutorScript = nullptr;
    peso = 0;
    zonaTraje = -1;
    dramaActivo = 0;
    dramaTicks = 0;
    dramaEvento = -1;
    vestidoAlInicio = 0;
    controlador = nullptr;
    paracaidas = nullptr;
    paracaidasActivo = 0;
    animTraje = 0;
    impactoEsteTick = 0;
    codigoUltimaOrden = 0;
    esperaImpacto = 0;
    contadorAgarre = 0;
}

// Empties the action list first and then clears accionActual and accionApostarse, which point at
// actions of that list. The death component goes before the movement manager because it holds a
// pointer to it.
void ComporUsuario::LiberaComponentes() {
    AccionUsuario* a = nullptr;
    while (acciones.PopPrimero(&a)) RegistroAU::Destruye(a);
    accionActual = accionApostarse = nullptr;
    if (muerte) muerte->Release();
    Borra(muerte);
    if (gestorMovimiento) gestorMovimiento->Release();
    Borra(gestorMovimiento);
    if (reproductorAnim) reproductorAnim->Release();
    Borra(reproductorAnim);
    Borra(armaEnMano);
    Borra(ejecutorScript);
    Borra(datosInicio);
    Borra(paracaidas);
    paracaidasActivo = 0;
}

// Takes ownership of g and deletes the one it replaces; passing the present one again changes
// nothing. The death component is told at once, or it would go on using the deleted manager.
void ComporUsuario::SetGestorMovimiento(GestorMovimiento* g) {
    if (gestorMovimiento != g) delete gestorMovimiento;
    gestorMovimiento = g;
    if (muerte) muerte->SetGestorMovimiento(g);
}

// Takes ownership of m. The movement manager is not handed over here: the new component gets it
// from SetBicho or from a later SetGestorMovimiento.
void ComporUsuario::SetMuerte(Muerte* m) {
    if (muerte != m) delete muerte;
    muerte = m;
}

void ComporUsuario::SetReproductorAnim(ReproductorAnim* r) {
    if (reproductorAnim != r) delete reproductorAnim;
    reproductorAnim = r;
}

void ComporUsuario::SetArmaEnMano(ArmaEnMano* a) {
    if (armaEnMano != a) delete armaEnMano;
    armaEnMano = a;
}

// Each element holds the class name at 0 and that action's own description at 1. A missing list is
// no error. The first bad element ends the reading with 1, and the actions added before it stay in
// the list until Init's failure path frees them.
int ComporUsuario::LeeAcciones(NodoMsb* lista) {
    if (!lista) return 0;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        NodoMsb* e = lista->GetElemento(i);
        char clase[kLargoClase] = {};
        if (NodoMsb* n = e ? e->GetElemento(0) : nullptr) n->CopyCadena(clase, sizeof(clase));
        clase[kLargoClase - 1] = 0;
        AccionUsuario* a = clase[0] ? RegistroAU::Create(clase) : nullptr;
        if (!a) {
            std::fprintf(stderr, "kstv2: player unit \"%s\": unknown user action \"%s\"\n", GetTokenCarga(), clase);
            return 1;
        }
        if (a->Init(e->GetElemento(1))) {
            std::fprintf(stderr, "kstv2: player unit \"%s\": user action \"%s\" failed to initialise\n",
                         GetTokenCarga(), clase);
            RegistroAU::Destruye(a);
            return 1;
        }
        // The list owns the action once it has been added; until then a failure has to destroy it
        // here.
        if (!AddAccion(a)) {
            RegistroAU::Destruye(a);
            return 1;
        }
    }
    return 0;
}

// Refuses while the list is locked, and then the caller still owns the action.
bool ComporUsuario::AddAccion(AccionUsuario* a) {
    if (!a || acciones.GetBloqueos() > 0) return false;
    return acciones.Add(a);
}

// An action that is not in the list is left alone. The two pointers that may name it are cleared
// before it is destroyed, so that the next tick does not run a deleted action.
void ComporUsuario::QuitaAccion(AccionUsuario* a) {
    if (!a || !acciones.RemoveElemento(a)) return;
    if (accionActual == a) accionActual = nullptr;
    if (accionApostarse == a) accionApostarse = nullptr;
    RegistroAU::Destruye(a);
}

// Where two actions share a code, the first in list order wins.
AccionUsuario* ComporUsuario::FindAccion(int32_t codigo) const {
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n)) {
        AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n);
        if (a && a->GetCodigo() == codigo) return a;
    }
    return nullptr;
}

// Builds the unit in steps, with r holding the first error: later components are built while r is
// 0, and at the end any error frees what was made. The description may be null, and then the
// components get null or default values.
int ComporUsuario::Init(NodoMsb* p) {
    Libera();
    ClearCampos();
    int r = Compor::Init(p);
    if (!r && p) r = LeeAcciones(p->FindTag("ACCIONES"));
    if (!r && p) r = LeeAcciones(p->FindTag("ACCIONES2"));
    char texto[kLargoNombre] = {};
    if (p) {
        p->GetCadenaTag("EVENTO_AL_INTERACTUAR", texto, sizeof(texto), "");
        eventoAlInteractuar = CodigoEvento(texto);
        p->GetCadenaTag("EVENTO_PARA_HACERME_MANEJABLE", texto, sizeof(texto), "");
        eventoManejable = CodigoEvento(texto);
        p->GetCadenaTag("EVENTO_ACTIVA_RATA", texto, sizeof(texto), "");
        eventoActivaRata = CodigoEvento(texto);
    }
    bool armaLista = false;
    if (!r) {
        muerte = new Muerte;
        r = muerte->Init(p, GetEstadoPartida().dificultad != 0);
    }
    if (!r) {
        gestorMovimiento = new GestorMovimiento;
        r = gestorMovimiento->Init(p ? p->FindTag("GESTOR_MOVIMIENTO") : nullptr);
    }
    if (!r) {
        // The player may fail without failing the unit.
        reproductorAnim = new ReproductorAnim;
        if (reproductorAnim->Init(p)) Borra(reproductorAnim);
        armaEnMano = new ArmaEnMano;
        r = armaEnMano->Init(this);
        armaLista = !r;
    }
    if (armaLista && p) {
        empiezaTorturado = p->GetBoolTag("EMPIEZA_TORTURADO", false);
        empiezaAtado = p->GetBoolTag("EMPIEZA_ATADO", false);
        empiezaNoSeleccionado = p->GetBoolTag("EMPIEZA_NO_SELECCIONADO", false);
        empiezaInteractuable = p->GetBoolTag("EMPIEZA_INTERACTUABLE", false);
        vestidoAlInicio = p->GetBoolTag("VESTIDO_AL_INICIO", false);
    }
    if (p) {
        saltaVallas = p->GetBoolTag("SALTA_VALLAS", false);
        saltaAcantilados = p->GetBoolTag("SALTA_ACANTILADOS", false);
    }
    if (!r) {
        ejecutorScript = new EjecutorScript;
        // The executor is given its unit before it reads its description.
        ejecutorScript->SetUnidad(this);
        r = ejecutorScript->Init(p);
    }
    if (!r) {
        datosInicio = new DatosInicioUsuario;
        if (p) {
            p->GetCadenaTag("ESCONDITEINICIAL", datosInicio->esconditeInicial, kLargoNombre, "");
            p->GetCadenaTag("DUENO", datosInicio->dueno, kLargoNombre, "");
            p->GetCadenaTag("EVENTO_LANZA_PARACAIDAS_LLEGADA_SUELO", texto, sizeof(texto), "");
            // This tag shares its field with EVENTO_PARA_HACERME_MANEJABLE and wins over it when
            // it has text; left empty, it keeps the earlier event.
            if (texto[0]) eventoManejable = CodigoEvento(texto);
        }
        // A sound that cannot be preloaded only plays later, or not at all.
        PrecargaSonido(int32_t(kSonidoCaida));
    }
    // A single exit for every failed step: it frees whatever exists by now, since Borra accepts
    // components that were not reached.
    if (r) {
        LiberaComponentes();
        Compor::Libera();
        return r;
    }
    // Reports failure if the unit is not active by now, because Update and Libera would do nothing
    // on it.
    return activo ? 0 : 1;
}

// Attaches the character to the unit and its components, and returns 1 when there already is one
// or b is null. The base is attached first; the actions, the death component and the values that
// depend on the name follow.
int ComporUsuario::SetBicho(Bicho* b) {
    int r = 1;
    if (!bicho && b) {
        r = Compor::SetBicho(b);
        estadoInterfaz.Reset();
        // The record is a member of this unit, so QuitaBicho and the destructor must take the
        // pointer back before the unit goes.
        b->interfaz = &estadoInterfaz;
        b->personaje = &personaje;
        const int32_t indice = GetIndiceComandoToken(b->GetNombreToken());
        // The dog is not made detectable, here or at the other places that give detectability
        // back.
        if (indice != kIndicePerro) SetDetectable();
        // Control bits 0x1 and 0x10 put the character under the player's control. One that starts
        // unselected gets state bit 0x800000 instead, and Interactua later swaps the one for the
        // others.
        if (!empiezaNoSeleccionado)
            b->flagsControl |= 0x1 | 0x10;
        else
            b->flagsEstado |= 0x800000;
        if (empiezaInteractuable) b->flagsControl |= 0x800;
        ActualizaPersonaje();
        // The owner is looked up by name when the character is attached, so it has to be in the
        // world by then to become the controller.
        if (datosInicio && datosInicio->dueno[0]) {
            controlador = g_Mundo ? g_Mundo->FindBicho(datosInicio->dueno) : nullptr;
            b->flagsExtra |= 0x200000;
        }
        if (b->contadores) b->contadores->SetFlag();
        b->flagsA |= 0x80;
        if (reproductorAnim) reproductorAnim->SetBicho(b);
        if (armaEnMano) armaEnMano->SetBicho(b);
        if (gestorMovimiento) gestorMovimiento->SetBicho(b);
        // Objects already carried are registered with the unit here; their weight is added later,
        // in PostInit.
        if (b->contenido)
            for (NodoLista* n = b->contenido->GetLista().GetPrimerNodo(); n;
                 n = b->contenido->GetLista().GetSiguiente(n))
                if (EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n)) AddObjeto(e->bicho);
        // The first action that fails to attach ends the loop, and the error then skips the death
        // component and the name-dependent values.
        for (NodoLista* n = acciones.GetPrimerNodo(); n && !r; n = acciones.GetSiguiente(n))
            if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) r = a->SetBicho(b, this);
        if (!r) {
            // A unit without a death component counts as a failure, since impacts are resolved
            // through it.
            r = muerte ? muerte->SetBicho(b) : 1;
            if (muerte) muerte->SetGestorMovimiento(gestorMovimiento);
        }
        if (!r) {
            // Without a collision volume the eyes are placed at height 30.
            alturaOjos = b->volumen ? b->volumen->GetAltura() : 30.0f;
            aire = GetValorDificultad2(b->GetNombreToken());
            agarre = agarreMax = GetDatoComandoTokenAgarre(b->GetNombreToken());
            frio = frioMax = GetDatoComandoTokenFrio(b->GetNombreToken());
            aleatorio.SetSemillaNombre(b->GetNombreToken());
            // Spreads the idle animations so that characters do not fidget in step: index 0 waits
            // 300 ticks, index 1 waits 573, index 7 waits 411 and index 10 waits 330.
            intervaloInquieto = 300 + (300 - 27 * indice) % 300;
            MarcaEspecial();
        }
    }
    if (b) {
        if (GetFlagTipoNombre(b->GetNombreToken())) b->flagsEstado |= 0x40;
        if (ejecutorScript) ejecutorScript->SetBicho(b);
        b->HideParteModelo("tarvok");
        if (armaEnMano)
            for (const ArmaInicial& arma : kArmasIniciales)
                if (b->HasContenidoTipo(arma.tipoBicho)) {
                    armaEnMano->SelectArma(arma.tipoArma);
                    break;
                }
    }
    return r;
}

// Undoes SetBicho. The interface and personaje pointers lead into this unit, so they are taken
// back from the character, the second one after checking that it is still this unit's. The base
// detaches last because the steps before it still read bicho.
void ComporUsuario::QuitaBicho() {
    if (bicho) {
        bicho->interfaz = nullptr;
        if (bicho->personaje == &personaje) bicho->personaje = nullptr;
        bicho->flagsControl &= ~(0x1u | 0x10u);
        ClearDetectable();
        bicho->flagsEstado &= ~0x2000u;
    }
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) a->ClearBicho();
    if (muerte) muerte->QuitaBicho();
    if (reproductorAnim) reproductorAnim->ClearBicho();
    if (ejecutorScript) ejecutorScript->QuitaBicho();
    Compor::QuitaBicho();
}

// Second pass after Init and SetBicho: adds the weight of what is carried and looks up by name the
// entity the unit starts hidden in. UpdateInicio uses that entity on the first tick.
void ComporUsuario::PostInit() {
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) a->PostInit();
    if (bicho && bicho->contenido)
        for (NodoLista* n = bicho->contenido->GetLista().GetPrimerNodo(); n;
             n = bicho->contenido->GetLista().GetSiguiente(n))
            if (EntradaContenido* e = ListaEnlazada<EntradaContenido*>::GetElemento(n))
                if (e->bicho) AddPeso(e->bicho->pesoGramos);
    // Kept so that this action need not be searched for by code later; QuitaAccion and
    // LiberaComponentes clear it.
    accionApostarse = FindAccion(kCodigoApostarse);
    if (datosInicio && datosInicio->esconditeInicial[0] && g_Mundo)
        datosInicio->escondite = g_Mundo->FindBicho(datosInicio->esconditeInicial);
}

// Counterpart of PostInit for a restored game: it does not add the carried weight again, and finds
// the cached action once more by its code.
void ComporUsuario::PostCargaPartida() {
    for (NodoLista* n = acciones.GetPrimerNodo(); n; n = acciones.GetSiguiente(n))
        if (AccionUsuario* a = ListaEnlazada<AccionUsuario*>::GetElemento(n)) a->PostCargaPartida();
    accionApostarse = FindAccion(kCodigoApostarse);
    // The cast gives null when the object's data is of another kind, so nothing is marked as worn
    // then.
    if (auto* d = trajeActual ? dynamic_cast<DatosTraje*>(trajeActual->datosTipo) : nullptr) d->SetPuesto(true);
}

// Stops the playing animation, except for a character that has lost control (state bits 0x1 or
// 0x20) or is inside another entity.
void ComporUsuario::OnTeleporta() {
    if (!bicho || (bicho->flagsEstado & (0x1 | 0x20)) || bicho->dentroDe) return;
    if (reproductorAnim) reproductorAnim->Stop();
    animInquieta = 0;
}

// A negative amount works through unsigned wrap-around: 5000 plus -1200 gives 3800. Without a
// character the sum is still kept, but the overload bit 0x100000 is left as it is.
void ComporUsuario::AddPeso(int32_t gramos) {
    peso += uint32_t(gramos);
    if (!bicho) return;
    const float maximo = GetDatoComandoTokenPeso(bicho->GetNombreToken());
    // A maximum of zero or less means no limit; reaching the maximum exactly already counts as
    // overloaded. Update reads the bit to make an overloaded swimmer dive.
    if (maximo > 0 && float(peso) >= maximo)
        bicho->flagsEstado |= 0x100000;
    else
        bicho->flagsEstado &= ~0x100000u;
}

// Goes through AddPeso so that the overload bit is worked out again when something is put down.
void ComporUsuario::RemovePeso(int32_t gramos) { AddPeso(-gramos); }

namespace {

constexpr int32_t kIndiceRavevur = 7;
constexpr int32_t kIndiceRaruvu = 10;

// Order-type ranges of each action code; every other type gives 0. Stopping questioning (275) and
// asking (276) go to the questioning action (80), not to distracting (16): the questioning action
// has ended once the questioning begins, so the unit's table is the only road by which the
// question reaches it; through 16 both would leave the distracting action idle and no question
// would ever be asked.
struct RangoCodigo {
    // Both ends belong to the range.
    int16_t desde, hasta, codigo;
};
constexpr RangoCodigo kRangosCodigo[] = {
    {20, 22, 1},    {19, 19, 2},     {1, 2, 3},      {4, 6, 3},      {8, 9, 3},      {11, 12, 3},    {27, 36, 4},
    {338, 339, 4},  {43, 43, 5},     {44, 45, 6},    {342, 342, 6},  {47, 48, 8},    {49, 49, 9},    {50, 52, 10},
    {46, 46, 11},   {63, 69, 13},    {296, 296, 13}, {70, 73, 14},   {74, 77, 15},   {78, 82, 16},   {275, 276, 80},
    {83, 83, 17},   {84, 90, 18},    {305, 306, 18}, {91, 91, 20},   {92, 94, 21},   {95, 97, 22},   {343, 343, 22},
    {348, 350, 22}, {98, 101, 23},   {102, 103, 24}, {104, 104, 25}, {116, 117, 26}, {219, 220, 26}, {331, 332, 26},
    {336, 337, 26}, {118, 120, 27},  {121, 124, 28}, {290, 294, 28}, {125, 129, 29}, {131, 133, 30}, {307, 312, 30},
    {134, 134, 31}, {135, 135, 32},  {23, 25, 33},   {37, 37, 34},   {38, 38, 35},   {42, 42, 35},   {39, 40, 36},
    {41, 41, 37},   {156, 156, 38},  {158, 158, 39}, {159, 159, 40}, {283, 283, 40}, {162, 165, 41}, {3, 3, 42},
    {7, 7, 42},     {10, 10, 42},    {13, 15, 42},   {166, 170, 43}, {173, 173, 44}, {171, 172, 45}, {174, 174, 46},
    {175, 177, 47}, {178, 187, 48},  {188, 189, 49}, {191, 191, 50}, {192, 192, 51}, {193, 193, 52}, {194, 196, 53},
    {197, 197, 54}, {199, 212, 55},  {304, 304, 55}, {213, 213, 56}, {214, 217, 57}, {218, 218, 58}, {221, 221, 60},
    {105, 115, 61}, {295, 295, 61},  {222, 224, 62}, {225, 225, 63}, {226, 227, 64}, {228, 228, 65}, {229, 233, 66},
    {234, 234, 67}, {235, 235, 68},  {236, 236, 69}, {237, 241, 70}, {242, 245, 71}, {246, 246, 72}, {247, 251, 73},
    {252, 252, 74}, {253, 253, 75},  {254, 256, 76}, {257, 257, 77}, {258, 272, 78}, {333, 333, 78}, {273, 273, 79},
    {274, 274, 80}, {277, 281, 81},  {282, 282, 82}, {139, 139, 83}, {141, 145, 83}, {149, 154, 83}, {284, 285, 83},
    {288, 288, 84}, {289, 289, 85},  {297, 297, 86}, {298, 299, 87}, {300, 301, 88}, {302, 303, 89}, {313, 313, 90},
    {314, 316, 91}, {317, 317, 92},  {319, 330, 93}, {318, 318, 94}, {334, 335, 96}, {340, 340, 97}, {341, 341, 98},
    {190, 190, 99}, {347, 347, 100},
};

// Spreads the ranges into one entry per order type, zero where no range covers it: types 1 and 2
// give 3, while type 3 gives 42. The end of a range must stay below kNumTiposOrden, as the index
// is not checked here.
std::array<int32_t, kNumTiposOrden> TablaCodigos() {
    std::array<int32_t, kNumTiposOrden> t{};
    for (const RangoCodigo& r : kRangosCodigo)
        for (int32_t tipo = r.desde; tipo <= r.hasta; tipo++) t[size_t(tipo)] = r.codigo;
    return t;
}

// True for state bits 0x1 or 0x20. A null character gives false, so code that goes on to use the
// pointer needs its own null test.
bool SinControl(const Bicho* b) { return b && (b->flagsEstado & (0x1 | 0x20)); }

int32_t Indice(const Bicho* b) { return b ? GetIndiceComandoToken(b->GetNombreToken()) : 0; }

// Whether the parameter names an entity the world still lists.
Bicho* BichoVivo(intptr_t parametro) {
    // The integer may name an entity that has since gone, so it is looked up in the world's list
    // before a caller uses it.
    Bicho* b = reinterpret_cast<Bicho*>(parametro);
    return b && g_Mundo && g_Mundo->bichos.EstaPresente(b) ? b : nullptr;
}

// The action a firing order starts for the weapon in hand; the sling fires only by its own order.
int32_t CodigoDisparo(int32_t tipoArma) {
    return tipoArma == ArmaEnMano::TIRACHINAS ? 0 : ArmaEnMano::GetCodigoDisparo(tipoArma);
}

// The portrait gesture of a refused order.
constexpr int32_t kGestoRechazo = 5;

// The actions that take firing orders 17 and 18 as an event while they run; the sling's code, 81,
// is not among them.
bool EsCodigoDisparo(int32_t c) { return c == 3 || c == 42 || c == 66 || c == 70 || c == 73 || c == 43 || c == 41; }

} // namespace

// The table is built on the first call and then kept. Types outside it give 0, the same as types
// without an action.
int32_t GetAccionDeOrden(int32_t tipo) {
    static const std::array<int32_t, kNumTiposOrden> tabla = TablaCodigos();
    return tipo >= 0 && tipo < kNumTiposOrden ? tabla[size_t(tipo)] : 0;
}

AccionUsuario* ComporUsuario::FindAccionOrden(const Orden& o) const {
    // A slip order while the character still looks out through a passage belongs to the look
    // (code 28): it slips from where it stands and lets the passage go.
    if (o.tipo == 173 && estadoInterfaz.pasoObservado)
        if (AccionUsuario* mirar = FindAccion(28)) return mirar;
    // An order without an action gives null here, and so does one whose action this character
    // lacks. DespachaOrden tells them apart by asking GetAccionDeOrden again, and refuses the
    // second kind.
    const int32_t codigo = GetAccionDeOrden(o.tipo);
    return codigo ? FindAccion(codigo) : nullptr;
}

// The option is remembered even without a character; the model itself changes when there is one.
void ComporUsuario::SetOpcionModelo(uint8_t flag) {
    opcionModelo = flag ? 1 : 0;
    if (!bicho) return;
    if (opcionModelo)
        bicho->ApplyOpcionModelo();
    else
        bicho->ResetOpcionModelo();
}

// The test matters because PasoAccion calls this on each tick without an action: the option is
// applied once and not over and over.
void ComporUsuario::AplicaOpcionModelo() {
    if (!opcionModelo) SetOpcionModelo(1);
}

// Stops the playback when animInquieta says it is the idle one, so other animations are not cut. A
// character that has lost control keeps its animation and loses just the mark.
void ComporUsuario::PararInquieto() {
    if (!animInquieta) return;
    if (!SinControl(bicho) && reproductorAnim) reproductorAnim->Stop();
    animInquieta = 0;
}

void ComporUsuario::IniciaAccion(AccionUsuario* a, const Orden& o) {
    if (!a) return;
    PararInquieto();
    // The model option is off while an action runs; AplicaOpcionModelo brings it back when none is
    // left.
    SetOpcionModelo(0);
    int32_t termina = 0;
    if (*OrdenTerminaActividad(termina, o.tipo) && bicho && bicho->motor) bicho->motor->TerminaActividad7(ArgsMotor{});
    a->IniciaOrden(o);
    // An action may finish, or decline to start, inside IniciaOrden, so it becomes the current one
    // only if it is still active.
    accionActual = a->IsActiva() ? a : nullptr;
}

// Starts an action for a message rather than an order. Nothing is queued: while the unit waits for
// its motor, or the running action cannot be interrupted or has not ended yet, the message is
// dropped.
void ComporUsuario::IniciaAccionPorMensaje(AccionUsuario* a, int32_t codigo, intptr_t parametro) {
    if (!a || esperaMotor) return;
    PararInquieto();
    if (accionActual && accionActual->IsActiva()) {
        if (!accionActual->IsInterrumpible()) return;
        accionActual->Terminar(TERMINA_PROPIA);
        if (accionActual->IsActiva()) return;
    }
    accionActual = nullptr;
    a->IniciaPorMensaje(codigo, parametro);
    if (a->IsActiva()) accionActual = a;
}

// Offers the order to the running action first. If that does not take it, the action found for the
// order replaces it, at once or through ordenPendiente when the running one needs time to end.
void ComporUsuario::DespachaOrden(const Orden& o) {
    const int32_t razon = o.valor == 1 ? TERMINA_ORDEN_ALT : TERMINA_ORDEN;
    if (SinControl(bicho)) return;
    AccionUsuario* candidata = FindAccionOrden(o);
    // Noted before it is known whether the action will start, so it also records orders that are
    // refused or left waiting.
    codigoUltimaOrden = candidata ? candidata->GetCodigo() : 0;
    // Nothing is running: start the action, refuse an order whose action the character lacks, or
    // for an order without an action just restore the model option.
    if (!accionActual || !accionActual->IsActiva()) {
        accionActual = nullptr;
        if (candidata)
            IniciaAccion(candidata, o);
        else if (GetAccionDeOrden(o.tipo))
            RechazaOrdenSinAccion();
        else
            AplicaOpcionModelo();
        return;
    }
    // A true result means the running action has dealt with the order, perhaps by ending itself.
    if (accionActual->OnEvento(o)) {
        if (!accionActual->IsActiva()) {
            accionActual = nullptr;
            AplicaOpcionModelo();
        }
        return;
    }
    if (!candidata && GetAccionDeOrden(o.tipo)) RechazaOrdenSinAccion();
    // When the order belongs to the running action, that action has just declined it in OnEvento,
    // so it is not restarted.
    if (!candidata || candidata == accionActual) return;
    // During an action that cannot be interrupted, orders other than type 20 are dropped. Type 20
    // waits as pending, unless its valor is 1 and the action gives way to it, in which case the
    // action is ended below.
    if (!accionActual->IsInterrumpible()) {
        if (o.tipo != 20) return;
        if (o.valor != 1 || !accionActual->CedeACarrera()) {
            ordenPendiente = o;
            return;
        }
        // Ending the posture change by force leaves no motor to wait for, and a set esperaMotor
        // would go on blocking actions started by messages.
        if (accionActual->GetCodigo() == 33) esperaMotor = 0;
    }
    accionActual->Terminar(razon);
    // Ending can take several ticks. The order is kept until PasoAccion sees the action finished
    // and FinAccion starts it; there is one slot, so a later order replaces it.
    if (accionActual->IsActiva()) {
        ordenPendiente = o;
        return;
    }
    accionActual = nullptr;
    ordenPendiente = Orden{};
    IniciaAccion(candidata, o);
}

void ComporUsuario::RechazaOrdenSinAccion() {
    // An order for an action the character's list lacks: the refusal's gesture and voice reply.
    if (!bicho) return;
    if (muerte && muerte->ConsumeEstado() == 1) SelectBichoInterfaz(bicho, GestorRespuestasESA::NEGACION);
    SetGesto(kGestoRechazo);
}

// Called once the current action has ended. The slot is copied and emptied before the pending
// action starts, so that an order stored during that start is not wiped. A tipo of 0 means nothing
// was waiting.
void ComporUsuario::FinAccion() {
    accionActual = nullptr;
    const Orden pendiente = ordenPendiente;
    ordenPendiente = Orden{};
    AccionUsuario* a = pendiente.tipo ? FindAccionOrden(pendiente) : nullptr;
    if (a)
        IniciaAccion(a, pendiente);
    else
        AplicaOpcionModelo();
}

// Sorts orders by type: some are carried out here on the spot, and the rest go to DespachaOrden.
// Placing (26) and mission events (346) come before the captive test, so they also work on a tied
// or tortured character.
void ComporUsuario::OnOrden(const Orden& o) {
    if (o.tipo == 26) {
        OrdenColocar(o);
        return;
    }
    if (o.tipo == 346) {
        if (g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(o.GetPalabra(0));
        return;
    }
    // Bits 0x4 and 0x20 mark a captive character, which takes no further orders until one of the
    // release paths clears them.
    if (bicho && (bicho->flagsCautivo & (0x4 | 0x20))) return;
    // Firing orders use the weapon in hand. With no action they start its firing action, and a
    // firing action already running gets them as an event. During another action they fall through
    // to DespachaOrden, where types 17 and 18 have no action of their own and can only be offered
    // to the running one.
    if (o.tipo == 17 || o.tipo == 18) {
        if (!accionActual) {
            // Code 0, from no weapon or the sling, is ignored silently; a code whose action the
            // character lacks gets the refusal.
            const int32_t codigo = armaEnMano ? CodigoDisparo(armaEnMano->tipoActual) : 0;
            if (AccionUsuario* a = codigo ? FindAccion(codigo) : nullptr)
                IniciaAccion(a, o);
            else if (codigo)
                RechazaOrdenSinAccion();
            return;
        }
        if (EsCodigoDisparo(accionActual->GetCodigo())) {
            accionActual->OnEvento(o);
            return;
        }
    }
    // Inventory orders are carried out without an action, so the window is told as soon as the
    // call returns.
    if (o.tipo >= 53 && o.tipo <= 61) {
        OrdenMochila(o);
        TerminaOrdenInventario(o);
        return;
    }
    switch (o.tipo) {
        case 62:
            RotaUniforme(o.GetRef<Bicho>(0));
            TerminaOrdenInventario(o);
            return;
        case 157:
        case 286:
        case 287:
            CuraDesdeObjeto(o);
            TerminaOrdenInventario(o);
            return;
        case 97: DejaDeExaminar(o); return;
        case 342: MarcaObjetoMision(o.GetRef<Bicho>(0)); return;
        case 343: AbreInventario(o); return;
        default: break;
    }
    // The bit is set on the entity the order names, not on this character. Mensaje tests it on its
    // own character to turn down message 130.
    if (o.tipo == 344 || o.tipo == 345) {
        if (Bicho* b = o.GetRef<Bicho>(0)) {
            if (o.tipo == 344)
                b->flagsEstado |= 0x2000000;
            else
                b->flagsEstado &= ~0x2000000u;
        }
        return;
    }
    DespachaOrden(o);
}

namespace {

// The vehicle a character rides is placed instead of the character, when its compartment's kind is a
// vehicle's: at the point when the polygon holds it, else at the nearest place that does.
void ColocaVehiculo(Bicho* v, const Orden& o) {
    // The order's parameters are the x, y and z of the point at offsets 0, 4 and 8, and the floor
    // polygon at 12.
    PoligonoSuelo* pol = o.GetRef<PoligonoSuelo>(12);
    if (!v->habitaculo || !(v->habitaculo->capacidades & 0x1) || !pol) return;
    const float p[3] = {o.GetFloat(0), o.GetFloat(4), o.GetFloat(8)};
    float destino[3] = {p[0], p[1], p[2]};
    // The adjustment runs when the polygon does not admit the vehicle at the point, and then
    // replaces both destino and pol; otherwise the point is used as given.
    if (!PoligonoSuelo::AdmiteBicho(pol, v, 0, 0) &&
        !PoligonoSuelo::AjustaPosicionBicho(p, o.GetRef<PoligonoSuelo>(12), v, &pol, destino, 0, 0))
        return;
    // The event is sent when the teleport has succeeded, not on a failed one.
    if (v->Teleporta(destino, v->angulo, v->escenario, pol, 0)) v->NotifyEvento(80, 0);
}

} // namespace

// Places the character directly, or the vehicle it is in. It first lets go of whatever ties the
// character to its old place: the action, the captive bits, and the window, ladder or door in use.
void ComporUsuario::OrdenColocar(const Orden& o) {
    if (!bicho) return;
    if (bicho->dentroDe) {
        ColocaVehiculo(bicho->dentroDe, o);
        return;
    }
    if (accionActual && !accionActual->IsActiva()) accionActual = nullptr;
    // An action that goes on after a teleport is kept and told at the end. Others are ended and
    // the pending order is dropped with them, but one that cannot be interrupted blocks the
    // placing altogether.
    if (accionActual && !accionActual->SigueTrasTeleporte()) {
        if (!accionActual->IsInterrumpible()) return;
        accionActual->Terminar(TERMINA_TELEPORTE);
        accionActual = nullptr;
        ordenPendiente = Orden{};
    }
    const bool perro = Indice(bicho) == kIndicePerro;
    const bool vestida = Indice(bicho) == kIndiceRavevur && (flagsUnidad & 0x40);
    // Clearing either captive bit also lifts the unselected bit. Detectability comes back unless
    // this is the dog or the index-7 character with unit flag 0x40 set.
    for (uint32_t bit : {0x4u, 0x20u}) {
        if (!(bicho->flagsCautivo & bit)) continue;
        bicho->flagsCautivo &= ~bit;
        bicho->flagsEstado &= ~0x800000u;
        if (!vestida && !perro) SetDetectable();
    }
    if (bicho->ventana) {
        bicho->ventana = nullptr;
    } else if (bicho->accesoEscala) {
        bicho->accesoEscala = nullptr;
    } else if (bicho->escala) {
        bicho->escala = nullptr;
    } else if (bicho->puerta) {
        bicho->puerta = nullptr;
    }
    PoligonoSuelo* pol = o.GetRef<PoligonoSuelo>(12);
    if (!pol) return;
    SetOpcionModelo(0);
    const float p[3] = {o.GetFloat(0), o.GetFloat(4), o.GetFloat(8)};
    bicho->Teleporta(p, bicho->angulo, bicho->escenario, pol, 0);
    // Told after the move, so the action sees the new position.
    if (accionActual) accionActual->OnTeleporta();
}

void ComporUsuario::RecibeImpactoMensaje(intptr_t parametro) {
    if (!parametro || !bicho) return;
    const RegistroImpacto impacto = RegistroDeImpacto(*reinterpret_cast<const MensajeImpacto*>(parametro));
    const EstadoPartida& partida = GetEstadoPartida();
    // While invulnerable the hit is dropped whole: it leaves no mark for this tick and no drama
    // event.
    if (partida.invulnerable || partida.invulnerableProtas) return;
    // A hit without a template gets -1, which the dog ignores like the other types that are not 8.
    const int32_t tipoPlantilla = impacto.plantilla ? impacto.plantilla->datos.tipo : -1;
    if (Indice(bicho) == kIndicePerro && tipoPlantilla != 8) return;
    if (bicho->tipoMotor == 42 && paracaidasActivo && tipoPlantilla == 8) TerminaParacaidas();
    impactoEsteTick = 1;
    SetEventoDrama(nullptr, 2, 1);
    // A running action gets the hit as message 5 and is left to resolve it; without one the unit
    // takes the hit itself, after stopping the idle animation.
    if (accionActual && accionActual->IsActiva()) {
        accionActual->OnMensaje(5, parametro);
        return;
    }
    if (SinControl(bicho)) return;
    PararInquieto();
    RecibeImpacto(impacto);
}

// Acts once the death component reports the impact as over. In life state 2 it ends the action and
// drops the pending order; otherwise it just interrupts the movement.
void ComporUsuario::TrasImpacto() {
    if (!muerte || muerte->ConsumeEstado() != Muerte::kImpactoTerminado) return;
    if (muerte->GetEstadoVida() == 2) {
        if (accionActual && accionActual->IsActiva()) accionActual->Terminar(TERMINA_MUERTE);
        ordenPendiente = Orden{};
        if (bicho && bicho->contadores) bicho->contadores->ClearFlag();
    } else if (gestorMovimiento) {
        gestorMovimiento->Interrumpir();
    }
}

void ComporUsuario::Interactua(intptr_t parametro) {
    if (bicho->flagsVisibilidad & 0x20) IniciaAccionPorMensaje(FindAccion(12), 235, parametro);
    // Puts a character that started unselected under the player's control, the reverse of what
    // SetBicho set up.
    bicho->flagsEstado &= ~0x800000u;
    bicho->flagsControl |= 0x1 | 0x10;
    if (eventoAlInteractuar && g_Mundo && g_Mundo->mision) g_Mundo->mision->LanzaEvento(int32_t(eventoAlInteractuar));
    // The interactable bit goes after the interaction, except for the index-10 character in a
    // network game, who can be interacted with again.
    if (Indice(bicho) != kIndiceRaruvu || !GetEstadoPartida().red) bicho->flagsControl &= ~0x800u;
    const bool atado = bicho->flagsCautivo & 0x20;
    if (!atado && !(bicho->flagsCautivo & 0x4)) return;
    // One captive bit is cleared per interaction, the tied one first: 0x24 becomes 0x04 and needs
    // a second interaction.
    bicho->flagsCautivo &= atado ? ~0x20u : ~0x4u;
    const bool vestida = Indice(bicho) == kIndiceRavevur && (flagsUnidad & 0x40);
    if (!vestida) {
        if (Indice(bicho) != kIndicePerro) SetDetectable();
        bicho->flagsEstado &= ~0x2000u;
    }
    if (atado && (bicho->contenedor || bicho->dentroDe) && bicho->interaccion) bicho->interaccion->SetModo(1, true);
    if (!SinControl(bicho) && reproductorAnim) reproductorAnim->Stop();
}

// Handles the messages that concern the unit itself. Cases that break out of the switch, and codes
// it does not list, go on to the current action at the end.
void ComporUsuario::Mensaje(int32_t codigo, intptr_t parametro) {
    if (!bicho) return;
    const bool perro = Indice(bicho) == kIndicePerro;
    // With state bit 0x1 set just a few messages get through: orders, 112 when bit 0x20 is set as
    // well, and the four carrying messages for characters other than the dog.
    if (bicho->flagsEstado & 0x1) {
        if (codigo == 4) {
            // Written directly instead of through SetEstado, so neither the animation nor the
            // script executor is touched.
            if (estado != 3) estado = 2;
            if (parametro) OnOrden(*reinterpret_cast<const Orden*>(parametro));
        } else if (codigo == 112 && muerte && (bicho->flagsEstado & 0x20)) {
            muerte->HandleMensaje(codigo, reinterpret_cast<Bicho*>(parametro));
        } else if ((codigo == 197 || codigo == 198 || codigo == 201 || codigo == 202) && !perro && muerte) {
            muerte->HandleMensaje(codigo, reinterpret_cast<Bicho*>(parametro));
        }
        return;
    }
    switch (codigo) {
        case 4:
            // An order brings the unit back to state 2, which also takes it out of a script; state
            // 3 is kept so that a distraction goes on while orders arrive.
            if (estado != 3) SetEstado(2);
            if (parametro) OnOrden(*reinterpret_cast<const Orden*>(parametro));
            return;
        case 5: RecibeImpactoMensaje(parametro); return;
        case 37:
            if (perro || !muerte) return;
            muerte->HandleMensaje(codigo, reinterpret_cast<Bicho*>(parametro));
            TrasImpacto();
            return;
        case 88:
        case 89: DescubreTraje(codigo, parametro); return;
        case 93:
            // The executor's status record, whose first byte is the unit's busy byte.
            if (parametro && ejecutorScript)
                *reinterpret_cast<ResultadoScript**>(parametro) = &ejecutorScript->resultado;
            return;
        case 161:
            // Applies to a character with captive bit 0x4 that is not in the middle of an impact;
            // a nonzero parameter chooses the second animation.
            if (!(bicho->flagsCautivo & 0x4) || estadoImpacto == 1) return;
            StartAnim(FindIdAnimacion(parametro ? "TORTURADO_2" : "TORTURADO_1"));
            NotificaEventoBichoInterfaz(bicho, 0);
            return;
        case 235: Interactua(parametro); return;
        case 50: {
            // The questioning action hears whether its question was answered.
            if (AccionUsuario* a = FindAccion(80)) a->OnMensaje(codigo, parametro);
            const uint32_t evento = uint32_t(parametro);
            // An event that is not configured is 0, so the nonzero test keeps an empty message
            // from matching it.
            if (evento && evento == eventoManejable && !(bicho->flagsControl & 0x1)) {
                // The dog does not become controllable without a controller.
                if (perro && !controlador) return;
                bicho->flagsControl |= 0x1 | 0x10;
                if (perro) bicho->flagsExtra |= 0x200000;
            } else if (evento && evento == eventoActivaRata) {
                rataActiva = 1;
            }
            return;
        }
        case 52:
            if (estadoImpacto != 1) IniciaAccionPorMensaje(FindAccion(12), codigo, parametro);
            return;
        case 94:
            if (ejecutorScript) ejecutorScript->resultado.valido = 1;
            SetEstado(5);
            if (ejecutorScript && parametro) ejecutorScript->Start(*reinterpret_cast<PeticionScript*>(parametro));
            // SetEstado also writes resultado.valido, so this second call leaves it at 1 whatever
            // Start did to the record.
            SetEstado(5);
            return;
        case 97:
            if (ejecutorScript) {
                ejecutorScript->Para();
                ejecutorScript->resultado.valido = 1;
            }
            SetEstado(2);
            return;
        case 111:
        // Swallowed here, so that these two do not reach the current action.
        case 151: return;
        case 112:
            if ((bicho->flagsEstado & 0x20) && muerte)
                muerte->HandleMensaje(codigo, reinterpret_cast<Bicho*>(parametro));
            return;
        case 130:
        case 259: {
            // Only a live entity becomes the controller.
            Bicho* c = BichoVivo(parametro);
            if (!c) return;
            // Message 130 needs a character that is not inside another entity and lacks state bit
            // 0x2000000, and it also starts action 94; 259 just changes the controller.
            if (codigo == 130 && (bicho->dentroDe || (bicho->flagsEstado & 0x2000000))) return;
            if (codigo == 259 || !controlador) bicho->flagsExtra |= 0x200000;
            controlador = c;
            bicho->flagsControl |= 0x1 | 0x10;
            if (codigo == 130) IniciaAccionPorMensaje(FindAccion(94), codigo, parametro);
            return;
        }
        case 87:
            // The soldier ends the distraction, also when no action is running any more.
            if (accionActual && accionActual->OnMensaje(codigo, parametro)) return;
            if (soldadoDistraido) SetDistrayendo(nullptr);
            return;
        case 135: bicho->vida = bicho->vidaMaxima; return;
        case 163: ClearDetectable(); return;
        case 164:
            if (!perro) SetDetectable();
            return;
        case 165: estado = 2; return;
        case 177: {
            // The current action may take the message. Otherwise the motor type chooses the action
            // to start, for instance 61 for types 3, 20 and 22; a type not listed leaves c at 0
            // and the message is dropped.
            if (accionActual && accionActual->OnMensaje(codigo, parametro)) return;
            int32_t c = 0;
            switch (bicho->tipoMotor) {
                case 2: c = 13; break;
                case 3:
                case 20:
                case 22: c = 61; break;
                case 30: c = 10; break;
                case 36:
                case 37: c = 55; break;
                default: break;
            }
            if (c) IniciaAccionPorMensaje(FindAccion(c), codigo, parametro);
            return;
        }
        case 197:
            // For characters other than the dog this goes on to the current action; the dog loses
            // control while it is carried.
            if (!perro) break;
            if (Bicho* c = BichoVivo(parametro)) controlador = c;
            bicho->flagsControl &= ~(0x1u | 0x10u);
            // Carried, the dog is drawn in its carrier's arms only.
            bicho->SetVisible(false);
            return;
        case 198:
            if (!perro) break;
            // Control returns to the dog when its controller exists and does not have state bit
            // 0x1.
            if (controlador && !(controlador->flagsEstado & 0x1)) bicho->flagsControl |= 0x1 | 0x10;
            bicho->SetVisible(true);
            return;
        default: break;
    }
    if (accionActual) accionActual->OnMensaje(codigo, parametro);
}

namespace {

constexpr int32_t kCodigoVehiculoInicio = 4;
constexpr int32_t kCodigoBucear = 18, kEstadoNadando = 5;
constexpr uint32_t kFlagSobrecargado = 0x100000;
constexpr int32_t kCodigoEsconditeInicio = 53;

bool Abatido(const Bicho* b) { return b && (b->flagsEstado & (0x1 | 0x20)); }

bool EscenarioFrio(const Bicho* b) {
    const Escenario* e = g_Mundo ? g_Mundo->GetEscenario(b->escenario) : nullptr;
    return e && e->frio;
}

} // namespace

// States 3 and 4 are taken when their soldier is set; otherwise the unit stays as it was, and
// unknown numbers are ignored. Entering 2 or 1 also has side effects, so callers should not write
// estado in their place without a reason.
void ComporUsuario::SetEstado(int32_t e) {
    switch (e) {
        case 0: estado = 0; break;
        case 1:
            estado = 1;
            // A character that starts inside something begins with the vehicle action, unless it
            // starts tied.
            if (!empiezaAtado) IniciaAccionPorMensaje(FindAccion(kCodigoVehiculoInicio), 243, 0);
            break;
        case 2:
            // Leaving a script stops the animation it may have left playing. This has to come
            // before estado changes, as the old value is what tells.
            if (estado == 5 && !Abatido(bicho) && reproductorAnim) reproductorAnim->Stop();
            if (ejecutorScript) ejecutorScript->Update();
            estado = 2;
            break;
        case 3:
            if (soldadoDistraido) estado = 3;
            break;
        case 4:
            if (interrogado) estado = 4;
            break;
        case 5: estado = 5; break;
        default: break;
    }
    // Reads the state actually reached, not the one asked for: a refused 3 in state 1 leaves
    // valido at 0.
    if (ejecutorScript && e >= 0 && e <= 5) ejecutorScript->resultado.valido = estado >= 2 ? 1 : 0;
}

// Runs while the state is 0 and leaves it at 1 or 2, so it happens once. A character in a
// container or vehicle goes to 1 unless tied; the others go to 2, from their hiding place if they
// have one.
void ComporUsuario::UpdateInicio() {
    if (!bicho) return;
    if ((bicho->contenedor || bicho->dentroDe) && !empiezaAtado) {
        SetEstado(1);
    } else {
        if (Bicho* escondite = datosInicio ? datosInicio->escondite : nullptr) {
            // The character is moved to the hiding place first, so that the action starts from
            // there.
            bicho->SetPosicion(escondite->escenario, escondite->pos, escondite->poligono);
            IniciaAccionPorMensaje(FindAccion(kCodigoEsconditeInicio), 219, reinterpret_cast<intptr_t>(escondite));
        }
        SetEstado(2);
    }
    // Registers the character with the mission for its two events, which Mensaje later compares
    // with the value of message 50.
    if (Mision* m = g_Mundo ? g_Mundo->mision : nullptr) {
        if (eventoManejable) m->AddReceptorEvento(int32_t(eventoManejable), bicho);
        if (eventoActivaRata) m->AddReceptorEvento(int32_t(eventoActivaRata), bicho);
    }
}

// Updates the death component and closes an impact in progress. Moving estadoImpacto from 1 to 2
// makes the closing steps run once per impact.
void ComporUsuario::UpdateMuerte() {
    if (!muerte) return;
    muerte->Update();
    if (estadoImpacto != 1) return;
    const int32_t e = muerte->GetEstado();
    if (e != Muerte::kImpactoTerminado && e != 1) return;
    estadoImpacto = 2;
    // What follows is for life state 2: the dog is let go, control and the action end, and the
    // pending order, window and drama event are dropped.
    if (muerte->GetEstadoVida() != 2 || !bicho) return;
    SueltaPerro();
    // At difficulty 0 the character keeps its control bits, and so does the dog at the other
    // levels.
    if (GetEstadoPartida().dificultad != 0 && GetIndiceComandoToken(bicho->GetNombreToken()) != kIndicePerro)
        bicho->flagsControl &= ~(0x1u | 0x10u);
    if (bicho->contadores) bicho->contadores->ClearFlag();
    if (accionActual && accionActual->IsActiva()) accionActual->Terminar(TERMINA_MUERTE);
    ordenPendiente = Orden{};
    bicho->ventana = nullptr;
    QuitaEventoDrama();
    if (paracaidasActivo && bicho->motor) {
        // The parachute is ended here if its motor has finished or failed; while the motor still
        // runs, it is left going.
        const int32_t m = bicho->motor->GetEstado();
        if (m == Motor::ESTADO_HECHO || m == Motor::ESTADO_FALLIDO) TerminaParacaidas();
    }
}

// Advances the current action by a tick. When it ends, FinAccion starts the pending order in the
// same tick, and that new action gets its first Update on the next one.
void ComporUsuario::PasoAccion() {
    if (!accionActual) {
        AplicaOpcionModelo();
        return;
    }
    if (accionActual->IsActiva()) accionActual->Update();
    // Update may have ended the action or replaced it.
    if (!accionActual || !accionActual->IsActiva()) FinAccion();
}

void ComporUsuario::PasoAnimacion() {
    if (!reproductorAnim) return;
    reproductorAnim->Update();
    // Drops the idle mark once the playback is over, or PararInquieto would later stop an
    // animation that is not the idle one.
    if (reproductorAnim->GetEstado() != ReproductorAnim::REPRODUCIENDO) animInquieta = 0;
}

// Counts ticks up to the unit's own interval and then plays an idle animation if the character is
// really at rest. With an interval of 573 the 574th call is the one that tries.
void ComporUsuario::UpdateInquieto() {
    if (contadorInquieto <= intervaloInquieto) contadorInquieto++;
    if (contadorInquieto <= intervaloInquieto) return;
    // Reset before the conditions are tested, so a busy character waits a whole new interval
    // instead of fidgeting the moment it is free.
    contadorInquieto = 0;
    if (!bicho || GetEstadoAnim() == ReproductorAnim::REPRODUCIENDO) return;
    if (bicho->motor && bicho->motor->GetEstado() == Motor::ESTADO_EN_CURSO) return;
    if (estadoImpacto == 1 || esperaMotor || bicho->tipoMotor != 1) return;
    if (bicho->ventana || bicho->puerta || bicho->escala || bicho->accesoEscala) return;
    if (accionActual && accionActual->IsActiva()) return;
    if ((bicho->flagsCautivo & (0x4 | 0x20)) || (bicho->flagsVisibilidad & 0x20)) return;
    // Looked up once and shared by the units, since the statics are set on the first pass that
    // gets this far.
    static const int32_t raruvu = FindIdAnimacion("INQUIETO_RARUVU");
    static const int32_t animFrio = FindIdAnimacion("INQUIETO_EN_EL_FRIO");
    static const int32_t normal = FindIdAnimacion("INQUIETO");
    int32_t id = normal;
    if (GetIndiceComandoToken(bicho->GetNombreToken()) == kIndiceRaruvu)
        id = raruvu;
    else if (EscenarioFrio(bicho))
        id = animFrio;
    StartAnim(id);
    animInquieta = 1;
}

// One tick of the unit. Death, portrait, movement and parachute run first whatever the state, then
// the work of the state if the character is not down, and last the dog's traps and the drama
// event.
void ComporUsuario::Update() {
    if (!activo || !bicho) return;
    ActualizaPersonaje();
    UpdateMuerte();
    UpdateRetrato();
    if (gestorMovimiento) gestorMovimiento->Update();
    if (paracaidas && paracaidasActivo) paracaidas->Update();
    if (!Abatido(bicho)) {
        // The distracted soldier is sent event 85 on each tick while it can still be distracted.
        // Once it has no life left or one of the state or visibility bits is set, it is let go and
        // the unit returns to state 2.
        if (soldadoDistraido) {
            Bicho* s = soldadoDistraido;
            const bool libre =
                s->vida > 0 && !(s->flagsEstado & 0x1) && !(s->flagsVisibilidad & ((1u << 27) | (1u << 19)));
            if (libre) {
                s->NotifyEvento(85, reinterpret_cast<intptr_t>(bicho));
            } else {
                soldadoDistraido = nullptr;
                SetEstado(2);
            }
        }
        // Control is lost as soon as the controller goes down.
        if (controlador && Abatido(controlador)) {
            controlador = nullptr;
            bicho->flagsControl &= ~(0x1u | 0x10u);
        }
        // The wait is lifted here when the motor is done; until then actions started by messages
        // are held off.
        if (estado >= 2 && esperaMotor) esperaMotor = IsEsperandoMotor() ? 1 : 0;
        switch (estado) {
            case 0:
                // The record is read after every tick, the first one too.
                UpdateInicio();
                if (estado != 0) ActualizaEstadoInterfaz();
                break;
            case 1: ActualizaEstadoInterfaz(); break;
            case 2:
                ActualizaEstadoInterfaz();
                UpdateTraje();
                UpdateAire();
                UpdateAgarre();
                UpdateFrio();
                // The action goes before the animation and the idle check, so an animation or
                // action started in this tick already keeps the idle one from starting.
                PasoAccion();
                PasoAnimacion();
                UpdateInquieto();
                if (armaEnMano) armaEnMano->Update();
                // Swimming with too much load, the character dives.
                if ((bicho->flagsEstado & kFlagSobrecargado) && bicho->tipoMotor == kEstadoNadando && !accionActual)
                    IniciaAccionPorMensaje(FindAccion(kCodigoBucear), 216, 0);
                // Starting an action of the character's own drops visibility bit 0x20 and makes it
                // detectable again.
                if ((bicho->flagsVisibilidad & 0x20) && bicho->accionEnCurso) {
                    bicho->flagsVisibilidad &= ~0x20u;
                    SetDetectable();
                }
                UpdateZonaTraje();
                break;
            case 3:
            case 4:
                // Distracting and questioning leave out the air, grip, idle and dive steps that
                // state 2 has.
                ActualizaEstadoInterfaz();
                UpdateTraje();
                UpdateFrio();
                PasoAccion();
                PasoAnimacion();
                if (armaEnMano) armaEnMano->Update();
                break;
            case 5:
                ActualizaEstadoInterfaz();
                PasoAnimacion();
                if (ejecutorScript) ejecutorScript->Update();
                // The script's end is noticed after its update, in the same tick, and returns the
                // unit to normal play.
                if (IsScriptTerminado()) SetEstado(2);
                break;
            default: break;
        }
        if (estado >= 2 && estado <= 4) {
            UpdateDesgasteTraje();
            UpdateParpadeo();
        }
    }
    UpdateTrampasPerro();
    UpdateEventoDrama();
    // Cleared last, so that the steps above can still see that a hit arrived since the previous
    // tick.
    impactoEsteTick = 0;
}

namespace {

// The class of each action code; the names at 7, 19, 24 and 95 belong to no registered class.
constexpr const char* kNombresAccion[101] = {"",
                                             "AUGoTo",
                                             "AUAcuchillar",
                                             "AUDispararArma",
                                             "AUUsarVehiculo",
                                             "AUUsarTransfer",
                                             "AUCoger",
                                             "AUManejarBomba",
                                             "AUManejarSenuelo",
                                             "AUPonerSenuelo",
                                             "AUEscalar",
                                             "AUSoltarBicho",
                                             "AUDetenido",
                                             "AUUsarEscala",
                                             "AULlevarMuerto",
                                             "AUNadar",
                                             "AUDistraerAleman",
                                             "AUSaltarValla",
                                             "AUBucear",
                                             "AUAgachaLevanta",
                                             "AUEncaramarse",
                                             "AUUsarArmaEstatica",
                                             "AUExaminar",
                                             "AUIrPegaoAPared",
                                             "AUEmborrachar",
                                             "AUReparar",
                                             "AULanzarGranada",
                                             "AUDetectarExplosivos",
                                             "AUMirarPorTransfer",
                                             "AUApuntarPorTransfer",
                                             "AUSaltarPorTransfer",
                                             "AUAbrirCajaFuerte",
                                             "AUTirarseDeCabeza",
                                             "AUCambiarPostura",
                                             "AUUsarInteriorVehiculo",
                                             "AUUsarAsientoConductor",
                                             "AUUsarAsientoArtillero",
                                             "AUUsarEscotilla",
                                             "AUUsarBotiquin",
                                             "AUUsarTenazas",
                                             "AUUsarSoplete",
                                             "AULanzallamas",
                                             "AUDispararRifle",
                                             "AUBazooka",
                                             "AUColarsePorTransfer",
                                             "AUPrismaticos",
                                             "AUSilbato",
                                             "AUUsarAscensor",
                                             "AUManejarExplosivos",
                                             "AUForzarCerradura",
                                             "AURomperCuello",
                                             "AUUsarJeringuilla",
                                             "AUDesactivarMinaMarina",
                                             "AUEsconderse",
                                             "AUEnterrarse",
                                             "AUTreparPared",
                                             "AUAtontar",
                                             "AUGolpearPared",
                                             "AUAbrirPuertaInterior",
                                             "AULanzarMolotov",
                                             "AUUsarRadio",
                                             "AUTreparCable",
                                             "AUPegarseABicho",
                                             "AUEmpujar",
                                             "AUComidaPerro",
                                             "AUUsarComidaPeces",
                                             "AUDispararArpon",
                                             "AULanzarTabaco",
                                             "AUTransportaObjeto",
                                             "AUUsarInterruptor",
                                             "AUDispararMetralleta",
                                             "AUSoltarEscalaEnrollable",
                                             "AUAmordazar",
                                             "AUDispararRifleCorto",
                                             "AUPonerCepo",
                                             "AUExcavarTrampaFoso",
                                             "AUTenderTrampaCable",
                                             "AUAsociarBombaATrampa",
                                             "AUPonerseTraje",
                                             "AULiberarChusma",
                                             "AUInterrogar",
                                             "AUDispararTirachinas",
                                             "AUUsarMuneco",
                                             "AUApostarse",
                                             "AUDerribarPuerta",
                                             "AULadrarDistraer",
                                             "AUInteractuar",
                                             "AUNarcotizar",
                                             "AUUsarBotella",
                                             "AUUsarTelefono",
                                             "AUSaltarParacaidas",
                                             "AULanzarCuchillo",
                                             "AUDeslumbrar",
                                             "AUUsarGarfio",
                                             "AUVolverDueno",
                                             "AUUsarBombaHumo",
                                             "AULlevarTarvok",
                                             "AUTocarFlauta",
                                             "AUActuarSobre",
                                             "AUAbrirPuertaConLlave",
                                             "AUDesactivarDetonador"};

} // namespace

// Code 0 gives an empty text and codes outside 0 to 100 give null, so callers have to tell the two
// apart.
const char* GetNombreAccion(int32_t codigo) { return codigo >= 0 && codigo <= 100 ? kNombresAccion[codigo] : nullptr; }
