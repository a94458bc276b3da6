// Fuzz target: the watcher's saved block, then its tick on what was loaded, and the death
// component's attach and impacts driven by the same bytes.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "Juego/UtilesCompor/Vigilador.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

// Spends one block over up to four rounds, each decoding a watcher and then five integers that set
// up the character, the order and the impact. The character is shared by the rounds, while the
// watcher and the death component are new in each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Bicho bicho("B1");
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        Vigilador v;
        // A watcher that does not load is only skipped: the round still goes on to read its
        // integers.
        if (v.Serializa(0, &r) == 0 && v.cargado) {
            v.SetBicho(&bicho);
            for (int t = 0; t < 8; t++) v.Update();
        }
        // Zeroed so that a read which leaves a field untouched still gives a defined value.
        int32_t campos[5] = {};
        for (int32_t& c : campos) r.SerializaInt32(0, c);
        bicho.tipoMotor = uint32_t(campos[0]);
        bicho.vidaMaxima = campos[1];
        Muerte m;
        m.SetBicho(&bicho);
        PlantillaOrden plantilla;
        plantilla.datos.tipo = campos[2];
        plantilla.datos.modoDano = campos[3];
        plantilla.datos.cantidad = campos[4];
        RegistroImpacto impacto;
        impacto.plantilla = &plantilla;
        int32_t tipo = 0;
        m.CalculaDanio(impacto, &tipo);
        m.RecibeImpacto(impacto);
    }
    return 0;
}
