// Fuzz target: a face list of arbitrary text read with and without 3D faces, then every face's
// lookups and a run of image requests.
#include "Pantalla/Caras/LibreriaSecuencias3d.h"
#include "utils/DocumentoMsb.h"
#include "utils/Opciones.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"

#include <cstdint>
#include <string>

// The text is parsed once and read into two separate libraries, first with caras3D off and then
// with it on. The parser and the options are created on the first call and kept, and g_Opciones is
// set before any library exists. The document is freed only after both passes, since each reads
// its tree.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static ParserMsb* parser = [] {
        auto* p = new ParserMsb;
        p->Init();
        return p;
    }();
    static Opciones* opciones = new Opciones;
    g_Opciones = opciones;
    const std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* doc = parser->ParseTexto(texto.c_str(), nullptr);
    if (!doc) return 0;
    for (bool tresD : {false, true}) {
        opciones->caras3D = tresD;
        LibreriaSecuencias3d lib;
        lib.Load(true);
        lib.LeeSecuencias(doc->GetRaiz(), true);
        // Asks for the same ids whether or not the text defined them, so absent faces are looked
        // up too.
        for (int32_t id = 0; id <= 12; ++id) {
            lib.Get(id, 0);
            lib.Find(id, "HABLAR");
            lib.GetDesplazamientoX(id);
            // The remainder keeps the value between 0 and 5, so id 7 gets 1.
            lib.SetAspecto(id, id % 6);
            PeticionSecuencia3d p, anterior;
            p.id = id;
            // All four calls share p and anterior, so a later request starts from whatever an
            // earlier one left in them.
            for (int k = 0; k < 4; ++k) lib.GetImagen(p, anterior, 1.0f);
        }
        StreamGrabacionEscritura w(64, 64);
        lib.Serializa(1, &w);
    }
    parser->FreeDocumento(doc);
    return 0;
}
