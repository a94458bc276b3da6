// The window behaviour: configuration, clones, the landing and hang points, events, the update
// lists and the saved form.
#include "Juego/Comportamientos/ComporVentana.h"
#include "Juego/Comportamientos/LecturaPaso.h"
#include "Juego/Comportamientos/ZonaSeleccionPaso.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/Geometria/AristaPoligono.h"
#include "Juego/Geometria/Cable.h"
#include "Juego/Geometria/DescFachada.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Interacciones/RelacionesBichos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Volumenes/ColisionCilindro.h"
#include "utils/Memoria.h"
#include "utils/NodoMsb.h"
#include "utils/ParametrosGlobales.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Angles are unsigned 32-bit fractions of a turn, with 2^32 as the full circle, so adding this
// value turns a direction to face back and the overflow wraps correctly: 0xC0000000 + 0x80000000
// gives 0x40000000, that is 270 degrees to 90.
constexpr uint32_t kMediaVuelta = 0x80000000u;

// Scales the unsigned angle by 2π / 2^32: 0x40000000, a quarter turn, gives about 1.5708.
double Radianes(uint32_t a) { return double(a) * (6.283185307179586 / 4294967296.0); }

// Keeps the gaps of the saved layout: zeros go out when saving, and the bytes read when loading
// are dropped. n must not exceed 4, the size of the local buffer.
void Relleno(int grabar, StreamGrabacion* s, int32_t n) {
    uint8_t cero[4] = {};
    s->Serializa(grabar, cero, n);
}

void Floats(int grabar, StreamGrabacion* s, float* v, int32_t n) {
    for (int32_t i = 0; i < n; i++) s->SerializaFloat(grabar, v[i]);
}

// Carries the coordinates only. The point's polygon needs a separate SerializaRefSector from the
// caller, which Serializa does right after the block that holds the point.
void Punto(int grabar, StreamGrabacion* s, PosMundo& p) {
    s->SerializaFloat(grabar, p.x);
    s->SerializaFloat(grabar, p.y);
    s->SerializaFloat(grabar, p.z);
}

bool Transitable(const PoligonoSuelo* p) { return p && p->IsTransitable(); }

bool Cuenta(int grabar, StreamGrabacion* s, int32_t& n, int32_t bytesCada) {
    return SerializaCuenta(grabar, s, n, bytesCada, ComporVentana::kMaxLista);
}

Sector* SectorDe(const PoligonoSuelo* p) { return p ? p->GetSector() : nullptr; }

// From p towards q as far as the floor lets: the end point at its polygon's height.
PosMundo Recorta(const float p[3], PoligonoSuelo* pol, const float q[3]) {
    // Without a starting polygon or sector nothing can be tested, so q comes back unchanged with a
    // null polygon; callers must read that as "no floor known".
    PosMundo r{q[0], q[1], q[2], nullptr};
    Sector* sec = SectorDe(pol);
    if (!sec) return r;
    ResultadoSegmento res;
    // A true result means the whole segment can be covered, so the polygon is looked up at q.
    // Otherwise x and y stop where the test stopped and the polygon is the one it reported.
    if (sec->TestSegmento(p, q, pol, 50, 50, &res)) {
        r.poligono = sec->FindPoligonoDesde(p, q, pol);
    } else {
        r.x = res.punto[0], r.y = res.punto[1];
        r.poligono = res.poligono;
    }
    // With no polygon the height stays that of q, so z is then the caller's guess and not a floor
    // height.
    if (r.poligono) r.z = r.poligono->GetAlturaEn(r.x, r.y);
    return r;
}

// The nearest point to p of the cable's line through its nodes at their rest heights; p itself
// for a cable without a segment.
void ProyectaEnCable(const Cable& c, const float p[3], float salida[3]) {
    std::memcpy(salida, p, 3 * sizeof(float));
    // Negative means no segment has been measured yet, which makes the first one win whatever its
    // distance. On equal distances the earlier segment is kept.
    double mejor = -1;
    for (uint32_t i = 1; i < c.GetNumNodos(); i++) {
        const Cable::Nodo& a = c.GetNodo(i - 1);
        const Cable::Nodo& b = c.GetNodo(i);
        const double o[3] = {a.x, a.y, double(a.z) + a.altura};
        const double d[3] = {double(b.x) - a.x, double(b.y) - a.y, (double(b.z) + b.altura) - o[2]};
        const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        double t = 0;
        // t is the foot of the perpendicular as a fraction of the segment, held to 0..1 so the
        // point never leaves the cable. For a segment from x = 0 to x = 10 and p at x = 14, t
        // would be 1.4 and becomes 1, the far node. Two coincident nodes skip the division and use
        // t = 0.
        if (l2 > 0) t = std::clamp(((p[0] - o[0]) * d[0] + (p[1] - o[1]) * d[1] + (p[2] - o[2]) * d[2]) / l2, 0.0, 1.0);
        double q[3], dist = 0;
        for (int k = 0; k < 3; k++) {
            q[k] = o[k] + t * d[k];
            dist += (q[k] - p[k]) * (q[k] - p[k]);
        }
        if (mejor < 0 || dist < mejor) {
            mejor = dist;
            for (int k = 0; k < 3; k++) salida[k] = float(q[k]);
        }
    }
}

} // namespace

// The order and the padding are the saved format, so a field can't be moved or resized without
// breaking existing recordings. Errors are not checked per field, only once at the end through the
// stream's error state.
bool DatosVentana::SerializaCabeza(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, tienePos);
    Relleno(grabar, s, 1);
    s->SerializaUint16(grabar, flags);
    s->SerializaUint8(grabar, descrita);
    s->SerializaUint8(grabar, tieneMarco);
    Relleno(grabar, s, 2);
    s->SerializaFloat(grabar, alturaMarco);
    Floats(grabar, s, &marco[0][0], 6);
    s->SerializaUint8(grabar, tieneAsomado);
    Relleno(grabar, s, 3);
    Floats(grabar, s, asomado, 3);
    Punto(grabar, s, canalon);
    return !s->HayError();
}

bool DatosVentana::SerializaSalto(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, tieneInicioSalto);
    Relleno(grabar, s, 3);
    Floats(grabar, s, inicioSalto, 3);
    Punto(grabar, s, salto);
    return !s->HayError();
}

// The seven single-byte marks are followed by one byte of padding, which puts mejorAngulo back on
// a multiple of four. A new mark could take that byte, but old recordings hold zero there.
bool DatosVentana::SerializaReferencia(int grabar, StreamGrabacion* s) {
    Floats(grabar, s, pos, 3);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint32(grabar, angulo);
    for (uint8_t* b :
         {&abierta, &colarse, &tieneDummy, &soloCanijos, &abierta2, &tieneMejorAngulo, &mejorAnguloForzado})
        s->SerializaUint8(grabar, *b);
    Relleno(grabar, s, 1);
    s->SerializaUint32(grabar, mejorAngulo);
    Floats(grabar, s, puntoCable, 3);
    Floats(grabar, s, pieCable, 3);
    s->SerializaInt32(grabar, piso);
    s->SerializaInt32(grabar, idCable);
    return !s->HayError();
}

ComporVentana::~ComporVentana() { DestroyBase(); }

// Brings the configuration, the list state and the shared data back to their defaults. Serializa
// hands it to AbreBloque and also calls it when a load or save fails, so any new saved field
// belongs here too.
void ComporVentana::ResetCampos() {
    std::memset(nombreCable, 0, sizeof nombreCable);
    std::memset(nombreCanalon, 0, sizeof nombreCanalon);
    clonar = clonMira = clonMejorAnguloForzado = clonColarse = clonGancho = clonSuelo = clonNoDummys = 0;
    enListas = saleDeListas = 0;
    ticksInteresante = 0;
    ticksInteresanteAjuste = kTicksInteresantePorDefecto;
    clonMejorAngulo = 0;
    datos = DatosVentana{};
    aproximaciones.clear();
}

// A non-zero code from the base stops everything and is passed on. A null node is accepted and
// leaves the fields as they were. Cables and the twin are not resolved here but in PostInit.
int ComporVentana::Init(NodoMsb* p) {
    if (int r = Compor::Init(p)) return r;
    if (!p) return 0;
    Sector* secRef = LeePosPaso(p, datos);
    if (const NodoMsb* m = p->FindTag("MARCO_VENTANA")) {
        const NodoMsb* p1 = m->FindTag("MARCO_P1");
        const NodoMsb* p2 = m->FindTag("MARCO_P2");
        // The frame counts only when both corners and the height are present. PostInit checks
        // tieneMarco before working out this window's hang points from the corners.
        if (p1 && p2 && m->FindTag("ALTURA_MARCO")) {
            datos.tieneMarco = 1;
            p1->GetVector3(datos.marco[0][0], datos.marco[0][1], datos.marco[0][2]);
            p2->GetVector3(datos.marco[1][0], datos.marco[1][1], datos.marco[1][2]);
            datos.alturaMarco = m->GetFloatTag("ALTURA_MARCO", 1.0f);
        }
    }
    if (p->FindTag("POS_REF_ASOMADO")) {
        datos.tieneAsomado = 1;
        LeeVector(p, "POS_REF_ASOMADO", datos.asomado);
    }
    clonar = p->GetBoolTag("CLONAR", false);
    // The clone's options are read only for a window that makes one; otherwise they keep the zeros
    // from ResetCampos.
    if (clonar) {
        if (const NodoMsb* a = p->FindTag("MEJOR_ANGULO_CLON")) a->GetAngulo(clonMejorAngulo);
        clonMira = p->GetBoolTag("SE_PUEDE_MIRAR_DESDE_CLON", false);
        clonColarse = p->GetBoolTag("PUEDEN_COLARSE_DESDE_CLON", false);
        clonMejorAnguloForzado = p->GetBoolTag("MEJOR_ANGULO_FORZADO_CLON", false);
        clonGancho = p->GetBoolTag("CLON_PUEDE_COLGAR_GANCHO", false);
        clonSuelo = p->GetBoolTag("CLON_TIENE_SUELO", false);
        clonNoDummys = p->GetBoolTag("CLON_NO_DIBUJA_DUMMYS", false);
    }
    datos.escalaPosible = p->GetBoolTag("PUEDE_DESENROLLAR_ESCALA", true);
    // Looking through needs a polygon on the reference side, so the tag alone does not set the
    // flag.
    if (p->GetBoolTag("MIRA", false) && datos.poligono) datos.flags |= DatosVentana::MIRA;
    if (p->GetBoolTag("TIENE_SUELO", false)) datos.flags |= DatosVentana::TIENE_SUELO;
    if (p->GetBoolTag("NO_DIBUJA_DUMMYS", false)) datos.flags |= DatosVentana::NO_DIBUJA_DUMMYS;
    datos.tieneDummy = !p->GetBoolTag("SIN_DUMMY", false);
    if (p->GetBoolTag("PASA", false)) {
        datos.flags |= DatosVentana::PASA;
        datos.soloCanijos = p->GetBoolTag("SOLO_CANIJOS", false);
        // Sneaking through is read only for a window that can be passed, and needs walkable floor
        // at the reference point as well as the tag.
        datos.colarse = p->GetBoolTag("COLARSE", false) && Transitable(datos.poligono);
    }
    if (p->GetBoolTag("SALTA", false)) {
        datos.flags |= DatosVentana::SALTA;
        if (p->FindTag("XYZ_EMPIEZA_SALTO")) {
            datos.tieneInicioSalto = 1;
            LeeVector(p, "XYZ_EMPIEZA_SALTO", datos.inicioSalto);
        }
        // Starts from the reference position, which remains the landing point if no vector is read
        // into it.
        float s[3] = {datos.pos[0], datos.pos[1], datos.pos[2]};
        LeeVector(p, "XYZ_SALTO", s);
        datos.salto = PosMundo{s[0], s[1], s[2], secRef ? secRef->FindPoligonoZ(s[0], s[1], s[2]) : nullptr};
        // The first search takes the height into account. If it finds nothing, the polygon is
        // looked up by x and y alone, so a jump point with an imprecise height still gets a floor.
        if (secRef && !datos.salto.poligono) datos.salto.poligono = secRef->FindPoligono(s[0], s[1]);
        if (p->FindTag("POS_CANALON") && p->FindTag("CANALON")) {
            float c[3] = {};
            LeeVector(p, "POS_CANALON", c);
            datos.canalon = PosMundo{c[0], c[1], c[2], secRef ? secRef->FindPoligonoZ(c[0], c[1], c[2]) : nullptr};
            p->GetCadenaTag("CANALON", nombreCanalon, kLargoCable, "");
        }
        p->GetCadenaTag("CABLE", nombreCable, kLargoCable, "");
    }
    ticksInteresanteAjuste =
        g_ParametrosGlobales
            ? g_ParametrosGlobales->GetParametroInt("TICKS_VENTANA_INTERESANTE_GRANADEROS", kTicksInteresantePorDefecto)
            : kTicksInteresantePorDefecto;
    // The storey: the first of the reference scenario's storey heights not below the lean-out point.
    datos.piso = 3;
    if (g_Mundo)
        if (Escenario* e = g_Mundo->GetEscenario(datos.escenario))
            for (int32_t i = 0; i < 3; i++)
                if (e->alturaVisionDummys[i] >= datos.asomado[2]) {
                    datos.piso = i;
                    break;
                }
    return 0;
}

int ComporVentana::SetBicho(Bicho* dueno) {
    // A refused attach leaves the entity as it was.
    if (int r = Compor::SetBicho(dueno)) return r;
    // A null owner is a valid call that has nothing to register or mark.
    if (!dueno) return 0;
    if (g_Mundo)
        if (Escenario* e = g_Mundo->GetEscenario(dueno->escenario)) e->AddVentana(dueno);
    dueno->tipo = 1;
    // The entity points into this object, so the pointer is good only while the behaviour stays
    // attached. PostCargaPartida and Serializa set it again after a load.
    dueno->datosTipo = &datos;
    dueno->flagsControl |= 0x40;
    dueno->flagsVisibilidad |= kVisibleComoPaso;
    datos.yo = dueno;
    dueno->flagsB |= 0x10;
    if (datos.flags & DatosVentana::MIRA) dueno->flagsB |= 0x8;
    if (datos.flags & DatosVentana::SALTA) dueno->flagsB |= 0x20;
    return 0;
}

// The entity's scenario is needed to leave its window list, so this is done before the base
// detaches the owner.
void ComporVentana::QuitaBicho() {
    if (bicho && g_Mundo)
        if (Escenario* e = g_Mundo->GetEscenario(bicho->escenario)) e->QuitaVentana(bicho);
    SueltaDuenoPaso(&datos);
    Compor::QuitaBicho();
}

// Null both when there is no twin and when the twin carries another kind of behaviour, so each
// caller has to test the result.
ComporVentana* ComporVentana::Gemela() const {
    return datos.gemela ? dynamic_cast<ComporVentana*>(datos.gemela->GetComportamiento()) : nullptr;
}

// Exceptions for individual windows, matched by exact token. PostInit runs it with false before
// the clone exists, and PostCargaPartida with true once the saved data is in place.
void ComporVentana::CasosEspeciales(bool trasCarga) {
    if (!bicho) return;
    const char* t = bicho->GetNombreToken();
    for (const char* n : {"VE_SBC04-SBC00_02", "VE_SBC03-SBC00_01"})
        if (std::strcmp(t, n) == 0) {
            datos.colarse = 0;
            // Clearing the options is enough on a new game, because CreaClon copies them
            // afterwards. After a load the clone already has its own data, so the next block
            // corrects it under its "C_" token.
            if (!trasCarga) clonMira = clonColarse = 0;
        }
    if (trasCarga)
        for (const char* n : {"C_VE_SBC04-SBC00_02", "C_VE_SBC03-SBC00_01"})
            if (std::strcmp(t, n) == 0) {
                datos.flags &= uint16_t(~DatosVentana::MIRA);
                datos.colarse = 0;
            }
    if (std::strcmp(t, "VE_CZM03_01") == 0) {
        datos.pos[0] = -451, datos.pos[1] = -309, datos.pos[2] = 542;
    }
    for (const char* n : {"C_VE_CZM03_01", "C_VE_CZM00_01_1"})
        if (std::strcmp(t, n) == 0) datos.colarse = 0;
}

// The order matters: the special cases change options that CreaClon reads, and CreaClon sets the
// twin that the hang points below depend on.
void ComporVentana::PostInit() {
    if (!bicho) return;
    CasosEspeciales(false);
    bicho->UpdateZonaSeleccion();
    if (clonar) CreaClon();
    if (datos.flags & DatosVentana::SALTA) {
        if (g_Mundo) {
            if (nombreCable[0]) datos.cable = g_Mundo->FindCable(nombreCable);
            if (nombreCanalon[0]) datos.cableCanalon = g_Mundo->FindCable(nombreCanalon);
        }
        BuscaAterrizaje();
    }
    if (datos.escalaPosible) {
        // The ladder's spot lies 12 units ahead of the entity in the direction it faces, or nearer
        // if the floor ends first.
        double a = Radianes(bicho->angulo);
        float q[3] = {float(bicho->pos[0] + 12.0 * std::cos(a)), float(bicho->pos[1] + 12.0 * std::sin(a)),
                      bicho->pos[2]};
        datos.escala = Recorta(bicho->pos, bicho->poligono, q);
        if (datos.tieneMarco && datos.gemela)
            PuntosColgado(datos.pos, datos.poligono, datos.gemela->angulo, datos.colgado, datos.anguloColgado,
                          datos.pasoColgado, datos.anguloPasoColgado);
    }
    if (clonar && clonGancho)
        if (ComporVentana* c = Gemela()) {
            // Uses this window's frame and floor but writes into the twin, since the rope hangs
            // from the clone's side. If no walkable foot results, the twin loses its hook and its
            // HasClon turns false.
            PuntosColgado(datos.pos, datos.poligono, bicho->angulo, c->datos.pieCuerda, c->datos.anguloPieCuerda,
                          c->datos.pasoCuerda, c->datos.anguloPasoCuerda);
            if (!Transitable(c->datos.pieCuerda.poligono)) c->datos.ganchoPosible = 0;
        }
}

// GetDistanciaAltura turns the entity's position into wall coordinates, which the next two calls
// turn back into a point on the base and one on the front. Without a façade the id becomes -1 and
// both points keep their old values.
void ComporVentana::SetFachada(DescFachada* d) {
    idFachada = d ? d->GetId() : -1;
    const ElementoFachada* mapa = d ? d->GetMapa() : nullptr;
    if (!mapa || !bicho) return;
    Vertice2D w;
    mapa->GetDistanciaAltura(bicho->pos, w);
    mapa->ProyectaEnBase(w, puntoPared);
    mapa->AMundoFrente(w, puntoFachada);
}

// The façade is looked up by id on each call and no pointer is kept; -1 means none.
DescFachada* ComporVentana::GetFachada() const {
    return idFachada != -1 && g_Mundo ? g_Mundo->FindDescFachada(idFachada) : nullptr;
}

void ComporVentana::PostCargaPartida() {
    CasosEspeciales(true);
    if (!bicho) return;
    bicho->tipo = 1;
    bicho->datosTipo = &datos;
}

// Probes the floor ahead of the reference point for a place to land. If any step fails, it leaves
// without setting ATERRIZAJE, so the landing point means something only with that flag.
void ComporVentana::BuscaAterrizaje() {
    if (!datos.descrita || !datos.poligono) return;
    Sector* sec = SectorDe(datos.poligono);
    if (!sec) return;
    double a = Radianes(datos.angulo);
    const float dx = float(std::cos(a)), dy = float(std::sin(a));
    // Moves d units along the window's angle, keeping the starting height, and returns the polygon
    // reached from the given one, or null.
    auto Sigue = [&](const float desde[3], PoligonoSuelo* pol, float d, float out[3]) {
        out[0] = desde[0] + dx * d, out[1] = desde[1] + dy * d, out[2] = desde[2];
        return sec->FindPoligonoDesde(desde, out, pol);
    };
    float t[3];
    PoligonoSuelo* pol = Sigue(datos.pos, datos.poligono, 38.5f, t);
    // When the floor is more than 50 units below the window, the probe starts over from the window
    // at 53.5 units. With the window at 200 and floor at 120, 170 < 200 picks the longer distance;
    // floor at 160 keeps 38.5.
    if (pol && pol->GetAlturaEn(t[0], t[1]) + 50 < datos.pos[2]) pol = Sigue(datos.pos, datos.poligono, 53.5f, t);
    // Through unwalkable floor, a unit at a time, no farther than the limit.
    float recorrido = 0;
    while (pol && (!pol->IsTransitable() || (pol->flags & PoligonoSuelo::kSoloMotorEspecial))) {
        if (recorrido >= kMaxBusquedaAterrizaje) return;
        // The new point needs its own array: Sigue reads the start while writing the end, and with
        // the same array both ends of the step would be equal.
        float u[3];
        pol = Sigue(t, pol, 1.0f, u);
        std::memcpy(t, u, sizeof t);
        recorrido += 1.0f;
    }
    if (!pol) return;
    datos.aterrizaje = PosMundo{t[0], t[1], pol->GetAlturaEn(t[0], t[1]), pol};
    datos.flags |= DatosVentana::ATERRIZAJE;
}

// Finds the foot, on the floor as near as possible to the frame's centre, and the step 12 units
// beyond it along angulo, turned to face back. Without a sector it returns with all four outputs
// untouched, so callers see whatever was there before.
void ComporVentana::PuntosColgado(const float desde[3], PoligonoSuelo* pol, uint32_t angulo, PosMundo& pie,
                                  uint32_t& anguloPie, PosMundo& paso, uint32_t& anguloPaso) const {
    Sector* sec = SectorDe(pol);
    if (!sec) return;
    const float centro[3] = {(datos.marco[0][0] + datos.marco[1][0]) / 2, (datos.marco[0][1] + datos.marco[1][1]) / 2,
                             (datos.marco[0][2] + datos.marco[1][2]) / 2};
    ResultadoSegmento r;
    float q[3] = {centro[0], centro[1], centro[2]};
    PoligonoSuelo* en = nullptr;
    if (sec->TestSegmentoFiltroAltura(desde, centro, pol, 50, 50, Transitable, &r)) {
        en = sec->FindPoligonoDesde(desde, centro, pol);
    } else if (const AristaPoligono* e = r.arista) {
        // The nearest point of the blocking edge, an end when the foot falls outside it.
        float l2 = e->dx * e->dx + e->dy * e->dy;
        // Projects the centre on the edge as a fraction of its length. For an edge from (0,0) to
        // (10,0) and a centre at (4,3), k is 0.4 and the foot is (4,0). A zero-length edge gives
        // its first vertex.
        float k = l2 > 0 ? ((centro[0] - e->v0->x) * e->dx + (centro[1] - e->v0->y) * e->dy) / l2 : 0;
        k = k < 0 ? 0 : (k > 1 ? 1 : k);
        q[0] = e->v0->x + k * e->dx, q[1] = e->v0->y + k * e->dy;
        en = r.poligono;
    } else {
        q[0] = r.punto[0], q[1] = r.punto[1];
        en = r.poligono;
    }
    if (en) q[2] = en->GetAlturaEn(q[0], q[1]);
    pie = PosMundo{q[0], q[1], q[2], en};
    anguloPie = angulo;
    double a = Radianes(angulo);
    // The height 50 below the start survives only when no polygon is found; otherwise Recorta
    // replaces it with the floor's.
    float s[3] = {float(q[0] + 12.0 * std::cos(a)), float(q[1] + 12.0 * std::sin(a)), desde[2] - 50};
    paso = en ? Recorta(q, en, s) : PosMundo{s[0], s[1], s[2], nullptr};
    anguloPaso = angulo + kMediaVuelta;
}

// Builds the window as seen from the other side: the clone stands at this window's reference
// point, and its own reference point is where this entity stands. On failure the half-built entity
// is deleted and no twin is set.
void ComporVentana::CreaClon() {
    if (!g_Mundo || !bicho) return;
    char token[40] = {};
    // The prefix makes names such as C_VE_CZM03_01 from VE_CZM03_01, the form CasosEspeciales
    // looks for. A token that does not fit in 39 characters is cut.
    std::snprintf(token, sizeof token, "C_%s", bicho->GetNombreToken());
    Bicho* c = new Bicho();
    if (c->Init(token, "NEUTRAL", "TVEN", nullptr) != 0) {
        delete c;
        return;
    }
    c->escenario = datos.escenario;
    std::memcpy(c->pos, datos.pos, sizeof c->pos);
    c->poligono = datos.poligono;
    c->angulo = datos.angulo;
    c->flagsEstado |= 0x4000;
    // The clone's volume and behaviour are released through their registries: made by the same
    // allocator. A window without a volume gives its clone none: nothing stands in the way below it.
    auto* cil = bicho->volumen ? CreaObjeto<ColisionCilindro>() : nullptr;
    if (cil) cil->Set(bicho->volumen->GetAltura(), bicho->volumen->GetRadio());
    c->volumen = cil;
    // Its selection zone: the frame seen from the clone.
    const float* p1 = datos.marco[0];
    const float* p2 = datos.marco[1];
    // Half the straight distance between the frame's corners, used for both sides of the zone:
    // corners (0,0,0) and (30,40,0) are 50 apart and give 25.
    const float mitad = 0.5f * float(std::hypot(double(p1[0]) - p2[0], double(p1[1]) - p2[1], double(p1[2]) - p2[2]));
    PonZonaLinExtru(c, datos.alturaMarco, mitad, mitad, p1[2] - c->pos[2], DistanciaConSigno(p2, p1, c->pos), c->angulo,
                    1);
    auto* v = CreaObjeto<ComporVentana>();
    if (!v) {
        delete c;
        return;
    }
    v->Reset();
    DatosVentana& d = v->datos;
    // Only PASA is inherited; looking, floor and dummies come from the clone's own options. SALTA
    // is not given, so the clone never searches for cables or a landing point.
    d.flags =
        uint16_t((clonMira ? DatosVentana::MIRA : 0) | ((datos.flags & DatosVentana::PASA) ? DatosVentana::PASA : 0) |
                 (clonSuelo ? DatosVentana::TIENE_SUELO : 0) | (clonNoDummys ? DatosVentana::NO_DIBUJA_DUMMYS : 0));
    std::memcpy(d.pos, bicho->pos, sizeof d.pos);
    d.poligono = bicho->poligono;
    d.escenario = bicho->escenario;
    d.angulo = bicho->angulo;
    d.tienePos = 1;
    d.tieneMejorAngulo = 1;
    d.mejorAngulo = clonMejorAngulo;
    d.mejorAnguloForzado = clonMejorAnguloForzado;
    d.colarse = clonColarse;
    // Marks the data as a clone's: Mensaje uses it to pick the explosion height, and
    // BuscaAterrizaje does nothing without it.
    d.descrita = 0;
    d.piso = 0;
    d.idCable = datos.idCable;
    d.gemela = bicho;
    if (clonGancho && datos.poligono) {
        d.ganchoPosible = 1;
        // The hook rests on the floor at this window's reference point, which is also the clone's
        // position, hence the need for a polygon there.
        d.gancho = PosMundo{datos.pos[0], datos.pos[1], datos.poligono->GetAlturaEn(datos.pos[0], datos.pos[1]),
                            datos.poligono};
    }
    c->SetComportamiento(v);
    // Closes the link in both directions; d.gemela already points back. Abre, Cierra and the
    // explosion message rely on it.
    datos.gemela = c;
    c->Activa();
    g_Mundo->AddBicho(c);
    g_Mundo->AddBichoAListas(c, LISTA_SELE);
    c->UpdateZonaSeleccion();
}

// Both sides open together. A mark on either one means there is nothing to do, so the pair leaves
// the selection list only once.
void ComporVentana::Abre() {
    ComporVentana* g = Gemela();
    if (datos.AlgunaMarca() || (g && g->datos.AlgunaMarca())) return;
    datos.abierta = 1;
    if (g) g->datos.abierta = 1;
    if (g_Mundo)
        for (Bicho* b : {bicho, datos.gemela})
            if (b) g_Mundo->QuitaBichoDeListas(b, LISTA_SELE);
}

// Mirrors Abre: acts only if one side is marked, then puts both entities back on the selection
// list. It clears abierta alone; abierta2 is cleared by EV_CIERRA_SEGUNDA.
void ComporVentana::Cierra() {
    ComporVentana* g = Gemela();
    if (!datos.AlgunaMarca() && !(g && g->datos.AlgunaMarca())) return;
    datos.abierta = 0;
    if (g) g->datos.abierta = 0;
    if (g_Mundo)
        for (Bicho* b : {bicho, datos.gemela})
            if (b) g_Mundo->AddBichoAListas(b, LISTA_SELE);
}

bool ComporVentana::IsAbierta() const {
    ComporVentana* g = Gemela();
    return datos.AlgunaMarca() || (g && g->datos.AlgunaMarca());
}

// Each output may be null if the caller doesn't want it. Without an entity nothing is written. The
// angle faces back from the entity's own direction.
void ComporVentana::GetPosicion(float* pos, PoligonoSuelo** pol, uint32_t* angulo) const {
    if (!bicho) return;
    if (pos) std::memcpy(pos, bicho->pos, sizeof bicho->pos);
    if (pol) *pol = bicho->poligono;
    if (angulo) *angulo = bicho->angulo + kMediaVuelta;
}

// Takes x and y from the jump's start and the height from the entity, then walks there from the
// entity, so the result never lies past a blocked floor. When it returns false, p and angulo are
// untouched.
bool ComporVentana::GetPuntoSalto(PosMundo& p, uint32_t& angulo) const {
    if (!bicho || !bicho->poligono) return false;
    const float q[3] = {datos.inicioSalto[0], datos.inicioSalto[1], bicho->pos[2]};
    p = Recorta(bicho->pos, bicho->poligono, q);
    angulo = bicho->angulo + kMediaVuelta;
    return true;
}

bool ComporVentana::GetPuntoDelante(const Bicho* quien, PosMundo& p, uint32_t& angulo) const {
    if (!bicho || !bicho->poligono || !quien) return false;
    float punto[3] = {};
    const char* kSalto = "SALTO_VENTANA_T1";
    // The second coordinate of the animation's point is used as a distance along the facing-back
    // angle, so the spot depends on who jumps. The point starts at zero, which would leave the
    // spot at the jump's start.
    quien->GetPuntoAnimacion(quien->FindAnimacionNombre(kSalto), punto);
    angulo = bicho->angulo + kMediaVuelta;
    const double a = Radianes(angulo);
    const float q[3] = {float(datos.inicioSalto[0] + punto[1] * std::cos(a)),
                        float(datos.inicioSalto[1] + punto[1] * std::sin(a)), bicho->pos[2]};
    p = Recorta(bicho->pos, bicho->poligono, q);
    return true;
}

// Records the cable by its index in the world's list, the form that gets saved, or -1 if it isn't
// listed. It then finds two points on it, at two depths below the frame's centre. A null cable
// changes nothing.
void ComporVentana::AsignaCable(const Cable* cable) {
    if (!cable) return;
    datos.idCable = -1;
    if (g_Mundo)
        for (size_t i = 0; i < g_Mundo->cables.size(); i++)
            if (g_Mundo->cables[i] == cable) datos.idCable = int32_t(i);
    float centro[3];
    for (int i = 0; i < 3; i++) centro[i] = (datos.marco[0][i] + datos.marco[1][i]) * 0.5f;
    float p[3] = {centro[0], centro[1], centro[2] - kBajadaCable};
    ProyectaEnCable(*cable, p, datos.puntoCable);
    p[2] = centro[2] - kBajadaPieCable;
    ProyectaEnCable(*cable, p, datos.pieCable);
    // A floor just above the foot takes it.
    Sector* sec = g_Mundo ? g_Mundo->GetSector(uint32_t(cable->GetEscenario())) : nullptr;
    float* pie = datos.pieCable;
    // Searches from above the foot so that a floor slightly higher than it is considered. The foot
    // is raised only if that floor is above it by less than kBajadaPieCable; a lower floor leaves
    // it on the cable.
    PoligonoSuelo* pol = sec ? sec->FindPoligonoZ(pie[0], pie[1], pie[2] + kBajadaPieCable) : nullptr;
    if (pol) {
        const float suelo = pol->GetAlturaEn(pie[0], pie[1]);
        if (suelo > pie[2] && suelo - pie[2] < kBajadaPieCable) pie[2] = suelo;
    }
}

Escenario* ComporVentana::GetEscenarioDestino() const {
    return g_Mundo ? g_Mundo->GetEscenario(datos.escenario) : nullptr;
}

// A cable takes precedence over a gutter cable, and 1 is the answer when neither was found.
int32_t ComporVentana::GetTipoSalida() const { return datos.cable ? 3 : datos.cableCanalon ? 2 : 1; }

// Depends on the hook, which CreaClon sets in the clone's data, so it answers for the clone's side
// of the pair.
bool ComporVentana::HasClon() const { return datos.ganchoPosible && Transitable(datos.gancho.poligono); }

bool ComporVentana::IsClonCercano() const {
    return HasClon() && datos.yo && bicho && std::fabs(datos.gancho.z - bicho->pos[2]) < 314.0f;
}

bool ComporVentana::PuedeDesenrollarEscala() const { return datos.escalaPosible && Transitable(datos.escala.poligono); }

// enListas prevents a second insertion. A fresh entry also cancels any exit still pending.
void ComporVentana::EntraEnListas() {
    if (enListas || !g_Mundo || !bicho) return;
    g_Mundo->AddBichoAListas(bicho, LISTA_VISI | LISTA_EJEC);
    enListas = 1;
    saleDeListas = 0;
}

// The meaning of parametro depends on the event: a MensajeImpacto for impacts, a Bicho for
// approaches and twins, and unused for the others. Sending the wrong type would be read as the
// expected one.
void ComporVentana::Mensaje(int32_t evento, intptr_t parametro) {
    switch (evento) {
        case EV_IMPACTO: {
            const auto* m = reinterpret_cast<const MensajeImpacto*>(parametro);
            Bicho* otra = datos.gemela;
            if (!m || !m->plantilla || m->plantilla->datos.tipo != kImpactoExplosion || !otra || !g_Mundo) return;
            ComporVentana* g = Gemela();
            float p[3] = {otra->pos[0], otra->pos[1], otra->pos[2]};
            // The blast is passed on to the twin's position, raised by a height that depends on
            // whether that side is a clone. Windows without a twin ignore it.
            p[2] += g && !g->datos.descrita ? kAlturaExplosionClon : kAlturaExplosion;
            g_Mundo->AddEfectoExplosion(p, otra->poligono, kImpactoExplosion);
            return;
        }
        case EV_APROXIMA: {
            Bicho* b = reinterpret_cast<Bicho*>(parametro);
            if (!b) return;
            if (aproximaciones.Anota(b, datos.aproximandose)) EntraEnListas();
            return;
        }
        case EV_GEMELA: datos.gemela = reinterpret_cast<Bicho*>(parametro); return;
        case EV_CIERRA_SEGUNDA:
            datos.abierta2 = 0;
            if (ComporVentana* g = Gemela()) g->datos.abierta2 = 0;
            return;
        case EV_INTERESANTE:
            if (bicho) bicho->flagsControl2 |= 0x10;
            // Each new message restarts the countdown from the configured length; it does not add
            // to what was left.
            ticksInteresante = ticksInteresanteAjuste;
            EntraEnListas();
            return;
        case EV_NO_INTERESANTE:
            if (bicho) bicho->flagsControl2 &= ~0x10u;
            ticksInteresante = 0;
            // The exit is only requested here. Update carries it out, since approaches may still
            // need the window on the lists.
            if (enListas) saleDeListas = 1;
            return;
        default: return;
    }
}

void ComporVentana::Update() {
    if (aproximaciones.Envejece(kTicksAproximacion, datos.aproximandose) && enListas) saleDeListas = 1;
    // The flag drops on the call that takes the counter from 1 to 0, and a counter already at zero
    // is left alone.
    if (ticksInteresante > 0 && --ticksInteresante == 0 && bicho) bicho->flagsControl2 &= ~0x10u;
    // The window leaves the lists only when the exit was requested, no approach remains and the
    // interest has run out, so one reason to stay can't be cut short by the end of another.
    if (saleDeListas && aproximaciones.empty() && ticksInteresante <= 0) {
        if (g_Mundo && bicho) g_Mundo->QuitaBichoDeListas(bicho, LISTA_VISI | LISTA_EJEC);
        enListas = saleDeListas = 0;
    }
}

bool ComporVentana::SerializaBloque(int grabar, StreamGrabacion* s) {
    s->Serializa(grabar, nombreCable, kLargoCable);
    s->Serializa(grabar, nombreCanalon, kLargoCable);
    for (uint8_t* b : {&clonar, &clonMira, &clonMejorAnguloForzado, &clonColarse}) s->SerializaUint8(grabar, *b);
    Relleno(grabar, s, 2);
    for (uint8_t* b : {&clonGancho, &clonSuelo, &clonNoDummys, &enListas, &saleDeListas}) s->SerializaUint8(grabar, *b);
    Relleno(grabar, s, 1);
    s->SerializaInt32(grabar, ticksInteresante);
    s->SerializaInt32(grabar, ticksInteresanteAjuste);
    s->SerializaUint32(grabar, clonMejorAngulo);
    if (s->HayError()) return false;
    // Loaded names are forced to end in zero, because later code treats them as text and would
    // read past the array without it.
    if (!grabar) nombreCable[kLargoCable - 1] = nombreCanalon[kLargoCable - 1] = 0;
    return true;
}

// Saves or loads through the same sequence, so both directions share one layout. Once ok turns
// false the remaining blocks are skipped. Returns 0 on success, 1 on failure, or AbreBloque's own
// result if it ends the call early.
int ComporVentana::Serializa(int grabar, StreamGrabacion* s) {
    int resultado = 0;
    if (!AbreBloque(grabar, s, resultado, [this] { ResetCampos(); })) return resultado;
    bool ok = SerializaBloque(grabar, s);
    if (ok) {
        ok = aproximaciones.Serializa(grabar, s, kMaxLista);
    }
    DatosVentana& d = datos;
    auto Angulo = [&](uint32_t& a) {
        s->SerializaUint32(grabar, a);
        return !s->HayError();
    };
    // The mark is stored as 32 bits, so it passes through a wider local and returns to its byte at
    // the end as 0 or 1.
    uint32_t gancho = d.ganchoPosible;
    ok = ok && d.SerializaCabeza(grabar, s) && SerializaRefSector(grabar, d.canalon.poligono, s) == 0 &&
         d.SerializaSalto(grabar, s) && SerializaRefSector(grabar, d.salto.poligono, s) == 0;
    if (ok) {
        Punto(grabar, s, d.aterrizaje);
        ok = !s->HayError();
    }
    ok = ok && SerializaRefSector(grabar, d.aterrizaje.poligono, s) == 0 &&
         SerializaRefCable(grabar, d.cable, s) == 0 && SerializaRefCable(grabar, d.cableCanalon, s) == 0;
    if (ok) {
        s->SerializaUint8(grabar, d.escalaPosible);
        ok = !s->HayError();
    }
    ok = ok && SerializaPosMundo(grabar, d.escala, s) == 0 && SerializaRefBicho(grabar, d.bicho1, s) == 0 &&
         SerializaPosMundo(grabar, d.colgado, s) == 0 && Angulo(d.anguloColgado) &&
         SerializaPosMundo(grabar, d.pasoColgado, s) == 0 && Angulo(d.anguloPasoColgado) && Angulo(gancho) &&
         SerializaPosMundo(grabar, d.gancho, s) == 0 && SerializaRefBicho(grabar, d.bicho2, s) == 0 &&
         SerializaPosMundo(grabar, d.pieCuerda, s) == 0 && Angulo(d.anguloPieCuerda);
    if (ok) {
        s->SerializaInt32(grabar, d.piso);
        ok = !s->HayError();
    }
    ok = ok && SerializaPosMundo(grabar, d.pasoCuerda, s) == 0 && Angulo(d.anguloPasoCuerda) &&
         SerializaRefSector(grabar, d.poligono, s) == 0 && d.SerializaReferencia(grabar, s) &&
         SerializaRefBicho(grabar, d.gemela, s) == 0 && SerializaRefBicho(grabar, d.yo, s) == 0;
    if (ok) {
        int32_t n = int32_t(d.aproximandose.size());
        ok = Cuenta(grabar, s, n, 4);
        // The list is sized with nulls first, so the loop below can fill each reference in place;
        // the same loop writes them when saving.
        if (ok && !grabar) d.aproximandose.assign(std::size_t(n), nullptr);
        for (Bicho*& b : d.aproximandose)
            if (ok) ok = SerializaRefBicho(grabar, b, s) == 0;
    }
    // The storey is checked only when loading. Any failure drops the fields, the base state and
    // the owner, so a half-read window is never left attached.
    if (!ok || (!grabar && (d.piso < 0 || d.piso > 3))) {
        ResetCampos();
        Compor::Libera();
        ClearBicho();
        return 1;
    }
    d.ganchoPosible = uint8_t(gancho != 0);
    // The loaded entity has to point at this object's data again, as SetBicho does on a normal
    // attach.
    if (!grabar && bicho) bicho->tipo = 1, bicho->datosTipo = &datos;
    return 0;
}
