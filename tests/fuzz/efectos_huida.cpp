// Fuzz target: the escape aircraft's saved forms, the inert effect's and a hiding place's occupant
// list, loaded from any bytes, fail cleanly or load; one that loads runs a few ticks and saves
// again. The first byte picks the form.
#include "Juego/Efectos/HuidaAvioneta.h"
#include "Juego/Efectos/HuidaHidroavion.h"
#include "Juego/Mundo/Mundo.h"
#include "Juego/Registros/RegistrosClases.h"
#include "Juego/Vehiculos/GestorOcupantesEscondite.h"
#include "StreamFuzz.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

class EscritorHuida : public StreamGrabacion {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    void Write(const void* b, int32_t n) override {
        datos.insert(datos.end(), static_cast<const uint8_t*>(b), static_cast<const uint8_t*>(b) + n);
    }
    std::vector<uint8_t> datos;
};

const char* const kClasesHuida[] = {"HUIDA_HIDROAVION", "AVIONETA_HIELO", "CHUMINADA"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    static Mundo mundo;
    g_Mundo = &mundo;
    if (tamano < 1) return 0;
    StreamLecturaFuzz r(datos + 1, tamano - 1);
    const size_t n = sizeof kClasesHuida / sizeof kClasesHuida[0];
    if (datos[0] % (n + 1) == n) {
        ListaPasajeros l;
        if (l.Serializa(0, &r) == 0) {
            l.ResuelveReferencias();
            EscritorHuida w;
            l.Serializa(1, &w);
        }
        return 0;
    }
    AnimadorEscenario* a = RegistroChuminadas::Create(kClasesHuida[datos[0] % (n + 1)]);
    if (!a) return 0;
    if (a->Serializa(0, &r) == 0) {
        for (int i = 0; i < 3 && !a->HaTerminado(); i++) a->Update();
        EscritorHuida w;
        a->Serializa(1, &w);
    }
    RegistroChuminadas::Destruye(a);
    return 0;
}
