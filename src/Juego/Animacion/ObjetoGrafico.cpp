// The graphic object stand-in's saved form.
#include "Juego/Animacion/ObjetoGrafico.h"

#include "utils/StreamGrabacion.h"

int ObjetoGrafico::SerializaCampos(int g, StreamGrabacion* s) {
    uint8_t cabeza[4] = {creado, luces, 0, 0};
    s->Serializa(g, cabeza, 4);
    s->SerializaInt32(g, escenario);
    s->SerializaInt32(g, modoSombra);
    s->SerializaInt32(g, radio);
    s->SerializaInt32(g, altura);
    for (float& f : pos) s->SerializaFloat(g, f);
    for (float& f : posSombra) s->SerializaFloat(g, f);
    s->SerializaUint32(g, angulo);
    s->SerializaFloat(g, frame);
    s->SerializaInt32(g, avances);
    s->SerializaInt32(g, tipoLista);
    s->Serializa(g, nombre, sizeof nombre);
    s->Serializa(g, secuencia, sizeof secuencia);
    if (s->HayError()) return 1;
    if (!g) {
        creado = cabeza[0] ? 1 : 0;
        luces = cabeza[1];
        nombre[sizeof nombre - 1] = 0;
        secuencia[sizeof secuencia - 1] = 0;
        selloDibujo = -1;
    }
    return 0;
}

int ObjetoGrafico::Serializa(int g, StreamGrabacion* s) {
    // No polygon points; the flash effect's presence word.
    uint32_t destello = 0;
    s->SerializaUint32(g, destello);
    if (s->HayError() || destello != 0) return 1;
    if (!g && creado && !nombre[0]) return 1;
    return 0;
}
