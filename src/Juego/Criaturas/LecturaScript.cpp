// Reading helpers of the script groups: reactivity flags and group event names.
#include "Juego/Criaturas/LecturaScript.h"

#include "utils/NodoMsb.h"
#include "utils/TextoSinCaso.h"

namespace {

constexpr const char* kNombresReactivos[5] = {"REACTIVO_VER_ENEMIGOS", "REACTIVO_OIR_SONIDOS", "SALIR_DEL_SITIO",
                                              "ATENDER_CADAVERES", "ATENDER_DISTRACCIONES"};

} // namespace

const char* NombreFlagReactivo(uint32_t bit) {
    for (uint32_t i = 0; i < 5; i++)
        if (bit == (1u << i)) return kNombresReactivos[i];
    return "DESCONOCIDO";
}

void TextoFlagsReactivos(uint32_t flags, std::string& texto, bool lineas) {
    texto.clear();
    for (uint32_t i = 0; i < 5; i++) {
        if (!(flags & (1u << i))) continue;
        texto += kNombresReactivos[i];
        texto += lineas ? '\n' : ' ';
    }
    if (texto.empty()) texto = "NINGUN FLAG\n";
}

int LoadFlagsReactivos(const NodoMsb* lista, uint32_t& mascara) {
    int r = 0;
    const int32_t n = lista ? lista->GetNumElementos() : 0;
    for (int32_t i = 0; i < n; i++) {
        char nombre[64] = {};
        if (const NodoMsb* e = lista->GetElemento(i)) e->CopyCadena(nombre, sizeof nombre);
        bool hallado = false;
        for (uint32_t b = 0; b < 5 && !hallado; b++) {
            if (!IgualTextoSinCaso(nombre, kNombresReactivos[b])) continue;
            mascara |= 1u << b;
            hallado = true;
        }
        if (!hallado) r = 1;
    }
    return r;
}

const char* NombreEventoGrupo(uint32_t bit) { return bit == 1 ? "TODOS_MIEMBROS_MUERTOS" : "DESCONOCIDO"; }

bool TestNombreElemento(const NodoMsb* lista, int32_t i, const char* nombre) {
    const NodoMsb* e = lista && i >= 0 && i < lista->GetNumElementos() ? lista->GetElemento(i) : nullptr;
    if (!e || !nombre) return false;
    char texto[256] = {};
    e->CopyCadena(texto, sizeof texto);
    return IgualTextoSinCaso(texto, nombre);
}
