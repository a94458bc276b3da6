// A sea mine: it floats under water with a dummy showing it from the surface, explodes once when an
// explosion reaches it or something touches it, and when disarmed is towed away on a cable.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"
#include "Juego/Geometria/PosMundo.h"

#include <memory>

class EfectoEscenario;

// The first two bytes of the item data (flagA, flagB) are the disarmed and exploded bytes the
// boatman's action tests.
class ComporMinaSubmarina : public Compor {
public:
    // Bit 0x2 of the owner's flagsA, bit 0x20000 of its flagsB.
    static constexpr uint32_t kBitObstaculo = 0x2;
    static constexpr uint32_t kBitMinaAgua = 0x20000;
    static constexpr float kVelocidadRemolque = 2.0f;
    static constexpr float kTamanoCable = 80.0f;

    ComporMinaSubmarina();
    ~ComporMinaSubmarina() override;
    void Libera() override;
    // EVENTO_AL_DESACTIVAR (first four characters), POSIRTRASDESACTIVAR [ .ESC name .XYZ ( x y z ) ];
    // a tow position that names no floor is reported and left out.
    int Init(NodoMsb* parametros) override;
    // Type, data and flags; the dummy goes up to the surface scenario's firm floor. 1 when the
    // mine's scenario has no surface scenario (all the rest is done).
    int SetBicho(Bicho* dueno) override;
    void QuitaBicho() override;
    // The cable sprite, the tow and the explosion.
    void Update() override;
    // 5 explosion, 39 touched, 125 disarm, 126/127 handler.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    // The frame's block, handler, four bytes, event, towing, disarmed, exploded, tow position, then
    // a presence word and the cable sprite's block.
    int Serializa(int grabar, StreamGrabacion* s) override;

    bool IsDesactivada() const { return datos.flagA != 0; }
    bool IsExplotada() const { return datos.flagB != 0; }
    bool TienePosRemolque() const { return posRemolque.poligono != nullptr; }
    EfectoEscenario* GetCable() const { return cable.get(); }

    DatosEspecificos datos;
    uint8_t enLista = 0;
    uint8_t dummyRegistrado = 0;
    uint8_t impactada = 0;
    uint8_t tocada = 0;
    Bicho* manipulador = nullptr;
    int32_t eventoDesactivar = 0;
    PosMundo posRemolque;
    uint8_t remolcando = 0;

private:
    void Limpia();
    void Marca(Bicho* dueno);
    // The dummy on the surface scenario's firm floor under the mine; false without a surface.
    bool ColocaDummy();
    void SueltaDummy();
    void Desarma();
    void Explota();
    void LanzaEvento();

    std::unique_ptr<EfectoEscenario> cable;
};
