// The inventory and exchange window and its holder.
#include "Pantalla/Interfaz/VentanaInventario.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/ContenidoBicho.h"
#include "Juego/Bichos/CuadriculaMochila.h"
#include "Juego/Bichos/ObjetosBicho.h"
#include "Juego/Bichos/PartesBicho.h"
#include "Juego/Bichos/PosicionLibre.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Criaturas/UtilesBicho.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Interacciones/ReglasPaso.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Ordenes/Orden.h"
#include "Juego/Ordenes/TablaTiposOrden.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "LibreriaGrafica/GEBitmap.h"
#include "LibreriaGrafica/GestorLibreriasGraficas.h"
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "Pantalla/Interfaz/ControlesInventario.h"
#include "Pantalla/Interfaz/GestorInterfaz.h"
#include "Pantalla/Interfaz/PanelMultiple.h"
#include "Pantalla/Interfaz/SubInterfaz.h"
#include "Pantalla/Interfaz/TablasComando.h"
#include "Pantalla/SupraInterfaz/ServiciosPantalla.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "Ventanas/GestorVentanas.h"
#include "utils/ClaveCuatro.h"
#include "utils/Opciones.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Runs the inventory and exchange screen: the owner's grid, a partner's grid beside it, portraits
// of nearby candidates and four buttons. Events enter at OnEvento, pass through the window tree
// and come back as clicks on cells, portraits and buttons, which act according to modo.
// EvaluaDestino judges where a held item would land. Changes to contents are given as orders, and
// bloqueado holds off further clicks until OrdenTerminada. VentanaInventario loads the picture
// libraries, owns the window and passes calls on once Load has succeeded.
constexpr int32_t kSonidoBoton = ClaveCuatro("BOTO");
constexpr int32_t kSonidoMochila = ClaveCuatro("MOCH");
constexpr int32_t kSonidoCoge = ClaveCuatro("ENGN");
constexpr int32_t kSonidoRechazo = ClaveCuatro("DEEN");
constexpr int32_t kSonidoSuelo = ClaveCuatro("SOLL");

// Cursors of the modes.
constexpr int32_t kCursorFlecha = 0, kCursorUsar = 12, kCursorExaminar = 36, kCursorNoExaminar = 37,
                  kCursorIntercambio = 41, kCursorNoUsar = 43;

// The id, less one, is the button's place in botones, so the order of the rows in kBotones does
// not matter. The x is its position on the button row.
struct FilaBoton {
    int32_t id;
    const char* imagenes[3];
    const char* nombre;
    int32_t x;
};
// Salir, Intercambiar, Examinar and Usar along the row under the portraits.
constexpr FilaBoton kBotones[4] = {
    {InventarioIntercambio::BOTON_INTERCAMBIAR, {"Intercambiar", "IntercambiarA", "IntercambiarI"}, "INTERCAMBIAR", 53},
    {InventarioIntercambio::BOTON_EXAMINAR, {"Examinar", "ExaminarA", "ExaminarI"}, "EXAMINAR", 98},
    {InventarioIntercambio::BOTON_SALIR, {"Salir", "SalirA", "SalirI"}, "SALIR", 8},
    {InventarioIntercambio::BOTON_USAR, {"Usar", "UsarA", "UsarI"}, "USAR", 143},
};
constexpr int32_t kCapaBotones = 310, kCapaRejillaDueno = 300, kCapaRejillaPareja = 200, kCapaRetratos = 300;

// The magazine rectangle of each weapon slot (1 to 8) and the rag's, by the click's offset from the
// item's corner; both bounds strict.
struct RectMinimo {
    int32_t x0, x1, y0, y1;
    bool Contiene(int32_t dx, int32_t dy) const { return dx > x0 && dx < x1 && dy > y0 && dy < y1; }
};
// Slot 1 accepts dx 1 to 14 and dy 16 to 49. An all-zero rectangle contains no point, so slots 5,
// 6 and 8 have no magazine spot and a plain click there takes the whole item.
constexpr RectMinimo kCargadores[9] = {
    {0, 0, 0, 0}, {0, 15, 15, 50}, {90, 120, 30, 50},  {90, 120, 30, 50}, {10, 30, 40, 80},
    {0, 0, 0, 0}, {0, 0, 0, 0},    {130, 180, 30, 50}, {0, 0, 0, 0},
};
constexpr RectMinimo kTrapo = {60, 90, 60, 90};

// Bits of an entity's flags that make it an exchange candidate besides a player character.
constexpr uint32_t kBitsCandidato = 0x2 | 0x4 | 0x8 | 0x10 | 0x40 | 0x80;
// The owner's parametric flags: no dropping, and the merge of a narcotic pair.
constexpr uint32_t kFlagNoSoltar = 0x80000, kFlagJunta = 0x100000;
constexpr int32_t kModificadorSplit = 1;
constexpr uint32_t kFlagCompartimento = 0x20;
constexpr uint32_t kTipoBuceando = 6;

Orden NuevaOrden(const char* nombre) {
    Orden o;
    o.tipo = GetTipoOrdenDeNombre(nombre);
    return o;
}

bool EnSuelo(const Bicho* b) { return b && b->poligono; }

// Either of the two bits 0x300 in flagsControl is enough, so a character of another side can count
// as allied for the window's kind and its portrait.
bool IsAliadoInventario(const Bicho* b) { return b && (b->bando == BANDO_ALIADO || (b->flagsControl & 0x300)); }

// The item under a cell of a grid, or null.
Bicho* ObjetoEn(const RejillaInventario* r, int32_t columna, int32_t fila) {
    if (!r || !r->cuadricula || columna < 0 || fila < 0) return nullptr;
    const ColocacionMochila* c = r->cuadricula->GetColocacionEn(columna, fila);
    return c ? c->objeto : nullptr;
}

// The character's panel; the active panel for none.
SubInterfaz* PanelDe(const Bicho* b) {
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (!gi) return nullptr;
    // Null comes back when the interface is missing or the element found is not a SubInterfaz, and
    // the callers test for it.
    return b ? dynamic_cast<SubInterfaz*>(gi->FindElementoDeBicho(b)) : gi->GetPanelActivo();
}

// Who gives an item order: the source owner through his panel, or the target owner when the source
// has none (a robbed soldier, a body, a container). Under the tests' hook every owner has one.
Bicho* DaOrdenDe(Bicho* origen, Bicho* destino) {
    if (!origen) return destino;
    if (!destino || InventarioIntercambio::s_Orden) return origen;
    return PanelDe(origen) ? origen : destino;
}

// The item may be taken out of its container and is not held fast there.
bool IsCogible(const Bicho* o) { return o && !o->bloqueadoEnContenedor && IsCogibleDeContenedor(o); }

bool PuedeNarcotizarPar(const Bicho* a, const Bicho* b) { return PuedeNarcotizar(a, b) || PuedeNarcotizar(b, a); }

// An item the holder took in since the snapshot.
Bicho* ObjetoNuevo(const Bicho* dueno, const std::vector<Bicho*>& antes) {
    if (!dueno || !dueno->contenido) return nullptr;
    // An item is new when its pointer is absent from the snapshot. The caller must therefore take
    // Contenidos before giving the order, and the order must have taken effect by the time this
    // runs.
    for (IteradorLista<EntradaContenido*> it(dueno->contenido->GetLista()); !it.IsFin(); it.Next()) {
        Bicho* b = it.Get()->bicho;
        if (b && std::find(antes.begin(), antes.end(), b) == antes.end()) return b;
    }
    return nullptr;
}

std::vector<Bicho*> Contenidos(const Bicho* dueno) {
    std::vector<Bicho*> v;
    if (!dueno || !dueno->contenido) return v;
    for (IteradorLista<EntradaContenido*> it(dueno->contenido->GetLista()); !it.IsFin(); it.Next())
        v.push_back(it.Get()->bicho);
    return v;
}

} // namespace

// ---- The window.

InventarioIntercambio::InventarioIntercambio() = default;

InventarioIntercambio::~InventarioIntercambio() { Libera(); }

int InventarioIntercambio::Init(GestorLibreriasGraficas* g, GestorVentanas* a) {
    Libera();
    graficos = g;
    arbol = a;
    for (int32_t i = 0; i < 4; ++i) {
        const FilaBoton& f = kBotones[i];
        auto* b = new BotonInventario;
        // Stored before its Init so that Libera can find and delete it when that Init fails.
        botones[f.id - 1] = b;
        if (b->Init(kCapaBotones, f.imagenes[0], f.imagenes[1], f.imagenes[2], this, f.id, f.nombre, f.x, kYBotones))
            return 1;
    }
    navegacion = NavegacionInventario{};
    for (int32_t clave : {kSonidoBoton, kSonidoMochila, kSonidoCoge, kSonidoRechazo, kSonidoSuelo})
        PrecargaSonido(clave);
    return 0;
}

// Windows are taken off the tree before they are deleted, so no parent is left pointing at a freed
// one. The members are put back to their closed state as well, which lets Init start with this
// call and be run more than once.
void InventarioIntercambio::Libera() {
    BorraRetratos();
    for (RejillaInventario** r : {&rejillaDueno, &rejillaPareja}) {
        Descuelga(*r);
        delete *r;
        *r = nullptr;
    }
    for (BotonInventario*& b : botones) {
        Descuelga(b);
        delete b;
        b = nullptr;
    }
    botonActivo = nullptr;
    OcultaCaja();
    dueno = pareja = nullptr;
    arrastrado = seleccionMando = nullptr;
    rejillaOrigen = rejillaMando = nullptr;
    modo = MODO_NADA;
    bloqueado = 0;
    division = DIVISION_NINGUNA;
    temporal = 0;
}

void InventarioIntercambio::Sonido(int32_t clave) {
    if (s_Sonido)
        s_Sonido(clave);
    else
        PlaySonidoCategoria(clave, 0, 0.75f, 0.0f);
}

// A null panelDe means the active panel. False tells that no panel was there to take the order,
// not that the order was refused; with the s_Orden hook set, the hook's answer is returned
// instead. Callers that lock set bloqueado before the call, so that an OrdenTerminada arriving
// during it can still lift the lock.
bool InventarioIntercambio::DaOrden(Bicho* panelDe, const Orden& o) {
    if (s_Orden) return s_Orden(panelDe, o);
    SubInterfaz* panel = PanelDe(panelDe);
    if (!panel) return false;
    panel->OnOrden(o, 0);
    return true;
}

void InventarioIntercambio::Cuelga(V_Ventana* w) {
    V_Ventana* raiz = arbol ? arbol->GetRaiz() : nullptr;
    if (w && raiz && !raiz->IsHija(w)) raiz->AddHija(w);
}

void InventarioIntercambio::Descuelga(V_Ventana* w) {
    if (!w || !w->padre) return;
    // The manager is read before the removal so that it is still at hand afterwards, when it has
    // to forget the window and its children.
    GestorVentanas* g = w->gestor;
    w->padre->RemoveHija(w);
    if (g) g->OlvidaSubarbol(w);
}

bool InventarioIntercambio::PuedoControlar(const Bicho* b) const {
    const EstadoPartida& e = GetEstadoPartida();
    // Outside a network game everyone can be controlled, and a null character counts as
    // controllable too.
    return !e.red || !b || e.PuedeControlar(b->GetNombreToken());
}

RejillaInventario* InventarioIntercambio::RejillaDeDueno(const Bicho* b) const {
    if (rejillaDueno && rejillaDueno->GetDueno() == b) return rejillaDueno;
    if (rejillaPareja && rejillaPareja->GetDueno() == b) return rejillaPareja;
    return nullptr;
}

void InventarioIntercambio::GetHuella(const Bicho* objeto, int32_t& ancho, int32_t& alto) const {
    // The window's magazine or rag is one cell.
    if (temporal && objeto == arrastrado) {
        ancho = alto = 1;
        return;
    }
    GetHuellaMochila(objeto, false, &ancho, &alto);
}

void InventarioIntercambio::SetDueno(Bicho* d, bool examinarIntercambiar, bool salirUsar) {
    if (!d || !d->cuadricula) return;
    dueno = d;
    delete rejillaDueno;
    rejillaDueno = new RejillaInventario;
    if (rejillaDueno->Init(kCapaRejillaDueno, d->cuadricula, this, kXRejillaDueno, kYRejillas) != 0) {
        delete rejillaDueno;
        rejillaDueno = nullptr;
        return;
    }
    Cuelga(rejillaDueno);
    if (salirUsar) {
        Cuelga(botones[BOTON_SALIR - 1]);
        Cuelga(botones[BOTON_USAR - 1]);
    }
    if (examinarIntercambiar) {
        Cuelga(botones[BOTON_EXAMINAR - 1]);
        Cuelga(botones[BOTON_INTERCAMBIAR - 1]);
    }
    // The kind depends on the owner alone here; SetCompanero changes it once a partner's grid is
    // in place. EvaluaDestino does not look at it, but the clicks on cells do.
    tipo = IsAliadoInventario(d) ? TIPO_DUENO_ALIADO : TIPO_DUENO_AJENO;
    modo = MODO_NADA;
    cursor = kCursorFlecha;
    bloqueado = 0;
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    // The pad moves from one item to another, so on the console something must be selected from
    // the start. The partner's grid is tried when the owner's holds nothing, and a missing grid
    // simply gives false.
    if (gi && gi->consola && !SeleccionaPrimero(rejillaDueno)) SeleccionaPrimero(rejillaPareja);
}

void InventarioIntercambio::SetCompanero(Bicho* p) {
    if (!p || !p->cuadricula) return;
    // The former partner goes first, which also clears the selection and drag pointers into its
    // grid. If the new grid then fails to start, the window is left showing the owner alone.
    QuitaPareja();
    auto* r = new RejillaInventario;
    if (r->Init(kCapaRejillaPareja, p->cuadricula, this, kXRejillaPareja, kYRejillas) != 0) {
        delete r;
        return;
    }
    rejillaPareja = r;
    pareja = p;
    Cuelga(r);
    const bool ajena = !IsAliadoInventario(p);
    tipo = ajena ? TIPO_PAREJA_AJENA : TIPO_PAREJA_ALIADA;
    parejaAjena = ajena ? 1 : 0;
    for (RetratoInventario* rt : retratos) rt->seleccionado = rt->bicho == p || rt->bicho == dueno;
    // Marks the partner as being examined. The INTERCAMBIAR button and Cierra give the matching
    // V_DESMARCA order.
    Orden o = NuevaOrden("V_MARCA_BICHO_COMO_ESTAN_EXAMINANDOLO");
    o.SetRef(0, p);
    DaOrden(nullptr, o);
}

void InventarioIntercambio::SetCompaneroAbierto(Bicho* p) {
    SetCompanero(p);
    // Set after SetCompanero because that call runs QuitaPareja, which clears parejaAbierta. The
    // test skips a partner whose grid could not be made. Actualiza then accepts this partner on
    // nearness alone, even if IsCandidato would not.
    if (pareja == p) parejaAbierta = p;
}

// The partner's grid goes; the window shows the owner alone.
void InventarioIntercambio::QuitaPareja() {
    parejaAbierta = nullptr;
    if (rejillaPareja) {
        // Pointers to this grid must go before it is deleted, or the pad and the end of a drag
        // would reach into freed memory. Those that point to the owner's grid are kept.
        if (rejillaMando == rejillaPareja) rejillaMando = nullptr, seleccionMando = nullptr;
        if (rejillaOrigen == rejillaPareja) rejillaOrigen = nullptr;
        Descuelga(rejillaPareja);
        delete rejillaPareja;
        rejillaPareja = nullptr;
    }
    for (RetratoInventario* rt : retratos)
        if (rt->bicho == pareja) rt->seleccionado = 0;
    pareja = nullptr;
    parejaAjena = 0;
    if (dueno) tipo = TIPO_DUENO_ALIADO;
}

bool InventarioIntercambio::EstaCercaParaIntercambio(const Bicho* a, const Bicho* b) {
    // Both sides are squared distances, which saves the root, and the limit itself is already too
    // far.
    if (!a || !b || Distancia2Bichos(a, b) >= kDistancia2Intercambio) return false;
    constexpr uint8_t kSueloVision = 4;
    // Sight matters only when both stand on ground of kind 4 and b is not inside anything. On
    // other ground, or when the polygon has no sector, nearness is enough.
    if (!b->dentroDe && a->poligono && b->poligono && a->poligono->tipoSuelo == kSueloVision &&
        b->poligono->tipoSuelo == kSueloVision) {
        const Sector* s = a->poligono->GetSector();
        if (s && !s->TestLineaVision(a->pos, b->pos, a->poligono)) return false;
    }
    return true;
}

bool InventarioIntercambio::IsCandidato(const Bicho* b) const {
    if (!dueno || !b || b == dueno) return false;
    bool califica = false;
    // On the ground a candidate must be near and also be a player character, carry one of the
    // candidate bits, or be allied with bit 0 of flagsEstado set.
    if (EnSuelo(dueno) && EnSuelo(b)) {
        califica = EstaCercaParaIntercambio(dueno, b) && (IsComando(b) || (b->flagsSeleccion & kBitsCandidato) ||
                                                          (b->bando == BANDO_ALIADO && (b->flagsEstado & 0x1)));
    } else {
        // Off the ground, for instance when both ride in the same vehicle, no distance is
        // measured: the two must be player characters inside the same thing.
        califica = dueno->dentroDe && dueno->dentroDe == b->dentroDe && IsComando(dueno) && IsComando(b);
    }
    if (!califica) return false;
    const EstadoPartida& e = GetEstadoPartida();
    if (!e.red) return true;
    // The local player's control: of the owner (and partner), and of the candidate.
    if (pareja && (!PuedoControlar(dueno) || !PuedoControlar(pareja)) && b != pareja) return false;
    // Without a partner the owner must be under the local player's control. With one, and either
    // of the pair out of that control, the line above has already refused anyone but the partner.
    // In both cases the candidate itself must be controllable too.
    if (!pareja && !PuedoControlar(dueno)) return false;
    return PuedoControlar(b);
}

void InventarioIntercambio::Actualiza() {
    if (!dueno || !rejillaDueno) return;
    if (arbol) arbol->Update();
    // The owner comes first, so his portrait stands at the left end of the row.
    std::vector<Bicho*> candidatos{dueno};
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (gi)
        for (const auto& e : gi->elementos) {
            // The character panels: the MULTIPLE panel lists several.
            auto* panel = dynamic_cast<SubInterfaz*>(e.get());
            if (!panel || dynamic_cast<PanelMultiple*>(panel)) continue;
            Bicho* b = panel->GetBicho();
            if (b && b != dueno && IsCandidato(b)) candidatos.push_back(b);
        }
    // A partner the window opened with need not be one the portrait row would offer.
    const bool parejaValida =
        !pareja || IsCandidato(pareja) || (pareja == parejaAbierta && EstaCercaParaIntercambio(dueno, pareja));
    // The portraits are rebuilt only when the list differs in length, order or members, or the
    // partner is lost. Otherwise the row would be torn down and its sound played on each call. The
    // loop below may index retratos because unequal lengths have already set rehacer and keep it
    // from running.
    bool rehacer = !parejaValida || candidatos.size() != retratos.size();
    for (size_t i = 0; !rehacer && i < candidatos.size(); ++i) rehacer = retratos[i]->bicho != candidatos[i];
    if (rehacer) {
        BorraRetratos();
        CreaRetratos(candidatos);
        if (!parejaValida) {
            // A lost partner closes the window in a network game. Cierra clears the owner and the
            // portraits, so nothing after it may go on using them. In a local game the window
            // stays open with the owner alone.
            if (GetEstadoPartida().red) {
                Cierra();
                return;
            }
            QuitaPareja();
            tipo = TIPO_DUENO_ALIADO;
            ApagaBoton();
            botonActivo = botones[BOTON_INTERCAMBIAR - 1];
            botonActivo->activo = 1;
        }
    }
    // The squad's faces show each one's life level.
    LibreriaSecuencias3d* secuencias = g_SupraInterfaz ? g_SupraInterfaz->secuencias3d.get() : nullptr;
    for (RetratoInventario* r : retratos)
        if (secuencias && r->bicho && r->bicho->IsAliadoOrControlado())
            secuencias->SetNivelVida(GetIndiceComandoDeToken(r->bicho->GetNombreToken()), GetNivelVida(r->bicho));
    refrescar = 0;
}

void InventarioIntercambio::BorraRetratos() {
    for (RetratoInventario* r : retratos) {
        Descuelga(r);
        delete r;
    }
    retratos.clear();
}

void InventarioIntercambio::CreaRetratos(const std::vector<Bicho*>& candidatos) {
    int32_t x = 0;
    for (Bicho* b : candidatos) {
        const char* nombre = b->GetNombreToken();
        // Anything with a habitaculo gets the vehicle picture, even an allied one. A character
        // that is not allied gets one of two shared faces by bit 22 of flagsControl, and the rest
        // keep the portrait of their own token.
        if (b->habitaculo)
            nombre = "VEHICULO";
        else if (!IsAliadoInventario(b))
            nombre = (b->flagsControl & (1u << 22)) ? "VAZIRI" : "ALEMAN";
        auto* r = new RetratoInventario;
        if (r->Init(kCapaRetratos, this, b, x, 0, nombre) != 0) {
            delete r;
            // A portrait that fails to start leaves no gap, since x advances only after a
            // successful Init.
            continue;
        }
        r->seleccionado = b == dueno || b == pareja;
        x += r->rect.ancho;
        retratos.push_back(r);
        Cuelga(r);
    }
    Sonido(kSonidoMochila);
}

// Puts out the lit button and returns to the plain mode and arrow cursor. Dragging and pad moves
// keep their mode, because an item is then in the hand and must be set down by its own path.
void InventarioIntercambio::ApagaBoton() {
    if (botonActivo) botonActivo->activo = 0;
    botonActivo = nullptr;
    if (modo != MODO_ARRASTRE && modo != MODO_MANDO) modo = MODO_NADA;
    cursor = kCursorFlecha;
}

void InventarioIntercambio::OnBoton(int32_t id) {
    if (bloqueado || id < 1 || id > 4) return;
    BotonInventario* b = botones[id - 1];
    Sonido(kSonidoBoton);
    // Pressing the lit button again switches its mode off.
    if (b == botonActivo) {
        ApagaBoton();
        return;
    }
    if (id == BOTON_SALIR) {
        if (modo != MODO_ARRASTRE) Cierra();
        return;
    }
    if (modo == MODO_ARRASTRE) return;
    // In a network game the exchange button is refused when the local player controls exactly one
    // of the pair. If both or neither are controllable it goes on.
    if (id == BOTON_INTERCAMBIAR && GetEstadoPartida().red && pareja && PuedoControlar(dueno) != PuedoControlar(pareja))
        return;
    // Must come before the new button is stored: it clears botonActivo and sets modo back, so
    // running it later would undo the choice.
    ApagaBoton();
    botonActivo = b;
    b->activo = 1;
    switch (id) {
        case BOTON_INTERCAMBIAR:
            modo = MODO_INTERCAMBIO;
            cursor = kCursorIntercambio;
            if (pareja) {
                Orden o = NuevaOrden("V_DESMARCA_BICHO_COMO_ESTAN_EXAMINANDOLO");
                o.SetRef(0, pareja);
                DaOrden(nullptr, o);
                QuitaPareja();
            }
            break;
        case BOTON_EXAMINAR:
            modo = MODO_EXAMINAR;
            // The refusing cursor is the starting point for this mode; OnRatonCelda changes it
            // once the mouse is over an item.
            cursor = kCursorNoExaminar;
            break;
        case BOTON_USAR:
            modo = MODO_USAR;
            cursor = kCursorNoUsar;
            break;
        default: break;
    }
}

void InventarioIntercambio::CancelaModo() {
    if (bloqueado) return;
    ApagaBoton();
    Sonido(kSonidoBoton);
}

void InventarioIntercambio::OnRatonCelda(RejillaInventario* r, int32_t columna, int32_t fila) {
    Bicho* o = ObjetoEn(r, columna, fila);
    switch (modo) {
        case MODO_EXAMINAR: cursor = o ? kCursorExaminar : kCursorNoExaminar; break;
        case MODO_INTERCAMBIO: cursor = kCursorIntercambio; break;
        case MODO_USAR: {
            // The same conditions as the click in MODO_USAR, so the cursor promises only what the
            // click will do: a first-aid kit or food tin in the owner's own grid, with the owner
            // hurt and controllable.
            const bool curable = o && r == rejillaDueno && (o->tipo == TPB_BOTIQUIN || o->tipo == TPB_LATA_COMIDA) &&
                                 dueno && dueno->vida < dueno->vidaMaxima && PuedoControlar(dueno);
            cursor = curable ? kCursorUsar : kCursorNoUsar;
            break;
        }
        case MODO_ARRASTRE: break;
        default: cursor = kCursorFlecha; break;
    }
}

void InventarioIntercambio::OnRatonArrastre(int32_t x, int32_t y) {
    if (modo != MODO_ARRASTRE) return;
    // The picture hangs by its middle, so its corner lies half the footprint up and left of the
    // mouse. EvaluaDestino works from this corner, not from the mouse.
    arrastreX = x - mitadAncho;
    arrastreY = y - mitadAlto;
}

void InventarioIntercambio::OnClickRetrato(Bicho* b) {
    // Portraits answer only while the exchange button's mode is on. Choosing one ends that mode,
    // marks the two portraits and, if the character has contents and a grid, opens that grid
    // beside the owner's. Clicking the present partner changes nothing and leaves the mode on.
    if (bloqueado || modo != MODO_INTERCAMBIO || !b || b == dueno) return;
    if (pareja == b) return;
    if (pareja) QuitaPareja();
    ApagaBoton();
    modo = MODO_NADA;
    for (RetratoInventario* r : retratos) r->seleccionado = r->bicho == b || r->bicho == dueno;
    if (b->contenido && b->cuadricula) SetCompanero(b);
}

void InventarioIntercambio::MarcaPendiente(Bicho* objeto) {
    // Both grids are told, since the caller need not know which one shows the item. Null removes
    // the mark.
    if (rejillaDueno) rejillaDueno->SetPendiente(objeto);
    if (rejillaPareja) rejillaPareja->SetPendiente(objeto);
}

void InventarioIntercambio::EmpiezaArrastre(RejillaInventario* r, Bicho* objeto, int32_t x, int32_t y) {
    arrastrado = objeto;
    rejillaOrigen = r;
    int32_t w = 1, h = 1;
    GetHuella(objeto, w, h);
    // An item 2 cells wide and 3 high gets halves of one cell and one and a half cells.
    mitadAncho = w * kLadoCeldaInventario / 2;
    mitadAlto = h * kLadoCeldaInventario / 2;
    arrastreX = x - mitadAncho;
    arrastreY = y - mitadAlto;
    modo = MODO_ARRASTRE;
    r->SetArrastre(objeto, arrastreX, arrastreY, mitadAncho, mitadAlto);
    // The grid takes the mouse capture so that moves outside it still reach it. TerminaArrastre,
    // Cierra and the swap in Suelta have to release it again.
    if (r->gestor) r->gestor->SetCaptura(r);
    Sonido(kSonidoCoge);
}

void InventarioIntercambio::MuestraCaja(const Bicho* objeto, int32_t columna, int32_t fila) {
    OcultaCaja();
    if (!objeto || !graficos) return;
    char nombre[64] = {};
    objeto->GetNombreIcono(nombre, sizeof nombre);
    // The effect remaps a run-length picture of palette indices; any other shows nothing.
    auto* imagen = dynamic_cast<GEBitmapRLE*>(nombre[0] ? graficos->FindGrafico(nombre) : nullptr);
    if (!imagen) return;
    xCaja = yCaja = 0;
    if (rejillaPareja) rejillaPareja->CeldaAPixel(columna, fila, xCaja, yCaja);
    revelado.Reset();
    imagenCaja = imagen;
    cajaVisible = 1;
}

void InventarioIntercambio::OcultaCaja() {
    revelado.Libera();
    imagenCaja = nullptr;
    cajaVisible = 0;
}

// Empties the hand without moving the item: any order must have been given before this. It also
// clears division and temporal, which the orders read, and rejillaOrigen, from which the item's
// owner is found. bloqueado is left alone because an order may still be running.
void InventarioIntercambio::TerminaArrastre() {
    if (rejillaOrigen) {
        rejillaOrigen->ClearArrastre();
        if (rejillaOrigen->gestor) rejillaOrigen->gestor->ReleaseCaptura(rejillaOrigen);
    }
    arrastrado = nullptr;
    rejillaOrigen = nullptr;
    temporal = 0;
    division = DIVISION_NINGUNA;
    modo = MODO_NADA;
    Sonido(kSonidoRechazo);
}

void InventarioIntercambio::OnClickCelda(RejillaInventario* r, const EventoInput& e, int32_t columna, int32_t fila) {
    if (bloqueado || !r) return;
    const bool red = GetEstadoPartida().red;
    Bicho* duenoRejilla = r->GetDueno();
    switch (modo) {
        case MODO_NADA: {
            // With an allied pair open, items cannot be taken from a grid whose owner the local
            // player does not control.
            if (tipo == TIPO_PAREJA_ALIADA && !PuedoControlar(duenoRejilla)) return;
            const ColocacionMochila* c = r->cuadricula ? r->cuadricula->GetColocacionEn(columna, fila) : nullptr;
            Bicho* o = c ? c->objeto : nullptr;
            if (!o || !IsCogible(o) || IsOcultoEnContenedor(o)) return;
            int32_t x0 = 0, y0 = 0;
            r->CeldaAPixel(c->x, c->y, x0, y0);
            // The click is measured from the item's top-left corner, not from the clicked cell,
            // because the magazine rectangles are relative to the whole picture.
            const int32_t dx = e.a - x0, dy = e.b - y0;
            const int32_t ranura = GetIndiceArmaDeTipo(o->tipo);
            // For a weapon in slot 2, a click 100 right and 40 down falls inside 90 to 120 by 30
            // to 50 and takes the magazine; one 60 right and 40 down takes the weapon. The rag is
            // found the same way on an item that passes EsTipo80Sub4.
            const bool cargador =
                (EsArmaConMunicion(o) && ranura >= 1 && ranura <= 8 && kCargadores[ranura].Contiene(dx, dy)) ||
                (EsTipo80Sub4(o) && kTrapo.Contiene(dx, dy));
            Bicho* coger = o;
            if (cargador || (e.modificadores & kModificadorSplit)) {
                // In a network game no new item is made yet. The kind of split is remembered in
                // division, and DaOrdenMovimiento or SueltaAlSuelo turns it into one combined
                // order when the item is set down.
                if (red) {
                    // The magazine or rag stays the window's: the source item stands for it in the
                    // hand and the owner's contents never hold it.
                    if (cargador && IsDivisible(o)) division = DIVISION_CARGADOR, temporal = 1;
                    if (!cargador) division = DIVISION_UNIDAD;
                } else {
                    // In a local game the split happens at once: the order receives the placement
                    // and its cell, and the new item is then found by comparing the contents with
                    // those taken just before.
                    Orden orden = NuevaOrden(cargador ? "V_CREA_CARGADOR" : "V_DUPLICA_EL_OBJETO");
                    orden.SetRef(0, const_cast<ColocacionMochila*>(c));
                    orden.SetPalabra(4, c->x);
                    orden.SetPalabra(8, c->y);
                    const std::vector<Bicho*> antes = Contenidos(duenoRejilla);
                    bloqueado = 1;
                    if (!DaOrden(duenoRejilla, orden)) bloqueado = 0;
                    coger = ObjetoNuevo(duenoRejilla, antes);
                    // The order made nothing that can be found, so the hand stays empty. If a
                    // panel took the order, the lock remains until OrdenTerminada.
                    if (!coger) {
                        Sonido(kSonidoRechazo);
                        return;
                    }
                }
            }
            if (coger->tipo == TPB_CHICHINABO) {
                // Not dragged: its picture shows where it lay and the character takes it.
                MuestraCaja(coger, c->x, c->y);
                Orden orden = NuevaOrden("V_COGE_CHICHINABO_DE_INVENTARIO");
                orden.SetRef(0, coger);
                DaOrden(nullptr, orden);
                return;
            }
            // Normally the clicked item itself is picked up, in a local split the new one, and in
            // a network split the source item standing for the part.
            EmpiezaArrastre(r, coger, e.a, e.b);
            return;
        }
        case MODO_EXAMINAR: {
            Bicho* o = ObjetoEn(r, columna, fila);
            if (!o)
                Sonido(kSonidoRechazo);
            else if (o->imagenEspecial)
                o->ShowImagenEspecial();
            // Examining lasts for one click, whether or not an item was hit.
            ApagaBoton();
            return;
        }
        case MODO_USAR: {
            if (r != rejillaDueno || !PuedoControlar(dueno)) return;
            Bicho* o = ObjetoEn(r, columna, fila);
            if (o && (o->tipo == TPB_BOTIQUIN || o->tipo == TPB_LATA_COMIDA) && dueno->vida < dueno->vidaMaxima) {
                Orden orden =
                    NuevaOrden(o->tipo == TPB_BOTIQUIN ? "V_CURATE_DESDE_INVENTARIO" : "V_COME_DESDE_INVENTARIO");
                orden.SetRef(0, o);
                // The item is marked in the grids and the window locked before the order goes out.
                // If no panel takes it, both are undone at once, as no OrdenTerminada would come
                // to do it.
                MarcaPendiente(o);
                bloqueado = 1;
                if (!DaOrden(dueno, orden)) bloqueado = 0, MarcaPendiente(nullptr);
            }
            ApagaBoton();
            return;
        }
        case MODO_ARRASTRE:
            if (tipo == TIPO_DUENO_ALIADO)
                SueltaEnDueno();
            else if (tipo == TIPO_PAREJA_ALIADA || tipo == TIPO_PAREJA_AJENA)
                SueltaEnDosRejillas();
            return;
        default: return;
    }
}

void InventarioIntercambio::OnClickDerechoCelda(RejillaInventario* r, const EventoInput&, int32_t columna,
                                                int32_t fila) {
    if (bloqueado || !r) return;
    // A right click leaves the examine, exchange or use mode. With an item in the hand it does
    // nothing.
    if (modo != MODO_NADA) {
        if (modo == MODO_ARRASTRE || modo == MODO_MANDO) return;
        ApagaBoton();
        Sonido(kSonidoBoton);
        return;
    }
    if (tipo == TIPO_PAREJA_ALIADA && !PuedoControlar(r->GetDueno())) return;
    Bicho* o = ObjetoEn(r, columna, fila);
    // In the plain mode the right click acts on items that pass EsTipo80Sub4, asking for the
    // uniform to be changed round; other items ignore it.
    if (!o || !EsTipo80Sub4(o)) return;
    Orden orden = NuevaOrden("V_ROTA_UNIFORME");
    orden.SetRef(0, o);
    bloqueado = 1;
    if (!DaOrden(nullptr, orden)) bloqueado = 0;
}

// Works out what setting down the held item at its present place would do, without changing
// anything. Suelta carries the answer out. The item and its source grid come from the pad's
// selection in MODO_MANDO and from the drag otherwise.
InventarioIntercambio::EvaluacionDestino InventarioIntercambio::EvaluaDestino() const {
    EvaluacionDestino ev;
    Bicho* o = modo == MODO_MANDO ? seleccionMando : arrastrado;
    if (!o) return ev;
    int32_t x = arrastreX, y = arrastreY;
    if (modo == MODO_MANDO && rejillaMando) {
        // The moving cell stands for the drag image's corner.
        ev.rejilla = rejillaMando;
        ev.columna = columnaMando, ev.fila = filaMando;
    } else {
        for (RejillaInventario* r : {rejillaDueno, rejillaPareja}) {
            if (!r || !r->cuadricula) continue;
            const int32_t gx = r == rejillaDueno ? kXRejillaDueno : kXRejillaPareja;
            // A picture corner 10 pixels left of the grid and 7 above it gives 0 and 0. The cells
            // therefore begin a little before the grid's own origin, and an item held slightly off
            // still lands where it seems to lie.
            const int32_t nx = x - gx + 10, ny = y - (kYRejillas - 7);
            const int32_t c = nx / kLadoCeldaInventario, f = ny / kLadoCeldaInventario;
            // Toward zero: a corner up to 24 pixels past a cell's origin stays in that cell.
            if (c < 0 || f < 0 || c >= r->cuadricula->ancho || f >= r->cuadricula->alto) continue;
            ev.rejilla = r, ev.columna = c, ev.fila = f;
            break;
        }
    }
    const bool red = GetEstadoPartida().red;
    if (!ev.rejilla) {
        // A corner outside both grids means the ground, which PuedeSoltarAlSuelo then accepts or
        // refuses.
        ev.destino = DESTINO_SUELO;
        ev.rechazado = !PuedeSoltarAlSuelo(o);
        return ev;
    }
    Bicho* destino = ev.rejilla->GetDueno();
    CuadriculaMochila* g = ev.rejilla->cuadricula;
    const RejillaInventario* origen = modo == MODO_MANDO ? rejillaMando : rejillaOrigen;
    const bool mismaRejilla = ev.rejilla == origen;
    // Whether the target may take the item is asked only when it changes grid; moving it within
    // its own grid skips the question.
    if (!mismaRejilla && !o->PuedeCogerse(destino)) {
        ev.destino = DESTINO_RECHAZO, ev.rechazado = true;
        return ev;
    }
    int32_t w = 1, h = 1;
    GetHuella(o, w, h);
    // An item equal to the held one in the target makes a merge possible. A split-off magazine or
    // rag skips the search, because o is then the item it comes from and not what is being set
    // down.
    Bicho* igual = destino && !temporal ? destino->FindContenidoIgual(o) : nullptr;
    // When an item moves within its own grid the search can find the item itself, which must not
    // merge with itself.
    if (igual == o) igual = nullptr;
    ColocacionMochila* otra = nullptr;
    if (igual) {
        bool cubreSoloIgual = true;
        for (int32_t j = 0; j < h && cubreSoloIgual; ++j)
            for (int32_t i = 0; i < w && cubreSoloIgual; ++i) {
                // The held item's own cells are left out, so its old place does not count as
                // covered. Under the footprint only free cells or the equal item are allowed.
                const ColocacionMochila* c = g->GetColocacionEnExcepto(ev.columna + i, ev.fila + j, o, nullptr);
                cubreSoloIgual = !c || c->objeto == igual;
            }
        // Two conditions: PuedeJuntarObjetos must hold, and then either PuedenJuntarse holds or
        // the item lies over nothing but its equal and fits. If this fails the answer is a refusal
        // even over free cells, because the placement branches below are not tried once an equal
        // item exists.
        const bool junta =
            PuedeJuntarObjetos(igual, o) &&
            (PuedenJuntarse(igual, o) || (cubreSoloIgual && g->Cabe(o, ev.columna, ev.fila, false, &otra, nullptr)));
        ev.destino = junta ? DESTINO_JUNTA : DESTINO_RECHAZO;
        ev.rechazado = !junta;
        ev.otro = igual;
    } else if (o->tipo == TPB_TRAPOS && !temporal) {
        ev.destino = DESTINO_RECHAZO, ev.rechazado = true;
    } else if (!temporal && !g->Cabe(o, ev.columna, ev.fila, false, &otra, nullptr)) {
        ev.destino = DESTINO_RECHAZO, ev.rechazado = true;
    } else if (temporal && (ev.columna + w > g->ancho || ev.fila + h > g->alto)) {
        ev.destino = DESTINO_RECHAZO, ev.rechazado = true;
    } else if (otra && otra->objeto) {
        // Setting an item on top of another swaps the two or drugs one with the other. In a
        // network game only a held narcotic may do so.
        const bool acepta = red ? o->tipo == TPB_NARCOTICOS : true;
        ev.destino = acepta ? DESTINO_COLOCA : DESTINO_RECHAZO;
        ev.rechazado = !acepta;
        ev.otro = otra->objeto;
    } else {
        ev.destino = DESTINO_COLOCA;
    }
    // In a network game a refusal within the item's own grid becomes a placement. Suelta still
    // tests the fit of a whole item before it gives an order, and a split that is set down there
    // ends in DaOrdenMovimiento without one.
    if (red && ev.rechazado && mismaRejilla) ev.destino = DESTINO_COLOCA, ev.rechazado = false;
    return ev;
}

void InventarioIntercambio::SueltaEnDueno() { Suelta(rejillaDueno, dueno); }

void InventarioIntercambio::SueltaEnDosRejillas() {
    const EvaluacionDestino ev = EvaluaDestino();
    Suelta(ev.rejilla, ev.rejilla ? ev.rejilla->GetDueno() : nullptr);
}

void InventarioIntercambio::Suelta(RejillaInventario*, Bicho*) {
    if (!arrastrado) return;
    // The target is worked out here from the drag position; the two parameters are not used.
    const EvaluacionDestino ev = EvaluaDestino();
    Bicho* o = arrastrado;
    Bicho* origen = rejillaOrigen ? rejillaOrigen->GetDueno() : nullptr;
    Bicho* destino = ev.rejilla ? ev.rejilla->GetDueno() : nullptr;
    // Null means the item stays with its owner, which DaOrdenMovimiento reads as a move within one
    // grid.
    Bicho* otroDueno = destino == origen ? nullptr : destino;
    if (ev.destino == DESTINO_SUELO) {
        if (ev.rechazado) {
            Sonido(kSonidoRechazo);
            return;
        }
        // These cases return without a sound and leave the item in the hand.
        if (!EnSuelo(origen) || o->tipo == TPB_TRAPOS) return;
        // The order has to go before TerminaArrastre, since SueltaAlSuelo still reads
        // rejillaOrigen, division and temporal.
        SueltaAlSuelo(o);
        TerminaArrastre();
        return;
    }
    if (ev.rechazado) {
        Sonido(kSonidoRechazo);
        return;
    }
    // Past this point a grid exists: without one, EvaluaDestino answers with the ground, and that
    // case has returned above.
    CuadriculaMochila* g = ev.rejilla->cuadricula;
    if (ev.destino == DESTINO_JUNTA) {
        DaOrdenMovimiento(DaOrdenDe(origen, destino), o, ev.columna, ev.fila, 0, origen, otroDueno);
        TerminaArrastre();
        return;
    }
    if (ev.otro && !temporal) {
        Bicho* otro = ev.otro;
        if (PuedeNarcotizarPar(o, otro)) {
            // The flag is needed twice: on the window's owner or partner, and on the character
            // that holds the item. Otherwise nothing happens and the item stays in the hand.
            const bool junta = ((dueno && (dueno->flagsA & kFlagJunta)) || (pareja && (pareja->flagsA & kFlagJunta))) &&
                               o->contenedor && (o->contenedor->flagsA & kFlagJunta);
            if (!junta) return;
            Bicho* narcotico = o->tipo == TPB_NARCOTICOS ? o : otro;
            Orden orden = NuevaOrden("V_NARCOTIZA_DESDE_INVENTARIO");
            orden.SetRef(0, narcotico);
            orden.SetRef(4, narcotico == o ? otro : o);
            // Counted before the order, which may use up a dose.
            const bool unaDosis = GetCantidadObjeto(narcotico) <= 1;
            Bicho* panelDe = destino ? destino : origen;
            bloqueado = 1;
            if (!DaOrden(panelDe, orden)) bloqueado = 0;
            // When the held narcotic is down to its last dose the drag ends here, after
            // SueltaAlSuelo. With more doses, or when the drugged item is the one held, the hand
            // keeps what it has.
            if (unaDosis && narcotico == o) {
                SueltaAlSuelo(o);
                TerminaArrastre();
            }
            return;
        }
        ColocacionMochila* cubierta = nullptr;
        if (!g->Cabe(o, ev.columna, ev.fila, false, &cubierta, nullptr)) return;
        // The dragged item takes the place, and the covered one comes into the hand.
        RejillaInventario* rejillaOtro = ev.rejilla;
        DaOrdenMovimiento(DaOrdenDe(origen, destino), o, ev.columna, ev.fila, 0, origen, otroDueno);
        rejillaOrigen->ClearArrastre();
        if (rejillaOrigen->gestor) rejillaOrigen->gestor->ReleaseCaptura(rejillaOrigen);
        // The middle of the old picture is saved before EmpiezaArrastre replaces the halves, so
        // the item that was covered hangs from the same point although its size may differ.
        const int32_t px = arrastreX + mitadAncho, py = arrastreY + mitadAlto;
        Sonido(kSonidoRechazo);
        // The covered item now comes from the grid it lay in, which need not be the grid the first
        // item was taken from.
        EmpiezaArrastre(rejillaOtro, otro, px, py);
        return;
    }
    if (!temporal && !g->Cabe(o, ev.columna, ev.fila, false, nullptr, nullptr)) return;
    DaOrdenMovimiento(DaOrdenDe(origen, destino), o, ev.columna, ev.fila, 0, origen, otroDueno);
    TerminaArrastre();
}

void InventarioIntercambio::DaOrdenMovimiento(Bicho* panelDe, Bicho* objeto, int32_t columna, int32_t fila,
                                              int32_t flag, Bicho* origen, Bicho* destino) {
    // The split is taken over and cleared at the start, so no path out of this method can leave it
    // for the next move.
    const int32_t split = division;
    division = DIVISION_NINGUNA;
    if (!panelDe || !objeto) return;
    Orden o;
    // Without a second owner the item changes cell in its own grid.
    if (!destino) {
        if (split == DIVISION_UNIDAD || split == DIVISION_CARGADOR) {
            // A split inside one grid makes nothing.
            temporal = 0;
            return;
        }
        o = NuevaOrden("V_COLOCA_OBJETO");
        o.SetRef(0, origen);
        o.SetRef(4, objeto);
        o.SetPalabra(8, columna);
        o.SetPalabra(12, fila);
        // The numbers are byte offsets into the order's parameters: two references, column, row
        // and then a single byte. The orders that pass an item carry a third reference, so their
        // column, row and flag lie 4 bytes further on.
        o.parametros[16] = uint8_t(flag);
    } else {
        // With DIVISION_UNIDAD the order is V_DUPLICA_Y_PASA, with DIVISION_CARGADOR it is
        // V_CREA_CARGADOR_Y_PASA, and an unsplit item goes with V_PASA_OBJETO.
        o = NuevaOrden(split == DIVISION_UNIDAD     ? "V_DUPLICA_Y_PASA"
                       : split == DIVISION_CARGADOR ? "V_CREA_CARGADOR_Y_PASA"
                                                    : "V_PASA_OBJETO");
        o.SetRef(0, destino);
        o.SetRef(4, origen);
        // The window's magazine or rag is only a picture: the order names the item it comes from.
        o.SetRef(8, objeto);
        o.SetPalabra(12, columna);
        o.SetPalabra(16, fila);
        o.parametros[20] = uint8_t(flag);
    }
    temporal = 0;
    MarcaPendiente(objeto);
    bloqueado = 1;
    if (!DaOrden(panelDe, o)) {
        bloqueado = 0;
        MarcaPendiente(nullptr);
    }
}

bool InventarioIntercambio::PuedeSoltarAlSuelo(const Bicho* objeto) const {
    const RejillaInventario* r = modo == MODO_MANDO ? rejillaMando : rejillaOrigen;
    // The holder is the owner of the source grid, or without such a grid whoever contains the
    // item.
    Bicho* d = r ? r->GetDueno() : (objeto ? objeto->contenedor : nullptr);
    if (!d || !objeto) return false;
    // A German holder may drop things only with bit 0x100 of flagsControl set. The next line also
    // refuses a holder who carries the no-dropping flag, has no ground polygon or is inside
    // something.
    if (d->bando == BANDO_ALEMAN && !(d->flagsControl & 0x100)) return false;
    if ((d->flagsA & kFlagNoSoltar) || !d->poligono || d->dentroDe) return false;
    // These tests concern the item as a whole. They are skipped for a magazine or rag taken from
    // it, since the item itself stays where it is.
    if (!temporal && (!objeto->sigueContenedor || objeto->tipo == TPB_TRAPOS)) return false;
    Bicho* cosa = const_cast<Bicho*>(objeto);
    // An item with a habitaculo and the compartment flag searches with 5, whoever holds it;
    // otherwise a holder of the diving motor type gives 0 and any other 4. The same value must go
    // to the search and to the test below.
    const int32_t busqueda = (objeto->habitaculo && (objeto->flagsControl & kFlagCompartimento)) ? 5
                             : d->tipoMotor == kTipoBuceando                                     ? 0
                                                                                                 : 4;
    float punto[3] = {};
    PoligonoSuelo* pol = nullptr;
    // First a free point near the holder is looked for, then that point is tested with the polygon
    // found for it. Even a free point is refused when the polygon carries flag 0x40000.
    if (!FindPosicionLibreCerca(d, cosa, punto, &pol, busqueda, nullptr, false, d->angulo)) return false;
    if (!TestPosicionLibre(d, cosa, punto, pol, d->angulo, busqueda, nullptr, false)) return false;
    constexpr uint32_t kPoligonoSinSoltar = 0x40000;
    return pol && !(pol->flags & kPoligonoSinSoltar);
}

void InventarioIntercambio::SueltaAlSuelo(Bicho* objeto) {
    if (!PuedeSoltarAlSuelo(objeto)) {
        Sonido(kSonidoRechazo);
        return;
    }
    const RejillaInventario* r = modo == MODO_MANDO ? rejillaMando : rejillaOrigen;
    Bicho* d = r ? r->GetDueno() : objeto->contenedor;
    const bool red = GetEstadoPartida().red;
    const char* nombre = "V_SUELTA_BICHO_DESDE_INVENTARIO";
    // In a network game a split still pending becomes one order that makes the part and drops it.
    // The name must be chosen before division is cleared below.
    if (red && division == DIVISION_UNIDAD) nombre = "V_DUPLICA_Y_SUELTA";
    if (red && division == DIVISION_CARGADOR) nombre = "V_CREA_CARGADOR_Y_SUELTA";
    division = DIVISION_NINGUNA;
    temporal = 0;
    Orden o = NuevaOrden(nombre);
    o.SetRef(0, d);
    o.SetRef(4, objeto);
    MarcaPendiente(objeto);
    bloqueado = 1;
    if (!DaOrden(d, o)) {
        bloqueado = 0;
        MarcaPendiente(nullptr);
    }
    Sonido(kSonidoSuelo);
}

// Lifts the lock set when an order was given, removes the pending mark from both grids and asks
// for a refresh through refrescar, which Actualiza clears.
void InventarioIntercambio::OrdenTerminada() {
    bloqueado = 0;
    MarcaPendiente(nullptr);
    refrescar = 1;
}

void InventarioIntercambio::Cierra() {
    if (dueno) {
        // The closing orders go first, while dueno and pareja still say which panel gives them and
        // whom they concern.
        DaOrden(dueno, NuevaOrden("V_DEJA_DE_EXAMINAR"));
        if (pareja) {
            Orden o = NuevaOrden("V_DESMARCA_BICHO_COMO_ESTAN_EXAMINANDOLO");
            o.SetRef(0, pareja);
            DaOrden(dueno, o);
        }
    }
    if (rejillaOrigen) {
        rejillaOrigen->ClearArrastre();
        if (rejillaOrigen->gestor) rejillaOrigen->gestor->ReleaseCaptura(rejillaOrigen);
    }
    ApagaBoton();
    Descuelga(rejillaDueno);
    // The buttons are only taken off the tree and set back to their resting look. They are not
    // deleted, because SetDueno hangs the same ones again at the next opening.
    for (BotonInventario* b : botones) {
        Descuelga(b);
        if (b) b->pulsado = b->activo = b->encima = 0;
    }
    QuitaPareja();
    BorraRetratos();
    delete rejillaDueno;
    rejillaDueno = nullptr;
    GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
    if (gi) gi->AplicaGrupos();
    if (ServiciosPantalla* s = GetServiciosPantalla()) s->PideVolverJuego();
    modo = MODO_NADA;
    seleccionMando = nullptr;
    rejillaMando = nullptr;
    navegacion.estado = NavegacionInventario::NAVEGANDO;
    arrastrado = nullptr;
    rejillaOrigen = nullptr;
    division = DIVISION_NINGUNA;
    temporal = 0;
    OcultaCaja();
    dueno = nullptr;
    tipo = TIPO_DUENO_ALIADO;
    Sonido(kSonidoMochila);
}

// Looks row by row from the top, left to right, and selects the first item met. False on an empty
// or missing grid leaves the earlier selection as it was.
bool InventarioIntercambio::SeleccionaPrimero(RejillaInventario* r) {
    if (!r || !r->cuadricula) return false;
    for (int32_t f = 0; f < r->cuadricula->alto; ++f)
        for (int32_t c = 0; c < r->cuadricula->ancho; ++c)
            if (Bicho* o = ObjetoEn(r, c, f)) {
                seleccionMando = o;
                rejillaMando = r;
                const ColocacionMochila* p = r->cuadricula->FindItem(o);
                // The pad's cell is the item's top-left one, as moves start from there.
                columnaMando = p ? p->x : c, filaMando = p ? p->y : f;
                // The selection corners show in one grid at a time, so the other grid's are
                // removed.
                if (rejillaDueno) rejillaDueno->SetEsquinas(r == rejillaDueno ? o : nullptr);
                if (rejillaPareja) rejillaPareja->SetEsquinas(r == rejillaPareja ? o : nullptr);
                return true;
            }
    return false;
}

void InventarioIntercambio::OnEvento(const EventoInput& e) {
    if (e.tipo >= EVT_RATON_MOVIDO && e.tipo <= EVT_RUEDA) {
        if (arbol) arbol->OnMouse(0, e);
        return;
    }
    if (e.tipo == EVT_USUARIO_PULSA) {
        GestorInterfaz* gi = g_SupraInterfaz ? g_SupraInterfaz->gestorInterfaz.get() : nullptr;
        if (gi && gi->consola) navegacion.OnBoton(*this, e.a, (e.b & 1) != 0);
        return;
    }
    if (e.tipo != EVT_TECLA_ABAJO && e.tipo != EVT_TECLA_ARRIBA) return;
    // Both key presses and releases go to the window tree first. What it does not take is handled
    // below on the press alone, so one stroke acts once.
    if (arbol && arbol->OnKey(0, e)) return;
    if (e.tipo != EVT_TECLA_ABAJO) return;
    constexpr int32_t kEscape = 27, kF1 = 112, kF4 = 115;
    if (e.a == kEscape) {
        // Escape does not close the window while an item is dragged or an order is running.
        if (modo != MODO_ARRASTRE && !bloqueado) Cierra();
        return;
    }
    if (e.a >= kF1 && e.a <= kF4 && (e.modificadores & 1) && g_Opciones) {
        // With modifier bit 0 set, key codes 112 to 115 choose modes 0 to 3: code 114 gives mode
        // 2. The screen is then switched to the size the options report for it.
        g_Opciones->SetModoVideo(e.a - kF1);
        if (ServiciosPantalla* s = GetServiciosPantalla())
            s->CambiaModoVideo(g_Opciones->GetAnchoPantalla(), g_Opciones->GetAltoPantalla());
    }
}

void InventarioIntercambio::Draw(GEAreaDibujo& area) {
    // The game screen draws its window tree, and with it the controls.
    if (g_SupraInterfaz)
        g_SupraInterfaz->Draw(area);
    else if (arbol)
        arbol->Draw(area);
    // The held item is drawn after the window tree so that it lies over grids and buttons.
    if (modo == MODO_ARRASTRE && arrastrado) {
        if (temporal) {
            // The window's magazine or rag: the companion icon of the item it comes from.
            const DimCuad* d = arrastrado->GetDimCuad();
            // kNumIconosCuad stands for no companion icon, the same limit that Load tests against.
            const uint32_t compania = d ? GetIconoCuadTipo(uint32_t(d->icono)) : kNumIconosCuad;
            const char* nombre = NombreIconoCuad(compania);
            if (GEBitmap* b = nombre && graficos ? graficos->FindGrafico(nombre) : nullptr)
                area.DrawBitmap(arrastreX, arrastreY, b);
        } else {
            DibujaIconoObjeto(area, graficos, arrastrado, arrastreX, arrastreY, DIBUJO_NORMAL);
        }
    } else if (modo == MODO_MANDO && seleccionMando && rejillaMando) {
        int32_t x = 0, y = 0;
        rejillaMando->CeldaAPixel(columnaMando, filaMando, x, y);
        DibujaIconoObjeto(area, graficos, seleccionMando, x, y, DIBUJO_NORMAL);
    }
    // The picture box steps its effect with each frame drawn and goes once the effect has ended.
    if (cajaVisible && imagenCaja) {
        revelado.Avanza(imagenCaja);
        // Dibuja answers true when the effect is over, and the box is then removed. Avanza has to
        // run before it in each frame.
        if (revelado.Dibuja(area, xCaja, yCaja, imagenCaja)) OcultaCaja();
    }
}

// ---- The gamepad.

void NavegacionInventario::OnBoton(InventarioIntercambio& v, int32_t boton, bool conDiez) {
    // The pad works in two states. While NAVEGANDO, buttons 4 to 7 step up, down, left and right
    // between items, 1 goes to the other grid and 2 picks the item up. While MOVIENDO the same
    // four move the target cell, 2 sets the item down and 0 drops it on the ground. Without a
    // selected item that lies in the current grid nothing happens.
    RejillaInventario* r = v.rejillaMando;
    if (!r || !r->cuadricula || !v.seleccionMando) return;
    const CuadriculaMochila* g = r->cuadricula;
    const ColocacionMochila* p = g->FindItem(v.seleccionMando);
    if (!p) return;
    int32_t w = 1, h = 1;
    GetHuellaMochila(v.seleccionMando, p->rotado != 0, &w, &h);
    const auto selecciona = [&v, r](Bicho* o) {
        if (!o) return;
        v.seleccionMando = o;
        if (const ColocacionMochila* q = r->cuadricula->FindItem(o)) v.columnaMando = q->x, v.filaMando = q->y;
        r->SetEsquinas(o);
    };
    if (estado == NAVEGANDO) {
        switch (boton) {
            case 1: {
                RejillaInventario* otra = r == v.rejillaDueno ? v.rejillaPareja : v.rejillaDueno;
                if (otra && v.SeleccionaPrimero(otra)) return;
                return;
            }
            case 2:
                v.modo = InventarioIntercambio::MODO_MANDO;
                v.columnaMando = p->x, v.filaMando = p->y;
                estado = MOVIENDO;
                return;
            case 4:
            case 5: {
                const int32_t paso = boton == 4 ? -1 : 1;
                // Going down starts below the item's last row, p->y + h; going up starts at the
                // row above its first. The item's own height is thus stepped over.
                for (int32_t f = boton == 4 ? p->y - 1 : p->y + h; f >= 0 && f < g->alto; f += paso)
                    for (int32_t d = 0; d < g->ancho; ++d)
                        for (int32_t c : {p->x + d, p->x - d}) {
                            Bicho* o = c >= 0 && c < g->ancho ? ObjetoEn(r, c, f) : nullptr;
                            if (o && o != v.seleccionMando) return selecciona(o);
                        }
                return;
            }
            case 6:
                // Leftward only the item's top row is searched; rightward all the rows it spans
                // are, starting beyond its width.
                for (int32_t c = p->x - 1; c >= 0; --c)
                    if (Bicho* o = ObjetoEn(r, c, p->y); o && o != v.seleccionMando) return selecciona(o);
                return;
            case 7:
                for (int32_t f = p->y; f < p->y + h; ++f)
                    for (int32_t c = p->x + w; c < g->ancho; ++c)
                        if (Bicho* o = ObjetoEn(r, c, f); o && o != v.seleccionMando) return selecciona(o);
                return;
            case 9:
                if (conDiez) v.Cierra();
                return;
            default: return;
        }
    }
    // Moving the item with the pad.
    switch (boton) {
        case 4:
            if (v.filaMando > 0) --v.filaMando;
            return;
        case 5:
            // The whole height must stay inside: an item 2 high in a grid of 6 rows stops at row
            // 4.
            if (v.filaMando + h < g->alto) ++v.filaMando;
            return;
        case 6:
            if (v.columnaMando > 0)
                --v.columnaMando;
            else if (r == v.rejillaPareja && v.rejillaDueno && v.rejillaDueno->cuadricula)
                v.rejillaMando = v.rejillaDueno, v.columnaMando = v.rejillaDueno->cuadricula->ancho - 1;
            return;
        case 7:
            if (v.columnaMando < g->ancho - 1)
                ++v.columnaMando;
            else if (r == v.rejillaDueno && v.rejillaPareja)
                v.rejillaMando = v.rejillaPareja, v.columnaMando = 0;
            return;
        case 2:
        case 9: {
            // Button 9 sets the item down like button 2 and then closes the window, but only
            // together with conDiez.
            if (boton == 9 && !conDiez) return;
            RejillaInventario* destino = v.rejillaMando;
            Bicho* origen = v.seleccionMando->contenedor;
            Bicho* duenoDestino = destino->GetDueno();
            // If the item does not fit, no order is given and the pad's cell returns to where the
            // item lies.
            if (destino->cuadricula->Cabe(v.seleccionMando, v.columnaMando, v.filaMando, false, nullptr, nullptr)) {
                Orden o;
                if (duenoDestino == origen) {
                    o = NuevaOrden("V_COLOCA_OBJETO");
                    o.SetRef(0, origen);
                    o.SetRef(4, v.seleccionMando);
                    o.SetPalabra(8, v.columnaMando);
                    o.SetPalabra(12, v.filaMando);
                } else {
                    o = NuevaOrden("V_PASA_OBJETO");
                    o.SetRef(0, duenoDestino);
                    o.SetRef(4, origen);
                    o.SetRef(8, v.seleccionMando);
                    o.SetPalabra(12, v.columnaMando);
                    o.SetPalabra(16, v.filaMando);
                }
                v.DaOrden(DaOrdenDe(origen, duenoDestino), o);
            } else {
                v.rejillaMando = v.RejillaDeDueno(origen);
                v.columnaMando = p->x, v.filaMando = p->y;
            }
            v.Sonido(kSonidoRechazo);
            v.modo = InventarioIntercambio::MODO_NADA;
            estado = NAVEGANDO;
            // Closing comes last because Cierra clears the selection and the grids used above.
            if (boton == 9) v.Cierra();
            return;
        }
        case 0: {
            Bicho* o = v.seleccionMando;
            // Asked while modo is still MODO_MANDO, because PuedeSoltarAlSuelo then takes the
            // holder from the pad's grid and not from a drag.
            if (v.PuedeSoltarAlSuelo(o)) {
                Orden orden = NuevaOrden("V_SUELTA_BICHO_DESDE_INVENTARIO");
                orden.SetRef(0, o->contenedor);
                orden.SetRef(4, o);
                v.DaOrden(o->contenedor, orden);
                v.Sonido(kSonidoSuelo);
            }
            v.modo = InventarioIntercambio::MODO_NADA;
            estado = NAVEGANDO;
            return;
        }
        default: return;
    }
}

// ---- The holder.

VentanaInventario::VentanaInventario() = default;

VentanaInventario::~VentanaInventario() { Libera(); }

// The name INVENTARIO gives the path DATA\INTERFAZ\INVENTARIO.GRL. On failure the message stays in
// error and 1 is returned.
int VentanaInventario::CargaLibreria(const char* nombre) {
    char ruta[128];
    std::snprintf(ruta, sizeof ruta, "DATA\\INTERFAZ\\%s.GRL", nombre);
    if (graficos->GetLibreria(ruta)) return 0;
    std::snprintf(error, sizeof error, "the inventory library %s could not be loaded", ruta);
    std::fprintf(stderr, "kstv2: %s\n", error);
    return 1;
}

int VentanaInventario::Load() {
    Libera();
    error[0] = '\0';
    graficos = std::make_unique<GestorLibreriasGraficas>();
    ventana = std::make_unique<InventarioIntercambio>();
    graficos->Activa();
    int fallo = CargaLibreria("INVENTARIO");
    if (!fallo && g_Mundo) {
        // Goes through everyone in the world and loads what the window might have to show: the
        // pictures of their backpack grids, their own icons and the companion icons. The first
        // library that fails ends the loop and makes Load fail.
        for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin() && !fallo; it.Next()) {
            const Bicho* b = it.Get();
            if (b->cuadricula) {
                const uint32_t juego = uint32_t(b->cuadricula->grafico);
                const char* principal = NombreGraficoCuad(juego);
                const char* extra = GetGraficoCuad(juego);
                if (principal) fallo = CargaLibreria(principal);
                if (!fallo && extra && *extra) fallo = CargaLibreria(extra);
            }
            if (const DimCuad* d = b->GetDimCuad(); d && !fallo) {
                const char* icono = NombreIconoCuad(uint32_t(d->icono));
                if (icono) fallo = CargaLibreria(icono);
                const uint32_t compania = GetIconoCuadTipo(uint32_t(d->icono));
                if (!fallo && compania < kNumIconosCuad) fallo = CargaLibreria(NombreIconoCuad(compania));
            }
        }
    }
    GestorVentanas* arbol = g_SupraInterfaz ? g_SupraInterfaz->GetGestorVentanas() : nullptr;
    if (!fallo) fallo = ventana->Init(graficos.get(), arbol);
    if (fallo) {
        const std::string mensaje = error;
        Libera();
        std::snprintf(error, sizeof error, "%s", mensaje.c_str());
        return 1;
    }
    // Set last: until then Abre, Actualiza, Draw and OnEvento do nothing and GetCursor gives 0.
    valido = 1;
    return 0;
}

void VentanaInventario::Libera() {
    valido = 0;
    // The window goes before the graphics, because it keeps a plain pointer to them.
    if (ventana) ventana->Libera();
    ventana.reset();
    graficos.reset();
}

void VentanaInventario::Abre(Bicho* dueno, Bicho* pareja) {
    if (!valido || !ventana || !dueno) return;
    ventana->SetDueno(dueno, true, true);
    if (!ventana->IsAbierta()) {
        // An owner without a backpack grid shows nothing: back to the game, without examining.
        Orden o;
        o.tipo = GetTipoOrdenDeNombre("V_DEJA_DE_EXAMINAR");
        if (SubInterfaz* panel = PanelDe(dueno)) panel->OnOrden(o, 0);
        if (ServiciosPantalla* s = GetServiciosPantalla()) s->PideVolverJuego();
        return;
    }
    if (pareja) ventana->SetCompaneroAbierto(pareja);
}

void VentanaInventario::Actualiza() {
    if (valido && ventana) ventana->Actualiza();
}

void VentanaInventario::Draw(GEAreaDibujo& area) {
    if (valido && ventana) ventana->Draw(area);
}

void VentanaInventario::OnEvento(const EventoInput& e) {
    if (valido && ventana) ventana->OnEvento(e);
}

// Without a loaded window the answer is 0, which is also the number of the arrow cursor.
int32_t VentanaInventario::GetCursor() const { return valido && ventana ? ventana->GetCursor() : 0; }

void VentanaInventario::TerminaUso() {
    if (ventana) ventana->OrdenTerminada();
}
