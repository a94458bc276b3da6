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
    // Each entry a transfer, its height taken from its floor polygon; then the naming pass. An
    // absent section gives an empty, loaded bank. 0, or 1 when an entry fails (the bank is then
    // unloaded and holds the entries before it).
    int Load(const NodoMsb* nodo);
    // Unnamed entries after a named one take its name, "_" and their distance from it right-aligned
    // in two places ("P_ 1" ... "P_10"); those before any take "SINNOMBRE". A base too long for the
    // suffix is cut so the name keeps within 31 characters.
    void Nombra();
    // After a saved game's load: each entry finds its occupant and linked entity again.
    void PostCarga();
    // At map preparation: entries linked to an entity take its place when its state allows.
    void Prepara();
    void Free();
    int Init() { return 0; }
    int Reset() { return 0; }
    void Actualiza() {}
    // Its loaded byte, the count and each entry's block; a load checks the count against the stream
    // and makes the entries anew. 0, or 1 on failure.
    int Serializa(int grabar, StreamGrabacion* s);
    // The block in the world's saved game.
    int SerializaEnMundo(int grabar, StreamGrabacion* s) { return Serializa(grabar, s); }

    bool IsCargado() const { return cargado_ != 0; }
    int32_t GetNumTransfers() const { return int32_t(transfers_.size()); }
    Transfer* GetTransfer(int32_t i) const { return transfers_[size_t(i)].get(); }
    // Case-blind; null when none.
    Transfer* FindTransfer(const char* nombre) const { return static_cast<Transfer*>(FindPorNombre(nombre)); }
    // The transfer that is that name-list entry; null for an entry of another list.
    Transfer* GetTransferDe(const EntradaNombre* e) const;
    // The same in the world's bank.
    static Transfer* GetTransferDelMundo(const EntradaNombre* e);

private:
    // The name list holds the entries, in file order.
    void Rellena();

    uint8_t cargado_ = 0;
    std::vector<std::unique_ptr<Transfer>> transfers_;
};
