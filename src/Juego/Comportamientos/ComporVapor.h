// A steam vent: switched on, it blows for a fixed time, scalds whatever touches it, and after a while
// marks its floor as an obstacle for the path search.
#pragma once

#include "Juego/Comportamientos/Compor.h"

#include <cstdint>
#include <vector>

class ComporVapor : public Compor {
public:
    enum : int32_t { kReposo = 1, kEmpezando = 2, kSoplando = 3, kAcabando = 4 };
    // flags
    static constexpr int32_t kPeticion = 0x1;
    static constexpr int32_t kQuemando = 0x2;
    static constexpr int32_t kMarcaSuelo = 0x4;
    // The floor flag set after kTicksMarca ticks of blowing.
    static constexpr uint32_t kSueloVapor = 0x4000000;
    static constexpr int32_t kTicksMarca = 50;
    // Ticks of starting and ending when the graphic has no sequence.
    static constexpr int32_t kTicksSinSecuencia = 5;
    static constexpr int32_t kMaxTocados = 4096;

    ~ComporVapor() override;
    void Libera() override;
    // Idle, with the blowing time of "TICKS_SALIENDO_VAPOR".
    int Init(NodoMsb* parametros) override;
    // Type code, no item data; the vent is hidden until it blows.
    int SetBicho(Bicho* dueno) override;
    void PostCargaPartida() override;
    // 226 and 227 ask it to start (or, while blowing, to stop); 38 while scalding notes the entity.
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Update() override;
    // The frame's block, the five words and the touched entities.
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t estado = kReposo;
    int32_t contador = 0;
    int32_t ticksRestantes = 0;
    int32_t ticksSoplando = 0;
    int32_t flags = 0;
    std::vector<Bicho*> tocados;

private:
    void Limpia();
    void Entra(int32_t nuevo);
    // The sequence's frames minus 1, or kTicksSinSecuencia without a graphic or sequence.
    int32_t PlaySecuencia(const char* nombre);
};
