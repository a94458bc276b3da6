// The pedestrian's animation ids, looked up in the animation-state table on first use.
#include "Juego/MotorPeaton/NombresAnimPeaton.h"

#include "Juego/Animacion/TablasAnimacion.h"

namespace {

struct IdsAnimPeaton {
    int32_t id[ANP_NUM];
    IdsAnimPeaton() {
        static const char* const kNombres[ANP_NUM] = {
#define NOMBRE_PEATON(n) #n,
#include "Juego/MotorPeaton/NombresAnimPeaton.def"
#undef NOMBRE_PEATON
        };
        for (int i = 0; i < ANP_NUM; i++) id[i] = FindIdAnimacion(kNombres[i]);
    }
};

} // namespace

int32_t GetIdAnimPeaton(NombreAnimPeaton n) {
    static const IdsAnimPeaton ids;
    return (n >= 0 && n < ANP_NUM) ? ids.id[n] : -1;
}
