// Texts the interface panels share.
#include "Pantalla/Interfaz/TextosInterfaz.h"

#include "Juego/Bichos/RegistroAliados.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/GEFuente.h"
#include "utils/MacrosMsb.h"
#include "utils/TablaCadenas.h"

#include <cstring>
#include <string>

namespace {

// Turns element-group names, allied indices and weapon kinds into ids or texts through fixed
// tables, and wraps pop-up texts to a width in pixels. DrawTextoAjustado has AjustaTexto fill a
// buffer on the stack, then cuts that buffer at the line breaks and draws the pieces one under
// another. AjustaTexto writes through Anade, which keeps the output bounded and terminated. A
// weapon kind becomes a four-letter key first, and the key then picks the text from the string
// table.
const char* const kGrupos[kNumGruposElementos] = {"",
                                                  "GRUPO_CARAS",
                                                  "GRUPO_BARRA",
                                                  "GRUPO_MOCHILA",
                                                  "GRUPO_PRINCIPAL",
                                                  "GRUPO_GLOBAL",
                                                  "GRUPO_ACTIVADORES",
                                                  "GRUPO_ELEMS_ADICIONALES"};

// By allied index; 0 is nobody.
const char* const kSeleccion[11] = {
    nullptr,          "COMANDO_SELEC", "FRANCOTIRADOR_SELEC", "CONDUCTOR_SELEC", "ARTIFICIERO_SELEC", "ESPIA_SELEC",
    "LANCHERO_SELEC", "RAVEVUR_SELEC", "RATERO_SELEC",        "TARVOK_SELEC",    "RARUVU_SELEC"};

const char* const kTextosArma[kNumTiposArmaTexto] = {"ANUL", "ARMZ", "APIS", "A2PI", "APIS", "AFUS", "APIS", "AFUS",
                                                     "ARIF", "AFUS", "ABAZ", "AARP", "AARP", "AGRA", "AGRA", "APIS",
                                                     "AFUS", "ARMZ", "ARIF", "AARP", "ABAZ", "AGRA"};

// Appends n bytes of texto to salida[largo..] while the terminator still fits; false when cut.
bool Anade(char* salida, int32_t tamano, int32_t& largo, const char* texto, int32_t n) {
    bool entero = true;
    // One byte is kept for the terminator: with tamano 10 and largo 6, adding 5 bytes would need
    // 11, so n drops to 3 and false is returned.
    if (largo + n > tamano - 1) {
        n = tamano - 1 - largo;
        entero = false;
    }
    if (n > 0) {
        std::memcpy(salida + largo, texto, size_t(n));
        largo += n;
    }
    salida[largo] = '\0';
    return entero;
}

} // namespace

int32_t GetIdGrupo(const char* nombre) {
    if (!nombre || !nombre[0]) return 0;
    // Starts at 1 so that 0 stays free to mean no group.
    for (int32_t i = 1; i < kNumGruposElementos; ++i)
        if (IgualesSinMayusculas(kGrupos[i], nombre)) return i;
    return 0;
}

const char* GetNombreSeleccionIndice(int32_t indiceAliado) {
    return indiceAliado >= 1 && indiceAliado <= 10 ? kSeleccion[indiceAliado] : nullptr;
}

const char* GetNombreSeleccion(const Bicho* b) { return GetNombreSeleccionIndice(GetIndiceComando(b)); }

int32_t AjustaTexto(char* salida, int32_t tamano, const char* texto, const GEFuente& fuente, int32_t ancho) {
    if (!salida || tamano < 1) return 0;
    salida[0] = '\0';
    if (!texto) texto = "";
    int32_t largo = 0;
    std::string linea;
    const char* p = texto;
    while (true) {
        const char* blanco = std::strchr(p, ' ');
        // A word is taken together with the blank after it, so the lines can be joined without
        // losing blanks.
        size_t n = blanco ? size_t(blanco - p) + 1 : std::strlen(p);
        std::string prueba = linea + std::string(p, n);
        if (fuente.GetAnchoTexto(prueba.c_str()) <= ancho) {
            linea = prueba;
            p += n;
            if (!*p) break;
            continue;
        }
        // The word does not fit even on a line of its own. Lines already written are thrown away:
        // largo goes back to 0 and the whole original text is copied without breaks.
        if (linea.empty()) {
            largo = 0;
            Anade(salida, tamano, largo, texto, int32_t(std::strlen(texto)));
            return largo;
        }
        linea += '\n';
        if (!Anade(salida, tamano, largo, linea.data(), int32_t(linea.size()))) return largo;
        // p has not moved, so the word that did not fit is tried again at the start of the next
        // line.
        linea.clear();
    }
    linea += '\n';
    Anade(salida, tamano, largo, linea.data(), int32_t(linea.size()));
    return largo;
}

void DrawTextoAjustado(GEAreaDibujo& area, const GEFuente& fuente, int32_t x, int32_t y, int32_t ancho, uint16_t color,
                       const char* texto) {
    char buffer[1000];
    AjustaTexto(buffer, int32_t(sizeof buffer), texto, fuente, ancho);
    char* linea = buffer;
    while (*linea) {
        char* fin = std::strchr(linea, '\n');
        if (fin) *fin = '\0';
        area.DrawTexto(fuente, x - fuente.GetAnchoTexto(linea) / 2, y, color, linea, DIBUJO_NORMAL);
        y += fuente.altoLinea;
        // A text that AjustaTexto left unwrapped, or one cut at the buffer's end, may have no
        // final line break; its last piece is drawn and the loop ends here.
        if (!fin) break;
        linea = fin + 1;
    }
}

const char* GetIdTextoArma(int32_t tipo) { return kTextosArma[tipo >= 0 && tipo < kNumTiposArmaTexto ? tipo : 0]; }

const char* GetTextoArma(int32_t tipo) {
    static TablaCadenas vacia;
    const TablaCadenas& t = g_TablaCadenas ? *g_TablaCadenas : vacia;
    return t.GetCadena(IdCadena(GetIdTextoArma(tipo)));
}
