// The mission's collectables.
#include "Juego/Mision/GestorChichinabos.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Bichos/TablasBicho.h"
#include "Juego/Mision/FlagsMision.h"
#include "Juego/Mision/GrabacionMision.h"
#include "Juego/Mision/ServiciosMision.h"
#include "Juego/Mundo/Mundo.h"
#include "utils/NodoMsb.h"

#include <algorithm>

using namespace grabacion_mision;

namespace {
// Tracks which numbered collectables have been taken and sets a mission flag when the last one is.
// Load resets the counts and looks up the flag; Start then counts the pieces in the world and
// decides whether the set is valid. Marca and the queries do nothing useful until that has
// happened or a saved state was read.
constexpr int32_t kMaxPiezas = 65536;
} // namespace

int GestorChichinabos::Load(const NodoMsb* nodo, const FlagsMision* f) {
    Libera();
    valido = 0;
    numero = conseguidos = 0;
    flagTodos = -1;
    if (nodo) {
        char nombre[256];
        nodo->GetCadenaTag("FLAG_TODOS_CONSEGUIDOS", nombre, sizeof nombre, "");
        flagTodos = f ? f->GetIndice(nombre) : -1;
    }
    cargado = 1;
    return 0;
}

void GestorChichinabos::Libera() { marcas.clear(); }

void GestorChichinabos::Start() {
    std::vector<int32_t> piezas;
    if (g_Mundo)
        for (IteradorLista<Bicho*> it(g_Mundo->bichos.miembros); !it.IsFin(); it.Next()) {
            const Bicho* b = it.Get();
            // A piece without type data counts as number 0.
            if (b && b->tipo == TPB_CHICHINABO) piezas.push_back(b->datosTipo ? b->datosTipo->palabras[0] : 0);
        }
    // Ordered by collectable number; equal numbers keep their order.
    std::stable_sort(piezas.begin(), piezas.end());
    numero = int32_t(piezas.size());
    // Start wipes all progress, so running it after a saved state is read would lose the marks.
    conseguidos = 0;
    ServiciosMision& servicios = GetServiciosMision();
    valido = servicios.HaySupraInterfaz() ? 1 : 0;
    if (valido) {
        const int32_t trozos = servicios.GetNumTrozosColeccion();
        if (trozos > 0) {
            if (trozos != numero) valido = 0;
        } else {
            // A collection window with no pieces leaves the set valid but empty, so HayChichinabos
            // is false.
            numero = 0;
        }
    }
    // After sorting, the numbers must be exactly 0, 1, 2 and so on. Both 0, 1, 3 and 0, 1, 1 fail
    // at position 2, so gaps and duplicates invalidate the set.
    for (int32_t i = 0; valido && i < numero; i++)
        if (piezas[size_t(i)] != i) valido = 0;
    marcas.assign(valido && numero > 0 ? size_t(numero) : 0, 0);
}

void GestorChichinabos::Marca(int32_t i) {
    // The count rises only for a piece not yet marked. The size of the marks is tested besides the
    // number because a save can hold a number without marks.
    if (valido && i >= 0 && i < numero && size_t(i) < marcas.size() && !marcas[size_t(i)]) {
        marcas[size_t(i)] = 1;
        conseguidos++;
    }
    // Tested on each call, so marking a piece again in a complete set writes the flag again.
    if (valido && numero > 0 && conseguidos == numero && flagTodos != -1 && flags) flags->SetValor(flagTodos, 1);
}

void GestorChichinabos::MarcaTodos() {
    if (!valido || numero <= 0) return;
    for (int32_t i = 0; i < numero; i++) Marca(i);
}

uint8_t GestorChichinabos::IsConseguido(int32_t i) const {
    return valido && i >= 0 && i < numero && size_t(i) < marcas.size() ? marcas[size_t(i)] : 0;
}

int GestorChichinabos::Serializa(int grabar, StreamGrabacion* s) {
    s->SerializaUint8(grabar, cargado);
    s->SerializaUint8(grabar, valido);
    Relleno(grabar, 2, s);
    if (!Cuenta(grabar, s, numero, 0, kMaxPiezas)) return 1;
    s->SerializaInt32(grabar, flagTodos);
    s->SerializaInt32(grabar, conseguidos);
    if (Presencia(grabar, !marcas.empty(), s)) {
        // Each mark takes one byte, so the count itself must fit in what is left of the stream
        // before memory is reserved.
        if (!grabar && numero > s->GetRestante()) return Falla(s, "saved collectables cut short");
        if (!grabar) marcas.assign(size_t(numero), 0);
        if (!marcas.empty()) s->Serializa(grabar, marcas.data(), int32_t(marcas.size()));
    } else if (!grabar) {
        marcas.clear();
    }
    return s->HayError() ? 1 : 0;
}
