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
    uint8_t cabeza[4] = {creado, 0, 0, 0};
    s->Serializa(g, cabeza, 4);
    s->SerializaInt32(g, tipoLista);
    s->SerializaInt32(g, modoSombra);
    s->SerializaUint8(g, luces);
    // The in-memory fields are longer than the saved ones; what lies beyond stays zero.
    if (!g) std::memset(nombre, 0, sizeof nombre), std::memset(secuencia, 0, sizeof secuencia);
    s->Serializa(g, nombre, kLargoNombre);
    for (float& f : pos) s->SerializaFloat(g, f);
    for (float& f : posSombra) s->SerializaFloat(g, f);
    s->SerializaUint32(g, angulo);
    s->Serializa(g, secuencia, kLargoSecuencia);
    s->SerializaInt32(g, escenario);
    uint8_t volumen[4] = {esCilindro, esPoligono, 0, 0};
    s->Serializa(g, volumen, 4);
    s->SerializaInt32(g, altura);
    s->SerializaInt32(g, radio);
    s->SerializaFloat(g, frame);
    s->SerializaInt32(g, numPuntos);
    if (s->HayError()) return 1;
    if (!g) {
        creado = cabeza[0] ? 1 : 0;
        esCilindro = volumen[0] ? 1 : 0;
        esPoligono = volumen[1] ? 1 : 0;
        puntos.clear();
        selloDibujo = -1;
        const char* fallo = nullptr;
        if (!Terminado(nombre, size_t(kLargoNombre)) || !Terminado(secuencia, size_t(kLargoSecuencia)))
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
        else if (numPuntos < 0 || numPuntos > kMaxPuntos)
            fallo = "a graphic object's point count is out of range";
        if (fallo) {
            numPuntos = 0;
            s->MarcaError(fallo);
            return 1;
        }
    }
    return 0;
}

int ObjetoGrafico::Serializa(int g, StreamGrabacion* s) {
    if (!g) {
        // Each point takes 8 bytes; the count was checked against its limit with the block.
        if (numPuntos < 0 || numPuntos > kMaxPuntos || int64_t(numPuntos) * 8 > s->GetRestante()) {
            s->MarcaError("a graphic object's points run past the save");
            numPuntos = 0;
            return 1;
        }
        puntos.assign(size_t(numPuntos) * 2, 0.0f);
    } else if (puntos.size() != size_t(numPuntos) * 2) {
        return 1;
    }
    for (float& f : puntos) s->SerializaFloat(g, f);
    // The flash effect's presence word.
    uint32_t destello = 0;
    s->SerializaUint32(g, destello);
    if (s->HayError() || destello != 0) return 1;
    if (!g) {
        if (creado && !nombre[0]) return 1;
        // Points make the polygon; without them the saved cylinder (if any) stands.
        if (numPuntos > 0)
            esPoligono = 1, esCilindro = 0;
        else
            esPoligono = 0;
    }
    return 0;
}
