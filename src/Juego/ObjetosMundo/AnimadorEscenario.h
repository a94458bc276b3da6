// The base of the world's decorative effect objects: drawn in a scenario's scene, updated each
// tick and deleted once finished, without being entities. Registered itself as CHUMINADA, the
// effect that does nothing. Kinds started at run time have their own Lanza, whose parameters
// differ by kind.
#pragma once

#include <cstdint>

class NodoMsb;
class StreamGrabacion;

class AnimadorEscenario {
public:
    AnimadorEscenario();
    virtual ~AnimadorEscenario() { activo = 0; }
    AnimadorEscenario(const AnimadorEscenario&) = delete;
    AnimadorEscenario& operator=(const AnimadorEscenario&) = delete;

    virtual int Activa() {
        activo = 1;
        return 0;
    }
    // From the mission's description node; 0, or 1 when the object cannot be made.
    virtual int Load(const NodoMsb*) {
        activo = 1;
        return 0;
    }
    virtual void Para() { activo = 0; }
    virtual void Update() {}
    // A notice from the scene; only the water aircraft's escape listens.
    virtual void OnAviso(int32_t) {}
    // Asked by the world right after each tick: a finished effect is deleted.
    virtual bool HaTerminado() { return false; }
    // The active byte and, when active, 8 bytes: active, 3 padding bytes, the id. 0, or 1 when the
    // stream failed or the object could not be restored (it is then inactive).
    virtual int Serializa(int grabar, StreamGrabacion* s);

    bool IsActivo() const { return activo != 0; }
    int32_t GetId() const { return id; }

    uint8_t activo = 0;
    int32_t id = 0;
};

// The inert registered effect.
class CHUMINADA final : public AnimadorEscenario {};

// The next unique id of the effect objects, from the world's counter (which starts at 1 for each
// world); without a world from a counter of the program's own.
int32_t GeneraIdAnimadorEscenario();
void ReiniciaIdsAnimadorEscenario();
