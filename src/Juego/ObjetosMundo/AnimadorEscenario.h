// Animated scenery objects: the base of the decorative effects and its simplest member, one
// animation played at a fixed place.
#pragma once

#include "Juego/Animacion/ObjetoGrafico.h"
#include "Juego/Registros/ListasClases.h"

#include <cstdint>

class GEAreaDibujo;
class NodoMsb;
class StreamGrabacion;

class AnimadorEscenario {
public:
    // Each object takes the next id.
    AnimadorEscenario() : id(contadorIds++) {}
    virtual ~AnimadorEscenario() { activo = 0; }
    virtual int Reset() {
        activo = 1;
        return 0;
    }
    virtual int Init(const NodoMsb*) {
        activo = 1;
        return 0;
    }
    virtual void Libera() { activo = 0; }
    virtual void Update() {}
    // Members that show a 2D overlay draw it here.
    virtual void Dibuja(GEAreaDibujo&) {}
    // True once the object has finished and the world may destroy it.
    virtual bool IsAcabado() { return false; }
    // The active byte; when set, the active byte, 3 spare bytes and the id. Always 0.
    virtual int Serializa(int grabar, StreamGrabacion* s);

    uint8_t activo = 0;
    int32_t id = 0;

    // The next id to give; the world's id counter.
    static int32_t contadorIds;
};

class ANIM_SIMPLE : public AnimadorEscenario {
public:
    ~ANIM_SIMPLE() override { ANIM_SIMPLE::Libera(); }
    // Keys XYZ, ANG, ABI, SECUENCIA, SOMBRA, FRAMEINICIAL, ALTURA, RADIO, ESC; 1 when the
    // animation cannot be created (the object is then inactive).
    int Init(const NodoMsb* nodo) override;
    void Libera() override;
    void Update() override;

    // Releases the current animation and plays another; 1 (and inactive) when it cannot be created.
    int Lanza(const char* animacion, const char* secuencia, int32_t escenario, const float pos[3], uint32_t angulo,
              int32_t sombra, int32_t radio, int32_t altura, float frameInicial);
    // The same set-up, without the release and leaving the active byte; true on success.
    bool Prepara(const char* animacion, const char* secuencia, int32_t escenario, const float pos[3], uint32_t angulo,
                 int32_t sombra, int32_t radio, int32_t altura, float frameInicial);

    // The SOMBRA key's text as a shadow mode.
    static int32_t ModoSombra(const char* texto);

    ObjetoGrafico objeto;
};

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(AnimadorEscenario, Clase)
KSTV_CLASES_CHUMINADAS(KSTV_X, KSTV_X)
#undef KSTV_X
