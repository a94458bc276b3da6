// An alarm beacon: the mission's alarm turns it on and off; while on it pulses a sprite through
// eleven intensity levels.
#pragma once

#include "Juego/Bichos/DatosEspecificos.h"
#include "Juego/Comportamientos/Compor.h"

#include <cstdint>

class GEObjeto3D;
class GEObjetoEfecto;

class ComporLuzAlarma : public Compor {
public:
    static constexpr uint32_t kTipoLuzAlarma = 100;
    // The world's per-tick category list.
    static constexpr uint32_t kListaTick = 0x40;
    static constexpr int32_t kNivelMaximo = 10;
    static constexpr const char* kLibreria = "LUZALARMA.GRL";
    static constexpr const char* kImagen = "LUZALARMA";
    static constexpr float kTamano = 20.0f;

    ~ComporLuzAlarma() override;

    // Gives the owner its type and, as item data, the on word (word 0).
    void PostInit() override;
    void PostCargaPartida() override;
    void Update() override;
    // 227 turns it on (the pulse starts at the top level, the sprite is built when missing), 226
    // off (the sprite goes).
    void Mensaje(int32_t evento, intptr_t parametro) override;
    void Libera() override;
    int Serializa(int grabar, StreamGrabacion* s) override;

    int32_t encendida = 0;
    // -10..10: the level shown is its absolute value.
    int32_t contador = 0;
    // The level shown: the sprite's palette row.
    int32_t nivel = 0;
    DatosEspecificos datos;
    // The scene object in the entity's scenario and its sprite (owned by the object); null while off
    // or when the scenario has no scene or the library lacks the image.
    GEObjeto3D* objeto = nullptr;
    GEObjetoEfecto* sprite = nullptr;
    int32_t escenarioObjeto = -1;

private:
    void SetEncendida(int32_t valor);
    void CreaSprite();
    void QuitaSprite();
};
