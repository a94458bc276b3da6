// Fuzz target: arbitrary bytes arriving from a peer, from the host, from another player and from
// an unknown sender, queued on a player machine and read back through the typed accessors.
#include "Red/ColaMensajesRed.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    ColaMensajesRed cola;
    cola.Init(nullptr);
    cola.Jugadores[0].Id = 2;
    cola.Jugadores[0].Flags = JugadorSesion::kServidor;
    cola.Jugadores[1].Id = 3;
    cola.NumJugadores = 2;
    for (uint32_t de : {2u, 3u, 9u}) cola.Encola(de, 0, datos, tamano);
    while (auto m = cola.SacaMensaje()) {
        for (size_t pos = 0; pos < m->GetTam() + 4; ++pos) {
            (void)m->LeeEntero(pos);
            (void)m->LeeByte(pos);
        }
        (void)m->GetTexto(0);
        (void)m->GetTexto(1);
        (void)m->IsConfirmado();
    }
    return 0;
}
