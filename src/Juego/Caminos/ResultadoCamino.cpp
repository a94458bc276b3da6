// The path result's life cycle and save record.
#include "Juego/Caminos/ResultadoCamino.h"

#include "Juego/Caminos/ZonaCamino.h"
#include "Juego/Grabacion/SerializaCampos.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <new>

namespace {
// A saved node array longer than this is a damaged save (no sector holds so many polygons).
constexpr uint32_t kMaxNodosGrabados = 1u << 20;
// The smallest saved node: kind, polygon reference, index, exit edge, byte, word, three words.
constexpr int64_t kBytesNodo = 4 + 8 + 4 + 4 + 1 + 4 + 12;
} // namespace

void ResultadoCamino::LiberaNodos() {
    // The reserve is kept for the next search; a loaded array is the record's own.
    if (nodos != reserva) delete[] nodos;
    nodos = nullptr;
    numNodos = 0;
}

void ResultadoCamino::Vacia() {
    numNodos = 0;
    poligonoInicio = poligonoFin = nullptr;
    bicho = nullptr;
    coste = -1.0f;
    nodos = nullptr;
    for (int i = 0; i < 3; i++) inicio[i] = fin[i] = 0;
    recto = 0;
    pararAntes = 0;
}

int ResultadoCamino::Reset() {
    // Nodes reserved while inactive are freed too, not dropped.
    LiberaNodos();
    Vacia();
    activo = 1;
    return 0;
}

int ResultadoCamino::Limpia() {
    LiberaNodos();
    Vacia();
    return 0;
}

void ResultadoCamino::Libera() {
    if (!activo) return;
    LiberaNodos();
    activo = 0;
}

int ResultadoCamino::Reserva(uint32_t n) {
    Limpia();
    if (n == 0) return 0;
    if (n > capacidadReserva) {
        // Grown by halves and at least 32 nodes, so that longer and longer paths seldom reallocate.
        const uint32_t capacidad = std::max({n, capacidadReserva + capacidadReserva / 2, 32u});
        delete[] reserva;
        capacidadReserva = 0;
        reserva = new (std::nothrow) NodoCamino[capacidad];
        if (!reserva) return 1;
        capacidadReserva = capacidad;
    } else {
        std::fill_n(reserva, n, NodoCamino{});
    }
    nodos = reserva;
    numNodos = n;
    return 0;
}

void ResultadoCamino::ReservaCapacidad(uint32_t n) {
    if (n <= capacidadReserva) return;
    NodoCamino* nueva = new (std::nothrow) NodoCamino[n];
    if (!nueva) return;
    if (nodos && nodos == reserva) {
        std::copy_n(reserva, numNodos, nueva);
        nodos = nueva;
    }
    delete[] reserva;
    reserva = nueva;
    capacidadReserva = n;
}

int ResultadoCamino::Serializa(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    if (!grabar) Limpia();
    s->SerializaUint8(grabar, activo);
    if (!activo || s->HayError()) return s->HayError() ? 1 : 0;
    int r = SerializaRefSectorImpl(grabar, poligonoInicio, s);
    r |= SerializaRefSectorImpl(grabar, poligonoFin, s);
    r |= SerializaRefBicho(grabar, bicho, s);
    s->SerializaFloat(grabar, coste);
    uint32_t n = numNodos;
    s->SerializaUint32(grabar, n);
    uint32_t presente = nodos ? 1 : 0;
    s->SerializaUint32(grabar, presente);
    if (!grabar && !s->HayError() && r == 0) {
        if (n > kMaxNodosGrabados || int64_t(n) > s->GetRestante() / kBytesNodo || (n > 0) != (presente != 0)) {
            s->MarcaError("path result node count does not fit");
        } else if (n > 0) {
            nodos = new (std::nothrow) NodoCamino[n];
            if (!nodos) s->MarcaError("path result nodes cannot be allocated");
            numNodos = nodos ? n : 0;
        }
    }
    if (presente && !s->HayError()) {
        for (uint32_t i = 0; i < numNodos && r == 0 && !s->HayError(); i++) {
            ZonaCamino z;
            if (grabar) z.DeNodo(nodos[i]);
            r |= SerializaRefZona(grabar, z, s);
            if (!grabar) {
                z.ANodo(nodos[i]);
                // Not saved: a node's place in the path is its index.
                nodos[i].posicion = int32_t(i);
            }
        }
    }
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, inicio[i]);
    for (int i = 0; i < 3; i++) s->SerializaFloat(grabar, fin[i]);
    s->SerializaUint8(grabar, recto);
    s->SerializaUint8(grabar, pararAntes);
    if (r || s->HayError()) {
        if (!grabar) {
            LiberaNodos();
            Vacia();
            activo = 0;
        }
        return 1;
    }
    return 0;
}
