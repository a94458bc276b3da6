// Fuzz target: the death component's saved block, then its ticks, impacts and messages on what
// was loaded.
#include "Juego/Bichos/Bicho.h"
#include "Juego/Bichos/PlantillaOrden.h"
#include "Juego/UtilesCompor/Muerte.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    FicheroMemoriaFuzz f(datos, tamano);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    Bicho bicho("B1");
    // One block can feed up to four components, each reading on from where the last round stopped.
    for (int vuelta = 0; vuelta < 4 && !r.HayError() && r.GetRestante() > 0; vuelta++) {
        Muerte m;
        if (m.Serializa(0, &r) != 0 || !m.cargado) continue;
        m.SetBicho(&bicho);
        int32_t campos[6] = {};
        // The impact's fields and the message code come from the same stream, right after the
        // component's own data.
        for (int32_t& c : campos) r.SerializaInt32(0, c);
        bicho.tipoMotor = uint32_t(campos[0]);
        PlantillaOrden plantilla;
        plantilla.datos.tipo = campos[1];
        plantilla.datos.modoDano = campos[2];
        plantilla.datos.cantidad = campos[3];
        RegistroImpacto impacto;
        impacto.plantilla = &plantilla;
        // The mask keeps the delay within 0 to 15, even for negative values (-1 gives 15), so the
        // 24 ticks below outnumber it.
        impacto.retardo = campos[4] & 15;
        m.RecibeImpacto(impacto);
        for (int t = 0; t < 24; t++) m.Update();
        m.HandleMensaje(campos[5], nullptr);
        m.Update();
        m.ConsumeEstado();
    }
    return 0;
}
