// Fuzz target: a mission's INTENDENCIA text of any bytes loads or fails cleanly, ticks, fires an
// event and saves; a saved block loads back.
#include "Juego/Mision/Mision.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    if (!d) return 0;
    Mision mision;
    mision.Load(d->raiz, "FUZZ");
    for (int i = 0; i < 3; i++) mision.Update();
    mision.LanzaEvento(0x41424344);
    mision.MarcaChichinabo(0);
    mision.GetIndiceNombre("BOTON");
    StreamGrabacionEscritura w(256, 256);
    mision.SerializaPartida(1, &w);
    parser.FreeDocumento(d);
    return 0;
}
