// The position bank: reading the transfers, naming the unnamed ones and placing window positions.
#include "Juego/ObjetosMundo/BancoPosiciones.h"

#include "Juego/ObjetosMundo/GeneradorNombres.h"
#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

int BancoPosiciones::Load(const NodoMsb* nodo) {
    transfers_.clear();
    if (!nodo) return 0;
    GeneradorNombres nombres;
    for (int32_t i = 0; i < nodo->GetNumElementos(); i++) {
        auto t = std::make_unique<Transfer>();
        if (t->Load(nodo->GetElemento(i))) return 1;
        if (!t->IsNombrado()) {
            char nombre[32] = {};
            nombres.Genera(nombre, sizeof nombre, "TRANSFER");
            t->SetNombre(nombre);
        }
        t->ResuelveReferencias();
        t->AjustaPosicionVentana();
        transfers_.push_back(std::move(t));
    }
    return 0;
}

Transfer* BancoPosiciones::FindTransfer(const char* nombre) const {
    if (!nombre) return nullptr;
    for (const auto& t : transfers_)
        if (IgualTextoSinCaso(t->GetNombre(), nombre)) return t.get();
    return nullptr;
}
