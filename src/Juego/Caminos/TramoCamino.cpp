// Path legs: the record, its construction from a search result, its length and its save record.
#include "Juego/Caminos/TramoCamino.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Caminos/DatosEscala.h"
#include "Juego/Caminos/GestorAutoTransfers.h"
#include "Juego/Caminos/ResultadoCamino.h"
#include "Juego/Caminos/SuavizadoCamino.h"
#include "Juego/Caminos/ZonaCamino.h"
#include "Juego/Comportamientos/ComporPuerta.h"
#include "Juego/Geometria/IteradorRayo.h"
#include "Juego/Geometria/PoligonoSuelo.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/StreamGrabacion.h"

#include <cmath>
#include <algorithm>
#include <new>

namespace {

// A saved array longer than this is a damaged save.
constexpr uint32_t kMaxSegmentosGrabados = 1u << 20;
// The smallest saved entry: its node, the edge reference, the sub-index and the point.
constexpr int64_t kBytesSegmento = 37 + 8 + 4 + 12;

float Dist3(const float a[3], const float b[3]) {
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void Copia(float d[3], const float o[3]) { d[0] = o[0], d[1] = o[1], d[2] = o[2]; }

// The cast yields null for a character whose type data is of another class, so callers need only
// one test for "no door here".
const DatosPuerta* DatosDe(const Bicho* b) { return b ? dynamic_cast<const DatosPuerta*>(b->datosTipo) : nullptr; }

const AutoTransfer* AutoDe(const PoligonoSuelo* p) {
    const GestorAutoTransfers* g =
        g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->autoTransfers.get() : nullptr;
    return g ? g->FindAutoTransfer(p) : nullptr;
}

bool EsPlano(const NodoCamino& n) { return n.tipo == NODO_POLIGONO || n.tipo == NODO_AUTOTRANSFER; }

const DatosEscala* EscalaDe(const Bicho* b) { return b ? dynamic_cast<const DatosEscala*>(b->datosTipo) : nullptr; }

// A ladder across an edge is got on and off where it really leads: from its foot to its top's
// destination, from its top to its foot's destination, or else on the polygon's own side.
bool PuntoEscalaArista(const NodoCamino& especial, const NodoCamino& plano, bool entrando, float out[3]) {
    // The polygon is used without a test because PuntoPaso has already turned away a null one. For
    // this node type the index is the number of the edge that carries the ladder.
    const PoligonoSuelo* p = especial.objeto;
    const AristaPoligono* a = especial.indice >= 0 && especial.indice < p->GetNumAristas() && p->aristas
                                  ? p->GetArista(especial.indice)
                                  : nullptr;
    const DatosEscala* d = a ? EscalaDe(a->escala) : nullptr;
    if (!d) return false;
    // Slot 1 is asked first, so it wins when both ends have an alternative. Getting on then uses
    // the ladder's own point 0, and getting off uses alternative point 1.
    if (d->alternativas[1])
        Copia(out, entrando ? d->puntos[0] : d->puntosAlternativos[1]);
    else if (d->alternativas[0])
        Copia(out, entrando ? d->puntos[1] : d->puntosAlternativos[0]);
    else
        Copia(out, plano.objeto == d->poligonos[1] ? d->puntos[1] : d->puntos[0]);
    return true;
}

// A ladder reached through the polygon's register: got on at the access, got off on the side the
// access leads to.
bool PuntoEscalaRegistro(const NodoCamino& especial, bool entrando, float out[3]) {
    // Here the node's index is a position in the polygon's register, counted from 0. If the list
    // is shorter than that, the walk ends on null and no point is given.
    ListaEnlazada<Bicho*>* lista = g_Mundo ? g_Mundo->FindRegistroPoligono(especial.objeto) : nullptr;
    NodoLista* n = lista && especial.indice >= 0 ? lista->GetPrimerNodo() : nullptr;
    for (int32_t k = 0; n && k < especial.indice; k++) n = lista->GetSiguiente(n);
    const Bicho* acceso = n ? ListaEnlazada<Bicho*>::GetElemento(n) : nullptr;
    if (!acceso) return false;
    // Getting on needs only the access's own position; the ladder behind it is looked up only for
    // getting off.
    if (entrando) {
        Copia(out, acceso->pos);
        return true;
    }
    const auto* da = dynamic_cast<const DatosAccesoEscala*>(acceso->datosTipo);
    const DatosEscala* d = da ? EscalaDe(da->escala) : nullptr;
    if (!d) return false;
    const int k = da->lado ? 1 : 0;
    Copia(out, d->alternativas[k] ? d->puntosAlternativos[k] : d->puntos[k]);
    return true;
}

// The point between two nodes where one of them is a passage; false when there is none.
bool PuntoPaso(const NodoCamino& a, const NodoCamino& b, float out[3]) {
    // Direction follows from which node is flat: a flat first node means the passage is being
    // entered. When both are passages, the first one is being left. When both are flat, the switch
    // falls to its default and reports no point.
    const bool entrando = EsPlano(a);
    const NodoCamino& especial = entrando ? b : a;
    const NodoCamino& plano = entrando ? a : b;
    PoligonoSuelo* p = especial.objeto;
    if (!p) return false;
    switch (especial.tipo) {
        case NODO_ESCALA_ARISTA: return PuntoEscalaArista(especial, plano, entrando, out);
        case NODO_ESCALA_REGISTRO: return PuntoEscalaRegistro(especial, entrando, out);
        // A transfer is entered where the registered door stands and left at the position held in
        // the door's data.
        case NODO_TRANSFER: {
            Bicho* puerta = p->puertaRegistrada;
            const DatosPuerta* d = DatosDe(puerta);
            if (!puerta || !d) return false;
            Copia(out, entrando ? puerta->pos : d->pos);
            return true;
        }
        case NODO_VALLA: {
            if (especial.indice < 0 || size_t(especial.indice) >= p->pasosValla.size()) return false;
            const PasoValla& v = p->pasosValla[size_t(especial.indice)];
            Copia(out, entrando ? v.acceso : v.llegada);
            return true;
        }
        case NODO_PUERTA_INTERIOR: {
            const DatosPuerta* d = DatosDe(g_Mundo ? g_Mundo->FindBichoEnPoligono(p) : p->puertaRegistrada);
            if (!d) return false;
            // The flat neighbour picks the side of the door, so entering and leaving through
            // different polygons give different points.
            const PosMundo& lado = d->frente.poligono == plano.objeto ? d->frente : d->delante;
            out[0] = lado.x, out[1] = lado.y, out[2] = lado.z;
            return true;
        }
        default: return false;
    }
}

} // namespace

void TramoCamino::Limpia() {
    // The array is kept for the next leg (a steady walk allocates nothing); it counts as none.
    numSegmentos = 0;
    // listo, the array and its capacity are untouched here; Reset and Serializa rely on setting
    // listo themselves afterwards.
    cabeza.Reset();
    for (int i = 0; i < 3; i++) inicio[i] = fin[i] = 0;
    poligonoFin = nullptr;
    pararAntes = cruzaSubarista = recto = longitudCalculada = libre = 0;
    longitud = 0;
    palabraLibre = 0;
}

int TramoCamino::Reset() {
    Limpia();
    listo = 1;
    return 0;
}

void TramoCamino::Libera() {
    if (!listo) return;
    delete[] segmentos;
    segmentos = nullptr;
    capacidad = numSegmentos = 0;
    listo = 0;
}

void TramoCamino::Vacia() { Limpia(); }

// n counts the head too, so the array holds n - 1 entries: 5 nodes need 4. The leg is cleared
// first, so callers must set the ends and flags after this call, not before.
int TramoCamino::SetNumEntradas(uint32_t n) {
    Limpia();
    if (n <= 1) return 0;
    if (n - 1 > capacidad) {
        delete[] segmentos;
        // The capacity drops to 0 before the allocation, so a failure leaves an empty leg whose
        // capacity agrees with its null array.
        capacidad = 0;
        segmentos = new (std::nothrow) SegmentoTramo[n - 1];
        if (!segmentos) return 1;
        capacidad = n - 1;
    } else {
        // Reused entries still hold the nodes and points of the previous leg and must be reset.
        std::fill_n(segmentos, n - 1, SegmentoTramo{});
    }
    numSegmentos = n - 1;
    return 0;
}

// Unlike SetNumEntradas this keeps the current entries. When memory runs out the old array simply
// stays in use, and the caller is not told.
void TramoCamino::ReservaCapacidad(uint32_t n) {
    if (n <= 1 || n - 1 <= capacidad) return;
    SegmentoTramo* nuevos = new (std::nothrow) SegmentoTramo[n - 1];
    if (!nuevos) return;
    std::copy_n(segmentos, numSegmentos, nuevos);
    delete[] segmentos;
    segmentos = nuevos;
    capacidad = n - 1;
}

const NodoCamino* TramoCamino::GetEntrada(uint32_t k) const {
    // Entry 0 is the head and entry k lies in segmentos[k - 1]; past the last one the result is
    // null.
    if (k == 0) return &cabeza;
    return k - 1 < numSegmentos ? &segmentos[k - 1].nodo : nullptr;
}

float TramoCamino::GetLongitud() {
    // The length is worked out once and kept. Code that moves points afterwards must clear
    // longitudCalculada, or the old length is returned.
    if (longitudCalculada) return longitud;
    float l = 0;
    if (numSegmentos == 0) {
        l = Dist3(inicio, fin);
    } else {
        l = Dist3(inicio, segmentos[0].punto);
        // The stretch that starts at a transfer's entry is not walked, so it adds nothing. With
        // the start at 0, a transfer entered at 10 and left at 500, and the end at 505 on one
        // line, the length is 10 + 5 = 15.
        for (uint32_t i = 1; i < numSegmentos; i++)
            if (segmentos[i - 1].nodo.tipo != NODO_TRANSFER) l += Dist3(segmentos[i - 1].punto, segmentos[i].punto);
        l += Dist3(segmentos[numSegmentos - 1].punto, fin);
    }
    longitud = l;
    longitudCalculada = 1;
    return l;
}

int32_t TramoCamino::CuentaTransfers() const {
    if (!listo) return 0;
    int32_t n = cabeza.tipo == NODO_TRANSFER ? 1 : 0;
    for (uint32_t i = 0; i < numSegmentos; i++)
        if (segmentos[i].nodo.tipo == NODO_TRANSFER) n++;
    return n;
}

// A straight result gets its entries by walking the ground segment; any other takes them from the
// node list, run by run. The result is 0 on success, and 1 for a missing argument, an empty node
// list, a failed allocation or a failure in MarcaPosturas.
int TramoCamino::Construye(Bicho* dueno, TramoCamino* tramo, const ResultadoCamino& r, float holgura, int32_t tipo,
                           bool modo3D) {
    if (!dueno || !tramo) return 1;
    if (r.recto) {
        // Count the crossings of the ground segment, then place one entry at each.
        IteradorRayo it;
        // If the ray cannot start, m stays 0 and the leg is just its start and end, without
        // entries.
        uint32_t m = 0;
        if (it.Inicia(r.inicio, r.fin, r.poligonoInicio) == 0)
            while (it.Avanza()) m++;
        if (tramo->SetNumEntradas(m + 1)) return 1;
        tramo->recto = 1;
        for (uint32_t i = 0; i < m; i++) tramo->segmentos[i].nodo.libre = 0, tramo->segmentos[i].nodo.indice = 0;
        tramo->cabeza.objeto = r.poligonoInicio;
        Copia(tramo->inicio, r.inicio);
        Copia(tramo->fin, r.fin);
        tramo->poligonoFin = r.poligonoFin;
        tramo->pararAntes = r.pararAntes;
        // The ray has to be started again because counting used it up. The same arguments give the
        // same crossings, and the bound m keeps the writes inside the array.
        if (m > 0 && it.Inicia(r.inicio, r.fin, r.poligonoInicio) == 0) {
            NodoCamino* anterior = &tramo->cabeza;
            for (uint32_t i = 0; i < m && it.Avanza(); i++) {
                SegmentoTramo& s = tramo->segmentos[i];
                AristaPoligono* e = it.arista;
                // it.t is the fraction of the way from start to end: from x = 100 to x = 300, t =
                // 0.25 gives 150. The height waits until AjustaPuntoArista has had its chance to
                // shift x and y.
                float p[3] = {r.inicio[0] + it.t * (r.fin[0] - r.inicio[0]),
                              r.inicio[1] + it.t * (r.fin[1] - r.inicio[1]), 0};
                PoligonoSuelo* previo = e ? e->GetPoligono() : it.anterior;
                if (e && previo) AjustaPuntoArista(tipo, previo, e, p, holgura);
                p[2] = previo ? previo->GetAlturaEn(p[0], p[1]) : r.inicio[2];
                // In 3D mode the higher of the two floors counts, so the point does not lie below
                // the neighbour's side of the edge.
                if (modo3D && e && e->vecino) p[2] = std::fmax(p[2], e->vecino->GetAlturaEn(p[0], p[1]));
                s.nodo.objeto = it.actual;
                s.arista = e;
                s.subindice = -1;
                Copia(s.punto, p);
                // The edge belongs to the polygon being left, so it is noted in the previous node,
                // which is the head at the first crossing.
                if (previo && e) anterior->aristaSalida = previo->GetIndiceArista(e);
                anterior = &s.nodo;
            }
        }
        // The postures are placed last, when the ends and entries they are worked out from are
        // complete.
        return MarcaPosturas(dueno, tramo) ? 1 : 0;
    }

    const uint32_t count = r.GetNumNodos();
    if (count == 0 || tramo->SetNumEntradas(count)) return 1;
    tramo->recto = 0;
    tramo->cabeza = r.nodos[0];
    // Node k goes to segmentos[k - 1], the layout GetEntrada reads.
    for (uint32_t k = 1; k < count; k++) tramo->segmentos[k - 1].nodo = r.nodos[k];
    Copia(tramo->inicio, r.inicio);
    Copia(tramo->fin, r.fin);
    tramo->poligonoFin = r.poligonoFin;
    tramo->pararAntes = r.pararAntes;
    uint32_t e = 0;
    // Each round handles either a run of nodes that can be smoothed together or a single passage.
    // For polygon, polygon, transfer, polygon, polygon the rounds start at 0, 2 and 3. A passage
    // in last place needs no round, since no point follows it.
    while (e + 1 < count) {
        const NodoCamino& nodo = r.nodos[e];
        const int32_t t = nodo.tipo;
        if (t == NODO_POLIGONO || t == NODO_AUTOTRANSFER || t == NODO_ENCARAMARSE || t == NODO_SALTO) {
            uint32_t n = e + 1;
            // An auto transfer may open a run but not continue one, so it closes the run before it
            // and starts its own.
            while (n < count && (r.nodos[n].tipo == NODO_POLIGONO || r.nodos[n].tipo == NODO_ENCARAMARSE ||
                                 r.nodos[n].tipo == NODO_SALTO))
                n++;
            // The entry and exit points begin as zeros and keep that value when no passage point
            // can be found.
            float entrada[3] = {};
            if (e == 0) {
                Copia(entrada, r.inicio);
            } else if (t == NODO_AUTOTRANSFER) {
                // The auto transfer is looked up by the polygon before the run, the one it is
                // taken from.
                if (const AutoTransfer* a = AutoDe(r.nodos[e - 1].objeto)) Copia(entrada, a->pos);
            } else {
                PuntoPaso(r.nodos[e - 1], nodo, entrada);
            }
            float salida[3] = {};
            if (n >= count) {
                Copia(salida, r.fin);
            } else if (r.nodos[n].tipo == NODO_AUTOTRANSFER) {
                const PoligonoSuelo* u = r.nodos[n - 1].objeto;
                // Ahead of an auto transfer the run is pulled towards the last polygon's own cx,
                // cy, cz point.
                if (u) salida[0] = u->cx, salida[1] = u->cy, salida[2] = u->cz;
            } else {
                PuntoPaso(r.nodos[n - 1], r.nodos[n], salida);
            }
            SuavizaTramo(*tramo, r, e, n, entrada, salida, holgura, tipo, modo3D);
            e = n;
        } else {
            SegmentoTramo& s = tramo->segmentos[e];
            // This point lies between the passage and the node after it, so it is where the
            // passage is left; the point where it is entered was placed by the round before.
            PuntoPaso(nodo, r.nodos[e + 1], s.punto);
            s.arista = nullptr;
            if (nodo.tipo == NODO_POLIGONO && r.nodos[e + 1].tipo == NODO_POLIGONO && nodo.objeto)
                s.arista =
                    nodo.objeto->aristas && nodo.aristaSalida >= 0 && nodo.aristaSalida < nodo.objeto->GetNumAristas()
                        ? nodo.objeto->GetArista(nodo.aristaSalida)
                        : nullptr;
            e++;
        }
    }
    // Sub-index -1 stands for "no sub-edge", so one entry with another value is enough to set the
    // flag for the whole leg.
    for (uint32_t i = 0; i < tramo->numSegmentos; i++)
        if (tramo->segmentos[i].subindice != -1) tramo->cruzaSubarista = 1;
    return MarcaPosturas(dueno, tramo) ? 1 : 0;
}

// One routine both saves and loads, so the order of the calls is the save format; a field moved or
// added here changes the reading of existing saves.
int TramoCamino::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) {
        Limpia();
        listo = 0;
    }
    s->SerializaUint8(grabar, listo);
    if (!listo || s->HayError()) return s->HayError() ? 1 : 0;
    // A failed load leaves an empty leg that is not ready, never a half-filled one. A failed save
    // leaves the leg as it was.
    auto falla = [&]() {
        if (!grabar) {
            Limpia();
            listo = 0;
        }
        return 1;
    };
    // The node is not written directly: z is filled from it before saving and copied back into it
    // after loading.
    ZonaCamino z;
    if (grabar) z.DeNodo(cabeza);
    if (SerializaRefZona(grabar, z, s)) return falla();
    if (!grabar) {
        z.ANodo(cabeza);
        // A node's place in the path is not saved: a leg holds its path from the first node on.
        cabeza.posicion = 0;
    }
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, inicio[i]);
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, fin[i]);
    if (SerializaRefSectorImpl(grabar, poligonoFin, s)) return falla();
    uint32_t n = numSegmentos;
    s->SerializaUint32(grabar, n);
    // The presence word repeats what the count already says; on loading the two must agree.
    uint32_t presente = numSegmentos > 0 ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (s->HayError()) return falla();
    if (!grabar) {
        // The count is checked against the bytes left before memory is asked for. An entry takes
        // at least 37 + 8 + 4 + 12 = 61 bytes, so with 610 bytes left a count of 11 is refused.
        if (n > kMaxSegmentosGrabados || int64_t(n) > s->GetRestante() / kBytesSegmento || (n > 0) != (presente != 0)) {
            s->MarcaError("path leg entry count does not fit");
            return falla();
        }
        if (n > 0) {
            delete[] segmentos;
            capacidad = 0;
            segmentos = new (std::nothrow) SegmentoTramo[n];
            if (!segmentos) {
                s->MarcaError("path leg entries cannot be allocated");
                return falla();
            }
            // numSegmentos is set only once the array exists, because the loop below runs on it in
            // both directions.
            capacidad = numSegmentos = n;
        }
    }
    for (uint32_t i = 0; i < numSegmentos; i++) {
        SegmentoTramo& g = segmentos[i];
        ZonaCaminoB b;
        if (grabar) {
            b.DeNodo(g.nodo);
            b.arista = g.arista, b.valorD = g.subindice;
            Copia(b.puntoB, g.punto);
        }
        if (SerializaRefZonaB(grabar, b, s)) return falla();
        if (!grabar) {
            b.ANodo(g.nodo);
            // The position is rebuilt from the order of the entries, with the head at 0, which
            // matches the numbering of GetEntrada.
            g.nodo.posicion = int32_t(i + 1);
            g.arista = b.arista, g.subindice = b.valorD;
            Copia(g.punto, b.puntoB);
        }
    }
    // The last three bytes are always written as 0 and ignored on loading; they still have to be
    // passed through to keep the record's size.
    uint8_t bytes[8] = {pararAntes, cruzaSubarista, recto, longitudCalculada, libre, 0, 0, 0};
    for (int i = 0; i < 8; i++) s->SerializaUint8(grabar, bytes[i]);
    s->SerializaFloat(grabar, longitud);
    s->SerializaInt32(grabar, palabraLibre);
    if (s->HayError()) return falla();
    if (!grabar) {
        // The flags are taken over only after the error test. longitudCalculada comes back
        // together with the saved length, so GetLongitud returns that length without measuring
        // again.
        pararAntes = bytes[0], cruzaSubarista = bytes[1], recto = bytes[2], longitudCalculada = bytes[3];
        libre = bytes[4];
    }
    return 0;
}
