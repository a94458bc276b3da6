// Fuzz target: a crowd person's description of any text initialises or fails cleanly and attaches;
// its "CHUS" block and each step's block, loaded from any bytes, fail (a person left inactive) or
// load, and what loaded saves, loads again and saves the same bytes.
#include "Juego/AccionesScript/AccionScript.h"
#include "Juego/Bichos/Bicho.h"
#include "Juego/Criaturas/ComporAliadoScript.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/DocumentoMsb.h"
#include "utils/NodoMsb.h"
#include "utils/ParserMsb.h"
#include "utils/StreamGrabacionEscritura.h"

#include "../comun/MundoPrueba.h"
#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Entorno {
    Mundo mundo;
    ParserMsb parser;
    Bicho persona{"CIVIL1"}, radio{"RADIO1"};
    Entorno() {
        g_Mundo = &mundo;
        parser.Init();
        // These set-up calls run once, in the constructor of the static environment, ahead of any
        // description read or step created by name.
        InitTipoAccionScript();
        RegistroAS::InitIdentidades();
        RegistraBichos(mundo, {&persona, &radio});
    }
};

void Descripcion(Entorno& e, const uint8_t* datos, size_t tamano) {
    std::string texto(reinterpret_cast<const char*>(datos), tamano);
    DocumentoMsb* d = e.parser.ParseTexto(texto.c_str(), nullptr);
    if (d && d->raiz) {
        ComporAliadoScript c;
        if (c.Init(d->raiz) == 0) {
            // The entity already points at the behaviour when SetBicho runs. The pointer is
            // cleared below even if attaching fails, because c dies with this block while persona
            // lives on between runs.
            e.persona.compor = &c;
            if (c.SetBicho(&e.persona) == 0) {
                c.PostInit();
                c.Update();
                c.QuitaBicho();
            }
            e.persona.compor = nullptr;
        }
    }
    e.parser.FreeDocumento(d);
}

// Loads the input into one object and saves it, then loads that save into a second object and
// saves again. The flag tells the callback which object to use; a fresh second one keeps leftover
// state from hiding a field the save omits.
template <class F> void IdaYVuelta(F&& serializa, const uint8_t* datos, size_t tamano) {
    std::vector<uint8_t> primera;
    {
        StreamLecturaFuzz lector(datos, tamano);
        // Refusing arbitrary bytes is a valid outcome, but once they load, any later failure
        // aborts.
        if (serializa(0, &lector, true)) return;
        StreamGrabacionEscritura w(64, 64);
        if (serializa(1, &w, true)) std::abort();
        primera.assign(w.GetDatos(), w.GetDatos() + w.GetTamano());
    }
    StreamLecturaFuzz otro(primera.data(), primera.size());
    if (serializa(0, &otro, false)) std::abort();
    StreamGrabacionEscritura w(64, 64);
    if (serializa(1, &w, false)) std::abort();
    // Compares the two saves, not the input, which may hold trailing bytes that a save would not
    // reproduce.
    if (std::vector<uint8_t>(w.GetDatos(), w.GetDatos() + w.GetTamano()) != primera) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Entorno e;
    if (tamano < 1) return 0;
    const uint8_t que = datos[0];
    datos++, tamano--;
    if (que % 3 == 0) {
        Descripcion(e, datos, tamano);
    } else if (que % 3 == 1) {
        ComporAliadoScript a, b;
        IdaYVuelta(
            [&](int grabar, StreamGrabacion* s, bool primera) {
                ComporAliadoScript& c = primera ? a : b;
                const int r = c.Serializa(grabar, s);
                // Only a failed load must leave the person inactive; a failed save is caught by
                // IdaYVuelta.
                if (r && !grabar && c.IsActivo()) std::abort();
                return r;
            },
            datos, tamano);
    } else {
        // Maps the byte to an index from 1 to 9: 2 gives 1, 5 gives 2, 26 gives 9, and 29 wraps to
        // 1.
        const char* clase = GetNombreAccionScript(1 + (que / 3) % 9);
        AccionScript* a = RegistroAS::Create(clase);
        AccionScript* b = RegistroAS::Create(clase);
        IdaYVuelta(
            [&](int grabar, StreamGrabacion* s, bool primera) {
                AccionScript* p = primera ? a : b;
                const int r = p->SerializaDatos(grabar, s);
                if (r && !grabar && p->IsActiva()) std::abort();
                return r;
            },
            datos, tamano);
        // Reached after a refused load too, since IdaYVuelta simply returns, so both steps go back
        // to the registry that created them.
        RegistroAS::Destruye(a);
        RegistroAS::Destruye(b);
    }
    return 0;
}
