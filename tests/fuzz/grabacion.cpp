// Fuzz target: a recording of any bytes plays for a few hundred frames or ends cleanly, whatever
// its header, tags, numbers and line lengths.
#include "FicheroMemoriaFuzz.h"
#include "Sonido/ReproductorInput.h"

#include <cstddef>
#include <cstdint>

namespace {

// Delivers nothing to a game: only the reading is under test.
class ReproductorFuzz : public ReproductorInput {
protected:
    void Entrega(const EventoInput&) override {}
    void ActivaVentana() override {}
    void DesactivaVentana() override {}
    void Movimiento(int32_t, int32_t, int32_t) override {}
    void PlaySonido(const char*) override {}
    bool VueltaMision(int32_t& vuelta) const override {
        vuelta = GetNumFrame();
        return true;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    ReproductorFuzz r;
    if (r.EmpiezaDeStream(new FicheroMemoriaFuzz(datos, tamano), "", false, false) != 0) return 0;
    for (int i = 0; i < 400 && !r.IsTerminado(); ++i) r.Update();
    (void)r.GetTecladoBits();
    r.Termina();
    return 0;
}
