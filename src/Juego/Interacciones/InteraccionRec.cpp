// The interaction tester: row table, ranges, fill steps, gates and launch.
#include "Juego/Interacciones/InteraccionRec.h"

#include "Juego/Animacion/PuntosMundo.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/Dummy.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/LineaVision.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Partida/EstadoPartida.h"
#include "Juego/Proyectiles/BalaExplosiva.h"
#include "Juego/Sonidos/SonidosJuego.h"
#include "Juego/Volumenes/VolColision.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// A sound or noise code of a row and whether the row uses it.
struct Cod {
    // Kept apart from the code so that a row can use code 0: Lanza looks at this flag and does not
    // treat a zero value as unused.
    uint8_t activo;
    int32_t valor;
};
constexpr Cod NO{0, 0};
// Active with code 0, unlike NO: a row with CERO still makes the sound or noise call, passing 0 as
// the key.
constexpr Cod CERO{1, 0};
// The parameter takes an array of five chars, four characters plus the terminator, so a literal of
// another length does not compile.
constexpr Cod K(const char (&c)[5]) { return {1, CodigoInteraccion(c)}; }

// Turns one row of the .def table into a record. Several columns feed two fields, a flag and its
// value, with 0 meaning that the feature is off. Fields not assigned here keep the header's
// defaults, such as cantidad -1 and categoriaSonido 1.
constexpr InteraccionRec Fila(int32_t n, int32_t arma, int32_t impacto, int dt, int ds, int d3, float minimo,
                              float avance, int linea, int eleva, int ventana, int zona, int explosion, int efecto,
                              int proyectil, int fogueo, Cod sA, Cod rA, Cod sB, Cod rB, int w, int dos, int ya,
                              int ocupante) {
    InteraccionRec r;
    r.numero = n, r.tipoArma = arma, r.tipoImpacto = impacto;
    r.distanciaTest = uint8_t(dt), r.distanciaStart = uint8_t(ds);
    // A non-zero d3 makes Puertas use TestDistancia2 instead of TestDistancia, and gives it the
    // slope that trades target height for reach.
    r.alcanceAltura = uint8_t(d3), r.pendienteAlcance = d3 ? -0.7f : 0.0f;
    r.distanciaMinima = minimo;
    r.avance = avance > 0, r.distanciaAvance = avance;
    r.testLinea = linea != 0, r.tipoLinea = linea;
    r.elevaObjetivo = uint8_t(eleva), r.alturaElevacion = eleva ? 15.0f : 0.0f;
    r.campoVentana = uint8_t(ventana), r.anchoCampoVentana = ventana ? 110.0f : 0.0f;
    r.testZona = uint8_t(zona);
    r.explosion = explosion != 0, r.tipoExplosion = explosion;
    r.efectoExplosion = efecto != 0, r.tipoEfecto = efecto;
    // Any non-zero value launches a projectile; only the value 2 also sets the mode that Lanza
    // turns into the argument of Dispara.
    r.proyectil = proyectil != 0, r.modoProyectil = proyectil == 2;
    r.fogueo = uint8_t(fogueo);
    r.suenaDisparo = sA.activo, r.sonidoDisparo = sA.valor;
    r.haceRuidoDisparo = rA.activo, r.ruidoDisparo = rA.valor;
    r.suenaImpacto = sB.activo, r.sonidoImpacto = sB.valor;
    r.haceRuidoImpacto = rB.activo, r.ruidoImpacto = rB.valor;
    r.desdeVentana = uint8_t(w), r.dosPuntos = uint8_t(dos), r.sinPruebas = uint8_t(ya);
    r.tomaOcupante = uint8_t(ocupante);
    return r;
}

// Columns 0, 1, 2 and 3 to 7 of a weapon kind, easy / normal / hard.
struct AlcancesArma {
    // First index is the column group, second the difficulty. The last group serves five command
    // columns at once.
    float c[4][3];
};
constexpr AlcancesArma Igual(float v) { return {{{v, v, v}, {v, v, v}, {v, v, v}, {v, v, v}}}; }
constexpr AlcancesArma Columnas(float a, float b, float c, float d) {
    return {{{a, a, a}, {b, b, b}, {c, c, c}, {d, d, d}}};
}
// The position in this list is the tipoArma value, so entries must not be reordered. For example,
// kind 5 in column 0 reaches 413, 331.2 or 276 as the difficulty rises.
constexpr AlcancesArma kAlcancesArma[kNumTiposArma] = {
    Igual(250),
    Columnas(200, 250, 125, 250),
    Columnas(200, 250, 125, 250),
    Igual(800),
    Igual(1035),
    {{{413, 331.2f, 276}, {517, 414, 345}, {285.5f, 207, 172.5f}, {517, 414, 345}}},
    {{{510, 331.5f, 255}, {510, 331.5f, 255}, {510, 331.5f, 255}, {510, 331.5f, 255}}},
    {{{400, 300, 200}, {400, 300, 200}, {400, 300, 200}, {400, 300, 200}}},
    Igual(600),
    Igual(1200),
    Igual(600),
    Igual(1200),
    Igual(400),
    Igual(400),
    Igual(400),
    Columnas(200, 250, 125, 250),
    {{{510, 331.5f, 255}, {510, 331.5f, 255}, {510, 331.5f, 255}, {510, 331.5f, 255}}},
};

struct TablaAlcancesPlana {
    float v[kNumTiposArma * kNumColumnasComando * kNumDificultadesAlcance];
};
// Expands the four groups into the flat layout that GetAlcance reads: 27 values per kind (9
// columns of 3 difficulties). Kind 5, column 4, difficulty 1 lands at 5 * 27 + 4 * 3 + 1 = 148 and
// takes group min(4, 3) = 3, so 414. The column loop stops before column 8, which keeps the zeros
// of the initialiser and so has no reach.
constexpr TablaAlcancesPlana CreaAlcances() {
    TablaAlcancesPlana t{};
    for (int a = 0; a < kNumTiposArma; ++a)
        for (int c = 0; c < kNumColumnasComando - 1; ++c)
            for (int d = 0; d < kNumDificultadesAlcance; ++d)
                t.v[a * 27 + c * 3 + d] = kAlcancesArma[a].c[std::min(c, 3)][d];
    return t;
}
constexpr TablaAlcancesPlana kAlcances = CreaAlcances();

struct ParColumna {
    int32_t indice, columna;
};
// Pairs of command index and range column. Indices 0, 9 and 10 are absent and fall back to column
// 0 in GetColumnaComando; index 11 leads to column 8, whose ranges are all zero.
constexpr ParColumna kColumnasComando[kNumColumnasComando] = {{1, 0}, {2, 4}, {3, 3}, {4, 1}, {5, 7},
                                                              {6, 6}, {7, 5}, {8, 2}, {11, 8}};

// Built from the same .def as TablaInteracciones, here keeping just the name column as text, so
// name and row share one index however the table is edited.
const char* const kNombres[kNumInteracciones] = {
#define KSTV_INTERACCION(N, NOMBRE, ...) #NOMBRE,
#include "Juego/Interacciones/TablaInteracciones.def"
#undef KSTV_INTERACCION
};

ServiciosInteraccion g_ServiciosPorDefecto;
// Never null, because SetServiciosInteraccion swaps null for the default; Lanza dereferences it
// unchecked. The pointer does not own its object, so a replacement must outlive its use here.
ServiciosInteraccion* g_Servicios = &g_ServiciosPorDefecto;

// Clamped to 0..2, because GetAlcance answers 0 for a difficulty outside the table and every shot
// would then be out of range.
int32_t DificultadActual() { return std::clamp(GetEstadoPartida().dificultad, 0, kNumDificultadesAlcance - 1); }

void Copia(float d[3], const float s[3]) { d[0] = s[0], d[1] = s[1], d[2] = s[2]; }

// The entity's point and polygon, taken from its carrier when it rides one and raised by the
// collision volumes' height.
void PuntoBicho(const Bicho* b, float p[3], PoligonoSuelo*& pol) {
    // Only the direct carrier is looked at, not a carrier of the carrier.
    const Bicho* c = b->dentroDe;
    Copia(p, c ? c->pos : b->pos);
    pol = c ? c->poligono : b->poligono;
    if (c) {
        // The larger of the two heights counts, not their sum: a carrier of 40 and a rider of 60
        // raise the point by 60. If either volume is missing the point is not raised at all.
        if (c->volumen && b->volumen) p[2] += std::max(c->volumen->GetAltura(), b->volumen->GetAltura());
    } else if (b->volumen) {
        p[2] += b->volumen->GetAltura();
    }
}

// An actor at a window: its own point, and the window's point (as its behaviour gives it, else
// the window entity's place) raised by its own height.
bool LlenaActorVentana(InteraccionRec& r, Bicho* a) {
    // Returns before touching the record, so r.actor stays null; the window forms read that null
    // as a refusal.
    if (!a->ventana) return false;
    r.actor = a;
    // The actor's place is taken as it is, with neither carrier nor volume height, unlike in
    // LlenaActor. The height goes to the window point below.
    Copia(r.posActor, a->pos);
    r.poligonoActor = a->poligono;
    Copia(r.posActor2, a->ventana->pos);
    r.poligonoActor2 = a->ventana->poligono;
    // The window entity's place is written first and serves as the fallback; the behaviour then
    // overwrites it. The height must be added after this step, or the overwrite would lose it.
    if (const auto* c = dynamic_cast<const ComporVentana*>(a->ventana->GetComportamiento()))
        c->GetPosicion(r.posActor2, &r.poligonoActor2, nullptr);
    r.posActor2[2] += a->volumen ? a->volumen->GetAltura() : 0.0f;
    r.ventanaActor = a->ventana;
    return true;
}

// Leaves ventanaActor null, which is what makes Puertas skip the window facing check for these
// forms.
void LlenaActor(InteraccionRec& r, Bicho* a) {
    r.actor = a;
    PuntoBicho(a, r.posActor, r.poligonoActor);
}

void LlenaDummy(InteraccionRec& r, Dummy* d) {
    r.bichoObjetivo = d->bicho;
    Copia(r.posObjetivo, d->pos);
    r.poligonoObjetivo = d->poligono;
    // Without an entity the second point stays at zero with a null polygon. Lanza checks that
    // polygon before it sounds the impact of a two-point row.
    if (d->bicho) {
        Copia(r.posObjetivo2, d->bicho->pos);
        r.poligonoObjetivo2 = d->bicho->poligono;
    }
}

// The polygon ends up null when there is no sector or no floor is found at the point; Lanza then
// makes no explosion, effect, impact sound or impact noise.
void LlenaPunto(InteraccionRec& r, const float p[3], const Sector* s) {
    Copia(r.posObjetivo, p);
    r.poligonoObjetivo = s ? s->FindPoligonoZ(p[0], p[1], p[2]) : nullptr;
    // Only rows with tomaOcupante turn a bare point into an entity target. That matters in Lanza,
    // where an entity target gets the direct hit before a projectile is considered.
    if (r.tomaOcupante && r.poligonoObjetivo) {
        Ocupante o = r.poligonoObjetivo->FindOcupanteEnPunto(p[0], p[1]);
        if (o.IsBicho()) r.bichoObjetivo = o.GetBicho();
    }
}

Sector* SectorEscenario(int32_t escenario) {
    return g_Mundo && escenario >= 0 ? g_Mundo->GetSector(uint32_t(escenario)) : nullptr;
}

// The point the gates measure from, moved towards the target by the muzzle advance.
void Avanza(float p[3], const float hacia[3], float distancia) {
    // Moves in the plane and leaves the height alone. From (0, 0) towards (30, 40) by 10 the
    // distance is 50, so the point becomes (6, 8). The step is not capped at the target;
    // TestDistancia refuses targets nearer than the step before calling.
    float dx = hacia[0] - p[0], dy = hacia[1] - p[1];
    float d = std::sqrt(dx * dx + dy * dy);
    // Coinciding points have no direction, and going on would divide by zero.
    if (d <= 0) return;
    p[0] += dx / d * distancia, p[1] += dy / d * distancia;
}

// Must pass before TablaInteracciones is indexed with n, which Prueba and Arranca do without a
// further check.
bool Valida(int32_t n, int32_t columna) {
    return n >= 0 && n < kNumInteracciones && columna >= 0 && columna < kNumColumnasComando;
}

// The gates after the fill: window facing, then distance, line and the final gate. The facing is
// the angle of the window's passage record, not the window entity's own.
bool Puertas(const InteraccionRec& r, int32_t columna, float multiplicador) {
    // This check comes before the early exit below, so even rows marked sinPruebas must satisfy
    // it. The direction is measured with the target as first point and the window as second.
    // Angles use the full 32-bit range for a turn, so 0x40000000 is 90 degrees, and a difference
    // of exactly 90 still passes.
    if (r.ventanaActor && r.actor) {
        uint32_t dir = AnguloEntrePuntos(r.posObjetivo[0], r.posObjetivo[1], r.posActor2[0], r.posActor2[1]);
        if (DiferenciaAngulo(dir, r.actor->GetValorVentana2()) > 0x40000000u) return false;
    }
    // sinPruebas comes from the row, sinControles from StartInteraccionZona, which has no actor to
    // measure from.
    if (r.sinPruebas || r.sinControles) return true;
    // The row can ask for the distance gate separately in tests and in starts; formaTest, set by
    // Prueba or Arranca, picks the flag. The multiplier reaches only TestDistancia: rows with
    // alcanceAltura ignore it.
    if (!(r.opciones & OPCION_INTERACCION_SIN_DISTANCIA) && (r.formaTest ? r.distanciaTest : r.distanciaStart)) {
        if (!(r.alcanceAltura ? r.TestDistancia2(columna) : r.TestDistancia(columna, multiplicador))) return false;
    }
    if (r.testLinea && !r.TestLinea()) return false;
    return r.TestOrientacion();
}

// Answers a question without side effects: it copies the row, lets the caller's lambda fill in
// actor and target, then runs the gates. A fill that returns false ends the test before any gate
// sees a half-filled record.
template <typename F> bool Prueba(int32_t n, int32_t columna, int32_t opciones, float mult, F&& llena) {
    if (!Valida(n, columna)) return false;
    InteraccionRec r = TablaInteracciones[n];
    r.formaTest = 1, r.opciones = opciones;
    return llena(r) && Puertas(r, columna, mult);
}

// Same copy and fill as Prueba, ending in Lanza. It returns 0 on every path, so the result does
// not tell whether the launch happened.
template <typename F> uint8_t Arranca(int32_t n, int32_t columna, int32_t opciones, float mult, F&& llena) {
    if (!Valida(n, columna)) return 0;
    InteraccionRec r = TablaInteracciones[n];
    r.formaTest = 0, r.opciones = opciones;
    if (!llena(r)) return 0;
    // Without the COMPRUEBA bit no gate runs, not even the window facing, and the launch follows
    // directly from a successful fill.
    if (!(opciones & OPCION_INTERACCION_COMPRUEBA) || Puertas(r, columna, mult)) r.Lanza();
    return 0;
}

} // namespace

// Rows are indexed by their position in the .def, while N only fills numero, so the file's order
// must agree with its numbers. The last two columns, T and S, are dropped here.
const InteraccionRec TablaInteracciones[kNumInteracciones] = {
#define KSTV_INTERACCION(N, NOMBRE, arma, imp, dt, ds, d3, mn, av, li, el, ve, zo, ex, ef, pr, fo, sA, rA, sB, rB, w,  \
                         dos, ya, oc, T, S)                                                                            \
    Fila(N, arma, imp, dt, ds, d3, mn, av, li, el, ve, zo, ex, ef, pr, fo, sA, rA, sB, rB, w, dos, ya, oc),
#include "Juego/Interacciones/TablaInteracciones.def"
#undef KSTV_INTERACCION
};

// A reference to the array rather than a pointer, so the element count stays part of the type.
const float (&TablaAlcances)[kNumTiposArma * kNumColumnasComando * kNumDificultadesAlcance] = kAlcances.v;

const char* GetNombreInteraccion(int32_t numero) {
    return numero >= 0 && numero < kNumInteracciones ? kNombres[numero] : nullptr;
}

float GetAlcance(int32_t tipoArma, int32_t columna, int32_t dificultad) {
    // An index outside the table gives reach 0 instead of reading beyond it.
    if (tipoArma < 0 || tipoArma >= kNumTiposArma || columna < 0 || columna >= kNumColumnasComando || dificultad < 0 ||
        dificultad >= kNumDificultadesAlcance)
        return 0.0f;
    return kAlcances.v[tipoArma * 27 + columna * 3 + dificultad];
}

// Index 8 gives column 2, for instance. An absent index gives 0, the same answer as index 1, so
// callers cannot tell the two apart.
int32_t GetColumnaComando(int32_t indiceComando) {
    for (const ParColumna& p : kColumnasComando)
        if (p.indice == indiceComando) return p.columna;
    return 0;
}

void InteraccionRec::SetBichos(Bicho* a, Bicho* b) {
    LlenaActor(*this, a);
    // The entity itself stays the target even while it is being carried, so the direct hit goes to
    // the rider and not to the carrier.
    bichoObjetivo = b;
    PuntoBicho(b, posObjetivo, poligonoObjetivo);
    // Replaces the carrier's polygon that PuntoBicho may have set. For a carried target the
    // position is then the carrier's while the floor is the target's own.
    poligonoObjetivo = b->poligono;
}

void InteraccionRec::SetBichoB(Bicho* a, Bicho* b) {
    if (!LlenaActorVentana(*this, a)) return;
    bichoObjetivo = b;
    PuntoBicho(b, posObjetivo, poligonoObjetivo);
    poligonoObjetivo = b->poligono;
}

void InteraccionRec::SetBichoContenido(Bicho* a, Dummy* d) {
    LlenaActor(*this, a);
    LlenaDummy(*this, d);
}

void InteraccionRec::SetBichoD(Bicho* a, Dummy* d) {
    if (!LlenaActorVentana(*this, a)) return;
    LlenaDummy(*this, d);
}

void InteraccionRec::SetPos(Bicho* a, const float p[3], int32_t escenario) {
    LlenaActor(*this, a);
    LlenaPunto(*this, p, SectorEscenario(escenario));
}

void InteraccionRec::SetPosB(Bicho* a, const float p[3]) {
    if (!LlenaActorVentana(*this, a)) return;
    // The sector comes from the floor at the window, so the target point is looked up in the
    // window's sector and no stage number is needed.
    LlenaPunto(*this, p, poligonoActor2 ? poligonoActor2->GetSector() : nullptr);
}

bool InteraccionRec::TestDistancia(int32_t columna, float multiplicador) const {
    // Rows fired from a window measure from the window point; the others measure from the actor.
    if (!MismoSector(desdeVentana ? poligonoActor2 : poligonoActor, poligonoObjetivo)) return false;
    float p[3];
    Copia(p, desdeVentana ? posActor2 : posActor);
    if (avance) {
        float dx = posObjetivo[0] - p[0], dy = posObjetivo[1] - p[1];
        // A target closer than the advance would end up behind the moved point. Both later limits
        // are measured after the move: with an advance of 50 and a range of 250, targets up to 300
        // from the actor pass.
        if (dx * dx + dy * dy < distanciaAvance * distanciaAvance) return false;
        Avanza(p, posObjetivo, distanciaAvance);
    }
    float dx = posObjetivo[0] - p[0], dy = posObjetivo[1] - p[1];
    float d2 = dx * dx + dy * dy;
    // The multiplier scales the maximum only, not distanciaMinima. Range 800 with 0.5 gives 400,
    // compared as 160000 against the squared distance in the plane. Both limits are inclusive.
    float alcance = GetAlcance(tipoArma, columna, DificultadActual()) * multiplicador;
    return d2 >= distanciaMinima * distanciaMinima && d2 <= alcance * alcance;
}

bool InteraccionRec::TestDistancia2(int32_t columna) const {
    if (!MismoSector(desdeVentana ? poligonoActor2 : poligonoActor, poligonoObjetivo)) return false;
    const float* p = desdeVentana ? posActor2 : posActor;
    // With the slope of -0.7 a higher target shortens the reach and a lower one extends it. For a
    // range of 400, a target 100 above leaves 330 and one 100 below gives 470. The distance
    // compared is in three dimensions, so height counts twice: at 100 above, about 314 remain in
    // the plane.
    float alcance = GetAlcance(tipoArma, columna, DificultadActual()) + (posObjetivo[2] - p[2]) * pendienteAlcance;
    // Squaring would lose the sign of a negative reach. Refusing zero as well means column 8 fails
    // even when both points coincide.
    if (!(alcance > 0)) return false;
    float dx = posObjetivo[0] - p[0], dy = posObjetivo[1] - p[1], dz = posObjetivo[2] - p[2];
    return dx * dx + dy * dy + dz * dz <= alcance * alcance;
}

bool InteraccionRec::TestLinea() const {
    float desde[3];
    Copia(desde, desdeVentana ? posActor2 : posActor);
    PoligonoSuelo* pol = desdeVentana ? poligonoActor2 : poligonoActor;
    // Only the point moves: pol remains the polygon of the unmoved position.
    if (avance) Avanza(desde, posObjetivo, distanciaAvance);
    if (tipoLinea == LINEA_VISION) {
        float hasta[3];
        Copia(hasta, posObjetivo);
        // The raise applies to the sight line only; the floor line uses the target point as it is.
        if (elevaObjetivo) hasta[2] += alturaElevacion;
        return pol && TestLineaVisionEx(desde, pol, hasta, actor, bichoObjetivo);
    }
    // Any other line kind falls through to false, so a row that asks for the line gate with an
    // unknown kind is refused.
    if (tipoLinea == LINEA_SUELO) return TestSegmentoLibre(desde, posObjetivo, pol, poligonoObjetivo);
    return false;
}

namespace {

bool RumboVistaVentana(const Bicho* v, uint32_t& rumbo) {
    if (!v) return false;
    const auto* c = dynamic_cast<const ComporVentana*>(v->GetComportamiento());
    if (!c) {
        rumbo = v->angulo;
        return true;
    }
    const DatosVentana& d = c->GetDatos();
    // A window whose behaviour offers neither angle imposes no limit: the caller skips the field
    // check when this returns false.
    if (!d.tieneMejorAngulo && !d.mejorAnguloForzado) return false;
    rumbo = d.mejorAngulo;
    return true;
}

} // namespace

bool InteraccionRec::TestOrientacion() const {
    // The heading of the window's view: its best angle when it has one; a window without a
    // behaviour looks along its entity's angle.
    uint32_t rumbo = 0;
    // The limit concerns the target's window, not the actor's. If any of these conditions is
    // missing the check is skipped rather than failed.
    if (campoVentana && dosPuntos && bichoObjetivo && RumboVistaVentana(bichoObjetivo->ventana, rumbo)) {
        const float* a = desdeVentana ? posActor2 : posActor;
        uint32_t dir = AnguloEntrePuntos(a[0], a[1], posObjetivo[0], posObjetivo[1]);
        // Half the field, converted from degrees to 32-bit angle units where 2147483648 is 180
        // degrees. A field of 110 allows 55 to either side, about 656 million units.
        double mitad = double(anchoCampoVentana) * 0.5 / 180.0 * 2147483648.0;
        if (double(DiferenciaAngulo(dir, rumbo)) > mitad) return false;
    }
    // The zone belongs to a vehicle: the actor itself or the one directly carrying it. An actor
    // without a vehicle, or a vehicle without type data, passes.
    if (testZona && actor) {
        const Bicho* z = actor->tipo == TPB_VEHICULO                                ? actor
                         : actor->dentroDe && actor->dentroDe->tipo == TPB_VEHICULO ? actor->dentroDe
                                                                                    : nullptr;
        if (z && z->datosTipo) return z->datosTipo->zona.ContienePunto(z, posObjetivo);
    }
    return true;
}

// Carries out the filled record without checking any gate. An explosion excludes the direct hit
// and the projectile, and a direct hit excludes the projectile; sounds and noises follow in every
// case, according to their own flags.
void InteraccionRec::Lanza() const {
    ServiciosInteraccion& s = *g_Servicios;
    // Without a floor under the point there is no ground height: no explosion nor effect.
    if ((explosion || efectoExplosion) && poligonoObjetivo) {
        // Uses the floor's height at the point, not the height of the target, so a raised target
        // still gets its explosion on the ground.
        const float suelo[3] = {posObjetivo[0], posObjetivo[1],
                                poligonoObjetivo->GetAlturaEn(posObjetivo[0], posObjetivo[1])};
        if (explosion) s.AddExplosion(suelo, poligonoObjetivo, tipoExplosion, actor);
        if (efectoExplosion)
            s.CreaEfectoExplosion(suelo, poligonoObjetivo, tipoEfecto, s.TestPuntoEnVehiculo(suelo, poligonoObjetivo));
    }
    bool golpe = false;
    // With fogueo set no hit is delivered and golpe stays false, so a row that also has proyectil
    // goes on to launch one even with an entity target.
    if (!explosion && bichoObjetivo && !fogueo) {
        PlantillaOrden plantilla;
        plantilla.Set(tipoImpacto);
        if (sustituyeCantidad) plantilla.SetParametro(cantidad);
        MensajeImpacto m;
        // A shooter at a window is identified by its dummy instead of its entity, so a receiver
        // must be ready for a null tirador.
        m.tirador = desdeVentana ? nullptr : actor;
        m.dummyTirador = desdeVentana && actor ? actor->dummy : nullptr;
        // Points to a local of this call, so the template is valid only while Impacta runs and
        // must not be kept by the receiver.
        m.plantilla = &plantilla;
        Copia(m.pos, posActor);
        m.poligono = poligonoActor;
        s.Impacta(bichoObjetivo, m);
        golpe = true;
    }
    if (!explosion && !golpe && proyectil) {
        // A null projectile, for example because there is no actor, skips the launch while the
        // sounds below still play.
        if (BalaExplosiva* b = s.CreaBala(actor)) {
            const float* destino = dosPuntos ? posObjetivo2 : posObjetivo;
            PoligonoSuelo* pol = dosPuntos ? poligonoObjetivo2 : poligonoObjetivo;
            // Ownership passes to the world only when AddProyectil returns true; if Init or the
            // handover fails, the projectile is deleted here. Dispara comes last, once the
            // projectile is accepted, and gets 0 only for modoProyectil without fogueo.
            if (b->Init(actor, destino, pol, tipoImpacto, desdeVentana, 1, 1, 0, 0) != 0 || !s.AddProyectil(b))
                delete b;
            else
                b->Dispara(modoProyectil && !fogueo ? 0 : 1);
        }
    }
    if (suenaDisparo) {
        // A window shot is heard at both the actor's place and the window, each with the stage of
        // its own polygon.
        if (desdeVentana) {
            s.PlaySonido(sonidoDisparo, posActor, GetEscenarioPoligono(poligonoActor), categoriaSonido, 0.75f);
            s.PlaySonido(sonidoDisparo, posActor2, GetEscenarioPoligono(poligonoActor2), categoriaSonido, 0.75f);
        } else {
            // The actor's stage is preferred; the polygon is the fallback for launches without an
            // actor.
            int32_t esc = actor ? actor->escenario : GetEscenarioPoligono(poligonoActor);
            s.PlaySonido(sonidoDisparo, posActor, esc, categoriaSonido, 0.75f);
        }
    }
    // Two-point rows need floor under both points, otherwise neither gets a sound or a noise.
    bool objetivoEnSuelo = poligonoObjetivo && (!dosPuntos || poligonoObjetivo2);
    if (suenaImpacto && !fogueo && objetivoEnSuelo) {
        s.PlaySonido(sonidoImpacto, posObjetivo, GetEscenarioPoligono(poligonoObjetivo), categoriaSonido, 0.75f);
        if (dosPuntos)
            s.PlaySonido(sonidoImpacto, posObjetivo2, GetEscenarioPoligono(poligonoObjetivo2), categoriaSonido, 0.75f);
    }
    if (haceRuidoDisparo) {
        s.AddRuido(ruidoDisparo, posActor, poligonoActor, actor);
        if (desdeVentana) s.AddRuido(ruidoDisparo, posActor2, poligonoActor2, actor);
    }
    // Unlike the impact sound, the noise is not silenced by fogueo.
    if (haceRuidoImpacto && objetivoEnSuelo) {
        // An explosion row raises this fixed code in place of its own ruidoImpacto, but still only
        // when haceRuidoImpacto is set.
        int32_t clave = explosion ? CodigoInteraccion("EXPL") : ruidoImpacto;
        s.AddRuido(clave, posObjetivo, poligonoObjetivo, actor);
        if (dosPuntos) s.AddRuido(clave, posObjetivo2, poligonoObjetivo2, actor);
    }
}

void ServiciosInteraccion::AddExplosion(const float p[3], PoligonoSuelo* pol, int32_t tipo, Bicho* actor) {
    if (g_Mundo) g_Mundo->AddExplosion(p, pol, tipo, actor);
}

int32_t ServiciosInteraccion::TestPuntoEnVehiculo(const float* p, PoligonoSuelo* pol) {
    // The leading :: picks the free function; without it the call would find this member and
    // recurse.
    return ::TestPuntoEnVehiculo(p, pol) ? 1 : 0;
}

// The in-vehicle answer does not change the effects the world makes.
void ServiciosInteraccion::CreaEfectoExplosion(const float p[3], PoligonoSuelo* pol, int32_t tipo, int32_t) {
    if (g_Mundo) g_Mundo->AddEfectoExplosion(p, pol, tipo);
}

void ServiciosInteraccion::Impacta(Bicho* objetivo, const MensajeImpacto& m) {
    // The message travels as an integer holding its address. It lives on Lanza's stack, so the
    // listener has to use it during the call.
    objetivo->NotifyEvento(5, reinterpret_cast<intptr_t>(&m));
}

BalaExplosiva* ServiciosInteraccion::CreaBala(const Bicho* actor) { return CreaBalaExplosiva(actor); }

// The world answers 0 for acceptance. Without a world the result is false, which makes Lanza
// delete the projectile.
bool ServiciosInteraccion::AddProyectil(BalaExplosiva* b) { return g_Mundo && g_Mundo->AddProyectil(b) == 0; }

void ServiciosInteraccion::PlaySonido(int32_t clave, const float p[3], int32_t escenario, int32_t categoria,
                                      float volumen) {
    PlaySonidoEnPosCategoria(clave, Vec3{p[0], p[1], p[2]}, escenario, categoria, nullptr, volumen);
}

void ServiciosInteraccion::AddRuido(int32_t clave, const float p[3], PoligonoSuelo* pol, Bicho* fuente) {
    ::AddRuido(clave, p, pol, fuente);
}

void SetServiciosInteraccion(ServiciosInteraccion* s) { g_Servicios = s ? s : &g_ServiciosPorDefecto; }

BalaExplosiva* CreaBalaExplosiva(const Bicho* actor) {
    if (!actor) return nullptr;
    // The class depends on bandoOriginal alone. A failed allocation also yields null, which Lanza
    // treats like an actor with no projectile.
    switch (actor->bandoOriginal) {
        case 0: return new (std::nothrow) BalaExplosivaTipo0;
        case 1: return new (std::nothrow) BalaExplosivaTipo1;
        case 2: return new (std::nothrow) BalaExplosivaTipo2;
        default: return nullptr;
    }
}

// Tries the segment from a to b, then from b to a, and accepts as soon as either ends on the other
// end's polygon. If both are blocked, the first stop must be no higher than b and the second no
// higher than a. With a at 100 and b at 80, stops at 60 and 70 pass, while a first stop at 90
// fails.
bool TestSegmentoLibre(const float a[3], const float b[3], PoligonoSuelo* pa, PoligonoSuelo* pb) {
    if (!a || !b || !pa || !pa->GetSector()) return false;
    // Height steps do not stop a throw: only the floor's borders do.
    constexpr float kSinLimite = 1e8f;
    ResultadoSegmento ida;
    bool libreIda = pa->GetSector()->TestSegmento(a, b, pa, kSinLimite, kSinLimite, &ida);
    if (ida.poligono && ida.poligono == pb) return true;
    // Checked only here because the first cast can do without pb's sector, but the return cast
    // starts from it.
    if (!pb || !pb->GetSector()) return false;
    ResultadoSegmento vuelta;
    bool libreVuelta = pb->GetSector()->TestSegmento(b, a, pb, kSinLimite, kSinLimite, &vuelta);
    if (vuelta.poligono && vuelta.poligono == pa) return true;
    // Something lower than both ends is thrown over.
    return !libreIda && !libreVuelta && ida.punto[2] <= b[2] && vuelta.punto[2] <= a[2];
}

bool TestInteraccion(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return false;
    return Prueba(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichos(actor, objetivo);
        return true;
    });
}

bool TestInteraccionB(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return false;
    return Prueba(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichoB(actor, objetivo);
        // SetBichoB reports nothing itself; a null actor shows that it refused because the actor
        // has no window.
        return r.actor != nullptr;
    });
}

bool TestInteraccionC(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return false;
    return Prueba(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichoContenido(actor, objetivo);
        return true;
    });
}

bool TestInteraccionD(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return false;
    return Prueba(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichoD(actor, objetivo);
        return r.actor != nullptr;
    });
}

bool TestInteraccionPos(int32_t n, Bicho* actor, const float p[3], int32_t escenario, int32_t columna, int32_t opciones,
                        float mult) {
    if (!actor || !p) return false;
    return Prueba(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetPos(actor, p, escenario);
        return true;
    });
}

// The stage argument is accepted but unused, since SetPosB takes the sector from the window's
// floor.
bool TestInteraccionPosB(int32_t n, Bicho* actor, const float p[3], int32_t, int32_t columna, int32_t opciones,
                         float mult) {
    if (!actor || !p) return false;
    return Prueba(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetPosB(actor, p);
        return r.actor != nullptr;
    });
}

// Checks only the arguments: no record is filled, no gate runs and the target is never
// dereferenced. Options and multiplier have no effect.
bool TestInteraccionObjetivo(int32_t n, const Bicho* actor, const void* objetivo, int32_t columna, int32_t, float) {
    return Valida(n, columna) && actor && objetivo;
}

// True when the stage has floor at the point. The actor only has to be non-null; its position and
// range play no part.
bool TestInteraccionPuntoEnSector(int32_t n, const Bicho* actor, const float p[3], int32_t escenario, int32_t columna,
                                  int32_t, float) {
    if (!Valida(n, columna) || !actor || !p) return false;
    const Sector* s = SectorEscenario(escenario);
    return s && s->FindPoligonoZ(p[0], p[1], p[2]);
}

uint8_t StartInteraccion(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return 0;
    return Arranca(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichos(actor, objetivo);
        return true;
    });
}

uint8_t StartInteraccionB(int32_t n, Bicho* actor, Bicho* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return 0;
    return Arranca(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichoB(actor, objetivo);
        return r.actor != nullptr;
    });
}

uint8_t StartInteraccionC(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return 0;
    return Arranca(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichoContenido(actor, objetivo);
        return true;
    });
}

uint8_t StartInteraccionD(int32_t n, Bicho* actor, Dummy* objetivo, int32_t columna, int32_t opciones, float mult) {
    if (!actor || !objetivo) return 0;
    return Arranca(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetBichoD(actor, objetivo);
        return r.actor != nullptr;
    });
}

uint8_t StartInteraccionPos(int32_t n, Bicho* actor, const float p[3], int32_t escenario, int32_t columna,
                            int32_t opciones, float mult) {
    if (!actor || !p) return 0;
    return Arranca(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetPos(actor, p, escenario);
        return true;
    });
}

uint8_t StartInteraccionPosB(int32_t n, Bicho* actor, const float p[3], int32_t, int32_t columna, int32_t opciones,
                             float mult) {
    if (!actor || !p) return 0;
    return Arranca(n, columna, opciones, mult, [&](InteraccionRec& r) {
        r.SetPosB(actor, p);
        return r.actor != nullptr;
    });
}

// Launch without an actor, at a point. The default CreaBala returns null for a null actor, so no
// projectile comes of it, but explosions, effects and a hit on an occupant still can.
uint8_t StartInteraccionZona(int32_t n, const float p[3], int32_t escenario, int32_t columna, int32_t opciones,
                             float mult) {
    if (!p) return 0;
    return Arranca(n, columna, opciones, mult, [&](InteraccionRec& r) {
        LlenaPunto(r, p, SectorEscenario(escenario));
        // Makes Puertas pass even with the COMPRUEBA bit, because the gates would otherwise
        // measure from an actor position that was never filled.
        r.sinControles = 1;
        return true;
    });
}
