// The handling point's kinds and its reader.
#include "Juego/Bichos/TipoAproximacion.h"

#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"

#include <cstring>
#include <new>

namespace {

// Turns handling point names into numbered kinds and back, and fills a record from a data node or
// a save stream. The kind found by name decides which keys Load reads, and the valid byte goes up
// only once they are in. Serializa walks the same fields in the same order when saving and when
// loading, so both directions stay in step. The table must follow the order of TipoAprox, because
// the name at index i is kind i + 1: "ZODIAC" at index 7 is kind 8.
const char* const kNombresAproximacion[kNumTiposAproximacion] = {"SOLIDO_SIMPLE",
                                                                 "SOLIDO_SIMPLE_CON_ALTURA",
                                                                 "SOLIDO_SIMPLE_ASEGURA_LLEGADA",
                                                                 "SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO",
                                                                 "SOLIDO_SIMPLE_FLOTANTE_AGUA",
                                                                 "APROXIMACION_A_PELO",
                                                                 "APROXIMACION",
                                                                 "ZODIAC",
                                                                 "PRECONFIGURADO",
                                                                 "PRECONFIGURADO_HABITACULO",
                                                                 "ASCENSOR",
                                                                 "ESCONDITE",
                                                                 "ESCALA_DESENROLLABLE",
                                                                 "GANCHO",
                                                                 "VENTANA",
                                                                 "ESCALA_AUTOMATICA"};

// Most points a saved handling point may hold.
constexpr int32_t kMaxPuntosGuardados = 4096;

// A null node leaves v as it was, so a point without "POS" keeps the zeros it was built with.
void LeeVector(const NodoMsb* n, float v[3]) {
    if (n) n->GetVector3(v[0], v[1], v[2]);
}

} // namespace

uint32_t GetTipoAproximacionNombre(const char* nombre) {
    if (!nombre) return APROX_NINGUNO;
    for (uint32_t i = 0; i < kNumTiposAproximacion; i++)
        if (std::strcmp(nombre, kNombresAproximacion[i]) == 0) return i + 1;
    return APROX_NINGUNO;
}

const char* GetNombreTipoAproximacion(uint32_t tipo) {
    // The lower bound matters as much as the upper: kind 0 is unsigned, and 0 - 1 would wrap to a
    // huge index.
    return tipo >= 1 && tipo <= kNumTiposAproximacion ? kNombresAproximacion[tipo - 1] : nullptr;
}

void TipoAproximacion::Clear() {
    tipo = APROX_NINGUNO;
    puntos.clear();
    angulo = 0;
    altura = 0;
    distanciaRecalculo = 0;
    distanciaRecalculo2 = 0;
}

int TipoAproximacion::SetTipoPorNombre(const char* nombre) {
    FreePuntos();
    Clear();
    tipo = GetTipoAproximacionNombre(nombre);
    valido = tipo != APROX_NINGUNO ? 1 : 0;
    return valido ? 0 : 1;
}

void TipoAproximacion::SetPorDefecto() {
    FreePuntos();
    Clear();
    tipo = APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA;
    valido = 1;
}

int TipoAproximacion::Load(const NodoMsb* nodo) {
    char nombre[51] = {};
    // The 51 bytes hold 50 characters and the terminator. The default name is not in the table, so
    // a missing "TIPO" fails just as an unknown name does.
    if (nodo) nodo->GetCadenaTag("TIPO", nombre, sizeof nombre, "DESCONOCIDO");
    // A null node returns before the record is touched, while an unknown name has already cleared
    // it.
    if (!nodo || SetTipoPorNombre(nombre)) return 1;
    // SetTipoPorNombre has just raised the valid byte. It goes down again here so that every early
    // return below leaves the record not valid, even though the kind is already set.
    valido = 0;
    switch (tipo) {
        case APROX_SOLIDO_SIMPLE_CON_ALTURA: {
            const NodoMsb* n = nodo->FindTag("ALTURA_Z");
            if (!n) return 1;
            altura = n->GetFloat();
            break;
        }
        case APROX_SOLIDO_SIMPLE_ASEGURA_LLEGADA_CON_ANGULO: {
            const NodoMsb* n = nodo->FindTag("ANGULO");
            if (!n) return 1;
            n->GetAngulo(angulo);
            break;
        }
        case APROX_ZODIAC:
        case APROX_PRECONFIGURADO:
        case APROX_PRECONFIGURADO_HABITACULO: {
            const NodoMsb* l = nodo->FindTag("PUNTOS");
            // A missing list counts as zero points and fails like an empty one.
            const int32_t n = l ? l->GetNumElementos() : 0;
            if (n <= 0) return 1;
            // The points are read into a local list and moved into the record at the end, so a
            // failed allocation leaves the record without points.
            std::vector<PuntoAproximacion> leidos;
            try {
                leidos.resize(size_t(n));
            } catch (const std::bad_alloc&) {
                return 1;
            }
            for (int32_t i = 0; i < n; i++) {
                const NodoMsb* e = l->GetElemento(i);
                // A null element still keeps its slot, zeroed, so point i always matches element i
                // of the list.
                if (!e) continue;
                LeeVector(e->FindTag("POS"), leidos[size_t(i)].pos);
                if (tipo != APROX_PRECONFIGURADO) leidos[size_t(i)].asiento = e->GetIntTag("ASIENTO", 0);
            }
            puntos = std::move(leidos);
            break;
        }
        case APROX_ASCENSOR: {
            const NodoMsb* abajo = nodo->FindTag("POS_ABAJO");
            const NodoMsb* arriba = nodo->FindTag("POS_ARRIBA");
            if (!abajo || !arriba) return 1;
            LeeVector(abajo, posAbajo);
            LeeVector(arriba, posArriba);
            break;
        }
        case APROX_ESCONDITE:
            distanciaRecalculo = nodo->GetFloatTag("DISTANCIA_RECALCULO", 0.0f);
            // The square is derived here from the value just read: 3 gives 9.
            distanciaRecalculo2 = distanciaRecalculo * distanciaRecalculo;
            break;
        // The remaining kinds need no data of their own, so the name alone makes them valid.
        default: break;
    }
    valido = 1;
    return 0;
}

// Kind, point count, a presence word, the points (x, y, z, seat) and the 40 bytes from the angle
// to the upper position. A load clears the record first.
int TipoAproximacion::Serializa(int g, StreamGrabacion* s) {
    TipoAproximacion& a = *this;
    if (!g) {
        a.FreePuntos();
        a.Clear();
        // Clear leaves the two positions alone, so a load zeroes them itself; otherwise a record
        // saved as not valid would keep the old ones.
        for (float& f : a.posAbajo) f = 0;
        for (float& f : a.posArriba) f = 0;
    }
    s->SerializaUint8(g, a.valido);
    // A record that is not valid takes one byte in the stream, and both directions stop here.
    if (!a.valido) return s->HayError() ? 1 : 0;
    s->SerializaUint32(g, a.tipo);
    int32_t n = int32_t(a.puntos.size());
    s->SerializaInt32(g, n);
    uint32_t hay = a.puntos.empty() ? 0 : 1;
    s->SerializaUint32(g, hay);
    if (!g) {
        // A zero presence word overrides the count: no points are then read.
        if (!hay) n = 0;
        // Checked before the list is sized. A point takes 16 bytes, three floats and a 32-bit
        // seat, so 40 bytes left allow at most 2 points.
        if (s->HayError() || n < 0 || n > kMaxPuntosGuardados || n > s->GetRestante() / 16) {
            // Marked only when the stream has no error yet, so an earlier one is not replaced.
            if (!s->HayError()) s->MarcaError("saved point count beyond its limit");
            a.valido = 0;
            return 1;
        }
        a.puntos.assign(size_t(n), PuntoAproximacion{});
    }
    for (PuntoAproximacion& p : a.puntos) {
        for (float& f : p.pos) s->SerializaFloat(g, f);
        s->SerializaInt32(g, p.asiento);
    }
    s->SerializaUint32(g, a.angulo);
    s->SerializaFloat(g, a.altura);
    s->SerializaFloat(g, a.distanciaRecalculo);
    s->SerializaFloat(g, a.distanciaRecalculo2);
    for (float& f : a.posAbajo) s->SerializaFloat(g, f);
    for (float& f : a.posArriba) s->SerializaFloat(g, f);
    if (s->HayError()) {
        // Only a failed load drops the points and the valid byte; a failed save leaves the record
        // in memory intact.
        if (!g) a.FreePuntos(), a.valido = 0;
        return 1;
    }
    return 0;
}
