// Ladders and ladder accesses: description, attachment, the fixed ladder's edge pair, occupancy
// and the saved forms.
#include "Juego/Comportamientos/ComporEscala.h"

#include "Juego/Animacion/Animador.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Bichos/TipoAproximacion.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/MensajesCompor.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mision/LimitesInventario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "Juego/Volumenes/Escala.h"
#include "Juego/Volumenes/VolColision.h"
#include "Juego/Volumenes/VolumenesDatos.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <new>
#include <cstring>

namespace {

// Angles are stored as 32-bit fractions of a full turn, so this factor is 2^32 / 360. Ninety
// degrees comes to about 0x40000000, the same value as kCuartoVuelta.
constexpr float kGradosEscala = 11930464.71f;
// Length of one sheet, used when the global parameters are absent or lack LONGITUD_SABANA.
constexpr float kSabanaEscala = 80.0f;
// The extra height of a ladder against a raised wall top while unrolled, and how far its top
// point reaches over the wall.
constexpr float kAlturaMuroAlto = 24.83f;
constexpr float kAvanceMuroAlto = 22.14f;
// Unroll frames per unit of a sheet's length, and height per frame of the other ladders.
constexpr float kFramesPorSabana = 0.104166664f;
// In use this is the height that an animation covers in its frame count less two. With 30 frames
// and a height of 400, 400 * 28 / 817.63 gives 13, plus one makes 14 frames to play.
constexpr float kAlturaPorFrame = 817.63f;
constexpr float kAlturaCorteRecogida = 20.0f;
constexpr uint32_t kCuartoVuelta = 0x40000000u;

// One routine serves both directions, and grabar tells the stream whether to write or read. Errors
// are not tested per element but once at the end, so v may be partly filled when this returns
// false.
bool FloatsEscala(int grabar, StreamGrabacion* s, float* v, int32_t n) {
    for (int32_t i = 0; i < n; i++) s->SerializaFloat(grabar, v[i]);
    return !s->HayError();
}

// Padding that keeps the saved layout: zeros go out, and whatever is read back is dropped. The
// buffer holds four bytes, so n must not exceed 4.
bool RellenoEscala(int grabar, StreamGrabacion* s, int32_t n) {
    uint8_t cero[4] = {};
    s->Serializa(grabar, cero, n);
    return !s->HayError();
}

// The order of the list is the order in the stream, so moving a pointer in a caller's list changes
// the saved format.
bool BytesEscala(int grabar, StreamGrabacion* s, std::initializer_list<uint8_t*> campos) {
    for (uint8_t* b : campos) s->SerializaUint8(grabar, *b);
    return !s->HayError();
}

bool EnterosEscala(int grabar, StreamGrabacion* s, std::initializer_list<int32_t*> campos) {
    for (int32_t* v : campos) s->SerializaInt32(grabar, *v);
    return !s->HayError();
}

// The SerializaRef helpers report failure with a nonzero value, the reverse of the bool helpers
// above, hence the opposite tests. The result of FloatsEscala can be ignored here because the last
// line asks the stream again.
bool DestinoGuardado(int grabar, StreamGrabacion* s, DestinoEscala& d) {
    if (SerializaRefSector(grabar, d.poligono, s)) return false;
    FloatsEscala(grabar, s, d.pos, 3);
    s->SerializaUint32(grabar, d.angulo);
    return !s->HayError();
}

void CopiaPunto(float* a, const float* b) { a[0] = b[0], a[1] = b[1], a[2] = b[2]; }

// Gives null without a world, without an entity or with a negative scenario index, so callers have
// to test the result before searching it for polygons.
Sector* SectorEscala(const Bicho* b) {
    return g_Mundo && b && b->escenario >= 0 ? g_Mundo->GetSector(uint32_t(b->escenario)) : nullptr;
}

// A destination child: its point, scenario and heading; its polygon is the highest at most 0.1
// above the point in that scenario.
void LeeDestino(const NodoMsb* n, const char* claveAngulo, DestinoEscala& d, Esfera*& zona) {
    // Cleared first, so that a missing child leaves a null polygon. The rest of the class takes
    // that null as "no destination on this side".
    d = DestinoEscala{};
    if (!n) return;
    // ( class [ description ] ): a class the volume registry lacks or a failing read gives none.
    const NodoMsb* z = n->FindTag("ZONASEL");
    const NodoMsb* clase = z ? z->GetElemento(0) : nullptr;
    const char* nombre = clase ? clase->GetCadena() : nullptr;
    // The slot is overwritten without freeing what it held, so it must be null on entry. Init
    // guarantees this by calling LiberaPropia before it reads the destinations.
    if (nombre && RegistroVolumenes::FindEntrada(nombre)) {
        zona = RegistroVolumenes::Create(nombre);
        if (zona && zona->Load(z->GetElemento(1)) != 0) RegistroVolumenes::Destruye(zona), zona = nullptr;
    }
    n->GetVector3Tag("XYZ", d.pos[0], d.pos[1], d.pos[2], 0, 0, 0);
    char esc[51] = {};
    n->GetCadenaTag("ESC", esc, 50, "");
    // The step through int64_t makes negative headings wrap, since converting a negative float
    // straight to an unsigned type is undefined. An angle of -90 gives about -1073741824, which
    // wraps to about 0xC0000000.
    d.angulo = uint32_t(int64_t(n->GetFloatTag(claveAngulo, 0) * kGradosEscala));
    // An empty or unknown scenario name gives -1, then a null sector and a null polygon, so the
    // destination counts as absent even though its point was read.
    const int32_t i = g_Mundo && esc[0] ? g_Mundo->FindIndiceEscenario(esc) : -1;
    Sector* s = i >= 0 ? g_Mundo->GetSector(uint32_t(i)) : nullptr;
    d.poligono = s ? s->FindPoligonoZ(d.pos[0], d.pos[1], d.pos[2]) : nullptr;
}

// Where the segment p -> q crosses the edge: its parameter along p -> q; false when it does not.
bool CruzaArista(const AristaPoligono* e, const float p[3], const float q[3], float& t) {
    if (!e || !e->v0) return false;
    const float rx = q[0] - p[0], ry = q[1] - p[1];
    // Solves p + t*r = v0 + u*e with cross products. For p (0,0), q (10,0) and an edge from (4,-5)
    // with direction (0,10), den is 100, t is 0.4 and u is 0.5, so they cross.
    const float den = rx * e->dy - ry * e->dx;
    // Parallel lines, and a segment with no length in plan, give a denominator near zero and count
    // as not crossing. This also avoids the division by zero.
    if (std::fabs(den) < 1e-6f) return false;
    const float wx = e->v0->x - p[0], wy = e->v0->y - p[1];
    t = (wx * e->dy - wy * e->dx) / den;
    const float u = (wx * ry - wy * rx) / den;
    // Both parameters must lie in 0..1, ends included, so touching an end of the edge or of the
    // segment counts as a crossing. On false, t may still have been written and has no meaning.
    return t >= 0 && t <= 1 && u >= 0 && u <= 1;
}

// The edge of the polygon that the segment p -> q crosses first.
AristaPoligono* AristaCruzada(const PoligonoSuelo* pol, const float p[3], const float q[3]) {
    AristaPoligono* mejor = nullptr;
    // A crossing has t of at most 1, so starting at 2 lets the first one found win. On equal
    // values the earlier edge stays, because the comparison is strict.
    float tMejor = 2;
    for (int32_t i = 0; pol && i < pol->GetNumAristas(); i++) {
        float t = 0;
        if (CruzaArista(pol->GetArista(i), p, q, t) && t < tMejor) mejor = pol->GetArista(i), tMejor = t;
    }
    return mejor;
}

// The point d units from base into the edge's polygon, z on that polygon.
void PuntoDentro(const AristaPoligono* e, const float base[3], float d, float out[3]) {
    // PuntoInterior supplies x and y, and the height is then read at that moved point rather than
    // at base, so a sloping floor gives the right z. An edge without a polygon keeps the height of
    // base.
    AristaPoligono::PuntoInterior(e, base, d, out);
    out[2] = e->poligono ? e->poligono->GetAlturaEn(out[0], out[1]) : base[2];
}

// The ladder's state as its selection volume reads it.
bool LeeEstadoEscala(const Bicho* b, EstadoEscala& e) {
    // The entity may be of another kind or have no behaviour. The cast then gives null and e is
    // left untouched.
    const auto* c = b ? dynamic_cast<const ComporEscala*>(b->GetComportamiento()) : nullptr;
    if (!c) return false;
    const RegistroEscala& r = c->registro;
    e = EstadoEscala{};
    // Folded: a rolled portable ladder, or one not set up between two floors.
    e.compacta = (r.portatil && !r.desenrollada) || !(r.altura > 0);
    e.atada = r.sabana && r.enCama;
    e.superior = r.automatica && !r.desenrollada;
    e.autoOrientada = r.portatil || !r.aristaAbajo;
    e.longitud = r.altura;
    // The top comes first here, the reverse of the sides in Publica, where index 0 is the foot.
    e.alturaExtremos[0] = r.puntoArriba[2];
    e.alturaExtremos[1] = r.puntoAbajo[2];
    if (const AristaPoligono* a = r.aristaAbajo) {
        // Only the direction of the wall matters, so the edge is scaled to length 1: (30,40) has
        // length 50 and becomes (0.6,0.8). An edge of no length leaves the default direction.
        const float l = std::sqrt(a->dx * a->dx + a->dy * a->dy);
        if (l > 0) e.direccionPared[0] = a->dx / l, e.direccionPared[1] = a->dy / l;
    }
    return true;
}
// This constant exists for its side effect: during static initialisation the comma expression
// installs LeeEstadoEscala as the reader that Escala calls. Nothing reads its value, hence the
// attribute.
[[maybe_unused]] const bool kEstadoEscala = (Escala::leeEstado = &LeeEstadoEscala, true);

} // namespace

// ---- RegistroEscala

void RegistroEscala::Publica() {
    // Copies the ladder's own fields into the DatosAcceso and DatosEscala parts, which are
    // separate copies. Code that changes a polygon, point, edge, height or flag used here must
    // call this afterwards, or those parts keep the old values.
    DatosAcceso::listo = desenrollada;
    DatosAcceso::accesos[0] = poligonoAbajo ? 1 : 0;
    CopiaPunto(DatosAcceso::puntoAcceso, puntoAbajo);
    DatosAcceso::poligonoAcceso = poligonoAbajo;
    DatosAcceso::objeto = bichoVentana;
    DatosAcceso::flag = colgadaDeVentana;
    // In the paired arrays index 0 is the foot and index 1 the top. The alternatives follow the
    // same order, with the way down at 0 and the way up at 1.
    DatosEscala::poligonos[0] = poligonoAbajo;
    DatosEscala::poligonos[1] = poligonoArriba;
    CopiaPunto(DatosEscala::puntos[0], puntoAbajo);
    CopiaPunto(DatosEscala::puntos[1], puntoArriba);
    DatosEscala::aristas[0] = aristaAbajo;
    DatosEscala::aristas[1] = aristaArriba;
    // A destination is where the ladder really leads on its side.
    DatosEscala::alternativas[0] = destinoBajada.poligono;
    CopiaPunto(DatosEscala::puntosAlternativos[0], destinoBajada.pos);
    DatosEscala::alternativas[1] = destinoSubida.poligono;
    CopiaPunto(DatosEscala::puntosAlternativos[1], destinoSubida.pos);
    DatosEscala::longitud = altura;
    DatosEscala::bloqueada = usable ? 0 : 1;
    DatosEscala::objeto = bichoVentana;
}

// ---- ComporEscala

ComporEscala::~ComporEscala() { ComporEscala::LiberaPropia(); }

// Returns the object to its defaults as well as freeing what it owns, so Init can use it as a
// reset. It can be run repeatedly because the zones are set to null once destroyed.
void ComporEscala::LiberaPropia() {
    activada = 1;
    std::memset(puntoBajo, 0, sizeof puntoBajo);
    std::memset(puntoAlto, 0, sizeof puntoAlto);
    registro = RegistroEscala{};
    estadoDesenrollado = QUIETA;
    usuario = nullptr;
    // Only zones still held here are destroyed. CreaAcceso sets the slot to null when it gives a
    // zone to an access entity, so that zone is not freed twice.
    for (Esfera*& z : zonasDestino) RegistroVolumenes::Destruye(z), z = nullptr;
    temporizador = contadorBalanceo = pasosAnimacion = 0;
}

void ComporEscala::Libera() {
    LiberaPropia();
    Compor::Libera();
}

// The base reads its part first and its error code is passed on. The ladder's fields are then
// reset before the description is read, so nothing of an earlier Init survives, and a null
// description leaves the defaults.
int ComporEscala::Init(NodoMsb* p) {
    if (int r = ComporMarco::Init(p)) return r;
    LiberaPropia();
    RegistroEscala& r = registro;
    if (p) {
        activada = p->GetIntTag("ACTIVADA", 1) != 0;
        const bool portatil = p->GetBoolTag("PORTATIL", false);
        r.automatica = p->GetBoolTag("AUTOMATICA", false);
        r.sabana = p->GetIntTag("SABANA", 0) != 0;
        r.enCama = p->GetIntTag("EN_CAMA", 0) != 0;
        r.dibujarNoPreferente = p->GetBoolTag("DIBUJAR_COMO_NO_PREFERENTE", false);
        r.accesoEscotilla = p->GetBoolTag("ACCESO_ESCOTILLA", false);
        if (r.sabana) r.numUnidades = p->GetIntTag("NUMUNIDADES", 1);
        p->GetVector3Tag("PUNTOALTO", puntoAlto[0], puntoAlto[1], puntoAlto[2], 0, 0, 0);
        p->GetVector3Tag("PUNTOBAJO", puntoBajo[0], puntoBajo[1], puntoBajo[2], 0, 0, 0);
        LeeDestino(p->FindTag("DESTINO_SUBIDA"), "ANGULO_SUBIDA", r.destinoSubida, zonasDestino[0]);
        LeeDestino(p->FindTag("DESTINO_BAJADA"), "ANGULO_BAJADA", r.destinoBajada, zonasDestino[1]);
        // A sheet rope is portable whatever PORTATIL says. The other branches rely on this, since
        // they test portatil before looking at the kind of ladder.
        r.portatil = portatil || r.sabana;
    }
    if (r.sabana)
        r.longitudSabana = g_ParametrosGlobales
                               ? g_ParametrosGlobales->GetParametroFloat("LONGITUD_SABANA", kSabanaEscala)
                               : kSabanaEscala;
    // A fixed ladder can be climbed from the start. Portable and automatic ones become usable when
    // TerminaBalanceo ends their unrolling.
    r.usable = !r.portatil && !r.automatica;
    r.Publica();
    return 0;
}

// The type follows from the flags, so they must be set before SetBicho or PostCargaPartida asks
// for it. A portable hatch ladder shares the sheet type, while a hatch ladder that is not portable
// is a plain TPB_ESCALA.
uint32_t ComporEscala::TipoPropio() const {
    if (!registro.portatil) return TPB_ESCALA;
    return registro.sabana || registro.accesoEscotilla ? TPB_ESCALA_SABANA : TPB_ESCALA_ENROLLABLE;
}

int ComporEscala::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    registro.bichoEscala = dueno;
    dueno->tipo = TipoPropio();
    // The entity gets a pointer into this object's record, not a copy. It must not outlive the
    // behaviour, which is why QuitaBicho clears it.
    dueno->datosTipo = registro.GetDatos();
    if (registro.portatil) {
        dueno->flagsC |= kEscalaTransportable;
    } else if (registro.automatica || registro.accesoEscotilla) {
        dueno->flagsB &= ~kEscalaEnUso;
        dueno->flagsC &= ~kEscalaTransportable;
    } else {
        // A fixed ladder carries the flag from the moment it is attached. The portable and
        // automatic ones gain it at the end of unrolling and lose it when rolling up starts.
        dueno->flagsB |= kEscalaEnUso;
    }
    registro.Publica();
    return 0;
}

void ComporEscala::QuitaBicho() {
    if (bicho) {
        // Type and data are cleared only while they still point at this ladder's record, so data
        // set by something else in the meantime is left alone.
        if (bicho->datosTipo == registro.GetDatos()) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsB &= ~kEscalaEnUso;
        bicho->flagsC &= ~kEscalaTransportable;
        // This has to come before Compor::QuitaBicho, because AbreAristas needs the entity both to
        // open the passage and to recognise its own claim on the edges.
        if (!SabanaAlAire()) AbreAristas();
    }
    registro.bichoEscala = nullptr;
    Compor::QuitaBicho();
}

// Counts climbers per place. The index is not checked and has to be 0, 1 or 2, the three counters
// that are saved. The first occupant of a portable ladder also stops it from being picked up.
void ComporEscala::AddOcupante(int i) {
    registro.ocupado[i]++;
    if (bicho && registro.portatil && !registro.automatica && !registro.accesoEscotilla)
        bicho->flagsC &= ~kEscalaTransportable;
}

void ComporEscala::RemoveOcupante(int i) {
    // The count stops at zero, so an extra removal does no harm to later arrivals.
    if (registro.ocupado[i] > 0) registro.ocupado[i]--;
    // The ladder can be carried again only once IsOcupado reports nobody on it, not as soon as one
    // of several climbers leaves.
    if (bicho && registro.portatil && !registro.automatica && !registro.accesoEscotilla && !registro.IsOcupado())
        bicho->flagsC |= kEscalaTransportable;
}

// Sets both edges or neither. Adjacent polygons give their shared edge directly; otherwise the
// line between the described points picks the edge it crosses on each side. Both polygons must be
// known beforehand.
bool ComporEscala::BuscaAristas() {
    RegistroEscala& r = registro;
    r.aristaAbajo = r.aristaArriba = nullptr;
    if (!r.poligonoAbajo || !r.poligonoArriba) return false;
    AristaPoligono* abajo = r.poligonoAbajo->FindAristaHacia(r.poligonoArriba);
    AristaPoligono* arriba = r.poligonoArriba->FindAristaHacia(r.poligonoAbajo);
    if (!abajo || !arriba) {
        abajo = AristaCruzada(r.poligonoAbajo, puntoBajo, puntoAlto);
        arriba = AristaCruzada(r.poligonoArriba, puntoAlto, puntoBajo);
    }
    // The pair closes an edge with its twin: an edge without one cannot be registered.
    if (abajo && arriba && abajo->gemela == arriba) {
        r.aristaAbajo = abajo;
        r.aristaArriba = arriba;
    }
    return r.aristaAbajo != nullptr;
}

void ComporEscala::ColocaEnArista() {
    RegistroEscala& r = registro;
    float t = 0;
    // If the line between the two points misses the edge, nothing moves and the points that
    // PostInit took from the description remain.
    if (!CruzaArista(r.aristaAbajo, puntoAlto, puntoBajo, t)) return;
    float cruce[3] = {puntoAlto[0] + t * (puntoBajo[0] - puntoAlto[0]),
                      puntoAlto[1] + t * (puntoBajo[1] - puntoAlto[1]), 0};
    float pos[3] = {cruce[0], cruce[1], 0};
    // The crossing lies exactly on the border, so the position is first drawn towards the
    // polygon's centre and only then used to read the floor height.
    r.poligonoAbajo->AcercaPuntoAlCentro(pos[0], pos[1]);
    pos[2] = r.poligonoAbajo->GetAlturaEn(pos[0], pos[1]);
    cruce[2] = pos[2];
    // Climbers get on and off a little away from the wall: 12 units into the lower polygon and 10
    // into the upper one, both measured from the crossing.
    PuntoDentro(r.aristaAbajo, cruce, 12.0f, r.puntoAbajo);
    PuntoDentro(r.aristaArriba, cruce, 10.0f, r.puntoArriba);
    // The ladder faces the wall: against the lower edge's inward normal.
    const float nx = r.puntoAbajo[0] - cruce[0], ny = r.puntoAbajo[1] - cruce[1];
    // The foot point minus the crossing points away from the wall, and negating it turns the
    // ladder towards the wall. If both coincide there is no direction, and the entity keeps its
    // heading.
    const uint32_t angulo = (nx != 0 || ny != 0) ? AnguloDeVector(-nx, -ny) : bicho->angulo;
    bicho->flagsD |= kPosicionFija;
    bicho->SetPosicionPoligono(pos, r.poligonoAbajo, angulo);
}

// Marks both edges as taken by this ladder and closes the passage in the world. It does nothing
// unless the pair is complete, so callers need not check for ladders without edges.
void ComporEscala::CierraAristas() {
    RegistroEscala& r = registro;
    if (!bicho || !r.aristaAbajo || !r.aristaArriba) return;
    r.aristaAbajo->escala = r.aristaArriba->escala = bicho;
    if (g_Mundo) g_Mundo->CierraPuerta(bicho);
}

// Undoes CierraAristas. An edge is released only if it names this ladder, so a claim that another
// ladder has made on the same edge survives.
void ComporEscala::AbreAristas() {
    RegistroEscala& r = registro;
    if (g_Mundo && bicho) g_Mundo->AbrePuerta(bicho);
    for (AristaPoligono* e : {r.aristaAbajo, r.aristaArriba})
        if (e && e->escala == bicho) e->escala = nullptr;
}

// Takes one of three ways out: portable ladders are shown rolled and wait, hatch ladders go to
// PostInitEscotilla, and fixed or automatic ones are fitted to the two floors around their
// described points.
void ComporEscala::PostInit() {
    if (!activo || !bicho) return;
    RegistroEscala& r = registro;
    if (r.sabana) {
        // The stack limit of a sheet rope bounds its sheets; a rolled rope has at least one.
        const int32_t limite = GetMaxFusionables(TPB_ESCALA_SABANA);
        // A limit of zero or less means no cap. With a limit of 5, eight sheets become 5; a rolled
        // rope with 0 becomes 1.
        if (limite > 0 && r.numUnidades > limite) r.numUnidades = limite;
        if (!r.desenrollada && r.numUnidades < 1) r.numUnidades = 1;
    }
    if (r.portatil) {
        PlayDesenrollar(-1, 1);
        AplicaOrden();
        bicho->ResetAnimacion();
        ColocaZona();
        if (r.sabana && r.enCama && g_Mundo) {
            // Lying on a bed it is picked, not drawn as a ladder: its model goes.
            g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
            g_Mundo->AddBichoAListas(bicho, LISTA_SELP);
            if (bicho->animador) bicho->animador->LiberaPartes();
        }
        r.Publica();
        return;
    }
    if (r.accesoEscotilla) {
        PostInitEscotilla();
        return;
    }
    Sector* s = SectorEscala(bicho);
    r.poligonoArriba = s ? s->FindPoligonoZ(puntoAlto[0], puntoAlto[1], puntoAlto[2]) : nullptr;
    r.poligonoAbajo = s ? s->FindPoligonoZ(puntoBajo[0], puntoBajo[1], puntoBajo[2]) : nullptr;
    // Both floors are needed. If either is missing, both are dropped and the ladder is
    // deactivated, and the return skips the edges, the zone and the accesses.
    if (!r.poligonoArriba || !r.poligonoAbajo) {
        r.poligonoArriba = r.poligonoAbajo = nullptr;
        activada = 0;
        r.Publica();
        return;
    }
    // Until the pair is crossed, the points are the description's, on their polygons.
    CopiaPunto(r.puntoAbajo, puntoBajo);
    CopiaPunto(r.puntoArriba, puntoAlto);
    r.puntoAbajo[2] = r.poligonoAbajo->GetAlturaEn(puntoBajo[0], puntoBajo[1]);
    r.puntoArriba[2] = r.poligonoArriba->GetAlturaEn(puntoAlto[0], puntoAlto[1]);
    // An automatic ladder is excluded because it handles the raised top itself: PostInitAutomatica
    // records it, and DespliegaSola adds the extra height when it unrolls.
    const bool muroAlto = (r.poligonoArriba->flags & PoligonoSuelo::kTransitableCaidas) && !r.automatica;
    // BuscaAristas has to stay on the left of the condition. It fills in the edges that the next
    // branch tests, and short-circuiting would skip it for every ladder that is not against a
    // raised top.
    if (BuscaAristas() && muroAlto) {
        // Against a raised wall top: stood on the upper edge where the entity projects onto it.
        AristaPoligono* e = r.aristaArriba;
        const float l2 = e->dx * e->dx + e->dy * e->dy;
        // Projects the entity onto the edge as a fraction of its length. For an edge from (0,0)
        // with direction (10,0), an entity at (4,3) gives 0.4, while one at (15,3) gives 1.5 and
        // is held to 1, the far end.
        float t = l2 > 0 ? ((bicho->pos[0] - e->v0->x) * e->dx + (bicho->pos[1] - e->v0->y) * e->dy) / l2 : 0;
        t = t < 0 ? 0 : (t > 1 ? 1 : t);
        const float punto[3] = {e->v0->x + t * e->dx, e->v0->y + t * e->dy, e->h0 + t * (e->h1 - e->h0)};
        // ColocaContraPared clears both destinations, so the described ones are kept aside and put
        // back after it.
        const DestinoEscala subida = r.destinoSubida, bajada = r.destinoBajada;
        ColocaContraPared(e, punto, false);
        r.destinoSubida = subida, r.destinoBajada = bajada;
    } else if (r.aristaAbajo) {
        ColocaEnArista();
        // Measured after ColocaEnArista, which may have moved both points onto other heights of
        // their floors.
        r.altura = r.puntoArriba[2] - r.puntoAbajo[2];
    } else {
        r.altura = r.puntoArriba[2] - r.puntoAbajo[2];
    }
    // With a destination above, the climber leaves the ladder 50 units short of its height,
    // straight over the foot. A foot at 100 and a height of 300 give an exit at 350.
    if (r.destinoSubida.poligono)
        r.puntoSalidaArriba[0] = r.puntoAbajo[0], r.puntoSalidaArriba[1] = r.puntoAbajo[1],
        r.puntoSalidaArriba[2] = r.puntoAbajo[2] + r.altura - 50.0f;
    // Must come before ColocaZona and Publica, since it can move the top point and replace the
    // upper polygon.
    if (r.automatica) PostInitAutomatica();
    ColocaZona();
    r.Publica();
    if (activada) CierraAristas();
    // Both sides are tried, and CreaAcceso gives null for a side that has no destination polygon.
    CreaAcceso(true);
    CreaAcceso(false);
    if (g_Mundo && (r.destinoSubida.poligono || r.destinoBajada.poligono)) bicho->SetColorFlash(64, 80, 160);
}

void ComporEscala::PostInitEscotilla() {
    RegistroEscala& r = registro;
    CopiaPunto(r.puntoDibujo, puntoAlto);
    CopiaPunto(r.puntoMirada, puntoBajo);
    // The height is the difference between the described points plus 22, so a top at 300 and a
    // foot at 100 give 222.
    r.altura = r.cotaInferiorSabana = puntoAlto[2] - puntoBajo[2] + 22.0f;
    CopiaPunto(r.puntoAbajo, puntoBajo);
    CopiaPunto(r.puntoArriba, puntoAlto);
    if (r.destinoSubida.poligono)
        r.puntoSalidaArriba[0] = r.puntoAbajo[0], r.puntoSalidaArriba[1] = r.puntoAbajo[1],
        r.puntoSalidaArriba[2] = r.puntoAbajo[2] + r.altura - 50.0f;
    r.llegaAlSuelo = 0;
    CreaAcceso(true);
    // The polygons are those of the destinations, not the floors under the ladder's own points,
    // because a hatch leads somewhere else.
    r.poligonoArriba = r.destinoSubida.poligono;
    r.poligonoAbajo = r.destinoBajada.poligono;
    // Each edge is where the destination's heading leaves its polygon.
    auto salida = [](const DestinoEscala& d) -> AristaPoligono* {
        if (!d.poligono) return nullptr;
        // Turns the 32-bit angle into radians: 0x40000000 gives half of pi, so the direction is
        // (0,1).
        const double a = double(d.angulo) * (2.0 * 3.14159265358979323846 / 4294967296.0);
        AristaPoligono* e = nullptr;
        d.poligono->FindAristaSalida(d.pos[0], d.pos[1], float(std::cos(a)), float(std::sin(a)), &e);
        return e;
    };
    r.aristaArriba = salida(r.destinoSubida);
    r.aristaAbajo = salida(r.destinoBajada);
    r.Publica();
    // A hatch ladder does not hold its edges closed. PostCargaPartida and TerminaBalanceo leave it
    // out of closing for the same reason.
    AbreAristas();
}

// Relies on PostInit having found both polygons, as it reads the upper one without a test. It
// leaves the ladder rolled at its top point and selectable, ready for MSG_USADO.
void ComporEscala::PostInitAutomatica() {
    RegistroEscala& r = registro;
    r.contraMuroAlto = (r.poligonoArriba->flags & PoligonoSuelo::kTransitableCaidas) ? 1 : 0;
    if (!r.poligonoArriba->IsTransitable()) {
        // The top is moved just past where the climb's direction leaves the unwalkable top.
        float d[2] = {r.puntoArriba[0] - r.puntoAbajo[0], r.puntoArriba[1] - r.puntoAbajo[1]};
        const float l = std::sqrt(d[0] * d[0] + d[1] * d[1]);
        if (l > 0) {
            d[0] /= l, d[1] /= l;
            const float t = r.poligonoArriba->FindAristaSalida(r.puntoArriba[0], r.puntoArriba[1], d[0], d[1], nullptr);
            // A negative or enormous distance means that no usable exit was found, and the top
            // then stays where it was.
            if (t >= 0 && t < 1e7f) {
                // The extra one percent carries the point over the border, so that the search
                // finds the polygon beyond: an exit 20 units away gives a step of 20.2.
                const float p[3] = {r.puntoArriba[0] + 1.01f * t * d[0], r.puntoArriba[1] + 1.01f * t * d[1],
                                    r.puntoArriba[2]};
                Sector* s = r.poligonoArriba->GetSector();
                if (PoligonoSuelo* otro =
                        s ? s->FindPoligonoDesdeXY(r.puntoArriba[0], r.puntoArriba[1], p[0], p[1], r.poligonoArriba)
                          : nullptr) {
                    r.poligonoArriba = otro;
                    CopiaPunto(r.puntoArriba, p);
                    r.puntoArriba[2] = otro->GetAlturaEn(p[0], p[1]);
                }
            }
        }
    }
    bicho->SetPosGrafico(r.puntoArriba);
    bicho->SetPuntoMirada(r.puntoArriba);
    // Speed 0 holds the animation at its first frame, the rolled pose that RECOGE_SOLA also
    // returns to.
    PlayDesenrollar(0, 0);
    AplicaOrden();
    bicho->SetPartesVisibles(true);
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
}

// Builds the separate entity that stands at a destination and leads back to this ladder. Any
// failure returns null, and the ladder itself goes on working without that access.
Bicho* ComporEscala::CreaAcceso(bool subida) {
    const DestinoEscala& d = subida ? registro.destinoSubida : registro.destinoBajada;
    Esfera*& zona = zonasDestino[subida ? 0 : 1];
    Sector* sector = d.poligono ? d.poligono->GetSector() : nullptr;
    if (!g_Mundo || !bicho || !sector) return nullptr;
    // The token is cut to the 31 characters a name holds.
    char token[32] = {};
    // The prefix leaves 28 characters for the ladder's name. Ladders whose names agree in those 28
    // would ask for the same token, which the next test catches.
    std::snprintf(token, sizeof token, subida ? "EU_%s" : "ED_%s", bicho->GetNombreToken());
    if (g_Mundo->FindBicho(token, 0)) {
        std::fprintf(stderr, "kstv2: ladder %s: the access name %s is taken, no access made\n", bicho->GetNombreToken(),
                     token);
        return nullptr;
    }
    auto* aproximacion = CreaObjeto<TipoAproximacion>();
    if (!aproximacion) return nullptr;
    aproximacion->SetPorDefecto();
    auto* c = new (std::nothrow) Bicho();
    const int fallo = c ? c->Init(token, "NEUTRAL", "MESC", aproximacion) : 1;
    // A record the entity did not take is freed here.
    if (!c || c->aproximacion != aproximacion) DestruyeObjeto(aproximacion);
    if (fallo) {
        delete c;
        return nullptr;
    }
    // The scenario comes from the destination's polygon, not from the ladder, since the two can be
    // in different scenarios.
    c->escenario = sector->GetIndice();
    CopiaPunto(c->pos, d.pos);
    c->angulo = d.angulo;
    c->poligono = d.poligono;
    c->flagsD |= kPosicionFija;
    if (zona) {
        c->zonaSeleccion = zona;
        // The zone now belongs to the access entity. Without this, LiberaPropia would destroy it a
        // second time.
        zona = nullptr;
    } else if (auto* charco = static_cast<Charco*>(RegistroVolumenes::Create("Charco"))) {
        charco->InitRadio(10);
        c->zonaSeleccion = charco;
    }
    // Made by the registry, so that the saved game names its class.
    auto* acceso = static_cast<ComporAccesoEscala*>(RegistroCompor::Create("ComporAccesoEscala"));
    if (!acceso) {
        delete c;
        return nullptr;
    }
    acceso->Reset();
    // The data go in before the behaviour is attached, because ComporAccesoEscala::SetBicho
    // registers the entity on the polygon stored here.
    acceso->SetAcceso(subida ? 1 : 0, d.pos, d.angulo, d.poligono, bicho);
    c->SetComportamiento(acceso);
    c->Activa();
    g_Mundo->AddBicho(c);
    g_Mundo->AddBichoAListas(c, LISTA_SELE | LISTA_FLAS);
    g_Mundo->AddBichoAListas(bicho, LISTA_FLAS);
    c->SetColorFlash(64, 80, 160);
    c->UpdateZonaSeleccion();
    return c;
}

// Links the loaded record to its entity again: the type, the data pointer and the published copies
// are rebuilt from the flags.
void ComporEscala::PostCargaPartida() {
    if (!activo || !bicho) return;
    RegistroEscala& r = registro;
    r.bichoEscala = bicho;
    bicho->tipo = TipoPropio();
    bicho->datosTipo = r.GetDatos();
    r.Publica();
    const bool cerrada = activada || (r.portatil && r.desenrollada && estadoDesenrollado != RECOGE_PARA_BICHO &&
                                      estadoDesenrollado != RECOGE_SOLA);
    // Claims on the edges are made again after loading. Ladders hung from a window, sheets in the
    // air and hatch ladders are left out, just as when an unrolling ends.
    if (cerrada && !r.colgadaDeVentana && !SabanaAlAire() && !r.accesoEscotilla) CierraAristas();
}

bool ComporEscala::GetTextoInfo(char* texto, int32_t tamano) {
    if (!registro.sabana) return false;
    return TextoPila(texto, tamano, registro.numUnidades, GetMaxFusionables(TPB_ESCALA_SABANA));
}

// The same sequence of calls writes and reads, so its order, widths and padding are the file
// format. A field added, moved or dropped here makes existing saves unreadable.
bool ComporEscala::SerializaItems(int grabar, StreamGrabacion* s) {
    RegistroEscala& r = registro;
    // A placeholder byte: written as zero, ignored on reading. With activada and two bytes of
    // padding it fills four bytes.
    uint8_t libre = 0;
    if (!BytesEscala(grabar, s, {&activada, &libre}) || !RellenoEscala(grabar, s, 2) ||
        !FloatsEscala(grabar, s, puntoBajo, 3) || !FloatsEscala(grabar, s, puntoAlto, 3))
        return false;
    s->SerializaFloat(grabar, r.altura);
    s->SerializaFloat(grabar, r.cotaInferiorSabana);
    for (float* v : {r.puntoArriba, r.puntoAbajo, r.puntoDibujo, r.puntoMirada, r.puntoSalidaArriba})
        if (!FloatsEscala(grabar, s, v, 3)) return false;
    for (PoligonoSuelo** p : {&r.poligonoArriba, &r.poligonoAbajo})
        if (SerializaRefSector(grabar, *p, s)) return false;
    for (AristaPoligono** a : {&r.aristaAbajo, &r.aristaArriba})
        if (SerializaRefPoligonoB(grabar, *a, s)) return false;
    for (DestinoEscala* d : {&r.destinoSubida, &r.destinoBajada, &r.reservado})
        if (!DestinoGuardado(grabar, s, *d)) return false;
    if (SerializaPosMundo(grabar, r.posicionGuardada, s)) return false;
    s->SerializaUint32(grabar, r.anguloGuardado);
    // Ten flags and two bytes of padding make 12 bytes, so a new flag could take a padding byte
    // only if the padding shrinks with it.
    if (!BytesEscala(grabar, s,
                     {&r.portatil, &r.desenrollada, &r.contraMuroAlto, &r.colgadaDeVentana, &r.usable, &r.automatica,
                      &r.accesoEscotilla, &r.sabana, &r.enCama, &r.llegaAlSuelo}) ||
        !RellenoEscala(grabar, s, 2))
        return false;
    s->SerializaFloat(grabar, r.longitudSabana);
    s->SerializaInt32(grabar, r.numUnidades);
    s->SerializaUint8(grabar, r.dibujarNoPreferente);
    if (s->HayError() || SerializaRefBicho(grabar, r.bichoVentana, s) || SerializaRefBicho(grabar, r.bichoEscala, s))
        return false;
    if (!EnterosEscala(grabar, s, {&r.ocupado[0], &r.ocupado[1], &r.ocupado[2], &estadoDesenrollado})) return false;
    if (SerializaRefBicho(grabar, usuario, s)) return false;
    if (!EnterosEscala(grabar, s, {&temporizador, &contadorBalanceo, &pasosAnimacion})) return false;
    if (!grabar) {
        const bool contadores = r.ocupado[0] >= 0 && r.ocupado[1] >= 0 && r.ocupado[2] >= 0;
        // Checked on loading only. A bad state would match no case in TerminaBalanceo, and a
        // negative timer would leave the ladder stuck in mid-swing, since Update does not count it
        // down.
        if (!contadores || r.numUnidades < 0 || r.numUnidades > kMaxUnidades || estadoDesenrollado < QUIETA ||
            estadoDesenrollado > DESPLIEGA_SOLA || temporizador < 0 || pasosAnimacion < 0) {
            s->MarcaError("saved ladder state out of range");
            return false;
        }
        r.Publica();
    }
    return true;
}

// ---- Messages, placement and swings

void ComporEscala::Mensaje(int32_t evento, intptr_t parametro) {
    // Messages are ignored while the behaviour is inactive or has no entity, so the handlers below
    // can use bicho freely.
    if (!activo || !bicho) return;
    RegistroEscala& r = registro;
    switch (evento) {
        case MSG_SACADO:
            ColocaZona();
            PlayDesenrollar(0, 0);
            AplicaOrden();
            bicho->ResetAnimacion();
            break;
        case MSG_METIDO:
            // Matters only for the first time a sheet is taken from its bed: clearing enCama makes
            // later messages of this kind do nothing.
            if (!r.sabana || !r.enCama) break;
            r.enCama = 0;
            // The volume's type is tested first because the static_cast itself checks nothing.
            if (bicho->volumen && bicho->volumen->GetTipo() == VolColision::kCilindro)
                static_cast<ColisionCilindro*>(bicho->volumen)->radio = 12.0f;
            bicho->SetPuntoManejo("ESCALA_DESENROLLABLE");
            break;
        case MSG_USADO:
            // Using an automatic ladder toggles it, but not while someone is on it. A use in
            // mid-swing has no effect either, because both functions refuse any state but QUIETA.
            if (!r.automatica || r.IsOcupado()) break;
            if (r.desenrollada)
                RecogeSola();
            else
                DespliegaSola();
            break;
        case MSG_ESCALA_CONTRA_PARED:
            if (const auto* a = reinterpret_cast<const ArgsEscalaPared*>(parametro))
                ColocaContraPared(a->arista, a->punto, a->compruebaAcceso != 0);
            break;
        case MSG_ESCALA_EN_VENTANA: CuelgaDeVentana(reinterpret_cast<Bicho*>(parametro)); break;
        case MSG_ESCALA_RECOGE: Recoge(reinterpret_cast<Bicho*>(parametro)); break;
        case MSG_ESCALA_DESPLIEGA: Despliega(reinterpret_cast<Bicho*>(parametro)); break;
        case MSG_ESCALA_CANCELA: Cancela(); break;
        default: Compor::Mensaje(evento, parametro); break;
    }
}

// Stands the ladder at punto, with arista as the upper edge and its twin as the lower one. All
// checks come before the first change, so a refusal leaves the old placement intact.
bool ComporEscala::ColocaContraPared(AristaPoligono* arista, const float punto[3], bool compruebaAcceso) {
    AristaPoligono* gemela = arista ? arista->gemela : nullptr;
    if (!activo || !bicho || !gemela || !arista->poligono || !gemela->poligono) return false;
    if (compruebaAcceso && !gemela->TestAccesoDesde(punto)) return false;
    RegistroEscala& r = registro;
    PuntoDentro(arista, punto, 10.0f, r.puntoArriba);
    PuntoDentro(gemela, punto, 12.0f, r.puntoAbajo);
    float pos[3];
    // The entity stands just 0.01 inside the lower polygon, practically against the wall, while
    // climbers use the point 12 units out.
    PuntoDentro(gemela, punto, 0.01f, pos);
    // The heading is at right angles to the edge. The sum may pass a full turn, which the unsigned
    // type wraps round correctly.
    bicho->SetPosicionPoligono(pos, gemela->poligono, AnguloDeVector(gemela->dx, gemela->dy) + kCuartoVuelta);
    r.poligonoArriba = arista->poligono;
    r.poligonoAbajo = gemela->poligono;
    r.aristaAbajo = gemela;
    r.aristaArriba = arista;
    r.destinoSubida = r.destinoBajada = DestinoEscala{};
    r.altura = r.puntoArriba[2] - r.puntoAbajo[2];
    if (arista->poligono->flags & PoligonoSuelo::kTransitableCaidas) {
        ColocaSobreMuro(arista, punto);
    } else {
        r.contraMuroAlto = 0;
        // On an ordinary upper floor, the rolled ladder goes back to the point where it was
        // placed, at the height of that floor.
        r.posicionGuardada = {punto[0], punto[1], arista->poligono->GetAlturaEn(punto[0], punto[1]), arista->poligono};
    }
    if (PoligonoSuelo* p = r.posicionGuardada.poligono) {
        // The saved point can lie exactly on an edge, so it is drawn inside its polygon and its
        // height read again.
        p->AcercaPuntoAlCentro(r.posicionGuardada.x, r.posicionGuardada.y);
        r.posicionGuardada.z = p->GetAlturaEn(r.posicionGuardada.x, r.posicionGuardada.y);
    }
    // Facing across the edge, from the top towards the foot.
    r.anguloGuardado = AnguloDeVector(arista->dy, -arista->dx);
    r.Publica();
    return true;
}

void ComporEscala::ColocaSobreMuro(const AristaPoligono* arista, const float punto[3]) {
    RegistroEscala& r = registro;
    PoligonoSuelo* muro = arista->poligono;
    r.contraMuroAlto = 1;
    // Added on top of the plain difference set by the caller, so this must run after that height
    // is computed, and once per placement.
    r.altura += kAlturaMuroAlto;
    // The top point reaches over the wall to the first floor that can be stood on.
    float arriba[3];
    PoligonoSuelo* encima = nullptr;
    AristaPoligono::PuntoAccesoLejano(arista, punto, kAvanceMuroAlto, arriba, &encima);
    if (encima) r.poligonoArriba = encima, CopiaPunto(r.puntoArriba, arriba);
    const float l = std::sqrt(arista->dx * arista->dx + arista->dy * arista->dy);
    // A quarter turn of the edge's direction, scaled to length 1: an edge along (0,10) gives
    // (-1,0). It is the direction in which the wall top is crossed below.
    const float nx = l > 0 ? -arista->dy / l : 0, ny = l > 0 ? arista->dx / l : 0;
    // A rolled ladder returns to the far side of the wall top.
    r.posicionGuardada = {punto[0], punto[1], muro->GetAlturaEn(punto[0], punto[1]), muro};
    AristaPoligono* salida = nullptr;
    const float t = muro->FindAristaSalida(punto[0], punto[1], nx, ny, &salida);
    // With a neighbour beyond the wall top, the saved position moves to that far floor. Otherwise
    // the one just set, on the wall top itself, stands.
    if (salida && salida->vecino && t >= 0) {
        const float x = punto[0] + t * nx, y = punto[1] + t * ny;
        r.posicionGuardada = {x, y, salida->vecino->GetAlturaEn(x, y), salida->vecino};
    }
}

bool ComporEscala::CuelgaDeVentana(Bicho* ventana) {
    if (!activo || !bicho || !ventana || ventana->tipo != TPB_VENTANA) return false;
    auto* v = dynamic_cast<DatosVentana*>(ventana->datosTipo);
    if (!v || !v->escala.poligono) return false;
    RegistroEscala& r = registro;
    r.poligonoAbajo = v->escala.poligono;
    r.puntoAbajo[0] = v->escala.x, r.puntoAbajo[1] = v->escala.y;
    r.puntoAbajo[2] = r.poligonoAbajo->GetAlturaEn(v->escala.x, v->escala.y);
    // The ladder reaches 50 units above the window's position: a window at 300 over a floor at 0
    // gives a height of 350.
    r.altura = ventana->pos[2] + 50.0f - r.puntoAbajo[2];
    bicho->SetPosicionPoligono(ventana->pos, ventana->poligono, ventana->angulo);
    r.colgadaDeVentana = 1;
    r.bichoVentana = ventana;
    // Rolling up or cancelling puts the ladder back at the window itself, from where it was hung.
    r.posicionGuardada = {ventana->pos[0], ventana->pos[1], ventana->pos[2], ventana->poligono};
    r.anguloGuardado = ventana->angulo;
    r.Publica();
    return true;
}

// Stores the ladder in the window's data, or null to undo the link. It does nothing for a ladder
// that has no window.
void ComporEscala::EnlazaVentana(Bicho* escala) {
    Bicho* v = registro.bichoVentana;
    if (auto* d = v ? dynamic_cast<DatosVentana*>(v->datosTipo) : nullptr) d->bicho1 = escala;
}

bool ComporEscala::Despliega(Bicho* quien) {
    RegistroEscala& r = registro;
    // Refuses a ladder that is already unrolled or still swinging, so one user's action cannot
    // replace another's while it runs.
    if (!activo || !bicho || r.desenrollada || estadoDesenrollado != QUIETA) return false;
    bicho->SetPartesVisibles(false);
    usuario = quien;
    // A sheet rope takes frames in proportion to its sheets: two of length 80 give 16.67, cut to
    // 16. Other ladders take the length of their animation, with 4 more against a raised wall top.
    const int32_t frames =
        r.sabana ? int32_t(r.longitudSabana * kFramesPorSabana * float(r.numUnidades))
                 : bicho->GetFramesAnimacion(bicho->FindAnimacionNombre("DESENROLLAR")) + (r.contraMuroAlto ? 4 : 0);
    CopiaPunto(r.puntoMirada, bicho->pos);
    CopiaPunto(r.puntoDibujo, bicho->pos);
    r.puntoDibujo[2] += r.altura;
    int32_t pasos = 0;
    if (r.sabana) {
        const float porSabana = r.longitudSabana * kFramesPorSabana;
        // The drop decides how much of the rope is played. For sheets of 80 and a height of 100,
        // this is 10.4 cut to 10, plus 1. The test on the length avoids dividing by zero.
        pasos = r.longitudSabana > 0 ? int32_t(r.altura / r.longitudSabana * porSabana) + 1 : 1;
        if (pasos > frames) pasos = frames;
    } else {
        pasos = int32_t(r.altura * float(frames - 2) / kAlturaPorFrame) + 1;
    }
    // Held within the frames that exist and then above zero, so a missing or very short animation
    // still gives a valid timer. The value is kept because rolling up starts from it.
    pasosAnimacion = pasos > frames - 1 ? frames - 1 : pasos;
    if (pasosAnimacion < 0) pasosAnimacion = 0;
    temporizador = pasosAnimacion + 2;
    bicho->SetAlturaCorte(r.sabana ? r.puntoDibujo[2] - bicho->pos[2] : r.altura);
    bicho->SetPosGrafico(r.puntoDibujo);
    bicho->SetPuntoMirada(r.puntoMirada);
    PlayDesenrollar(-1, 1);
    AplicaOrden();
    // Update now counts temporizador down, and TerminaBalanceo uses this state to decide how to
    // finish. Until then the ladder is neither unrolled nor usable.
    estadoDesenrollado = DESPLIEGA_PARA_BICHO;
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
    return true;
}

bool ComporEscala::DespliegaSola() {
    RegistroEscala& r = registro;
    if (!activo || !bicho || r.desenrollada || estadoDesenrollado != QUIETA) return false;
    bicho->ResetAnimacion();
    bicho->SetPartesVisibles(false);
    const int32_t frames = bicho->GetFramesAnimacion(bicho->FindAnimacionNombre("DESENROLLAR"));
    // RecogeSola takes the same amount off again. The two must stay paired, or the height would
    // drift with each use.
    if (r.contraMuroAlto) r.altura += kAlturaMuroAlto;
    CopiaPunto(r.puntoMirada, bicho->pos);
    CopiaPunto(r.puntoDibujo, bicho->pos);
    r.puntoDibujo[2] += r.altura;
    const int32_t pasos = int32_t(r.altura * float(frames - 2) / kAlturaPorFrame) + 1;
    pasosAnimacion = pasos > frames - 1 ? frames - 1 : pasos;
    if (pasosAnimacion < 0) pasosAnimacion = 0;
    temporizador = pasosAnimacion + 2;
    bicho->SetAlturaCorte(r.altura);
    bicho->SetPosGrafico(r.puntoDibujo);
    bicho->SetPuntoMirada(r.puntoMirada);
    PlayDesenrollar(-1, 1);
    AplicaOrden();
    estadoDesenrollado = DESPLIEGA_SOLA;
    // Nothing else keeps an automatic ladder ticking while it swings.
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
    return true;
}

// The ladder is closed to climbers at once, but desenrollada stays set until TerminaBalanceo has
// finished the roll-up.
bool ComporEscala::Recoge(Bicho* quien) {
    RegistroEscala& r = registro;
    if (!activo || !bicho || estadoDesenrollado != QUIETA) return false;
    bicho->SetPartesVisibles(false);
    usuario = quien;
    if (!r.colgadaDeVentana && !SabanaAlAire()) AbreAristas();
    bicho->flagsB &= ~kEscalaEnUso;
    r.usable = 0;
    EnlazaVentana(nullptr);
    temporizador = pasosAnimacion + 2;
    // Plays backwards from just past the frame where the unrolling stopped, so the same number of
    // steps brings it back to the start.
    PlayDesenrollar(float(pasosAnimacion + 1), -1);
    AplicaOrden();
    estadoDesenrollado = RECOGE_PARA_BICHO;
    r.Publica();
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
    return true;
}

bool ComporEscala::RecogeSola() {
    RegistroEscala& r = registro;
    if (!activo || !bicho || estadoDesenrollado != QUIETA) return false;
    bicho->SetPartesVisibles(false);
    AbreAristas();
    bicho->flagsB &= ~kEscalaEnUso;
    r.usable = 0;
    // It cannot be selected while it rolls up. TerminaBalanceo puts it back in the list.
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_SELE);
    if (r.contraMuroAlto) r.altura -= kAlturaMuroAlto;
    temporizador = pasosAnimacion + 2;
    bicho->ResetAnimacion();
    PlayDesenrollar(float(pasosAnimacion + 1), -1);
    AplicaOrden();
    estadoDesenrollado = RECOGE_SOLA;
    r.Publica();
    if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_EJEC);
    return true;
}

// Stops a swing where it is, without the changes that TerminaBalanceo would make: desenrollada and
// usable keep their values. The waiting user is told first, whether or not a swing was running.
void ComporEscala::Cancela() {
    RegistroEscala& r = registro;
    AvisaUsuario();
    if (estadoDesenrollado != QUIETA) {
        estadoDesenrollado = QUIETA;
        temporizador = contadorBalanceo = 0;
        if (bicho) bicho->ResetAnimacion();
        if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, LISTA_EJEC);
    }
    if (bicho && r.colgadaDeVentana && r.posicionGuardada.poligono) {
        const float p[3] = {r.posicionGuardada.x, r.posicionGuardada.y, r.posicionGuardada.z};
        bicho->SetPosicionPoligono(p, r.posicionGuardada.poligono, r.anguloGuardado);
    }
}

void ComporEscala::Update() {
    if (!activo || !bicho) return;
    AplicaOrden();
    if (estadoDesenrollado == QUIETA || temporizador <= 0) return;
    // The ending runs on the tick that reaches zero, so a timer of 13 takes 13 updates.
    if (--temporizador == 0) TerminaBalanceo();
}

void ComporEscala::TerminaBalanceo() {
    RegistroEscala& r = registro;
    const int32_t estado = estadoDesenrollado;
    // Set before the cases run, so the user's callback from AvisaUsuario already finds the ladder
    // at rest.
    estadoDesenrollado = QUIETA;
    contadorBalanceo = 0;
    if (g_Mundo) g_Mundo->QuitaBichoDeListas(bicho, LISTA_EJEC);
    switch (estado) {
        case DESPLIEGA_PARA_BICHO:
            bicho->ResetAnimacion();
            bicho->flagsB |= kEscalaEnUso;
            AvisaUsuario();
            // From here the ladder counts as climbable. The Publica call that follows carries both
            // flags to the published copies.
            r.desenrollada = r.usable = 1;
            if (r.colgadaDeVentana) EnlazaVentana(bicho);
            if (r.sabana)
                ColocaZonaSabana();
            else
                ColocaZona();
            r.Publica();
            if (!r.accesoEscotilla && !r.colgadaDeVentana && !SabanaAlAire()) CierraAristas();
            break;
        case DESPLIEGA_SOLA:
            bicho->ResetAnimacion();
            r.Publica();
            CierraAristas();
            bicho->flagsB |= kEscalaEnUso;
            r.desenrollada = r.usable = 1;
            bicho->SetPartesVisibles(true);
            ColocaZona();
            break;
        case RECOGE_PARA_BICHO: {
            AvisaUsuario();
            bicho->ClearPosGrafico();
            bicho->ClearPuntoMirada();
            bicho->SetAlturaCorte(kAlturaCorteRecogida);
            if (r.posicionGuardada.poligono) {
                const float p[3] = {r.posicionGuardada.x, r.posicionGuardada.y, r.posicionGuardada.z};
                bicho->SetPosicionPoligono(p, r.posicionGuardada.poligono, r.anguloGuardado);
            }
            // A portable ladder forgets its wall, as its next placement sets contraMuroAlto
            // afresh.
            r.desenrollada = r.colgadaDeVentana = r.contraMuroAlto = 0;
            break;
        }
        case RECOGE_SOLA:
            bicho->flagsB &= ~kEscalaEnUso;
            bicho->ClearPosGrafico();
            bicho->ClearPuntoMirada();
            bicho->SetAlturaCorte(kAlturaCorteRecogida);
            bicho->SetPosGrafico(r.puntoArriba);
            bicho->SetPuntoMirada(r.puntoArriba);
            PlayDesenrollar(0, 0);
            bicho->SetPartesVisibles(true);
            if (g_Mundo) g_Mundo->AddBichoAListas(bicho, LISTA_SELE);
            // Unlike the portable case, contraMuroAlto is kept: an automatic ladder stays in its
            // place, and the next DespliegaSola needs the flag to add the extra height again.
            r.desenrollada = r.colgadaDeVentana = 0;
            break;
        default: break;
    }
    r.Publica();
}

// The user is cleared before the message goes out, so a callback that comes back here, for example
// through Cancela, does not notify twice.
void ComporEscala::AvisaUsuario() {
    Bicho* u = usuario;
    usuario = nullptr;
    if (u) u->NotifyEvento(MSG_ESCALA_FIN, reinterpret_cast<intptr_t>(bicho));
}

// Only the sign of velocidad and whether it is zero count: negative plays backwards, zero freezes
// at inicio, and anything else runs at speed 1. A model without the animation is left as it is.
void ComporEscala::PlayDesenrollar(float inicio, float velocidad) {
    Animador* a = bicho ? bicho->animador : nullptr;
    const int32_t estado = a ? a->FindAnimacionNombre("DESENROLLAR") : -1;
    if (estado < 0) return;
    a->PlayAnimacionDirecta(estado, inicio, velocidad >= 0);
    bicho->SetVelocidadAnimacion(velocidad == 0 ? 0.0f : 1.0f);
}

void ComporEscala::AplicaOrden() {
    if (registro.dibujarNoPreferente && bicho && bicho->animador) bicho->animador->UpdateOrdenacion();
}

// Must follow a change of position, heading or scenario, because the zone holds its own copy of
// them. Without a collision volume its height is 0.
void ComporEscala::ColocaZona() {
    Esfera* z = bicho ? bicho->zonaSeleccion : nullptr;
    if (!z) return;
    z->SetPosicion(bicho->pos, bicho->volumen ? bicho->volumen->GetAltura() : 0.0f);
    z->SetParametro(bicho->angulo);
    z->sector = bicho->escenario;
}

// Fits the zone to the part of the rope that hangs. From 300, two sheets of 80 end at 140, above a
// floor at 0, so the zone runs from 140 to 300. Four would end at -20, so they reach the floor and
// the zone starts at 0.
void ComporEscala::ColocaZonaSabana() {
    RegistroEscala& r = registro;
    const float largo = float(r.numUnidades) * r.longitudSabana;
    const float suelo =
        r.poligonoAbajo ? r.poligonoAbajo->GetAlturaEn(r.puntoAbajo[0], r.puntoAbajo[1]) : r.puntoAbajo[2];
    const float extremo = r.puntoDibujo[2] - largo;
    r.llegaAlSuelo = suelo >= extremo ? 1 : 0;
    r.cotaInferiorSabana = r.llegaAlSuelo ? suelo : extremo;
    Esfera* z = bicho->zonaSeleccion;
    if (!z) return;
    const float base[3] = {bicho->pos[0], bicho->pos[1], r.cotaInferiorSabana};
    const float alto = r.puntoDibujo[2] - r.cotaInferiorSabana;
    // The shorter of rope and drop, so spare rope lying on the floor does not make the zone
    // taller.
    z->SetPosicion(base, largo < alto ? largo : alto);
    z->SetParametro(bicho->angulo);
    z->sector = bicho->escenario;
}

// ---- ComporAccesoEscala

void RegistroAccesoEscala::Publica() {
    // The upper access leads down to side A, the lower one up to side B.
    lado = subida ? 0 : 1;
    objeto = escala;
    SetPosicion(pos);
}

void ComporAccesoEscala::SetAcceso(uint8_t subida, const float pos[3], uint32_t angulo, PoligonoSuelo* poligono,
                                   Bicho* escala) {
    RegistroAccesoEscala& d = datosAcceso;
    d.subida = subida ? 1 : 0;
    CopiaPunto(d.pos, pos);
    d.angulo = angulo;
    d.poligono = poligono;
    d.escala = escala;
    // Derives the side, object and published position from the fields just set, so it has to come
    // last.
    d.Publica();
}

int ComporAccesoEscala::SetBicho(Bicho* dueno) {
    if (int r = Compor::SetBicho(dueno)) return r;
    if (!dueno) return 0;
    dueno->tipo = TPB_ACCESOESCALA;
    dueno->datosTipo = &datosAcceso;
    dueno->flagsB |= kAccesoEscala;
    // Needs the polygon in place already, from SetAcceso or from a loaded game. Without one, the
    // access is attached but not registered.
    if (g_Mundo && datosAcceso.poligono) g_Mundo->AddRegistroPoligono(datosAcceso.poligono, dueno);
    return 0;
}

void ComporAccesoEscala::QuitaBicho() {
    if (bicho) {
        if (bicho->datosTipo == &datosAcceso) bicho->tipo = 0, bicho->datosTipo = nullptr;
        bicho->flagsB &= ~kAccesoEscala;
        // Done while bicho is still set, before the base class lets go of the entity.
        if (g_Mundo && datosAcceso.poligono) g_Mundo->TestRegistroPoligono(datosAcceso.poligono, bicho);
    }
    Compor::QuitaBicho();
}

bool ComporAccesoEscala::SerializaItems(int grabar, StreamGrabacion* s) {
    RegistroAccesoEscala& d = datosAcceso;
    s->SerializaUint8(grabar, d.subida);
    if (!RellenoEscala(grabar, s, 3) || !FloatsEscala(grabar, s, d.pos, 3)) return false;
    s->SerializaUint32(grabar, d.angulo);
    if (s->HayError() || SerializaRefSector(grabar, d.poligono, s) || SerializaRefBicho(grabar, d.escala, s))
        return false;
    if (!grabar) {
        // SetAcceso stores just 0 or 1, so anything larger marks the save as damaged. It is
        // refused before Publica derives the side from it.
        if (d.subida > 1) {
            s->MarcaError("saved ladder access side out of range");
            return false;
        }
        d.Publica();
    }
    return true;
}
