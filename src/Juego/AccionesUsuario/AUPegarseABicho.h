// Sticks to a character and follows it closely (order 222), lets go (223 or message 172), steals
// from it through the two inventories side by side (224) and stops examining (97).
#pragma once

#include "Juego/AccionesUsuario/AccionCuerpoACuerpo.h"

#include <cstdint>

class AUPegarseABicho : public AccionCuerpoACuerpo {
public:
    enum : int32_t { REPOSO = 0, APROXIMANDO = 1, LEVANTANDOSE = 2, PEGADO = 3, ROBANDO = 4 };
    // Sent to the character followed: someone is stuck to it / they part.
    static constexpr int32_t kEventoPegado = 170;
    static constexpr int32_t kEventoSeparado = 171;
    // The unit asks the action to let go.
    static constexpr int32_t kMensajeSoltar = 172;
    // Bit of flagsEstado: a network player or a theft holds the character.
    static constexpr uint32_t kBloqueado = 0x2000000;
    // Bit of the actor's flagsVisibilidad while stuck to someone.
    static constexpr uint32_t kVisPegado = 0x2000000;

    int SetBicho(Bicho* b, ComporUsuario* c) override;
    int Update() override;
    bool OnEvento(const Orden& o) override;
    // Message 172 asks to let go on the next tick; the others go to the base.
    bool OnMensaje(int32_t codigo, intptr_t parametro) override;
    void IniciaOrden(const Orden& o) override { OnEvento(o); }
    void Terminar(int32_t razon) override;
    bool IsActiva() override { return estado != REPOSO; }
    bool IsInterrumpible() override { return true; }
    int32_t GetCodigo() override { return 62; }
    void AplicaRepresentacion(EstadoInterfazUnidad& e) override;
    // The base fields, then state, the character by name and the let-go flag. A missing character
    // or a state outside 0-4 fails the load (1) and releases the action.
    int SerializaDatos(int grabar, StreamGrabacion* s) override;

    int32_t estado = REPOSO;
    uint8_t soltarPedido = 0;

private:
    void Limpia() override;
    void Inicia(const Orden& o);
    void Pegate();
    void Roba();
    void DejaDeExaminar();
};
