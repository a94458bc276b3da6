// Fuzz target: a GRL animation file of arbitrary text read into an animation, and each of its
// sequences read over an empty library.
#include "Juego/Animacion/AnimacionGRL.h"
#include "Juego/Animacion/GestorAnimacionesGRL.h"
#include "Juego/Animacion/GestorLibreriasGRL.h"
#include "LibreriaGrafica/GELibreriaGrafica.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"

#include <cstdint>
#include <string>

// Parses the input as text, loads its root as an animation through freshly made managers, then
// loads up to 64 entries of SECUENCIAS directly over an empty library and asks each for its first
// frame.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb* parser = [] {
        auto* p = new ParserMsb;
        p->Init();
        return p;
    }();
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* doc = parser->ParseTexto(texto.c_str(), nullptr);
    if (!doc) return 0;
    GestorLibreriasGRL librerias;
    librerias.Init();
    GestorAnimacionesGRL animaciones(librerias);
    animaciones.Init();
    AnimacionGRL a;
    animaciones.LeeAnimacion(doc->GetRaiz(), a, nullptr);
    GELibreriaGrafica vacia;
    // A document may come without a root or without this tag; a null lista then skips the loop.
    const NodoMsb* lista = doc->GetRaiz() ? doc->GetRaiz()->FindTag("SECUENCIAS") : nullptr;
    for (int32_t i = 0; lista && i < lista->GetNumElementos() && i < 64; ++i) {
        SecuenciaGRL s;
        s.Load(lista->GetElemento(i), &vacia, nullptr);
        s.GetFrame(0);
    }
    // Freed last, because lista and its elements belong to the document.
    parser->FreeDocumento(doc);
    return 0;
}
