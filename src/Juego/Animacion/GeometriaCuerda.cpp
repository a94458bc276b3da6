// The rope's chains of segments: traced through the floor polygons, built as scene objects and
// rebuilt from the anchors after a load.
#include "Juego/Animacion/GeometriaCuerda.h"

#include "Juego/Geometria/UtilesGeometria.h"
#include "EngineGrafico/GEEscena.h"
#include "EngineGrafico/GEObjeto3D.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Geometria/Sector.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Escenario.h"
#include "Juego/Mundo/GestorEscenarios.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <new>

namespace {

// Turns two anchors into chains of line objects in a scenario's scene, one for the rope and
// optionally one for its shadow. ColocaSombra fixes the shadow's ends first, then Reconstruye
// traces each line into points and floor polygons, and CreaSegmentos makes one scene object per
// pair of neighbouring points. The point and polygon lists are working data, while the segment
// pointers refer to objects held by the scene. Since those are found again through the scenario
// number, old segments must be released before that number changes. Saves store anchors and
// polygon references, and a load traces the chains again.
Escenario* EscenarioDe(int32_t i) { return g_Mundo ? g_Mundo->GetEscenario(i) : nullptr; }

// Null when the world, the scenario or its scene is absent, so releasing segments works during
// teardown too.
GEEscena* EscenaDe(int32_t i) {
    Escenario* e = EscenarioDe(i);
    return e ? e->escena.get() : nullptr;
}

void Copia(float d[3], const float o[3]) { d[0] = o[0], d[1] = o[1], d[2] = o[2]; }

} // namespace

GeometriaCuerda::~GeometriaCuerda() { LiberaSegmentos(); }

int GeometriaCuerda::Init(PoligonoSuelo* poligonoA, const float a[3], const float b[3], int32_t esc, uint8_t r,
                          uint8_t g, uint8_t bl, uint8_t sombra) {
    // Must precede the new scenario number, because the old objects are looked up in the scene of
    // the old one.
    LiberaSegmentos();
    poligono = poligonoA;
    Copia(extremoA, a);
    Copia(extremoB, b);
    escenario = esc;
    color[0] = r, color[1] = g, color[2] = bl;
    sombraPedida = sombra;
    // Reconstruye reads the shadow ends and flag set here, so the order matters.
    ColocaSombra();
    Reconstruye();
    construida = 1;
    return 0;
}

void GeometriaCuerda::SetExtremos(PoligonoSuelo* poligonoA, const float a[3], const float b[3]) {
    if (!construida) return;
    poligono = poligonoA;
    Copia(extremoA, a);
    Copia(extremoB, b);
    ColocaSombra();
    Reconstruye();
    VaciaListas();
}

void GeometriaCuerda::Clear() {
    if (!construida) return;
    VaciaListas();
    LiberaSegmentos();
    construida = 0;
}

void GeometriaCuerda::ColocaSombra() {
    // Cleared first so that each early return below leaves the rope without a shadow.
    sombraConstruida = 0;
    if (!sombraPedida) return;
    Escenario* e = EscenarioDe(escenario);
    Sector* s = poligono ? poligono->GetSector() : nullptr;
    if (!e || !e->escena || !s) return;
    // The floor under the second anchor is sought in the first anchor's sector; if none is found
    // there, no shadow is built.
    PoligonoSuelo* bajoB = s->FindPoligonoZ(extremoB[0], extremoB[1], extremoB[2]);
    if (!bajoB) return;
    sombraA[0] = extremoA[0], sombraA[1] = extremoA[1];
    // The shadow keeps the anchor's x and y and takes the floor's height: an anchor at z 300 over
    // floor at 100 casts its end at 100.
    sombraA[2] = GetAlturaPlano(poligono, extremoA[0], extremoA[1]);
    sombraB[0] = extremoB[0], sombraB[1] = extremoB[1];
    sombraB[2] = GetAlturaPlano(bajoB, extremoB[0], extremoB[1]);
    poligonoSombra = poligono;
    sombraConstruida = 1;
}

void GeometriaCuerda::Reconstruye() {
    LiberaSegmentos();
    // TrazaLinea appends to its lists, so leftovers would join the old chain to the new one.
    VaciaListas();
    TrazaLinea(extremoA, extremoB, poligono, puntos, poligonos);
    if (sombraConstruida) TrazaLinea(sombraA, sombraB, poligonoSombra, puntosSombra, poligonosSombra);
    CreaSegmentos(TIPO_CUERDA);
    if (sombraConstruida) CreaSegmentos(TIPO_SOMBRA);
}

void GeometriaCuerda::LiberaSegmentos() {
    GEEscena* escena = EscenaDe(escenario);
    for (std::vector<GEObjeto3D*>* lista : {&segmentos, &segmentosSombra}) {
        for (GEObjeto3D* o : *lista)
            if (o && escena) escena->QuitaObjeto(o);
        lista->clear();
    }
    numSegmentos = numSegmentosSombra = 0;
}

// The built segments do not use these lists, so they can be emptied once CreaSegmentos has run.
void GeometriaCuerda::VaciaListas() {
    puntos.clear();
    poligonos.clear();
    puntosSombra.clear();
    poligonosSombra.clear();
}

void GeometriaCuerda::TrazaLinea(const float p[3], const float q[3], PoligonoSuelo* inicio, std::vector<Punto>& lista,
                                 std::vector<PoligonoSuelo*>& polis) const {
    const float d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const float h = std::sqrt(d[0] * d[0] + d[1] * d[1]);
    // Points and polygons are paired: polis[i] is the floor under the stretch from lista[i] to
    // lista[i + 1], so a finished line has one more point than polygons.
    lista.push_back({p[0], p[1], p[2]});
    polis.push_back(inicio);
    IteradorRayo it;
    // Without a starting polygon, or if the walk cannot start, the line stays one straight segment
    // from p to q.
    if (inicio && it.Inicia(p, q, inicio) == 0) {
        float t0 = 0;
        Punto c{p[0], p[1], p[2]};
        while (it.AvanzaConCaida()) {
            const float dt = it.t - t0;
            PoligonoSuelo* entrado = it.actual;
            // it.t is a fraction of the whole line, so dt * h is the horizontal distance since the
            // last kept point. With h 100 and t0 0.30, a crossing at 0.31 is 1 unit away and
            // skipped, and one at 0.33 is kept. A vertical rope has h 0 and stays whole.
            if (dt * h > kTramoMinimo) {
                c = {c[0] + dt * d[0], c[1] + dt * d[1], c[2] + dt * d[2]};
                lista.push_back(c);
                polis.push_back(entrado);
                // Moves only with a kept point, so skipped short stretches add up until they pass
                // the minimum.
                t0 = it.t;
            }
            // Past a missing or occluding polygon the walk stops, and the rest of the line runs
            // straight to q.
            if (!entrado || (entrado->flags & PoligonoSuelo::kOclusor)) break;
        }
        it.Fin();
    }
    // The end is added without the distance test, so the last segment may be shorter than the
    // minimum.
    lista.push_back({q[0], q[1], q[2]});
}

void GeometriaCuerda::CreaSegmentos(int32_t tipo) {
    const bool sombra = tipo == TIPO_SOMBRA;
    const std::vector<Punto>& lista = sombra ? puntosSombra : puntos;
    const std::vector<PoligonoSuelo*>& polis = sombra ? poligonosSombra : poligonos;
    std::vector<GEObjeto3D*>& destino = sombra ? segmentosSombra : segmentos;
    // Guards the unsigned subtraction on an empty list; three points give two segments.
    const size_t n = lista.size() < 2 ? 0 : lista.size() - 1;
    destino.assign(n, nullptr);
    for (size_t i = 0; i < n; i++) {
        const PoligonoSuelo* pol = i < polis.size() ? polis[i] : nullptr;
        const uint8_t s = pol && (pol->flags & kFlagSombra) ? 1 : 0;
        // A failed segment stays as null in its place, so indices still match the chain and the
        // count includes it.
        destino[i] = CreaSegmento(lista[i], lista[i + 1], s, tipo);
    }
    (sombra ? numSegmentosSombra : numSegmentos) = uint32_t(n);
}

GEObjeto3D* GeometriaCuerda::CreaSegmento(const Punto& p1, const Punto& p2, uint8_t s, int32_t tipo) const {
    Escenario* e = EscenarioDe(escenario);
    GEEscena* escena = e ? e->escena.get() : nullptr;
    if (!escena) return nullptr;
    const bool noche = e->modoVisual == Escenario::MODO_NOCHE;
    const GETransformacionColor* t = noche ? (s ? GetTransformacionTercera() : GetTransformacionModo())
                                           : (s ? GetTransformacionOscurecer() : nullptr);
    // The lower end becomes the object's origin, which keeps the height of its box from being
    // negative.
    const Punto& e1 = p2[2] < p1[2] ? p2 : p1;
    const Punto& e2 = p2[2] < p1[2] ? p1 : p2;
    const float dx = e2[0] - e1[0], dy = e2[1] - e1[1];
    // A damaged save may hold anchors that are not numbers: no angle for them.
    const double radianes = std::atan2(double(dy), double(dx));
    // A full turn is 2^32, so 90 degrees is 1073741824. Going through int64_t lets negative angles
    // wrap: -90 degrees becomes 3221225472.
    const uint32_t angulo =
        std::isnan(radianes) ? 0u : uint32_t(int64_t(radianes * (2147483648.0 / 3.14159265358979323846)));
    GEObjeto3D* o = escena->CreaObjeto(tipo);
    if (!o) return nullptr;
    auto* linea = new (std::nothrow) SegmentoCuerda();
    if (!linea || o->SetNumObjetos(1)) {
        // The line is not attached to the object yet, so it has to be deleted here separately.
        delete linea;
        escena->QuitaObjeto(o);
        return nullptr;
    }
    const bool sombra = tipo == TIPO_SOMBRA;
    // The shadow takes the scenario's colour, the rope its own.
    const uint8_t* col = sombra ? e->colorSombra : color;
    linea->Init(Vec3{e1[0], e1[1], e1[2]}, Vec3{e2[0], e2[1], e2[2]},
                sombra ? SegmentoCuerda::COLOR_PLANO : SegmentoCuerda::COLOR_CUERDA, col[0], col[1], col[2], t,
                uint8_t(tipo));
    o->SetObjeto(linea, 0);
    o->posicion = o->posicionVolumen = Vec3{e1[0], e1[1], e1[2]};
    o->angulo = angulo;
    o->sombreado = s;
    o->escenario = escenario;
    const float largo = std::sqrt(dx * dx + dy * dy);
    if (o->volumen.SetPoligono(4, nullptr) == 0) {
        // The box runs along local x from the origin: a length of 50 gives corners at x 0 and 50,
        // y -3 and 3.
        const Vec2 caja[4] = {{largo, -kAnchoCaja}, {largo, kAnchoCaja}, {0, kAnchoCaja}, {0, -kAnchoCaja}};
        for (int i = 0; i < 4; i++) o->volumen.vertices[i] = caja[i];
        // Ends at heights 100 and 140 give 43, the rise plus the margin above the higher end.
        o->volumen.SetAltura(e2[2] - e1[2] + kAnchoCaja);
    }
    return o;
}

// The raw block as it lies: built flag, 3 padding bytes, the four points, the shadow bytes, the
// colour, 3 padding bytes, the scenario and the two counts (72 bytes).
int GeometriaCuerda::SerializaBloque(int grabar, StreamGrabacion* s) {
    // Zeros when saving; when loading it receives the padding bytes, which are then dropped. The
    // order of the calls below is the save format.
    uint8_t relleno[3] = {};
    s->SerializaUint8(grabar, construida);
    s->Serializa(grabar, relleno, 3);
    for (float* p : {extremoA, extremoB, sombraA, sombraB})
        for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, p[i]);
    s->SerializaUint8(grabar, sombraPedida);
    s->SerializaUint8(grabar, sombraConstruida);
    s->Serializa(grabar, color, 3);
    s->Serializa(grabar, relleno, 3);
    s->SerializaInt32(grabar, escenario);
    s->SerializaUint32(grabar, numSegmentos);
    s->SerializaUint32(grabar, numSegmentosSombra);
    return s->HayError() ? 1 : 0;
}

int GeometriaCuerda::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        // Has to happen before the block is read, since reading replaces the scenario number that
        // leads to the old objects.
        LiberaSegmentos();
        VaciaListas();
    }
    uint8_t hecha = construida;
    s->SerializaUint8(grabar, hecha);
    if (s->HayError()) return 1;
    // An unbuilt rope is saved as this single byte, with no block or references after it.
    if (!hecha) {
        construida = 0;
        return 0;
    }
    if (grabar)
        return SerializaBloque(grabar, s) || SerializaRefSectorImpl(grabar, poligono, s) ||
                       SerializaRefSectorImpl(grabar, poligonoSombra, s)
                   ? 1
                   : 0;
    // The saved counts are replaced by the rebuilt ones.
    if (SerializaBloque(grabar, s) || SerializaRefSectorImpl(grabar, poligono, s) ||
        SerializaRefSectorImpl(grabar, poligonoSombra, s)) {
        poligono = poligonoSombra = nullptr;
        // The counts may already hold values from the save while the segment lists are empty, so
        // they are reset to agree.
        numSegmentos = numSegmentosSombra = 0;
        construida = sombraConstruida = 0;
        return 1;
    }
    // The shadow's ends and flag come from the save, so ColocaSombra is not run again.
    Reconstruye();
    VaciaListas();
    construida = 1;
    return 0;
}
