// The position bank: reading the transfers, naming the unnamed ones and placing window positions.
#include "Juego/ObjetosMundo/BancoPosiciones.h"

#include "Juego/Grabacion/SerializaCampos.h"
#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "utils/StreamGrabacion.h"
#include "utils/NodoMsb.h"

void BancoPosiciones::Rellena() {
    Vacia();
    for (const auto& t : transfers_) Add(t.get());
}

int BancoPosiciones::Load(const NodoMsb* nodo) {
    Vacia();
    transfers_.clear();
    if (!nodo) return 0;
    GeneradorNombres nombres;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        auto t = std::make_unique<Transfer>();
        if (t->Load(nodo->GetElemento(i))) {
            Rellena();
            return 1;
        }
        if (!t->IsNombrado()) {
            char nombre[32] = {};
            nombres.Genera(nombre, sizeof nombre, "TRANSFER");
            t->SetNombre(nombre);
        }
        t->ResuelveReferencias();
        t->AjustaPosicionVentana();
        transfers_.push_back(std::move(t));
    }
    Rellena();
    return 0;
}

int BancoPosiciones::Serializa(int grabar, StreamGrabacion* s) {
    uint8_t cargado = 1;
    s->SerializaUint8(grabar, cargado);
    int32_t n = int32_t(transfers_.size());
    // An entry takes at least its fixed block.
    if (s->HayError() || !SerializaCuenta(grabar, s, n, 112, 100000)) return 1;
    if (!grabar) {
        Vacia();
        transfers_.clear();
    }
    for (int32_t i = 0; i < n; i++) {
        if (!grabar) transfers_.push_back(std::make_unique<Transfer>());
        if (transfers_[size_t(i)]->SerializaEntrada(grabar, s)) {
            if (!grabar) transfers_.clear();
            return 1;
        }
    }
    if (!grabar) Rellena();
    return 0;
}
