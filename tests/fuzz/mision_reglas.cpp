// Fuzz target: a REGLAS section of any text, beside fixed flags, variables, lists and an alarm,
// loads or stays inactive cleanly, ticks, hears events, deaths and item transfers, and saves and
// loads back.
#include "Juego/Mision/Mision.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "comun/StreamBytes.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    static const bool silencio = std::freopen("/dev/null", "w", stderr) != nullptr;
    (void)silencio;
    const std::string texto = "[ .FLAGS ( A B ) .VARIABLES ( [ .VAR N .TIPO INT .VALOR 0 ] [ .VAR T .TIPO STR ] )"
                              " .LISTAS_BICHOS ( [ .NOMBRE L .BICHOS ( X Y ) ] )"
                              " .ALARMAS [ .LISTA_ALARMAS ( [ .NOMBRE AL .TIEMPO 3 ] ) ]"
                              " .INFOJUG [ .OBJETIVOS ( [ .NOMBRE OB ] ) ]"
                              " .REGLAS " +
                              std::string(reinterpret_cast<const char*>(datos), tamano) + " ]";
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    if (!d) return 0;
    Mision mision;
    mision.Load(d->raiz, "FUZZ");
    for (int i = 0; i < 3; i++) {
        mision.Update();
        mision.LanzaEvento(0x41424344);
    }
    mision.OnBichoMuerto(nullptr);
    mision.OnInteraccion(nullptr, nullptr);
    mision.OnInteraccionReglas(nullptr, nullptr);
    StreamBytes s;
    if (mision.SerializaPartida(1, &s) == 0) {
        Mision otra;
        if (otra.SerializaPartida(0, &s) == 0) {
            otra.Start();
            otra.Update();
        }
    }
    parser.FreeDocumento(d);
    return 0;
}
