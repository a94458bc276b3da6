// Escape points inside the map.
#include "Juego/ObjetosMundo/GestorPuntosHuida.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/BancoPosiciones.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/NodoMsb.h"
#include "utils/StreamGrabacion.h"
#include "utils/TextoSinCaso.h"

namespace {
// Holds escape points in two stages: Load gathers names, then Resuelve swaps them for Transfer
// pointers found in the position bank. The points are saved by name, since a pointer means nothing
// in a later run. Loading a save skips the name stage and looks straight into the world's bank,
// which must therefore be filled beforehand.
constexpr int32_t kBytesNombre = 4; // the shortest saved name
constexpr int32_t kMaxPuntos = 100000;

const BancoPosiciones* BancoMundo() {
    return g_Mundo && g_Mundo->gestoresMapa ? g_Mundo->gestoresMapa->bancoPosiciones.get() : nullptr;
}
} // namespace

int GestorPuntosHuida::Init() {
    nombres.clear();
    puntos.clear();
    cargado = 0;
    return 0;
}

// Names are added to those already held; Init is what empties the list.
int GestorPuntosHuida::Load(const NodoMsb* seccion) {
    const NodoMsb* lista = seccion ? seccion->FindTag("POSICIONES") : nullptr;
    if (!lista) return 1;
    for (int32_t i = 0; i < lista->GetNumElementos(); i++) {
        const NodoMsb* e = lista->GetElemento(i);
        char nombre[32] = {};
        // A null element still adds an empty name.
        if (e) e->CopyCadena(nombre, int32_t(sizeof nombre));
        nombres.emplace_back(nombre);
    }
    cargado = 1;
    return 0;
}

// With a null bank the names are dropped all the same and no point is added.
void GestorPuntosHuida::Resuelve(const BancoPosiciones* banco) {
    if (banco)
        for (const std::string& n : nombres)
            if (Transfer* t = banco->FindTransfer(n.c_str())) puntos.push_back(t);
    nombres.clear();
}

Transfer* GestorPuntosHuida::FindPorNombre(const char* nombre) const {
    if (!nombre) return nullptr;
    for (Transfer* t : puntos)
        if (IgualTextoSinCaso(t->GetNombre(), nombre)) return t;
    return nullptr;
}

int GestorPuntosHuida::Serializa(int grabar, StreamGrabacion* s) {
    // Works on a copy, so cargado becomes 1 on a load only after every point has been found.
    uint8_t c = cargado;
    s->SerializaUint8(grabar, c);
    if (s->HayError()) return 1;
    if (!grabar) Init();
    if (!c) return 0;
    int32_t n = int32_t(puntos.size());
    if (!SerializaCuenta(grabar, s, n, kBytesNombre, kMaxPuntos)) {
        if (!s->HayError()) s->MarcaError("saved escape point count out of range");
        return 1;
    }
    const BancoPosiciones* banco = grabar ? nullptr : BancoMundo();
    for (int32_t i = 0; i < n; i++) {
        char nombre[32] = {};
        if (grabar) {
            const char* t = puntos[size_t(i)]->GetNombre();
            // Stops at 31 characters, so the zeroed last byte stays as terminator.
            for (size_t k = 0; k < 31 && t[k]; k++) nombre[k] = t[k];
        }
        if (SerializaNombre(grabar, nombre, s)) {
            Init();
            return 1;
        }
        if (grabar) continue;
        // A missing bank counts as a point not found, which fails the load.
        Transfer* t = banco ? banco->FindTransfer(nombre) : nullptr;
        if (!t) {
            Init();
            s->MarcaError("saved escape point not in the position bank");
            return 1;
        }
        puntos.push_back(t);
    }
    cargado = 1;
    return 0;
}
