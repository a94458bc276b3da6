// Throws one pack of cigarettes onto a point (order 234): the pack is split off the held stack (or
// the last one itself) at the release frame, put down hidden at the point and told of the throw
// (event 129); its own behaviour flies and lands it.
#pragma once

#include "Juego/AccionesUsuario/AccionUsuario.h"
#include "Juego/Geometria/PosMundo.h"

#include <cstdint>

// The steps the item throws share.
// The release point of the throw animation: its event frame when the player knows one; else the
// animation missing on the model, or finished.
bool LanzamientoEnSuelta(ComporUsuario* c, const Bicho* b, int32_t anim);
// Turns toward the point when it lies in the character's scenario outside the tolerance.
void LanzamientoGira(ComporUsuario* c, const Bicho* b, const PosMundo& p, uint32_t tolerancia);
// Event 129 to the thrown item with the thrower and the point; its own behaviour flies and lands it.
void LanzamientoNotifica(Bicho* lanzador, Bicho* objeto, const PosMundo& p);
// The throw animation on the model is over (or missing).
bool LanzamientoAcabado(ComporUsuario* c, const Bicho* b, int32_t anim);

class AULanzarTabaco : public AccionUsuario {
public:
    enum : int32_t { REPOSO = 0, LANZANDO = 2, MIRANDO = 3 };
    static constexpr int32_t kCodigo = 67;
    static constexpr int32_t kOrdenLanzar = 234;
    static constexpr int32_t kFisicoAgachado = 11;
    // Word 50: the held stack's count; bit 0x40 of word 12 while cigarettes are held.
    static constexpr int32_t kPalabraCuenta = 50;
    static constexpr int32_t kPalabraBit = 12;
    static constexpr uint32_t kBitTabaco = 0x40;

    int Init(NodoMsb* definicion) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return estado != LANZANDO; }
    int32_t GetCodigo() override { return kCodigo; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, the state, the point and the released byte. A bad point, a state other than
    // 0, 2 or 3 or a released byte above 1 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t GetAnimLanzar() const;
    // One pack leaves the backpack for the point.
    void Suelta();

    int32_t estado = REPOSO;
    PosMundo posObjetivo;
    uint8_t soltado = 0;
};
