// The position bank: reading the transfers, naming the unnamed ones and placing window positions.
#include "Juego/ObjetosMundo/BancoPosiciones.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/ObjetosMundo/GestoresMapa.h"
#include "utils/StreamGrabacion.h"
#include "utils/NodoMsb.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Name field: 31 characters and the terminator.
constexpr size_t kLargoNombre = 31;

} // namespace

// The list gets plain pointers while transfers_ keeps ownership, so it has to be rebuilt whenever
// the vector's contents change.
void BancoPosiciones::Rellena() {
    Vacia();
    for (const auto& t : transfers_) Add(t.get());
}

// The name list goes first, since its entries point at the transfers that the clear destroys.
void BancoPosiciones::Free() {
    Vacia();
    transfers_.clear();
    cargado_ = 0;
}

Transfer* BancoPosiciones::GetTransferDe(const EntradaNombre* e) const {
    // Compared by address alone, so e is never read and may come from any list.
    for (const auto& t : transfers_)
        if (e && t.get() == e) return t.get();
    return nullptr;
}

Transfer* BancoPosiciones::GetTransferDelMundo(const EntradaNombre* e) {
    const GestoresMapa* g = g_Mundo ? g_Mundo->gestoresMapa : nullptr;
    return g && g->bancoPosiciones ? g->bancoPosiciones->GetTransferDe(e) : nullptr;
}

int BancoPosiciones::Load(const NodoMsb* nodo) {
    Free();
    for (int32_t i = 0; nodo && i < nodo->GetNumElementos(); i++) {
        auto t = std::make_unique<Transfer>();
        if (t->Load(nodo->GetElemento(i))) {
            // The failing entry dies with t. The earlier ones are still named and listed, and
            // cargado_ keeps the 0 that Free gave it.
            Nombra();
            Rellena();
            return 1;
        }
        t->AjustaAlturaPoligono();
        transfers_.push_back(std::move(t));
    }
    Nombra();
    Rellena();
    cargado_ = 1;
    return 0;
}

void BancoPosiciones::Nombra() {
    char base[kLargoNombre + 1] = "SINNOMBRE";
    int32_t contador = 1;
    for (const auto& t : transfers_) {
        if (t->IsNombrado()) {
            std::snprintf(base, sizeof base, "%s", t->GetNombre());
            // The increment at the end of the turn makes this 1 for the next entry.
            contador = 0;
        } else {
            // The suffix ("_" and at least two places) decides how much of the base fits.
            char sufijo[16];
            const int largoSufijo = std::snprintf(sufijo, sizeof sufijo, "_%2d", int(contador));
            // One- and two-digit numbers give a suffix of 3 characters and leave 28 for the base;
            // "_100" leaves 27.
            const size_t cabe = kLargoNombre - size_t(largoSufijo);
            char nombre[kLargoNombre + 1] = {};
            std::snprintf(nombre, sizeof nombre, "%.*s%s", int(std::min(cabe, std::strlen(base))), base, sufijo);
            t->SetNombre(nombre);
        }
        contador++;
    }
}

void BancoPosiciones::PostCarga() {
    for (const auto& t : transfers_) t->ResuelveReferencias();
}

void BancoPosiciones::Prepara() {
    for (const auto& t : transfers_) t->AjustaPosicionVentana();
}

int BancoPosiciones::Serializa(int grabar, StreamGrabacion* s) {
    // A copy, so that a failed load does not touch the member.
    uint8_t cargado = cargado_;
    s->SerializaUint8(grabar, cargado);
    int32_t n = int32_t(transfers_.size());
    // An entry takes at least its fixed block.
    if (s->HayError() || !SerializaCuenta(grabar, s, n, 112, 100000)) {
        if (!s->HayError()) s->MarcaError("saved position count out of range");
        if (!grabar) Free();
        return 1;
    }
    if (!grabar) Free();
    for (int32_t i = 0; i < n; i++) {
        // Loading appends one transfer per turn, so index i exists below; saving finds it already
        // there.
        if (!grabar) transfers_.push_back(std::make_unique<Transfer>());
        if (transfers_[size_t(i)]->SerializaEntrada(grabar, s)) {
            if (!grabar) Free();
            return 1;
        }
    }
    if (!grabar) {
        // Set only after the last entry has been read: Free put it at 0, and a load that fails
        // midway leaves the bank empty and unloaded.
        cargado_ = cargado;
        Rellena();
    }
    return 0;
}
