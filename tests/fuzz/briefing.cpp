// Fuzz target: any text read as a briefing script, an interlude and an in-mission briefing loads or
// fails cleanly, and a loaded script plays a few ticks, takes an Escape and stops.
#include "Pantalla/Briefing/BriefingMision.h"
#include "Pantalla/Briefing/EscenaInterludio.h"
#include "Pantalla/Briefing/ReproductorBriefing.h"
#include "utils/DocumentoMsb.h"
#include "utils/ParserMsb.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb parser;
    if (!parser.IsListo()) parser.Init();
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = parser.ParseTexto(texto.c_str(), nullptr);
    if (!d) return 0;
    {
        ReproductorBriefing rep;
        if (rep.LoadDocumento(d->GetRaiz(), "fuzz") == 0) {
            rep.NotificaMensaje("HECHO");
            rep.NotificaEvento(0x42524E46);
            for (int i = 0; i < 8 && !rep.Update(); i++) {
            }
            rep.Escape();
            for (int i = 0; i < 4 && !rep.Update(); i++) {
            }
        }
        rep.Stop();
    }
    {
        EscenaInterludio escena;
        escena.LoadDocumento(d->GetRaiz());
        for (int i = 0; i < 4; i++) escena.Update();
        escena.Stop();
    }
    {
        BriefingMision briefing;
        if (briefing.LoadDocumento(d->GetRaiz()) == 0) {
            for (int i = 0; i < 8 && !briefing.terminado; i++) {
                briefing.Update();
                briefing.OnEvento(0x41424345);
            }
        }
        briefing.Stop();
    }
    parser.FreeDocumento(d);
    return 0;
}
