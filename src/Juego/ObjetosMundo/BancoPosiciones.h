// The position bank (BANCOPOSICIONES): the mission's named transfers, which are the world's name
// list.
#pragma once

#include "Juego/Geometria/Transfer.h"
#include "Juego/ObjetosMundo/GestorNombres.h"

#include <cstdint>
#include <memory>
#include <vector>

class NodoMsb;
class StreamGrabacion;

class BancoPosiciones : public GestorNombres {
public:
    // Each entry a transfer; unnamed entries get generated names. An absent section is empty.
    // 0, or 1 when an entry fails.
    int Load(const NodoMsb* nodo);
    int Init() { return 0; }
    int Reset() { return 0; }
    void Actualiza() {}
    // Its loaded byte, the count and each entry's block; a load makes the entries anew. 0, or 1 on
    // failure.
    int Serializa(int grabar, StreamGrabacion* s);
    // The block in the world's saved game.
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    int32_t GetNumTransfers() const { return int32_t(transfers_.size()); }
    Transfer* GetTransfer(int32_t i) const { return transfers_[size_t(i)].get(); }
    // Case-blind; null when none.
    Transfer* FindTransfer(const char* nombre) const { return static_cast<Transfer*>(FindPorNombre(nombre)); }

private:
    // The name list holds the entries, in file order.
    void Rellena();

    std::vector<std::unique_ptr<Transfer>> transfers_;
};
