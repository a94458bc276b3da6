// The graphic object stand-in's saved form.
#include "Juego/Animacion/ObjetoGrafico.h"

#include "Juego/Mundo/Mundo.h"
#include "utils/RutasInstalacion.h"
#include "utils/StreamGrabacion.h"

#include <cstring>

namespace {

// A saved name must end inside its field.
bool Terminado(const char* texto, size_t tamano) { return std::memchr(texto, 0, tamano) != nullptr; }

// Model names stay inside the data folder: no "..", no drive, not rooted.
bool NombreModeloSeguro(const char* nombre) { return NombreRelativoSeguro(nombre, SIZE_MAX); }

} // namespace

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
        selloDibujo = -1;
        const char* fallo = nullptr;
        if (!Terminado(nombre, sizeof nombre) || !Terminado(secuencia, sizeof secuencia))
            fallo = "a graphic object's name is not terminated";
        else if (!NombreModeloSeguro(nombre))
            fallo = "a graphic object's model name leaves the data folder";
        else if (tipoLista < 0 || tipoLista > 4)
            fallo = "a graphic object's scene list is out of range";
        else if (modoSombra < SOMBRA_NORMAL || modoSombra > SIN_SOMBRA)
            fallo = "a graphic object's draw mode is unknown";
        else if (creado && g_Mundo && g_Mundo->GetNumEscenarios() > 0 &&
                 (escenario < -1 || escenario >= g_Mundo->GetNumEscenarios()))
            fallo = "a graphic object's scenario is beyond the world";
        if (fallo) {
            nombre[sizeof nombre - 1] = 0;
            secuencia[sizeof secuencia - 1] = 0;
            s->MarcaError(fallo);
            return 1;
        }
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
