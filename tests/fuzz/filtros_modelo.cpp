// Fuzz target: the saved blocks of the 3D-model binders, each loaded by its class name through the
// binder registry (the first byte chooses the class, the second the skeleton's bone count), then
// driven by every setter and saved again.
#include "Juego/Animacion/FiltroModelo3d.h"
#include "Juego/Registros/RegistrosClases.h"
#include "utils/StreamGrabacion.h"
#include "utils/StreamGrabacionLectura.h"

#include "FicheroMemoriaFuzz.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// Runs one binder through load, setters and save. The first two bytes are taken off as selectors
// and the rest goes through StreamGrabacionLectura into Serializa(0). The setters are reached
// after a successful load, and the final Serializa(1) writes to StreamDescarte, which gathers the
// bytes in memory where nothing reads them back.
class StreamDescarte : public StreamGrabacion {
public:
    int32_t Read(void*, int32_t) override { return 0; }
    void Write(const void* b, int32_t n) override {
        const auto* p = static_cast<const uint8_t*>(b);
        bytes.insert(bytes.end(), p, p + n);
    }
    std::vector<uint8_t> bytes;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano) {
    if (tamano < 2) return 0;
    // The modulo brings any byte below GetNumClases().
    const char* nombre = RegistroModelos3d::GetNombre(datos[0] % RegistroModelos3d::GetNumClases());
    FicheroMemoriaFuzz f(datos + 2, tamano - 2);
    StreamGrabacionLectura r;
    if (r.LoadBloque(&f)) return 0;
    FiltroModelo3d* filtro = RegistroModelos3d::Create(nombre);
    if (!filtro) return 0;
    // 0xFF becomes -1; other bytes pass as 0 to 254. The limit is set before the load, so the
    // block is read with it in place.
    filtro->SetLimiteNodos(datos[1] == 0xFF ? -1 : datos[1]);
    if (filtro->Serializa(0, &r) == 0) {
        const float p[3] = {1.0f, 2.0f, 3.0f};
        filtro->SetArticulacion4(1.0e9f, -1.0e9f);
        filtro->SetArticulacion5(0.5f);
        filtro->SetArticulacion7(1.0f, p);
        filtro->SetArticulacion9(0.25f);
        filtro->SetArticulacion21(p);
        filtro->SetArticulacion26(p);
        filtro->SetArticulacion27(3.0e8f);
        filtro->SetArticulacion31(1, 2, 3, 4);
        filtro->SetArticulacion33(1, 0, 1, 0, 1, 2, 3, 4);
        // Ranges from -8 to 247, so bytes below 8 give negative values: 5 gives -3.
        filtro->SetArticulacion44(float(datos[1]) - 8.0f, 1.0f);
        filtro->SetArticulacion42(float(datos[1]) - 8.0f, 1.0f);
        filtro->SetArticulacion43(float(datos[1]) - 8.0f, -1.0f);
        filtro->SetArticulacion29(2.0e8f);
        filtro->SetArticulacion30(-2.0e8f);
        filtro->SetArticulacion32(5.0e8f);
        filtro->SetArticulacion37(0.5f);
        filtro->SetArticulacion40(-0.5f);
        filtro->SetArticulacion41(0.5f);
        StreamDescarte w;
        filtro->Serializa(1, &w);
        filtro->Libera();
    }
    // Reached after a refused block too, whereas Libera is called just for a loaded one.
    RegistroModelos3d::Destruye(filtro);
    return 0;
}
