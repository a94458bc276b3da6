// The map's fixed particle emitters (fountains, splashes, sparks, steam): read from the mission's
// PARTICULAS section, stepped every world tick and released with the world. A saved game's load
// lets the emitters go with the scenes and makes them again from what was read; their particles
// come back from the save's effects part (SerializaEstado).
#pragma once

#include "Juego/Animacion/EmisorParticulas.h"

#include <cstdint>
#include <memory>
#include <vector>

class NodoMsb;
class StreamGrabacion;

class GestorParticulas {
public:
    GestorParticulas() = default;
    ~GestorParticulas() { Libera(); }
    GestorParticulas(const GestorParticulas&) = delete;
    GestorParticulas& operator=(const GestorParticulas&) = delete;

    // Reads every emitter block of the section in order. A bad block (unknown scenario, a position
    // that is not three numbers, no hoses, an emitter that cannot be made) is said on standard
    // error and left unmade; the others run. Always 0: a bad section never stops a mission.
    int Load(const NodoMsb* seccion);
    // Steps every emitter that was made, while any was.
    void Update();
    // Releases every emitter and empties the list.
    void Libera();
    // Lets the emitters' scene objects go, keeping what was read; Recrea makes them again (a saved
    // game's load replaces the scenes in between).
    void SueltaEmisores();
    void Recrea();

    // The emitters' particles: the emitter count, then per emitter a byte (1 when made) and its
    // state. A load into emitters made again from the same mission; another count, or a saved
    // emitter that is not made now, fails it.
    int SerializaEstado(int grabar, StreamGrabacion* s);

    bool IsActivo() const { return activo != 0; }
    int32_t GetNumEmisores() const { return numEmisores; }
    // Null past the end; an emitter whose block was bad is there but not made.
    const EmisorParticulas* GetEmisor(int32_t i) const;

private:
    struct Manguera {
        int32_t tipo = 0;
        float pos[3] = {};
        float vel[3] = {};
    };
    // An emitter as read; a bad block gives one with no hoses.
    struct Descripcion {
        int32_t escenario = -1;
        float pos[3] = {};
        uint32_t angulo = 0;
        std::vector<Manguera> mangueras;
    };
    // 0, or 1 with the reason in "motivo".
    static int LoadDescripcion(const NodoMsb* nodo, Descripcion& d, const char*& motivo);
    // Makes every well-read emitter; 'activo' tells whether any was made.
    void CreaEmisores();

    std::vector<Descripcion> descripciones;
    uint8_t activo = 0;
    std::unique_ptr<EmisorParticulas[]> emisores;
    int32_t numEmisores = 0;
};
