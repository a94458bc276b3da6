// The graphic that comes to rest and disappears: launch, tick, end and saved form.
#include "Juego/Efectos/PegableYDesaparecible.h"

#include "utils/StreamGrabacion.h"

int PEGABLE_Y_DESAPARECIBLE::Lanza(const char* animacion, const char*, int32_t esc, const float (&pos)[3],
                                   uint32_t angulo) {
    Para();
    pegado = 0;
    cuenta = 0;
    activo = 1;
    if (grafico.Crea(esc, animacion, 0)) {
        activo = 0;
        return 1;
    }
    grafico.SetCilindro(8, 70);
    grafico.SetPosicion(pos, angulo);
    grafico.SetLuces(0);
    return 0;
}

void PEGABLE_Y_DESAPARECIBLE::Update() {
    if (pegado) {
        if (cuenta > 0) cuenta--;
        return;
    }
    grafico.Actualiza();
    if (!grafico.TestSubobjeto()) return;
    grafico.SetLuces(1);
    pegado = 1;
    cuenta = kCuentaDesaparicion;
    grafico.SetFrame(2);
}

bool PEGABLE_Y_DESAPARECIBLE::HaTerminado() {
    if (!pegado) return false;
    // It goes on a fixed tick, never on what was drawn: every machine and every run, drawn or
    // not, removes it on the same tick.
    return cuenta == 0;
}

int PEGABLE_Y_DESAPARECIBLE::Serializa(int grabar, StreamGrabacion* s) {
    if (AnimadorEscenario::Serializa(grabar, s)) return 1;
    if (!activo) return 0;
    s->SerializaUint8(grabar, pegado);
    s->SerializaInt32(grabar, cuenta);
    if (s->HayError() || grafico.SerializaCampos(grabar, s) || grafico.Serializa(grabar, s) ||
        (!grabar && (cuenta < 0 || cuenta > kCuentaDesaparicion))) {
        grafico.Libera();
        activo = 0;
        return 1;
    }
    return 0;
}
