// Order batches.
#include "Pantalla/Interfaz/LoteOrdenes.h"

#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/RegistroAliados.h"
#include "Juego/Comando/ComporUsuario.h"
#include "Pantalla/SupraInterfaz/SupraInterfaz.h"
#include "utils/StreamGrabacion.h"

#include <algorithm>
#include <cstring>

namespace {

// The smallest saved order: its type and its value word.
constexpr int64_t kBytesOrdenMinimos = 8;
// The state bit of a dead entity.
constexpr uint32_t kMuerto = 0x01;

// Null when the character's behaviour is of another class; b itself must not be null.
const ComporUsuario* UnidadDe(const Bicho* b) { return dynamic_cast<const ComporUsuario*>(b->GetComportamiento()); }

} // namespace

int LoteOrdenes::Init(const char* t) {
    VaciaOrdenes();
    Vacia();
    // At most 31 characters are copied, so the last byte, zeroed by Vacia, still ends a longer
    // token.
    if (t) std::memcpy(token, t, strnlen(t, kLargoToken - 1));
    // A negative index is raised to 0 before the character lookup.
    indiceAliado = std::max<int32_t>(GetIndiceComandoToken(token), 0);
    bicho = GetBichoComando(indiceAliado);
    iniciado = 1;
    return 0;
}

void LoteOrdenes::Libera() {
    VaciaOrdenes();
    iniciado = 0;
}

void LoteOrdenes::Vacia() {
    std::memset(token, 0, sizeof token);
    indiceAliado = 0;
    bicho = nullptr;
    reproduciendo = 0;
}

void LoteOrdenes::VaciaOrdenes() {
    Orden* o = nullptr;
    while (ordenes.PopPrimero(&o)) delete o;
}

void LoteOrdenes::Add(const Orden* orden) {
    // A type outside the table could be saved but never loaded back.
    if (!orden || !TipoOrdenValido(orden->tipo)) return;
    // The list holds pointers to its own copies, which are deleted when superseded, played or
    // emptied, so the caller keeps its order.
    auto* copia = new Orden(*orden);
    Orden* ultima = ordenes.GetUltimo();
    if (ultima && SustituyeOrden(*ultima, *copia) && ordenes.PopUltimo()) delete ultima;
    // A copy the list does not take has no other owner and is deleted here.
    if (ordenes.GetBloqueos() > 0 || !ordenes.Add(copia)) delete copia;
}

void LoteOrdenes::Update() {
    if (!reproduciendo || !bicho) return;
    // A dead character's orders can never be given: they are dropped and the play ends.
    if (bicho->flagsEstado & kMuerto) {
        VaciaOrdenes();
        reproduciendo = 0;
        return;
    }
    // Playing stays on and the orders are kept, so the batch resumes once this state clears.
    if (bicho->flagsEstado & Bicho::kFueraDeAccion) return;
    // With a null u nothing counts as busy, and one order goes out per call.
    const ComporUsuario* u = UnidadDe(bicho);
    const bool enAccion = u && u->accionActual;
    if (ordenes.IsVacia()) {
        // Playing outlasts the last order until its action has finished.
        if (!enAccion) reproduciendo = 0;
        return;
    }
    // An order still pending counts as busy too, so the next one is not given before it has
    // started.
    if (enAccion || (u && u->ordenPendiente.tipo != 0)) return;
    Orden* o = nullptr;
    if (!ordenes.PopPrimero(&o)) return;
    if (g_SupraInterfaz) g_SupraInterfaz->DaOrden(bicho, *o);
    delete o;
}

int LoteOrdenes::SerializaOrdenes(int grabar, StreamGrabacion* s) {
    if (!s) return 1;
    int32_t n = ordenes.GetNumElementos();
    s->SerializaInt32(grabar, n);
    if (s->HayError()) return 1;
    if (grabar) {
        for (NodoLista* nodo = ordenes.GetPrimerNodo(); nodo; nodo = ordenes.GetSiguiente(nodo)) {
            Orden* o = ListaEnlazada<Orden*>::GetElemento(nodo);
            SerializadorOrden f = nullptr;
            GetSerializadorOrden(o->tipo, f);
            if (const int r = f(grabar, s, *o)) return r;
        }
        return 0;
    }
    // Dividing the bytes left avoids overflow from a huge count: with 80 bytes left, 10 orders
    // pass and 11 fail.
    if (n < 0 || n > s->GetRestante() / kBytesOrdenMinimos) {
        s->MarcaError("order batch count out of range");
        return 1;
    }
    for (int32_t i = 0; i < n; i++) {
        Orden o;
        SerializadorOrden f = nullptr;
        GetSerializadorOrden(o.tipo, f);
        if (const int r = f(grabar, s, o)) return r;
        Add(&o);
    }
    return 0;
}
