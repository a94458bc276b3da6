// The base of the world's decorative effect objects: drawn in a scenario's scene, updated each
// tick and deleted once finished, without being entities. The kinds not built yet are declared
// from the registry's list.
#pragma once

#include "Juego/Registros/ListasClases.h"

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
    virtual int Init(const NodoMsb*) {
        activo = 1;
        return 0;
    }
    virtual void Para() { activo = 0; }
    virtual void Update() {}
    virtual void Update(int32_t) {}
    virtual bool IsTerminado() { return false; }
    // The active byte and, when active, 8 bytes: active, 3 padding bytes, the id. 0, or 1 when the
    // stream failed or the object could not be restored (it is then inactive).
    virtual int Serializa(int grabar, StreamGrabacion* s);

    bool IsActivo() const { return activo != 0; }
    int32_t GetId() const { return id; }

    uint8_t activo = 0;
    int32_t id = 0;
};

// The next unique id of the effect objects (the counter starts at 1 for each world).
int32_t GeneraIdAnimadorEscenario();
void ReiniciaIdsAnimadorEscenario();

#define KSTV_X(Clase, M) KSTV_PROVISIONAL_##M(AnimadorEscenario, Clase)
#define KSTV_N(Clase, Nombre, M) KSTV_PROVISIONAL_##M(AnimadorEscenario, Clase)
KSTV_CLASES_CHUMINADAS(KSTV_X, KSTV_N)
#undef KSTV_N
#undef KSTV_X
